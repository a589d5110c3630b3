"""Ranked formulas of real molecules: the 200 formulas of the golden-rule test, their [M+H]+
and [M-H]- ions measured as two to four peaks of their isotope patterns (computed at a
resolving power of 30000, intensities with 5% and masses with 2 ppm of seeded noise),
searched at 5 ppm with the golden rules and their bounds and ranked: with the pattern the true
formula comes first in at least 90% of the searches, and the pattern ranks it better than the
mass error alone does."""

import collections
import random

import pytest

import vormitessan as vt

pytest.importorskip("rdkit.Chem")
from real_molecules import real_molecules  # noqa: E402

IONS = {"[M+H]+": 1, "[M-H]-": -1}  # hydrogens added, also the charge
MASS_NOISE_PPM = 2.0
INTENSITY_NOISE = 0.05
SEARCH_PPM = 5.0


def ion_formula(molecule, hydrogens):
    counts = molecule.counts()
    counts["H"] = counts.get("H", 0) + hydrogens
    text = "".join(f"{symbol}{n}" for symbol, n in counts.items() if n > 0)
    return vt.Formula(text + ("+1" if hydrogens > 0 else "-1"))


def measured_peaks(ion, noise):
    """The first two to four peaks of the ion's pattern at resolving power 30000, as an
    instrument would give them: every peak of at least 0.5% of the highest, noisy."""
    pattern = ion.isotope_pattern(threshold=1e-4, resolution=30000)
    highest = max(p for _, p in pattern)
    peaks = [(mz, p) for mz, p in pattern if p >= 0.005 * highest][:4]
    return [
        (mz * (1 + noise.uniform(-MASS_NOISE_PPM, MASS_NOISE_PPM) * 1e-6),
         p * (1 + noise.uniform(-INTENSITY_NOISE, INTENSITY_NOISE)))
        for mz, p in peaks
    ]


def rank_of(truth, ranked):
    for i, candidate in enumerate(ranked, start=1):
        if candidate.formula == truth:
            return i
    return None


def test_the_isotope_pattern_ranks_the_true_formula_first():
    noise = random.Random(19700101)
    with_pattern, by_error = collections.Counter(), collections.Counter()
    for hill, _ in real_molecules(200):
        truth = vt.Formula(hill)
        for ion_text, hydrogens in IONS.items():
            peaks = measured_peaks(ion_formula(truth, hydrogens), noise)
            assert len(peaks) >= 2, hill
            mz = peaks[0][0]
            ranked = vt.rank_formulas(mz, ion_text, ppm=SEARCH_PPM, peaks=peaks, rules="golden")
            plain = vt.rank_formulas(mz, ion_text, ppm=SEARCH_PPM, rules="golden")
            with_pattern[rank_of(truth, ranked)] += 1
            by_error[rank_of(truth, plain)] += 1
    searches = sum(with_pattern.values())
    assert None not in with_pattern and None not in by_error

    def share(counter, best):
        return sum(n for rank, n in counter.items() if rank <= best) / searches

    print(f"\n{searches} searches; rank of the true formula with the pattern / by mass error:")
    for best in (1, 2, 3, 5, 10):
        print(f"  top {best:2}: {100 * share(with_pattern, best):5.1f}% / "
              f"{100 * share(by_error, best):5.1f}%")
    print(f"  worst: {max(with_pattern)} / {max(by_error)}")
    assert share(with_pattern, 1) >= 0.9
    assert share(with_pattern, 1) > share(by_error, 1)
