"""CTab.from_smiles, smiles, to_smiles and read_smiles."""

import gzip
import io

import pytest

import vormitessan as vt


def test_from_smiles_reads_name_formula_and_coordinates():
    table = vt.CTab.from_smiles("c1ccccc1O phenol")
    assert table.name == "phenol"
    assert str(table.formula) == "C6H6O"
    assert table.to_smiles(aromatic=True) == "Oc1ccccc1"
    assert any(atom.x != 0 or atom.y != 0 for atom in table.atoms)


@pytest.mark.parametrize("text, reason", [("c1cccc1", "kekulize"), ("C$C", "quadruple"), ("", "empty")])
def test_refused_smiles_say_why(text, reason):
    with pytest.raises(ValueError, match=reason):
        vt.CTab.from_smiles(text)


def test_refusals_name_the_position_from_the_first_byte():
    with pytest.raises(ValueError) as refused:
        vt.CTab.from_smiles("  C1CC ring")
    assert str(refused.value) == "SMILES refused at position 4: ring bond not closed"
    [record] = vt.read_smiles(io.StringIO("C1CC\n"))
    assert record.ctab is None and record.error == "position 2: ring bond not closed"


def test_read_smiles_streams_plain_and_gzip(tmp_path):
    text = "CCO ethanol\n\nc1cccc1 bad\nOC(=O)C acetic acid\n"
    plain = tmp_path / "a.smi"
    plain.write_text(text)
    packed = tmp_path / "a.smi.gz"
    packed.write_bytes(gzip.compress(text.encode()))
    for source in (plain, packed):
        records = list(vt.read_smiles(source))
        assert [r.number for r in records] == [1, 3, 4]
        assert records[0].ctab.name == "ethanol"
        assert records[1].ctab is None and "kekulize" in records[1].error
        assert records[2].ctab.name == "acetic acid"


def test_bond_comparison_finds_aromatic_rings_in_either_kekule_form():
    query = vt.CTab.from_smiles("CC1=C(C)C=CC=C1")
    target = vt.CTab.from_smiles("CC1=CC=CC=C1C")
    assert target.substructure(query, bonds=True) is not None
    assert target.substructure(vt.CTab.from_smiles("C=C"), bonds=True) is None
