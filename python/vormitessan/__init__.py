# The package vormitessan. The classes and functions come from the C++ library through the
# extension module vormitessan._vormitessan; this file adds what is plain Python: read_sd and
# read_smiles over a path or a file object. Every docstring, the package's too, is written in
# the stub file __init__.pyi and reaches Python through the extension module.

import gzip
import os

from ._vormitessan import (
    Atom,
    Bond,
    CTab,
    Element,
    Formula,
    FormulaSearch,
    IonType,
    RankedFormula,
    SdReader,
    SdRecord,
    SearchGaveUp,
    cas_valid,
    element,
    find_formulas,
    format_cas,
    golden_rule_bounds,
    isotope_pattern_score,
    parse_cas,
    ppm_error,
    ppm_tolerance,
    rank_formulas,
)
from . import _vormitessan

__doc__ = _vormitessan.__doc__

__all__ = [
    "Atom",
    "Bond",
    "CTab",
    "Element",
    "Formula",
    "FormulaSearch",
    "IonType",
    "RankedFormula",
    "SdReader",
    "SdRecord",
    "SearchGaveUp",
    "cas_valid",
    "element",
    "find_formulas",
    "format_cas",
    "golden_rule_bounds",
    "isotope_pattern_score",
    "parse_cas",
    "ppm_error",
    "ppm_tolerance",
    "rank_formulas",
    "read_sd",
    "read_smiles",
]

_GZIP_MAGIC = b"\x1f\x8b"


def _documented(function):
    """Gives a function written here its docstring from the stub file __init__.pyi, the one
    place where the docs of every name are written (the extension module carries them)."""
    function.__doc__ = _vormitessan._python_function_docs[function.__name__]
    return function


@_documented
def read_sd(source):
    if isinstance(source, (str, bytes, os.PathLike)):
        return _vormitessan._read_sd_path(os.fsdecode(source))
    read = getattr(source, "read", None)
    if read is None:
        raise TypeError("read_sd takes a path or a file object, not %r" % type(source).__name__)
    if _starts_with_gzip_magic(source):
        read = gzip.GzipFile(fileobj=source, mode="rb").read
    return _vormitessan._read_sd_chunks(read)


def _starts_with_gzip_magic(source):
    """True for a binary file object whose next bytes are gzip's magic; looks without
    moving (peek, or read and seek back)."""
    peek = getattr(source, "peek", None)
    if peek is not None:
        start = peek(2)[:2]
    elif getattr(source, "seekable", lambda: False)():
        position = source.tell()
        start = source.read(2)
        source.seek(position)
    else:
        return False
    return isinstance(start, bytes) and start == _GZIP_MAGIC


@_documented
def read_smiles(source):
    if isinstance(source, (str, bytes, os.PathLike)):
        path = os.fsdecode(source)
        with open(path, "rb") as probe:
            magic = probe.read(2)
        opener = gzip.open if magic == _GZIP_MAGIC else open
        with opener(path, "rb") as handle:
            yield from _smiles_lines(handle)
    else:
        yield from _smiles_lines(source)


def _smiles_lines(handle):
    for number, line in enumerate(handle, start=1):
        if isinstance(line, bytes):
            line = line.decode("utf-8", "surrogateescape")
        if not line.strip():
            continue
        yield _vormitessan._smiles_record(line.rstrip("\r\n"), number)
