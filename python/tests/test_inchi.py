"""CTab.inchi and CTab.inchikey: Open Babel's identifiers for the same input, and the tables
that have none."""

from concurrent.futures import ThreadPoolExecutor

import pytest

import vormitessan as vt

from molblocks import PYRIDINE


@pytest.mark.parametrize(
    "smiles, inchi, key",
    [
        ("CCO", "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3", "LFQSCWFLJHTTHZ-UHFFFAOYSA-N"),
        ("C[NH3+]", "InChI=1S/CH5N/c1-2/h2H2,1H3/p+1", "BAVYZALUXZFZLV-UHFFFAOYSA-O"),
        ("[13CH4]", "InChI=1S/CH4/h1H4/i1+1", "VNWKTOKETHGBQD-OUBTZVSYSA-N"),
        # The table from SMILES is laid out in 2-D; its stereo still comes from @, @@, / and \.
        (
            "N[C@@H](C)C(=O)O",
            "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1",
            "QNAYBMKLOCPYGJ-REOHCLBHSA-N",
        ),
        (
            "N[C@H](C)C(=O)O",
            "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m1/s1",
            "QNAYBMKLOCPYGJ-UWTATZPHSA-N",
        ),
        ("C/C=C\\C", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3-", "IAQRGUVFOMOMEM-ARJAWSKDSA-N"),
        ("CC=CC", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3", "IAQRGUVFOMOMEM-UHFFFAOYSA-N"),
    ],
)
def test_tables_from_smiles_give_open_babels_identifiers(smiles, inchi, key):
    table = vt.CTab.from_smiles(smiles)
    assert table.inchi == inchi
    assert table.inchikey == key


def test_a_molfile_gives_its_identifier():
    table = vt.CTab.from_molblock(PYRIDINE)
    assert table.inchi == "InChI=1S/C5H5N/c1-2-4-6-5-3-1/h1-5H"
    assert table.inchikey == "JUJWROOIHBZHMG-UHFFFAOYSA-N"


@pytest.mark.parametrize(
    "table, reason",
    [(vt.CTab(), "the table has no atoms"), (vt.CTab.from_smiles("*C"), "atom 1 has no element")],
)
def test_tables_without_an_identifier_raise_value_error_with_the_reason(table, reason):
    with pytest.raises(ValueError, match=f"^no InChI: {reason}$"):
        table.inchi
    with pytest.raises(ValueError, match=f"^no InChIKey: {reason}$"):
        table.inchikey


def test_threads_get_the_keys_one_thread_gets():
    tables = [vt.CTab.from_smiles(s) for s in ("CCO", "N[C@@H](C)C(=O)O", "c1ccccc1O", "C/C=C/C")]
    expected = [t.inchikey for t in tables]
    with ThreadPoolExecutor(max_workers=4) as pool:
        rounds = list(pool.map(lambda _: [t.inchikey for t in tables], range(40)))
    assert all(keys == expected for keys in rounds)
