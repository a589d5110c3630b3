"""Real molecules for the mass-spectrometry tests: distinct formulas of the NCI SMILES of
rdkit-data, one neutral molecule each of at most 60 carbons and only C H N O S P F Cl Br I,
within Kind and Fiehn's extended element ratios, with RDKit's exact mass."""

import pathlib

import pytest

Chem = pytest.importorskip("rdkit.Chem")
from rdkit import RDLogger  # noqa: E402
from rdkit.Chem import Descriptors, rdMolDescriptors  # noqa: E402

SMILES = pathlib.Path("/usr/share/RDKit/Data/NCI/first_5K.smi")
ELEMENTS = {"C", "H", "N", "O", "S", "P", "F", "Cl", "Br", "I"}
# Kind and Fiehn's extended ranges of the ratios to carbon (their Table 2).
EXTENDED_RATIOS = {
    "H": (0.1, 6), "F": (0, 6), "Cl": (0, 2), "Br": (0, 2), "N": (0, 4), "O": (0, 3),
    "P": (0, 2), "S": (0, 3),
}


def real_molecules(count):
    """(Hill formula, exact mass) of the first `count` distinct formulas that qualify."""
    if not SMILES.exists():
        pytest.skip(f"{SMILES} absent (Debian package rdkit-data)")
    RDLogger.DisableLog("rdApp.*")
    found = {}
    for line in SMILES.read_text().splitlines():
        mol = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
        if mol is None or Chem.GetFormalCharge(mol) != 0:
            continue
        if Descriptors.NumRadicalElectrons(mol) or len(Chem.GetMolFrags(mol)) != 1:
            continue
        mol = Chem.AddHs(mol)
        counts = {}
        for atom in mol.GetAtoms():
            counts[atom.GetSymbol()] = counts.get(atom.GetSymbol(), 0) + 1
        carbon = counts.get("C", 0)
        if not set(counts) <= ELEMENTS or not 1 <= carbon <= 60:
            continue
        if any(not low * carbon <= counts.get(e, 0) <= high * carbon
               for e, (low, high) in EXTENDED_RATIOS.items()):
            continue
        found.setdefault(rdMolDescriptors.CalcMolFormula(mol), Descriptors.ExactMolWt(mol))
        if len(found) == count:
            break
    return list(found.items())
