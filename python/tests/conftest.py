"""Shared fixtures: the bundled samples, real SD files from Debian's rdkit-data, the
command-line program of the same build, and the build's reader of the stub file."""

import importlib.util
import os
import pathlib
import shutil

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VORMI_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SAMPLES = SOURCE_DIR / "examples" / "data"
NCI_200 = pathlib.Path("/usr/share/RDKit/Data/NCI/first_200.props.sdf")
BZR = pathlib.Path("/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf")


def load_stub_docs():
    """The build's reader of the stub file and writer of the docstring header, loaded from
    its file (the source folder's package must not shadow the built one)."""
    spec = importlib.util.spec_from_file_location(
        "stub_docs", SOURCE_DIR / "python" / "stub_docs.py"
    )
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@pytest.fixture
def samples():
    return SAMPLES


@pytest.fixture
def vormi_exe():
    exe = os.environ.get("VORMI_EXE") or shutil.which("vormi")
    if not exe:
        pytest.skip("the vormi program is not known (VORMI_EXE)")
    return exe


def real_file(path):
    if not path.exists():
        pytest.skip(f"{path} absent (Debian package rdkit-data)")
    return path


@pytest.fixture
def nci_200():
    return real_file(NCI_200)


@pytest.fixture
def bzr():
    return real_file(BZR)
