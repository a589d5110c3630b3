"""The chemical rules from Python: Formula.rdbe, Formula.check_rules and the search ranges of
golden_rule_bounds."""

import pytest

import vormitessan as vt


@pytest.mark.parametrize(
    "text, rdbe, verdict",
    [
        ("C6H12O6", 1.0, None),
        ("C6H6", 4.0, None),
        ("C6H13O6+", 0.5, None),
        ("CH5", -0.5, "rdbe: RDBE -0.5 of a neutral molecule is not whole"),
        ("C2H7", -0.5, "rdbe: RDBE -0.5 of a neutral molecule is not whole"),
        ("CO", 2.0, "senior: the sum of valences 6 is below twice the highest valence 4"),
        ("C40H2", 40.0, "ratios: H/C 0.05 is outside 0.1 to 6"),
        ("C20H40N10O5P2S2", 7.0, "hnops: N 10 reaches 10 where NOPS all exceed 1"),
        ("C40H10", 36.0, "counts: C 40 is above 39 for a mass below 500 u"),
    ],
)
def test_rdbe_and_golden_verdicts(text, rdbe, verdict):
    formula = vt.Formula(text)
    assert formula.rdbe == rdbe
    assert formula.check_rules() == verdict


def test_rule_lists_and_the_charge_given():
    assert vt.Formula("C5H6N").check_rules("rdbe,nitrogen").startswith("rdbe: ")
    assert vt.Formula("C5H6N").check_rules("nitrogen") == "nitrogen: nominal mass 80 is even with 1 N"
    assert vt.Formula("C3H9P").check_rules() is None
    assert vt.Formula("C3H9P").check_rules("golden,plausible").startswith("plausible: ")
    # Glucose taken as a singly charged ion would be a radical: not an even-electron ion.
    assert vt.Formula("C6H12O6").check_rules("rdbe", charge=1).startswith("rdbe: RDBE 1 of an ion")
    assert vt.Formula("C6H13O6").check_rules(charge=1) is None
    for bad in ["", "gold", "rdbe,", "RDBE"]:
        with pytest.raises(ValueError, match="rules"):
            vt.Formula("C6H12O6").check_rules(bad)


def test_golden_rule_bounds_are_search_ranges():
    ranges = vt.golden_rule_bounds(180.0634)
    assert list(ranges) == ["C", "H", "N", "O", "P", "S", "F", "Cl", "Br", "I", "Si"]
    assert ranges["C"] == (0, 39) and ranges["Si"] == (0, 8)
    assert vt.golden_rule_bounds(750)["C"] == (0, 78)
    ion = vt.IonType("[M+H]+")
    tol = ion.neutral_tolerance(vt.ppm_tolerance(181.0707, 5))
    found = [f for f in vt.find_formulas(ion.mass_of(181.0707), tol, ranges)
             if f.check_rules() is None]
    assert vt.Formula("C6H12O6") in found
    assert all(f.rdbe >= 0 for f in found)
    for refused in [0, -5, 3000, float("nan"), float("inf")]:
        with pytest.raises(ValueError, match="count limits"):
            vt.golden_rule_bounds(refused)
