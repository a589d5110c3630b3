"""A contact sheet of real molecules drawn by vormitessan (left of each pair) and by RDKit
(right), 300 x 200 each, written as one PNG.

Each molecule is given as SMILES and turned into a molfile by RDKit. Molecules with
stereocentres keep RDKit's coordinates and wedges, so both sides draw the same drawing;
the others lose their coordinates, so each toolkit lays them out itself
(CTab.compute_2d beside rdDepictor.Compute2DCoords).

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/contact_sheet.py OUT.png
"""
import sys

import gi
from rdkit import Chem
from rdkit.Chem import rdDepictor
from rdkit.Chem.Draw import rdMolDraw2D

import vormitessan as vt

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

W, H = 300, 200
MOLECULES = [
    ("L-alanine", "C[C@H](N)C(=O)O"),
    ("ibuprofen (S)", "CC(C)Cc1ccc(cc1)[C@H](C)C(=O)O"),
    ("D-glucose", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O"),
    ("menthol", "CC(C)[C@@H]1CC[C@@H](C)C[C@H]1O"),
    ("testosterone", "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O"),
    ("cholesterol", "CC(C)CCC[C@@H](C)[C@H]1CC[C@H]2[C@@H]3CC=C4C[C@@H](O)CC[C@]4(C)[C@H]3CC[C@]12C"),
    ("deuterochloroform", "[2H]C(Cl)(Cl)Cl"),
    ("13C-methanol", "[13CH3]O"),
    ("heavy water", "[2H]O[2H]"),
    ("allene", "C=C=C"),
    ("ketene", "C=C=O"),
    ("penta-2,3-diene", "CC=C=CC"),
    ("cisplatin", "N[Pt](N)(Cl)Cl"),
    ("sodium acetate", "CC(=O)[O-].[Na+]"),
    ("ammonium chloride", "[NH4+].[Cl-]"),
    ("choline chloride", "C[N+](C)(C)CCO.[Cl-]"),
    ("18-crown-6", "C1COCCOCCOCCOCCOCCO1"),
    ("cyclododecane", "C1CCCCCCCCCCC1"),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"),
    ("paracetamol", "CC(=O)Nc1ccc(O)cc1"),
    ("nicotine", "CN1CCC[C@H]1c1cccnc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("norbornane", "C1CC2CCC1C2"),
    ("camphor", "CC1(C)[C@@H]2CC[C@@]1(C)C(=O)C2"),
    ("spiro[4.5]decane", "C1CCC2(C1)CCCCC2"),
    ("cubane", "C12C3C4C1C5C2C3C45"),
    ("biphenyl", "c1ccc(cc1)-c1ccccc1"),
    ("triphenylphosphine", "c1ccc(cc1)P(c1ccccc1)c1ccccc1"),
    ("ferrocene-like Cp", "[cH-]1cccc1.[Fe+2].[cH-]1cccc1"),
    ("DMSO", "CS(C)=O"),
    ("sulfuric acid", "OS(=O)(=O)O"),
    ("nitrobenzene", "[O-][N+](=O)c1ccccc1"),
    ("trifluoroacetic acid", "OC(=O)C(F)(F)F"),
    ("bromoiodomethane", "BrCI"),
    ("hexane", "CCCCCC"),
    ("neopentane", "CC(C)(C)C"),
    ("2,2,4-trimethylpentane", "CC(C)CC(C)(C)C"),
    ("oleic acid", "CCCCCCCC/C=C\\CCCCCCCC(=O)O"),
    ("acetylene dicarboxylic acid", "OC(=O)C#CC(=O)O"),
    ("benzonitrile", "N#Cc1ccccc1"),
    ("methyl radical", "[CH3]"),
    ("tert-butyl cation", "C[C+](C)C"),
    ("morphine", "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5"),
    ("penicillin G", "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O"),
    ("quinine", "COc1ccc2nccc([C@@H](O)[C@@H]3C[C@@H]4CCN3C[C@@H]4C=C)c2c1"),
]


def pixbuf(png):
    loader = GdkPixbuf.PixbufLoader.new_with_type("png")
    loader.write(png)
    loader.close()
    return loader.get_pixbuf()


def pair(name, smiles):
    mol = Chem.MolFromSmiles(smiles)
    stereo = bool(Chem.FindMolChiralCenters(mol, includeUnassigned=True))
    rdDepictor.Compute2DCoords(mol)
    block = Chem.MolToMolBlock(mol)
    if not stereo:
        lines = block.split("\n")
        n = mol.GetNumAtoms()
        for i in range(4, 4 + n):  # the coordinates are dropped: the table lays itself out
            lines[i] = "    0.0000    0.0000    0.0000" + lines[i][30:]
        block = "\n".join(lines)
    ours = pixbuf(vt.CTab.from_molblock(block).to_png(W, H))
    drawer = rdMolDraw2D.MolDraw2DCairo(W, H)
    drawer.DrawMolecule(mol)
    drawer.FinishDrawing()
    theirs = pixbuf(drawer.GetDrawingText())
    return ours, theirs


def main():
    out = sys.argv[1]
    columns = 2  # pairs per row
    rows = (len(MOLECULES) + columns - 1) // columns
    cell_w, cell_h = 2 * W + 16, H + 4
    sheet = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, False, 8, columns * cell_w, rows * cell_h)
    sheet.fill(0xA0A0A0FF)
    for k, (name, smiles) in enumerate(MOLECULES):
        ours, theirs = pair(name, smiles)
        x, y = (k % columns) * cell_w, (k // columns) * cell_h
        ours.copy_area(0, 0, W, H, sheet, x, y)
        theirs.copy_area(0, 0, W, H, sheet, x + W + 2, y)
    sheet.savev(out, "png", [], [])
    print(f"{out}: {len(MOLECULES)} molecules, {sheet.get_width()} x {sheet.get_height()}")


if __name__ == "__main__":
    main()
