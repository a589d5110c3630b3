"""Shared fixtures: the bundled samples, real SD files from Debian's rdkit-data, and the
command-line program of the same build."""

import os
import pathlib
import shutil

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VORMI_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
SAMPLES = SOURCE_DIR / "examples" / "data"
NCI_200 = pathlib.Path("/usr/share/RDKit/Data/NCI/first_200.props.sdf")
BZR = pathlib.Path("/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf")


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
