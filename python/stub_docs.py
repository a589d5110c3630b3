"""The docstrings of the package, read from its stub file, written as a C++ header.

The stub `vormitessan/__init__.pyi` is the one place where the docs of the package's names
are written. The build runs this script on it and the extension module's bindings take
every docstring from the header it writes, so a name documented nowhere does not compile
and no text is written twice:

    python3 stub_docs.py vormitessan/__init__.pyi python_docs.h

The header holds one constant per documented name in `vormi::python::docs`, named after
its qualified name: `docs::Formula::hill` for the property `Formula.hill`,
`docs::element` for the function `element`. A special name loses its underscores, so a
name's own docstring is `doc` like its `__doc__` (`docs::Formula::doc`, the module's
`docs::doc`) and `Formula.__init__` is `docs::Formula::init`. A name that is a C++
keyword gets an underscore after it (`docs::Formula::delete_`).
"""

import ast
import pathlib
import sys
from typing import NamedTuple, Optional

# The C++ keywords and alternative operator names: no C++ name may be one of them.
CPP_KEYWORDS = frozenset(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast
    continue co_await co_return co_yield decltype default delete do double dynamic_cast else
    enum explicit export extern false float for friend goto if inline int long mutable
    namespace new noexcept not not_eq nullptr operator or or_eq private protected public
    register reinterpret_cast requires return short signed sizeof static static_assert
    static_cast struct switch template this thread_local throw true try typedef typeid
    typename union unsigned using virtual void volatile wchar_t while xor xor_eq""".split()
)

RAW_DELIMITER = "doc"


class StubError(ValueError):
    """The stub holds something the header cannot say: a name defined twice, two names of one
    scope with one C++ name, a docstring holding the literal's end."""


class StubName(NamedTuple):
    """One name of the stub: 'module', 'class', 'function' or 'attribute', and its docstring
    (None for a name without one)."""

    kind: str
    doc: Optional[str]


def _docstring_of(statement):
    """The text of a bare string statement, cleaned as `ast.get_docstring` cleans it; None for
    any other statement."""
    if (
        isinstance(statement, ast.Expr)
        and isinstance(statement.value, ast.Constant)
        and isinstance(statement.value.value, str)
    ):
        return ast.get_docstring(ast.Module(body=[statement], type_ignores=[]))
    return None


def _add_members(body, prefix, names, stub):
    """Adds each name that `body` defines to `names` under `prefix`: functions, classes (and
    their members) and annotated attributes, each with the docstring that follows it."""
    for index, statement in enumerate(body):
        if isinstance(statement, ast.ClassDef):
            name = StubName("class", ast.get_docstring(statement))
            identifier = statement.name
        elif isinstance(statement, ast.FunctionDef):
            name = StubName("function", ast.get_docstring(statement))
            identifier = statement.name
        elif isinstance(statement, ast.AnnAssign) and isinstance(statement.target, ast.Name):
            following = body[index + 1] if index + 1 < len(body) else None
            name = StubName("attribute", following and _docstring_of(following))
            identifier = statement.target.id
        else:
            continue
        qualified = prefix + identifier
        if qualified in names:
            raise StubError(f"{stub}:{statement.lineno}: {qualified} is defined twice")
        names[qualified] = name
        if isinstance(statement, ast.ClassDef):
            _add_members(statement.body, qualified + ".", names, stub)


def read_stub(stub):
    """Every name the stub file `stub` defines, by qualified name ('Formula.hill'), in the
    stub's order; the module itself under ''."""
    path = pathlib.Path(stub)
    tree = ast.parse(path.read_text(encoding="utf-8"), filename=str(path))
    names = {"": StubName("module", ast.get_docstring(tree))}
    _add_members(tree.body, "", names, path)
    return names


def cpp_name(part):
    """The C++ name of one part of a qualified name: `__init__` gives `init`, a keyword gets
    an underscore after it."""
    if part.startswith("__") and part.endswith("__") and len(part) > 4:
        part = part[2:-2]
    return part + "_" if part in CPP_KEYWORDS else part


def _literal(text, qualified):
    end = ")" + RAW_DELIMITER + '"'
    if end in text:
        raise StubError(f"the docstring of {qualified or 'the module'} holds '{end}'")
    return f'R"{RAW_DELIMITER}({text}{end}'


def header_text(names, stub_name):
    """The C++ header of the documented names of `names` (as `read_stub` gives them): the
    module and each class a namespace, its own docstring `doc`, a member's docstring named
    after the member."""
    scopes = {}  # C++ scope -> {C++ name: (qualified name, docstring)}
    for qualified, name in names.items():
        parts = tuple(cpp_name(p) for p in qualified.split(".")) if qualified else ()
        if name.kind in ("module", "class"):
            scope, constant = parts, "doc"
        else:
            scope, constant = parts[:-1], parts[-1]
            if constant == "doc":
                raise StubError(f"{qualified}: docs::{'::'.join(parts)} is its scope's docstring")
        entries = scopes.setdefault(scope, {})
        if name.doc is None:
            continue
        if constant in entries:
            raise StubError(
                f"{qualified} and {entries[constant][0] or 'the module'} both have the C++ name "
                f"docs::{'::'.join(scope + (constant,))}"
            )
        entries[constant] = (qualified, name.doc)

    lines = [
        f"// The docstrings of the Python package, written by stub_docs.py from {stub_name}:",
        "// edit the stub, never this file. One constant per documented name, named after its",
        "// qualified name (`docs::Formula::hill`); a class's own docstring is its `doc`.",
        "#pragma once",
        "",
        "namespace vormi::python::docs {",
    ]
    for scope, entries in scopes.items():
        if not entries:
            continue
        lines.append("")
        if scope:
            lines.append(f"namespace {'::'.join(scope)} {{")
        for constant, (qualified, doc) in entries.items():
            lines.append(f"/// {qualified or 'The module.'}")
            lines.append(f"constexpr const char* {constant} = {_literal(doc, qualified)};")
        if scope:
            lines.append(f"}} // namespace {'::'.join(scope)}")
    lines += ["", "} // namespace vormi::python::docs", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3:
        print("usage: stub_docs.py STUB.pyi HEADER.h", file=sys.stderr)
        return 2
    stub, header = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    try:
        text = header_text(read_stub(stub), stub.name)
    except (OSError, SyntaxError, StubError) as error:
        print(f"stub_docs.py: {error}", file=sys.stderr)
        return 1
    # An unchanged header keeps its time, so an edit of the stub's types alone rebuilds nothing.
    if not header.exists() or header.read_text(encoding="utf-8") != text:
        header.parent.mkdir(parents=True, exist_ok=True)
        header.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
