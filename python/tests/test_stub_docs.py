"""The build's writer of the docstring header: what it reads from a stub, the C++ it writes
(compiled and run, so the texts come back byte for byte), and the stubs it refuses."""

import os
import shutil
import subprocess

import pytest

from conftest import load_stub_docs

stub_docs = load_stub_docs()

# Quotes, a backslash, a blank line, non-ASCII text and a raw string's usual end `)"`.
STUB = '''"""A module: 'quoted' and "double-quoted"."""

class Gave(RuntimeError):
    """Only a docstring."""

class Thing:
    """A thing.

    Its second paragraph, with a backslash \\\\ and Kekulé."""

    size: int
    """How big (in "units")."""
    bare: int

    def __init__(self, text: str) -> None:
        """Reads `text`; ends on )"."""
    def delete(self) -> None:
        """A keyword in C++."""
    def quiet(self) -> None: ...

def top(x: int) -> int:
    """Top-level function."""
'''


def write_stub(tmp_path, text):
    stub = tmp_path / "__init__.pyi"
    stub.write_text(text, encoding="utf-8")
    return stub


def test_reads_every_name_with_its_docstring(tmp_path):
    names = stub_docs.read_stub(write_stub(tmp_path, STUB))
    assert {q: n.kind for q, n in names.items()} == {
        "": "module",
        "Gave": "class",
        "Thing": "class",
        "Thing.size": "attribute",
        "Thing.bare": "attribute",
        "Thing.__init__": "function",
        "Thing.delete": "function",
        "Thing.quiet": "function",
        "top": "function",
    }
    assert names["Thing"].doc == (
        "A thing.\n\nIts second paragraph, with a backslash \\ and Kekulé."
    )
    assert names["Thing.size"].doc == 'How big (in "units").'
    assert names["Thing.bare"].doc is None
    assert names["Thing.quiet"].doc is None


def test_the_header_compiles_and_gives_back_every_text(tmp_path):
    compiler = shutil.which("c++") or shutil.which("g++")
    if not compiler:
        pytest.skip("no C++ compiler")
    names = stub_docs.read_stub(write_stub(tmp_path, STUB))
    header = tmp_path / "python_docs.h"
    header.write_text(stub_docs.header_text(names, "__init__.pyi"), encoding="utf-8")
    constant_of = {
        "": "docs::doc",
        "Gave": "docs::Gave::doc",
        "Thing": "docs::Thing::doc",
        "Thing.size": "docs::Thing::size",
        "Thing.__init__": "docs::Thing::init",
        "Thing.delete": "docs::Thing::delete_",
        "top": "docs::top",
    }
    constants = constant_of.values()
    prints = "".join(f"  std::fputs({c}, stdout);\n  std::fputc(0, stdout);\n" for c in constants)
    (tmp_path / "main.cpp").write_text(
        '#include <cstdio>\n#include "python_docs.h"\n'
        "namespace docs = vormi::python::docs;\n"
        f"int main() {{\n{prints}}}\n"
    )
    program = tmp_path / "docs"
    source = tmp_path / "main.cpp"
    subprocess.run([compiler, "-std=c++17", "-Wall", "-Werror", "-o", program, source], check=True)
    printed = subprocess.run([str(program)], check=True, capture_output=True).stdout
    texts = printed.decode("utf-8").split("\0")[:-1]
    assert texts == [names[q].doc for q in constant_of]
    # A name without a docstring gets no constant, so a binding that wants one does not compile.
    assert "bare" not in header.read_text(encoding="utf-8")
    assert "quiet" not in header.read_text(encoding="utf-8")


@pytest.mark.parametrize(
    "stub, why",
    [
        (
            'def f() -> None:\n    """One."""\ndef f() -> None:\n    """Two."""\n',
            "f is defined twice",
        ),
        (
            'class C:\n    def __init__(self) -> None:\n        """One."""\n'
            '    def init(self) -> None:\n        """Two."""\n',
            "docs::C::init",
        ),
        ('class C:\n    def doc(self) -> None:\n        """Member."""\n', "docs::C::doc"),
        ('def f() -> None:\n    """Ends the literal: )doc" here."""\n', "holds ')doc\"'"),
    ],
)
def test_a_stub_the_header_cannot_hold_is_refused(tmp_path, stub, why, capsys):
    header = tmp_path / "python_docs.h"
    assert stub_docs.main(["stub_docs.py", str(write_stub(tmp_path, stub)), str(header)]) == 1
    assert why in capsys.readouterr().err
    assert not header.exists()


def test_an_unchanged_header_is_not_written_again(tmp_path):
    stub = write_stub(tmp_path, STUB)
    header = tmp_path / "out" / "python_docs.h"
    assert stub_docs.main(["stub_docs.py", str(stub), str(header)]) == 0
    os.utime(header, (1, 1))
    write_stub(tmp_path, STUB.replace("x: int", "x: float"))  # types alone change no docstring
    assert stub_docs.main(["stub_docs.py", str(stub), str(header)]) == 0
    assert header.stat().st_mtime == 1
    write_stub(tmp_path, STUB.replace("Top-level function.", "Top-level."))
    assert stub_docs.main(["stub_docs.py", str(stub), str(header)]) == 0
    assert header.stat().st_mtime != 1
