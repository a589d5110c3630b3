"""Connection tables: reading, writing, atoms and bonds, formula, weight, rings, search."""

import threading

import pytest

import vormitessan as vt
from molblocks import BENZENE, CYCLOHEXANE, PYRIDINE, molblock, ring


def test_molblock_round_trip(samples):
    for path in sorted(samples.glob("*.mol")):
        tab = vt.CTab.read_molfile(str(path))
        again = vt.CTab.from_molblock(tab.to_molblock())
        assert again.name == tab.name
        assert str(again.formula) == str(tab.formula), path.name
        assert [(a.symbol, a.charge, a.mass_number) for a in again.atoms] == [
            (a.symbol, a.charge, a.mass_number) for a in tab.atoms
        ]
        assert [(b.first, b.second, b.order) for b in again.bonds] == [
            (b.first, b.second, b.order) for b in tab.bonds
        ]


def test_atoms_bonds_formula_weight(samples):
    caffeine = vt.CTab.read_molfile(samples / "caffeine.mol")
    assert (caffeine.name, caffeine.atom_count, caffeine.bond_count) == ("Caffeine", 14, 15)
    assert len(caffeine.atoms) == 14 and len(caffeine.bonds) == 15
    assert all(b.first < b.second and 1 <= b.order <= 4 for b in caffeine.bonds)
    assert {a.symbol for a in caffeine.atoms} == {"C", "N", "O"}
    assert str(caffeine.formula) == "C8H10N4O2"
    assert caffeine.formula == vt.Formula("C8 H10 N4 O2")
    assert caffeine.mol_weight == pytest.approx(194.19, abs=0.01)
    assert caffeine.ring_count == 2
    assert sorted(len(r) for r in caffeine.rings) == [5, 6]


def test_ring_count_knows_components():
    atoms, bonds = ring("CCCCCC", [2, 1, 2, 1, 2, 1])
    salt = vt.CTab.from_molblock(molblock("benzene with NaCl", atoms + [("Na", 5, 0), ("Cl", 7, 0)], bonds))
    assert salt.ring_count == 1 and len(salt.rings) == 1
    assert vt.CTab().ring_count == 0


def test_rings_in_ring_order():
    naphthalene_like = vt.CTab.from_molblock(CYCLOHEXANE)
    (only,) = naphthalene_like.rings
    bonded = {frozenset((b.first, b.second)) for b in naphthalene_like.bonds}
    assert all(frozenset((only[i], only[i - 1])) in bonded for i in range(len(only)))


@pytest.mark.parametrize(
    "query, target, bonds, expected",
    [
        (BENZENE, BENZENE, False, [1, 2, 3, 4, 5, 6]),
        (CYCLOHEXANE, BENZENE, False, [1, 2, 3, 4, 5, 6]),  # skeleton: bond types ignored
        (CYCLOHEXANE, BENZENE, True, None),  # bond types compared
        (PYRIDINE, BENZENE, False, None),  # no nitrogen
        (BENZENE, PYRIDINE, False, None),
    ],
)
def test_substructure(query, target, bonds, expected):
    assert vt.CTab.from_molblock(target).substructure(vt.CTab.from_molblock(query), bonds=bonds) == expected


def test_substructure_writes_no_trace_unless_asked(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    benzene = vt.CTab.from_molblock(BENZENE)
    benzene.substructure(benzene)
    assert list(tmp_path.iterdir()) == []
    benzene.substructure(benzene, trace=True)
    assert (tmp_path / "substrct.txt").stat().st_size > 0


def test_searches_on_threads_give_the_answers_of_one(samples):
    """The GIL is released during searches: threads share tables and queries safely."""
    tables = [vt.CTab.read_molfile(p) for p in sorted(samples.glob("*.mol"))]
    query = vt.CTab.from_molblock(BENZENE)
    expected = [(t.substructure(query), t.rings, str(t.formula)) for t in tables]
    results, errors = [], []

    def work():
        try:
            for _ in range(20):
                results.append([(t.substructure(query), t.rings, str(t.formula)) for t in tables])
        except Exception as e:  # reported below
            errors.append(e)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert all(r == expected for r in results) and len(results) == 80


@pytest.mark.parametrize(
    "text, why",
    [
        ("", "counts line"),
        ("name\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n", "counts line"),
        ("name\n\n\n  0  0  0  0  0  0  0  0  0  0999 V3000\nM  END\n", "V3000"),
        ("x\n\n\n 70  0  0  0  0  0  0  0  0  0999 V2000\n", "63"),
    ],
)
def test_refused_molblock_is_a_value_error(text, why):
    with pytest.raises(ValueError, match=why):
        vt.CTab.from_molblock(text)


def test_missing_molfile_is_an_os_error(tmp_path):
    with pytest.raises(OSError):
        vt.CTab.read_molfile(tmp_path / "missing.mol")
    with pytest.raises(OSError):
        vt.CTab.read_molfile(tmp_path)  # a folder
