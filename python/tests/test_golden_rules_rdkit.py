"""The golden rules and their default bounds on real molecules: 200 distinct formulas of the
NCI SMILES of rdkit-data (one neutral molecule of at most 60 carbons and only C H N O S P F Cl
Br I, within Kind and Fiehn's extended element ratios), their [M+H]+ and [M-H]- m/z from
RDKit's exact masses with up to 2 ppm of seeded noise, each searched at 5 ppm from the m/z
alone (bounds from the golden rules' count limits) with the golden rules on: the molecule's
formula is among the candidates every time."""

import random
import statistics

import pytest

import vormitessan as vt

pytest.importorskip("rdkit.Chem")
from real_molecules import real_molecules  # noqa: E402

PROTON = 1.007276466621  # CODATA 2018, u
IONS = {"[M+H]+": PROTON, "[M-H]-": -PROTON}
NOISE_PPM = 2.0
SEARCH_PPM = 5.0


def candidates(mz, ion_text):
    """The formulas of a search from `mz` with the golden rules and their bounds."""
    ion = vt.IonType(ion_text)
    mass = ion.mass_of(mz)
    tol = ion.neutral_tolerance(vt.ppm_tolerance(mz, SEARCH_PPM))
    ranges = vt.golden_rule_bounds(mass)
    return [f for f in vt.find_formulas(mass, tol, ranges) if f.check_rules() is None]


def test_true_formula_always_among_the_golden_candidates():
    molecules = real_molecules(200)
    assert len(molecules) == 200
    noise = random.Random(20070105)
    missed = []
    sizes = []
    for hill, mass in molecules:
        truth = vt.Formula(hill)
        assert truth.check_rules() is None, (hill, truth.check_rules())
        for ion_text, shift in IONS.items():
            mz = (mass + shift) * (1 + noise.uniform(-NOISE_PPM, NOISE_PPM) * 1e-6)
            found = candidates(mz, ion_text)
            sizes.append(len(found))
            if truth not in found:
                missed.append((hill, ion_text, mz))
    assert missed == []
    print(f"\n{len(sizes)} searches, candidates: mean {statistics.mean(sizes):.1f}, "
          f"median {statistics.median(sizes)}, max {max(sizes)}")
