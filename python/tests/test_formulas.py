"""Formulas: reading in full or not at all, weights, comparison, the search by mass."""

import itertools
import re

import pytest

import vormitessan as vt


@pytest.mark.parametrize(
    "text, counts, compact",
    [
        ("C6H12O6", {"C": 6, "H": 12, "O": 6}, "C6H12O6"),
        ("(CH3)2O", {"C": 2, "H": 6, "O": 1}, "C2H6O"),
        ("Ca(OH)2", {"Ca": 1, "O": 2, "H": 2}, "CaO2H2"),
        ("CDCl3", {"C": 1, "[2H]": 1, "Cl": 3}, "C[2H]Cl3"),
        ("[13C]H4", {"[13C]": 1, "H": 4}, "[13C]H4"),
        ("C[13C]H4", {"C": 1, "[13C]": 1, "H": 4}, "C[13C]H4"),
        ("C2H6C", {"C": 3, "H": 6}, "C3H6"),
        ("CuSO4·5H2O", {"Cu": 1, "S": 1, "O": 9, "H": 10}, "CuSO9H10"),
        ("C₆H₁₂O₆", {"C": 6, "H": 12, "O": 6}, "C6H12O6"),
        ("NH4+", {"N": 1, "H": 4}, "NH4+"),
    ],
)
def test_formula_text(text, counts, compact):
    f = vt.Formula(text)
    assert f.counts() == counts
    assert str(f) == compact
    assert vt.Formula(repr(f)[len("Formula('") : -2]) == f  # repr reads back


@pytest.mark.parametrize(
    "text, hill",
    [
        ("C6 H12 O6", "C6H12O6"),
        ("(C H3)2 O", "C2H6O"),
        ("C D Cl3", "CDCl3"),
        ("13C H4", "[13C]H4"),
        ("c h4  ", "CH4"),
        ("CO2", "Co2"),  # the library's notation reads symbols in any case
    ],
)
def test_library_notation(text, hill):
    assert vt.Formula.from_library_notation(text).hill == hill


@pytest.mark.parametrize(
    "text, rest",
    [
        ("SO42-", "42-"),  # a count and a charge run together
        ("C6H5(COOH", "(COOH"),
        ("C2XxH4", "XxH4"),
        ("CH4 !", "!"),
        ("c h4", "c h4"),
        ("[14O]", "14O]"),
    ],
)
def test_text_not_read_in_full_is_a_value_error(text, rest):
    with pytest.raises(ValueError, match=re.escape(f"'{rest}'")):
        vt.Formula(text)


def test_empty_text_is_no_formula():
    with pytest.raises(ValueError):
        vt.Formula("   ")


def test_counts_beyond_a_byte_and_charges():
    protein = vt.Formula("C2254H3462N574O664S26")
    assert protein.counts()["H"] == 3462
    sulfate = vt.Formula("SO4^2-")
    assert sulfate.charge == -2
    assert sulfate.mz == pytest.approx(sulfate.exact_mass / 2)
    assert vt.Formula("TcO4-").average_weight is None


def test_weights():
    glucose = vt.Formula("C6H12O6")
    assert glucose.nominal_mass == 180
    assert glucose.exact_mass == pytest.approx(180.06339, abs=1e-4)
    assert glucose.average_weight == pytest.approx(180.156, abs=0.01)
    chloroform_d = vt.Formula("CDCl3")
    assert chloroform_d.nominal_mass == 12 + 2 + 3 * 35
    assert chloroform_d.exact_mass == pytest.approx(118.9207, abs=1e-4)
    assert chloroform_d.average_weight == pytest.approx(120.384, abs=0.01)
    assert vt.Formula("D2O").exact_mass == pytest.approx(20.0231, abs=1e-4)


def test_comparison_is_containment():
    methane, ethane, water = vt.Formula("C H4"), vt.Formula("C2 H6"), vt.Formula("H2 O")
    assert methane < ethane and ethane > methane and methane <= ethane
    assert not methane < water and not water < methane and methane != water
    assert vt.Formula("H4 C") == methane and hash(vt.Formula("H4 C")) == hash(methane)
    assert vt.Formula("C H2 H2") == methane  # entries of one element add up
    assert methane <= methane and methane >= methane and not methane < methane
    assert len({methane, vt.Formula("H4 C"), ethane}) == 2


def brute_force(mass, tol, ranges):
    symbols = list(ranges)
    exact = {s: vt.element(s).exact_weight for s in symbols}
    found = []
    for counts in itertools.product(*(range(lo, hi + 1) for lo, hi in ranges.values())):
        m = sum(exact[s] * n for s, n in zip(symbols, counts))
        if abs(m - mass) < tol and any(counts):
            found.append({s: n for s, n in zip(symbols, counts) if n})
    return found


def test_find_formulas_finds_every_fit_once():
    ranges = {"C": (0, 12), "H": (0, 24), "N": (0, 4), "O": (0, 6)}
    found = [f.counts() for f in vt.find_formulas(180.0634, 0.01, ranges)]
    expected = brute_force(180.0634, 0.01, ranges)
    key = lambda c: sorted(c.items())
    assert sorted(found, key=key) == sorted(expected, key=key)
    assert {"C": 6, "H": 12, "O": 6} in found


def test_find_formulas_nominal_and_plausible():
    ranges = {"c": (0, 10), "H": (0, 30), "O": (0, 4)}  # symbols in any case
    nominal = list(vt.find_formulas(46, 0.5, ranges, exact=False))
    assert all(f.nominal_mass == 46 for f in nominal)
    assert vt.Formula("C2 H6 O") in nominal
    plausible = list(vt.find_formulas(46, 0.5, ranges, exact=False, plausible=True))
    assert set(plausible) <= set(nominal)
    for f in plausible:
        c = f.counts()
        assert c.get("H", 0) <= 2 * c.get("C", 0) + 2


def test_find_formulas_iterator_ends_and_stays_ended():
    search = vt.find_formulas(18.0106, 0.001, {"H": (0, 4), "O": (0, 2)})
    assert [str(f) for f in search] == ["H2O"]
    assert list(search) == []  # not started again


@pytest.mark.parametrize(
    "ranges",
    [{}, {"Xx": (0, 2)}, {"D": (0, 2)}, {"C": (3, 2)}, {"C": (0, 300)}, {"C": (-1, 2)}],
)
def test_find_formulas_bad_ranges(ranges):
    with pytest.raises(ValueError):
        vt.find_formulas(100, 0.1, ranges)
