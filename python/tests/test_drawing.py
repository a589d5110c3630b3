"""Pictures: PNG bytes of the asked size, SVG documents, the notebook's picture."""

import struct
import xml.etree.ElementTree as ET
import zlib

import pytest

import vormitessan as vt
from molblocks import PYRIDINE


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = struct.unpack(">II", data[16:24])
    return width, height


def png_rows(data):
    """The decoded rows of an 8-bit RGB or palette PNG without interlacing, as bytes."""
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return header, zlib.decompress(idat)


def test_png_has_the_asked_size_and_ink(samples):
    caffeine = vt.CTab.read_molfile(samples / "caffeine.mol")
    data = caffeine.to_png(width=320, height=240)
    assert png_size(data) == (320, 240)
    _, raw = png_rows(data)
    assert len(set(raw)) > 3  # more than a blank page
    assert png_size(caffeine._repr_png_()) == (300, 200)


def test_modes_draw_differently():
    pyridine = vt.CTab.from_molblock(PYRIDINE)
    pictures = {mode: pyridine.to_png(mode=mode) for mode in ("skeleton", "hetero", "all", "numbers")}
    assert len(set(pictures.values())) == 4


def test_default_picture_is_the_chemists_look_and_lays_out_flat_tables():
    pyridine = vt.CTab.from_molblock(PYRIDINE)
    default = pyridine.to_png()
    assert default not in {pyridine.to_png(mode=m) for m in ("skeleton", "hetero", "all", "numbers")}
    flat = "\n".join(
        "    0.0000    0.0000    0.0000" + line[30:] if 4 <= i < 10 else line
        for i, line in enumerate(PYRIDINE.split("\n"))
    )
    picture = vt.CTab.from_molblock(flat).to_png()
    _, raw = png_rows(picture)
    assert len(set(raw)) > 3  # drawn from coordinates computed from the bonds, not a dot
    assert vt.CTab.from_molblock(flat).atoms[0].x == 0  # the table keeps its own coordinates


def test_empty_table_draws_a_blank_picture():
    assert png_size(vt.CTab().to_png(width=50, height=40)) == (50, 40)


def test_svg_is_a_document_with_the_structure(samples):
    svg = vt.CTab.read_molfile(samples / "caffeine.mol").to_svg(width=400, height=300)
    root = ET.fromstring(svg)
    assert root.tag.endswith("svg")
    assert root.get("width").startswith("400") and root.get("height").startswith("300")
    assert len(list(root.iter())) > 20  # bonds and labels


@pytest.mark.parametrize(
    "kwargs",
    [dict(width=0), dict(height=-5), dict(width=100000), dict(mode="fancy")],
)
def test_bad_picture_arguments(kwargs):
    tab = vt.CTab.from_molblock(PYRIDINE)
    with pytest.raises(ValueError):
        tab.to_png(**kwargs)
    with pytest.raises(ValueError):
        tab.to_svg(**kwargs)


def test_picture_positions_are_where_the_atoms_are_drawn():
    tab = vt.CTab.from_smiles("OCC(=O)O")
    positions = tab.picture_positions(width=300, height=200)
    assert len(positions) == tab.atom_count
    for x, y in positions:
        assert 0 <= x <= 300 and 0 <= y <= 200
    lengths = [
        ((positions[b.first - 1][0] - positions[b.second - 1][0]) ** 2
         + (positions[b.first - 1][1] - positions[b.second - 1][1]) ** 2) ** 0.5
        for b in tab.bonds
    ]
    # One scale for the whole drawing: the laid-out bonds are drawn alike, and long.
    assert max(lengths) - min(lengths) < 0.05 * max(lengths)
    assert min(lengths) > 40
    # Twice the picture, twice the drawing, about the same middle.
    doubled = tab.picture_positions(width=600, height=400)
    for (x, y), (x2, y2) in zip(positions, doubled):
        assert x2 == pytest.approx(2 * x, abs=2) and y2 == pytest.approx(2 * y, abs=2)
    assert vt.CTab().picture_positions() == []
    with pytest.raises(ValueError):
        tab.picture_positions(width=0)
