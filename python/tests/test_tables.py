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
    # Coordinates as the file gives them, not the table's drawing frame.
    first_atom_line = (samples / "caffeine.mol").read_text().splitlines()[4].split()
    assert (caffeine.atoms[0].x, caffeine.atoms[0].y) == pytest.approx(
        (float(first_atom_line[0]), float(first_atom_line[1])), abs=1e-4)
    assert sorted(len(r) for r in caffeine.rings) == [5, 6]


def test_repr_names_the_table_its_formula_and_atoms(samples):
    chloroform_d = vt.CTab.read_molfile(samples / "chloroform_d.mol")
    assert repr(chloroform_d) == f"<CTab '{chloroform_d.name}' C[2H]Cl3, 5 atoms>"
    # 21 elements and hydrogen need more entries than a formula holds.
    many = vt.CTab.from_smiles("[Li].[Be].B.C.N.O.F.[Na].[Mg].[Al].[Si].P.S.Cl.[K].[Ca].[Sc].[Ti].[V].[Cr].[Mn]")
    assert repr(many) == "<CTab '' ?, 21 atoms>"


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


def carbon_grid(rows=7, columns=8):
    """A grid of carbon atoms: no ring of odd size, but so many paths that a search for one
    runs out of steps before it has tried them all."""
    atoms = [("C", 1.5 * c, 1.5 * r) for r in range(rows) for c in range(columns)]
    bonds = []
    for r in range(rows):
        for c in range(columns):
            atom = r * columns + c + 1
            if c + 1 < columns:
                bonds.append((atom, atom + 1, 1))
            if r + 1 < rows:
                bonds.append((atom, atom + columns, 1))
    return vt.CTab.from_molblock(molblock("grid", atoms, bonds))


def test_a_search_that_gives_up_raises_instead_of_saying_not_found():
    ring15 = vt.CTab.from_molblock(molblock("ring of 15", *ring("C" * 15)))
    grid = carbon_grid()
    with pytest.raises(vt.SearchGaveUp, match="gave up after 4194304 steps"):
        grid.substructure(ring15)
    assert issubclass(vt.SearchGaveUp, RuntimeError)
    # A small budget is enough to give up on an easy pair; a larger one decides it.
    benzene = vt.CTab.from_molblock(BENZENE)
    with pytest.raises(vt.SearchGaveUp, match="gave up after 3 steps"):
        benzene.substructure(benzene, max_steps=3)
    assert benzene.substructure(benzene, max_steps=1000) == [1, 2, 3, 4, 5, 6]
    assert vt.CTab.from_molblock(CYCLOHEXANE).substructure(ring15, max_steps=1000) is None
    with pytest.raises(ValueError, match="max_steps"):
        benzene.substructure(benzene, max_steps=0)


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


ATOM_LINE = "    0.0000    0.0000    0.0000 {}   0  {}  0  0  0  0  0  0  0  0  0  0\n"
COUNTS = "{:3d}{:3d}  0  0  0  0  0  0  0  0999 {}\n"


@pytest.mark.parametrize(
    "text, why",
    [
        ("", "ends inside the header"),
        ("name\n\n\n" + COUNTS.format(0, 0, "V2000") + "M  END\n", "no atoms"),
        ("name\n\n\n" + COUNTS.format(0, 0, "V3000") + "M  END\n", "V3000"),
        ("x\n\n\n" + COUNTS.format(70, 0, "V2000"), "70 atoms"),
        ("x\n\n\n" + COUNTS.format(2, 1, "V2000") + ATOM_LINE.format("C", 0) * 2 + "  1  2  1  0\n", "M  END"),
        ("x\n\n\n" + COUNTS.format(1, 0, "V2000") + ATOM_LINE.format("C", 9) + "M  END\n", "charge code 9"),
    ],
)
def test_refused_molblock_is_a_value_error_with_the_reason(text, why):
    with pytest.raises(ValueError, match=why):
        vt.CTab.from_molblock(text)


def test_damage_is_a_warning_and_the_table_is_read():
    text = "x\n\n\n" + COUNTS.format(2, 1, "V2000") + ATOM_LINE.format("C", 0) + ATOM_LINE.format("Xx", 0)
    with pytest.warns(UserWarning, match="atom 2: 'Xx' is no element"):
        tab = vt.CTab.from_molblock(text + "  1  2  1  0\nM  END\n")
    assert tab.atom_count == 2 and str(tab.formula) == "CH3"
    assert tab.atoms[1].symbol == "" and tab.atoms[1].atomic_number == 0


def test_missing_molfile_is_an_os_error(tmp_path):
    with pytest.raises(OSError):
        vt.CTab.read_molfile(tmp_path / "missing.mol")
    with pytest.raises(OSError):
        vt.CTab.read_molfile(tmp_path)  # a folder


