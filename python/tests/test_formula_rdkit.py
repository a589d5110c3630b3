"""Formulas as RDKit writes them read back: 300 molecules of rdkit-data, RDKit's Hill formula
(CalcMolFormula, isotopes separate) read by Formula, with RDKit's element counts, charge and
exact mass (ExactMolWt) of the same molecule."""

import collections
import pathlib

import pytest

import vormitessan as vt

Chem = pytest.importorskip("rdkit.Chem")
from rdkit.Chem import Descriptors, rdMolDescriptors  # noqa: E402
from rdkit import RDLogger  # noqa: E402

SMILES = pathlib.Path("/usr/share/RDKit/Data/NCI/first_5K.smi")


def rdkit_counts(mol):
    """Counts keyed as Formula.counts() keys them: the symbol, '[13C]' for an isotope."""
    counts = collections.Counter()
    for atom in mol.GetAtoms():
        iso = atom.GetIsotope()
        counts[f"[{iso}{atom.GetSymbol()}]" if iso else atom.GetSymbol()] += 1
        if atom.GetTotalNumHs():
            counts["H"] += atom.GetTotalNumHs()
    return dict(counts)


def molecules(count):
    if not SMILES.exists():
        pytest.skip("rdkit-data is not installed")
    RDLogger.DisableLog("rdApp.*")
    found = []
    for line in SMILES.read_text().splitlines():
        mol = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
        if mol is not None:
            found.append(mol)
        if len(found) == count:
            break
    return found


def test_rdkit_hill_formulas_read_back():
    mols = molecules(300)
    # A few labelled and charged ones as RDKit writes them too.
    for smiles in ["[2H]C(Cl)(Cl)Cl", "[13CH3]C", "C[NH3+]", "[O-]S(=O)(=O)[O-]", "[18OH2]",
                   "[NH4+].[Cl-]", "[3H]O[3H]"]:
        mols.append(Chem.MolFromSmiles(smiles))
    worst = 0.0
    for mol in mols:
        hill = rdMolDescriptors.CalcMolFormula(mol, True, False)  # isotopes as [2H], [13C]
        f = vt.Formula(hill)
        expected = rdkit_counts(mol)
        key = lambda c: sorted(c.items())
        assert key(f.counts()) == key(expected), hill
        assert f.charge == Chem.GetFormalCharge(mol), hill
        # Both count the electrons of the charge.
        worst = max(worst, abs(f.exact_mass - Descriptors.ExactMolWt(mol)))
        assert f.exact_mass == pytest.approx(Descriptors.ExactMolWt(mol), abs=1e-4), hill
        # Hill order as RDKit writes it, D and T abbreviated.
        assert f.hill == rdMolDescriptors.CalcMolFormula(mol, True, True), hill
    assert worst < 1e-4
