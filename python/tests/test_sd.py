"""SD files: record by record from paths and file objects, gzip included, refused records
named, and the same answers as the command line."""

import gzip
import io
import subprocess

import pytest

import vormitessan as vt


def rows_of(records):
    return [(r.number, r.error is None, str(r.ctab.formula) if r.ctab else None) for r in records]


def test_records_of_the_samples(samples):
    records = list(vt.read_sd(samples / "samples.sdf"))
    assert [r.number for r in records] == list(range(1, len(records) + 1))
    assert all(r.error is None and r.ctab is not None for r in records)
    acetic = records[0]
    assert str(acetic.ctab.formula) == "C2H4O2"
    assert acetic.props["MELTP"] == "16.6"  # data items as written


def test_file_objects_and_gzip_give_the_rows_of_the_path(samples, tmp_path):
    path = samples / "samples.sdf"
    expected = rows_of(vt.read_sd(path))
    packed = tmp_path / "samples.sdf.gz"
    packed.write_bytes(gzip.compress(path.read_bytes()))
    with open(path, "rb") as binary, open(path, encoding="utf-8") as text, open(packed, "rb") as zipped:
        sources = {
            "str path": str(path),
            "binary file": binary,
            "text file": text,
            "gzip path": packed,
            "gzip file": zipped,
            "gzip in memory": io.BytesIO(packed.read_bytes()),
            "gzip in a buffered reader": io.BufferedReader(io.BytesIO(packed.read_bytes())),
            "text in memory": io.StringIO(path.read_text()),
        }
        for name, source in sources.items():
            assert rows_of(vt.read_sd(source)) == expected, name


def test_records_stream_from_a_file_object(samples):
    """The first record comes before the rest of the file is read."""
    text = (samples / "samples.sdf").read_bytes() * 200

    class Source(io.RawIOBase):
        def __init__(self):
            self.pos = 0

        def readable(self):
            return True

        def read(self, size=-1):
            size = len(text) if size < 0 else min(size, 64 * 1024)
            chunk = text[self.pos : self.pos + size]
            self.pos += len(chunk)
            return chunk

    source = Source()
    first = next(vt.read_sd(source))
    assert first.number == 1 and first.error is None
    assert source.pos < len(text) // 4


def test_a_record_that_cannot_be_read_is_named_and_the_next_one_is_read(samples):
    good = (samples / "samples.sdf").read_text().split("$$$$\n")
    bad_value = good[0].replace("    0.0000", "    x.0000", 1)
    too_big = "big\n\n\n 70  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n"
    text = "$$$$\n".join([bad_value, too_big, good[2]]) + "$$$$\n"
    records = list(vt.read_sd(io.StringIO(text)))
    assert [r.number for r in records] == [1, 2, 3]
    assert records[0].error and records[0].ctab is None
    assert "70" in records[1].error or "63" in records[1].error
    assert records[2].error is None and str(records[2].ctab.formula) == "C6H6"


def test_missing_file_is_an_os_error(tmp_path):
    with pytest.raises(OSError):
        list(vt.read_sd(tmp_path / "missing.sdf"))
    with pytest.raises(TypeError):
        vt.read_sd(42)


def cli_table(vormi_exe, path):
    """Record number -> (formula, weight, atoms, bonds, rings) from `vormi sdf`."""
    run = subprocess.run([vormi_exe, "sdf", str(path)], capture_output=True, text=True)
    assert run.returncode in (0, 1) and run.stdout, run.stderr
    lines = run.stdout.splitlines()
    header = lines[0].split("\t")
    col = {name: header.index(name) for name in ("record", "formula", "mw", "atoms", "bonds", "rings")}
    table = {}
    for line in lines[1:]:
        cells = line.split("\t")
        table[int(cells[col["record"]])] = (cells[col["formula"]], float(cells[col["mw"]]),
                                            int(cells[col["atoms"]]), int(cells[col["bonds"]]),
                                            int(cells[col["rings"]]))
    return table


def check_same_as_cli(vormi_exe, path):
    cli = cli_table(vormi_exe, path)
    records = list(vt.read_sd(path))
    assert {r.number for r in records if r.error is None} == set(cli)
    for r in records:
        if r.error is None:
            formula, weight, atoms, bonds, rings = cli[r.number]
            assert str(r.ctab.formula) == formula, r.number
            assert r.ctab.mol_weight == pytest.approx(weight, abs=0.0006), r.number
            assert (r.ctab.atom_count, r.ctab.bond_count, len(r.ctab.rings)) == (atoms, bonds, rings)


def test_formula_and_weight_equal_the_command_line(vormi_exe, samples, nci_200):
    check_same_as_cli(vormi_exe, samples / "samples.sdf")
    check_same_as_cli(vormi_exe, nci_200)


def test_formula_and_weight_equal_the_command_line_on_bzr(vormi_exe, bzr):
    check_same_as_cli(vormi_exe, bzr)


def test_search_hits_equal_the_command_line(vormi_exe, samples, nci_200):
    query_path = samples / "benzene.mol"
    run = subprocess.run([vormi_exe, "search", str(query_path), str(nci_200)], capture_output=True, text=True)
    assert run.returncode in (0, 1) and run.stdout, run.stderr
    out = run.stdout
    cli = {}
    for line in out.splitlines()[1:]:
        cells = line.split("\t")
        if len(cells) == 3 and cells[0].isdigit():
            cli[int(cells[0])] = [int(a) for a in cells[2].split()]
    query = vt.CTab.read_molfile(query_path)
    hits = {}
    for r in vt.read_sd(nci_200):
        if r.ctab is not None:
            atoms = r.ctab.substructure(query)
            if atoms is not None:
                hits[r.number] = atoms
    assert hits == cli and len(hits) > 50


