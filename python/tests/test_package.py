"""The package as a user meets it: the stub file names every public name, and every
docstring is the stub's (the stub is where they are written; the build hands them to the
module)."""

import inspect
import pathlib

import vormitessan as vt
from vormitessan import _vormitessan

from conftest import load_stub_docs

STUB = pathlib.Path(vt.__file__).with_name("__init__.pyi")


STUB_NAMES = load_stub_docs().read_stub(STUB)


def resolve(qualified):
    """The object a qualified stub name stands for: a function, class, property or (for a
    static method) the function itself."""
    if not qualified:
        return vt
    first, *members = qualified.split(".")
    obj = getattr(vt, first)
    for member in members:
        found = inspect.getattr_static(obj, member)
        obj = found.__func__ if isinstance(found, staticmethod) else found
    return obj


def written_doc(obj, name):
    """The docstring as written: a compiled function's doc without the signature line the
    bindings put before it; None for none."""
    doc = obj.__doc__ or ""
    if callable(obj) and not inspect.isclass(obj) and doc.startswith(name + "("):
        doc = doc.partition("\n")[2]
    return doc.strip() or None


def public_members(cls):
    # What Python's own base classes give (an exception's args) is not the package's.
    builtin = set().union(*(dir(b) for b in cls.__mro__[1:] if b.__module__ == "builtins"))
    return {m for m in dir(cls) if not m.startswith("_") and m not in builtin}


def test_the_stub_names_every_public_name_and_no_other():
    stub_public = {q for q in STUB_NAMES if q and not q.split(".")[-1].startswith("_")}
    top_level = {q for q in stub_public if "." not in q}
    assert set(vt.__all__) == top_level
    extension = {n for n in dir(_vormitessan) if not n.startswith("_")}
    assert extension <= set(vt.__all__), extension - set(vt.__all__)
    for name in vt.__all__:
        obj = getattr(vt, name)
        if inspect.isclass(obj):
            members = {q.split(".", 1)[1] for q in stub_public if q.startswith(name + ".")}
            assert public_members(obj) == members, (name, public_members(obj) ^ members)
    for qualified in STUB_NAMES:  # special and private names of the stub too
        resolve(qualified)


def test_every_public_name_is_documented_in_the_stub():
    undocumented = [
        q for q, name in STUB_NAMES.items() if not q.split(".")[-1].startswith("_") and not name.doc
    ]
    assert not undocumented


def test_every_docstring_comes_from_the_stub():
    # A name the stub leaves undocumented has no docstring in the module either, so no text
    # is written in the bindings beside the stub.
    wrong = []
    for qualified, name in STUB_NAMES.items():
        obj = resolve(qualified)
        written = written_doc(obj, qualified.split(".")[-1])
        if written != name.doc:
            where = qualified or "the module"
            wrong.append(f"{where}:\n  module: {written!r}\n  stub:   {name.doc!r}")
    assert not wrong, "\n".join(wrong)


def test_the_package_sits_beside_its_library():
    folder = pathlib.Path(vt.__file__).parent
    assert (folder / "py.typed").exists()
    assert list(folder.glob("libvormitessan_rt.so*")), "the module finds the library beside it"
