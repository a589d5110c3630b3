"""rank_formulas: the formulas of a measured ion, ranked by isotope pattern and mass error."""

import pytest

import vormitessan as vt

RANGES = {"C": (0, 12), "H": (0, 30), "N": (0, 4), "O": (0, 8), "S": (0, 2), "P": (0, 2)}


def test_the_pattern_ranks_the_true_formula_first():
    ion = vt.IonType("[M+H]+")
    truth = vt.Formula("C6H13O6+").isotope_pattern(resolution=30000)[:3]
    measured = [(mz * (1 + 1.5e-6), p * 1000) for mz, p in truth]
    ranked = vt.rank_formulas(measured[0][0], "[M+H]+", RANGES, ppm=5, peaks=measured)
    assert ranked[0].formula == vt.Formula("C6H12O6")
    assert ranked[0].ion == vt.Formula("C6H13O6+")
    assert ranked[0].score > 0.9
    assert [r.score for r in ranked] == sorted((r.score for r in ranked), reverse=True)
    for r in ranked:
        assert abs(r.error_ppm) < 5
        assert r.mz == pytest.approx(ion.mz_of(r.formula.exact_mass), abs=1e-9)

    by_error = vt.rank_formulas(181.0707, "[M+H]+", RANGES)
    assert [r.score for r in by_error] == [None] * len(by_error)
    errors = [abs(r.error_ppm) for r in by_error]
    assert errors == sorted(errors)


@pytest.mark.parametrize(
    "kwargs",
    [
        dict(mz=0, ion="[M+H]+", ranges=RANGES),
        dict(mz=181.07, ion="[M+H]", ranges=RANGES),
        dict(mz=181.07, ion="[M+H]+", ranges={}),
        dict(mz=181.07, ion="[M+H]+", ranges=RANGES, ppm=0),
    ],
)
def test_refusals(kwargs):
    with pytest.raises(ValueError):
        vt.rank_formulas(**kwargs)