def test_a_file_cut_inside_a_record_never_gives_a_wrong_record(nci_200):
    """Cut a real file at many points: every record read equals the whole file's record, and
    a record cut short is refused, never read as success."""
    records = nci_200.read_bytes().split(b"$$$$\n")[:3]
    whole = b"$$$$\n".join(records) + b"$$$$\n"
    full = [(str(r.ctab.formula), r.ctab.bond_count) for r in vt.read_sd(io.BytesIO(whole))]
    last_start = len(whole) - len(records[2]) - 5
    for cut in range(last_start + 1, len(whole) - 5, 7):
        got = list(vt.read_sd(io.BytesIO(whole[:cut])))
        if not whole[last_start:cut].strip():  # only blank lines of the third record: none
            assert [r.number for r in got] == [1, 2]
            continue
        assert [r.number for r in got] == [1, 2, 3], cut
        for r, expected in zip(got[:2], full):
            assert (str(r.ctab.formula), r.ctab.bond_count) == expected
        last = got[2]
        if last.error is None:  # only when the cut left the connection table whole
            assert (str(last.ctab.formula), last.ctab.bond_count) == full[2], cut


def test_props_hold_every_data_item(nci_200):
    texts = nci_200.read_text(encoding="latin-1").split("$$$$\n")
    for record, text in zip(vt.read_sd(nci_200), texts):
        names = [line[line.index("<") + 1 : line.index(">", line.index("<"))]
                 for line in text.splitlines() if line.startswith(">") and "<" in line]
        assert list(record.props) == list(dict.fromkeys(names)), record.number
    assert len(names) > 5


def test_notes_name_what_a_read_record_lost():
    atom = "    0.0000    0.0000    0.0000 {:<3} 0  0  0  0  0  0  0  0  0  0  0  0\n"
    text = ("odd\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n" + atom.format("C") + atom.format("Xx")
            + "  1  2  1  0\nM  END\n> <ID>\n7\n\n$$$$\n")
    (record,) = vt.read_sd(io.StringIO(text))
    assert record.error is None and record.props == {"ID": "7"}
    assert record.notes == ["atom 2: 'Xx' is no element; the formula and weight leave it out"]
    assert str(record.ctab.formula) == "CH3"


def test_a_cut_gzip_file_is_an_os_error_after_the_records_before_the_cut(samples, tmp_path):
    packed = gzip.compress((samples / "samples.sdf").read_bytes() * 50)
    cut = tmp_path / "cut.sdf.gz"
    cut.write_bytes(packed[: len(packed) // 2])
    read = []
    with pytest.raises(OSError):
        for record in vt.read_sd(cut):
            read.append(record)
    assert len(read) > 14 and all(r.error is None for r in read[:-1])


def test_names_that_are_not_utf8_come_through(samples, tmp_path):
    """A Latin-1 name (other toolkits write them) is kept byte for byte as surrogate escapes."""
    path = tmp_path / "latin1.sdf"
    path.write_bytes(b"caf\xe9\n" + (samples / "samples.sdf").read_bytes().split(b"\n", 1)[1])
    record = next(vt.read_sd(path))
    assert record.ctab.name == "caf\udce9"
    assert "caf\udce9" in repr(record.ctab) and record.ctab.to_molblock().startswith("caf\udce9")


def test_input_past_the_size_limits_raises_naming_the_limit(samples, tmp_path):
    """A line over 64 MiB or an SD record over 256 MiB raises ValueError, after the good
    records before it; memory stays bounded (a device of zeros ends, it does not grow)."""
    with pytest.raises(ValueError, match="longer than 64 MiB, the longest line read"):
        next(vt.read_sd("/dev/zero"))
    with pytest.raises(ValueError, match="longer than 64 MiB, the longest line read"):
        vt.CTab.read_molfile("/dev/zero")

    good = (samples / "samples.sdf").read_bytes().split(b"$$$$\n")[0] + b"$$$$\n"
    zeros = tmp_path / "zeros.sdf.gz"
    with gzip.open(zeros, "wb", compresslevel=1) as packed:
        packed.write(good * 2)
        line = b"x" * ((1 << 20) - 1) + b"\n"
        for _ in range(260):
            packed.write(line)
    for source in (zeros, open(zeros, "rb")):
        read = []
        with pytest.raises(ValueError, match=r"Record 3 of .* is longer than 256 MiB"):
            for record in vt.read_sd(source):
                read.append(record)
        assert [r.error for r in read] == [None, None]


def test_a_file_without_any_structure_is_an_error_not_an_empty_answer(tmp_path):
    """Nothing, line ends only or NUL bytes: the command line and Python both refuse."""
    for name, content in {"empty": b"", "line ends": b"\n" * 100, "NUL bytes": bytes(1 << 20)}.items():
        path = tmp_path / (name + ".sdf")
        path.write_bytes(content)
        with pytest.raises(ValueError, match="holds no structure"):
            list(vt.read_sd(path))
        with pytest.raises(ValueError, match="holds no structure"):
            list(vt.read_sd(io.BytesIO(content)))


def test_a_data_value_cut_by_the_end_of_the_file_refuses_its_record(samples):
    good = (samples / "samples.sdf").read_text().split("$$$$\n")[0]
    cut = list(vt.read_sd(io.StringIO(good + "$$$$\n" + good + "> <NAME>\nfir")))
    assert [r.error for r in cut][0] is None
    assert "file ends without a line end inside a data value" in cut[1].error
    whole = list(vt.read_sd(io.StringIO(good + "> <NAME>\nfirst\n")))
    assert whole[0].error is None and whole[0].props["NAME"] == "first"
