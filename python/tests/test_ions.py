"""Ion types from Python: m/z of neutral masses and back beside RDKit's masses of the ions,
a search from a measured peak, and refusals that name the place."""

import pytest

import vormitessan as vt

Chem = pytest.importorskip("rdkit.Chem")
from rdkit.Chem import Descriptors  # noqa: E402
from rdkit import RDLogger  # noqa: E402


def rdkit_mass(smiles):
    RDLogger.DisableLog("rdApp.*")
    return Descriptors.ExactMolWt(Chem.MolFromSmiles(smiles))


# What each ion adds to n M, as RDKit weighs the charged pieces (its ExactMolWt counts the
# electrons of a charge): the shift of the ion's mass from n M, and its charge.
SHIFTS = [
    ("[M+H]+", "[H+]", 1),
    ("[M+Na]+", "[Na+]", 1),
    ("[M+NH4]+", "[NH4+]", 1),
    ("[M+K]+", "[K+]", 1),
    ("[M+Cl]-", "[Cl-]", -1),
    ("[M+2H]2+", "[H+].[H+]", 2),
    ("[2M+H]+", "[H+]", 1),
]

MOLECULES = [
    "OCC1OC(O)C(O)C(O)C1O",  # glucose
    "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",  # caffeine
    "CC(=O)Oc1ccccc1C(=O)O",  # aspirin
    "Clc1ccc(Cl)cc1",  # dichlorobenzene
]


@pytest.mark.parametrize("text,piece,charge", SHIFTS)
def test_mz_of_agrees_with_rdkit_ions(text, piece, charge):
    ion = vt.IonType(text)
    assert ion.charge == charge
    assert str(ion) == text
    for smiles in MOLECULES:
        mass = rdkit_mass(smiles)
        expected = (ion.multiplier * mass + rdkit_mass(piece)) / abs(charge)
        # The element table's exact weights differ from RDKit's by a few 1e-6 u per atom.
        assert ion.mz_of(mass) == pytest.approx(expected, abs=2e-5)
        assert ion.mass_of(ion.mz_of(mass)) == pytest.approx(mass, abs=1e-9)


def test_deprotonated_ion_agrees_with_the_rdkit_anion():
    ion = vt.IonType("[M-H]-")
    glucose = vt.Formula("C6H12O6").exact_mass
    anion = rdkit_mass("OCC1OC(O)C(O)C(O)C1[O-]")
    assert ion.mz_of(glucose) == pytest.approx(anion, abs=2e-5)
    assert ion.mz_of(glucose) == pytest.approx(179.056112, abs=2e-5)
    assert str(ion.removed) == "H" and ion.added.counts() == {}


def test_search_from_a_measured_peak_finds_glucose():
    ranges = {"C": (0, 12), "H": (0, 24), "N": (0, 2), "O": (0, 8)}
    measured = 181.0707
    ion = vt.IonType("[M+H]+")
    tol = ion.neutral_tolerance(vt.ppm_tolerance(measured, 5))
    found = list(vt.find_formulas(ion.mass_of(measured), tol, ranges))
    assert vt.Formula("C6H12O6") in found
    for f in found:
        assert abs(vt.ppm_error(ion.mz_of(f.exact_mass), measured)) <= 5


def test_multiplier_counts_and_charge():
    ion = vt.IonType("[2M+2Na-H]+")
    assert (ion.multiplier, ion.charge) == (2, 1)
    assert ion.added.counts() == {"Na": 2}
    assert ion.removed.counts() == {"H": 1}
    assert vt.IonType("[M+2H]2+").added.counts() == {"H": 2}  # two hydrogens, not deuterium
    assert repr(vt.IonType("[M]+")) == "IonType('[M]+')"


@pytest.mark.parametrize(
    "text,message",
    [
        ("", "the text is empty"),
        ("M+H+", "from character 1, 'M+H+'"),
        ("[M+H]", "the charge is missing"),
        ("[M+Xx]+", "from character 4, 'Xx]+': 'Xx' is no element symbol"),
        ("[0M+H]+", "a multiplier of 0"),
        ("[M+H]0", "a charge of 0"),
    ],
)
def test_refusals_name_the_place(text, message):
    with pytest.raises(ValueError, match="ion type") as raised:
        vt.IonType(text)
    assert message in str(raised.value)
