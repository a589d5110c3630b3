"""The package as a user meets it: every public name documented in the stubs."""

import ast
import inspect
import pathlib

import vormitessan as vt

STUB = pathlib.Path(vt.__file__).with_name("__init__.pyi")


def stub_names():
    tree = ast.parse(STUB.read_text())
    names = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            members = set()
            if isinstance(node, ast.ClassDef):
                for item in node.body:
                    if isinstance(item, ast.FunctionDef):
                        members.add(item.name)
                    elif isinstance(item, ast.AnnAssign):
                        members.add(item.target.id)
            names[node.name] = (members, ast.get_docstring(node))
    return names


def test_every_public_name_has_a_documented_stub():
    stubs = stub_names()
    assert set(vt.__all__) <= set(stubs)
    for name in vt.__all__:
        members, doc = stubs[name]
        assert doc, name
        obj = getattr(vt, name)
        assert obj.__doc__, name
        if inspect.isclass(obj):
            # What Python's own base classes give (an exception's args) needs no stub.
            builtin = set().union(*(dir(b) for b in obj.__mro__[1:] if b.__module__ == "builtins"))
            public = {m for m in dir(obj) if not m.startswith("_") and m not in builtin}
            assert public <= members, (name, public - members)


def test_the_package_sits_beside_its_library():
    folder = pathlib.Path(vt.__file__).parent
    assert (folder / "py.typed").exists()
    assert list(folder.glob("libvormitessan_rt.so*")), "the module finds the library beside it"