def test_radicals_are_read_counted_and_written_back():
    # The methyl radical as RDKit reads the same molblock: CH3, a doublet on the carbon.
    methyl = molblock("methyl", [("C", 0, 0)], []).replace("M  END", "M  RAD  1   1   2\nM  END")
    tab = vt.CTab.from_molblock(methyl)
    assert [a.radical for a in tab.atoms] == [2]
    assert str(tab.formula) == "CH3"
    again = vt.CTab.from_molblock(tab.to_molblock())
    assert [a.radical for a in again.atoms] == [2] and str(again.formula) == "CH3"
    # Open Babel writes the same radical as a carbon of valence 3 (columns 49 to 51).
    lines = molblock("methyl", [("C", 0, 0)], []).splitlines()
    lines[4] = lines[4][:48] + "  3" + lines[4][51:]
    babel = vt.CTab.from_molblock("\n".join(lines) + "\n")
    assert [(a.radical, a.valence) for a in babel.atoms] == [(0, 3)]
    assert str(babel.formula) == "CH3"


def test_compute_2d_draws_a_regular_ring_from_the_bonds_alone():
    table = vt.CTab.from_molblock(PYRIDINE)
    table.compute_2d()
    points = [(a.x, a.y) for a in table.atoms]
    for b in table.bonds:
        (x1, y1), (x2, y2) = points[b.first - 1], points[b.second - 1]
        assert abs(((x1 - x2) ** 2 + (y1 - y2) ** 2) ** 0.5 - 1.5) < 1e-3
    again = vt.CTab.from_molblock(PYRIDINE)
    again.compute_2d()
    assert [(a.x, a.y) for a in again.atoms] == points
    assert "pyridine" in table.to_molblock()


def test_every_form_of_call_gives_the_same_answer():
    """The usual forms of call are taken without pybind11's argument handling; other forms
    go through it. Both give the same answers and refuse the same calls."""
    target = vt.CTab.from_molblock(PYRIDINE)
    query = vt.CTab.from_molblock(BENZENE)
    found = vt.CTab.from_molblock(PYRIDINE)
    calls = [
        (lambda q: target.substructure(q), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: target.substructure(q, True), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: target.substructure(q, bonds=True), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: target.substructure(query=q, bonds=True, max_steps=100), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: target.substructure(q, True, False, 100), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: vt.CTab.substructure(target, q, bonds=True), None, [1, 2, 3, 4, 5, 6]),
        (lambda q: target.substructure(q, bonds=1), None, [1, 2, 3, 4, 5, 6]),  # converted
        (lambda q: target.substructure(q, max_steps=True), vt.SearchGaveUp, None),  # 1 step
        (lambda q: target.substructure(q, max_steps=0), ValueError, None),
        (lambda q: target.substructure(q, max_steps=2**70), TypeError, None),
        (lambda q: target.substructure(q, max_steps=1.5), TypeError, None),
        (lambda q: target.substructure(q, bonds="yes"), TypeError, None),
        (lambda q: target.substructure(q, colour=True), TypeError, None),
        (lambda q: target.substructure(q, q), TypeError, None),
        (lambda q: target.substructure(q, query=q), TypeError, None),
        (lambda q: target.substructure("c1ccccc1"), TypeError, None),
        (lambda q: target.substructure(), TypeError, None),
        (lambda q: vt.CTab.substructure(), TypeError, None),
        (lambda q: vt.CTab.substructure("not a table", q), TypeError, None),
    ]
    for call, error, expected in calls:
        if error is None:
            assert call(found) == expected
            assert call(query) is None
        else:
            with pytest.raises(error):
                call(found)


def test_a_table_searched_many_times_gives_the_answers_of_fresh_tables(samples):
    """Each table keeps its perceived aromatic bonds between searches that compare bonds;
    a query against many tables, a table against many queries, a table laid out anew in
    between and a table searched in itself give what fresh tables give."""
    paths = sorted(samples.glob("*.mol"))
    tables = [vt.CTab.read_molfile(p) for p in paths]
    queries = [vt.CTab.from_molblock(b) for b in (BENZENE, PYRIDINE, CYCLOHEXANE)]

    def fresh(path, query_index):
        query = vt.CTab.from_molblock((BENZENE, PYRIDINE, CYCLOHEXANE)[query_index])
        return vt.CTab.read_molfile(path).substructure(query, bonds=True)

    for rounds in range(2):
        for path, table in zip(paths, tables):
            for i, query in enumerate(queries):
                assert table.substructure(query, bonds=True) == fresh(path, i), (path.name, i)
            assert table.substructure(table, bonds=True) == list(range(1, table.atom_count + 1))
            table.compute_2d()

