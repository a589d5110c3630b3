"""Isotope patterns beside python3-isospec's: 100 formulas of real molecules (RDKit's Hill
formulas of the NCI SMILES of rdkit-data, and a few with heavy elements), every isotopologue
above the same relative threshold with the same masses and probabilities."""

import pathlib

import pytest

import vormitessan as vt

IsoSpecPy = pytest.importorskip("IsoSpecPy")
Chem = pytest.importorskip("rdkit.Chem")
from rdkit import RDLogger  # noqa: E402
from rdkit.Chem import rdMolDescriptors  # noqa: E402

SMILES = pathlib.Path("/usr/share/RDKit/Data/NCI/first_5K.smi")
THRESHOLD = 1e-3


def neutral_formulas(count):
    if not SMILES.exists():
        pytest.skip("rdkit-data is not installed")
    RDLogger.DisableLog("rdApp.*")
    found = ["C254H377N65O75S6", "C6H5Cl", "C2H4Br2", "SnCl4", "UF6", "C60", "Fe2O3", "C8H10HgO2"]
    for line in SMILES.read_text().splitlines():
        mol = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
        if mol is None or Chem.GetFormalCharge(mol) != 0:
            continue
        hill = rdMolDescriptors.CalcMolFormula(mol)
        if hill not in found:
            found.append(hill)
        if len(found) == count:
            break
    return found


def test_patterns_equal_isospec():
    formulas = neutral_formulas(100)
    assert len(formulas) == 100
    for text in formulas:
        ours = vt.Formula(text).isotope_pattern(threshold=THRESHOLD)
        theirs = IsoSpecPy.IsoThreshold(formula=text, threshold=THRESHOLD, absolute=False)
        expected = sorted(zip(theirs.masses, theirs.probs))
        assert len(ours) == len(expected), text
        for (mass, prob), (their_mass, their_prob) in zip(ours, expected):
            assert mass == pytest.approx(their_mass, abs=1e-6), text
            assert prob == pytest.approx(their_prob, rel=1e-6), text


def test_charge_isotopes_resolution_and_score():
    glucose = vt.Formula("C6H12O6").isotope_pattern()
    protonated = vt.Formula("C6H13O6+").isotope_pattern(resolution=30000)
    # [M+H]+ of glucose: one electron less than the neutral C6H13O6, peaks a nominal mass apart.
    assert protonated[0][0] == pytest.approx(181.070665, abs=2e-6)
    assert [round(b[0] - a[0]) for a, b in zip(protonated, protonated[1:])] == [1, 1]
    assert len(glucose) > len(vt.Formula("C6H12O6").isotope_pattern(resolution=30000))
    # A labelled formula: the 13C6 pattern starts six 13C-12C mass differences higher.
    labelled = vt.Formula("[13C]6H12O6").isotope_pattern()
    assert labelled[0][0] - glucose[0][0] == pytest.approx(6 * 1.0033548352, abs=1e-9)

    measured = [(mz * (1 + 2e-6), p) for mz, p in protonated]
    assert vt.isotope_pattern_score(protonated, measured, ppm=5) > 0.9
    chloro = vt.Formula("C6H12ClO5+").isotope_pattern(resolution=30000)
    assert vt.isotope_pattern_score(chloro, measured, ppm=5) < 0.5

    for bad in [dict(threshold=0), dict(threshold=1), dict(resolution=0), dict(resolution=-5)]:
        with pytest.raises(ValueError):
            vt.Formula("CH4").isotope_pattern(**bad)
