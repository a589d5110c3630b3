"""Bond length and font size of pictures beside RDKit's drawings of the same molecules.

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/picture_size_vs_rdkit.py
       [SMILES_FILE] [COUNT] [WIDTHxHEIGHT]
(default /usr/share/RDKit/Data/NCI/first_5K.smi, 500 molecules, 300x200).

For each molecule both read (the library's SMILES reader, RDKit's MolFromSmiles), the mean
drawn bond in pixels: ours from `CTab.picture_positions` (where `to_png` puts the atoms),
RDKit's from MolDraw2DCairo's GetDrawCoords after DrawMolecule (its default options, its own
2-D coordinates). Prints the share of molecules whose mean bond is at least 90% of RDKit's, the
median ratio, and the label font height over the bond (ours: the library's rule of 0.56 bond
for the font size; RDKit's: its FontSize() in pixels over its mean bond).
"""

import math
import statistics
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

import vormitessan as vt

RDLogger.DisableLog("rdApp.*")


def mean_bond(positions, bonds):
    lengths = [math.dist(positions[a], positions[b]) for a, b in bonds]
    lengths = [x for x in lengths if x > 0]
    return sum(lengths) / len(lengths) if lengths else None


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/RDKit/Data/NCI/first_5K.smi"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    width, height = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "300x200").split("x"))
    ratios, rdkit_fonts = [], []
    for line in open(path):
        if len(ratios) == count:
            break
        smiles = line.split()[0] if line.strip() else ""
        mol = Chem.MolFromSmiles(smiles)
        if mol is None or mol.GetNumBonds() == 0:
            continue
        try:
            ours = vt.CTab.from_smiles(smiles)
        except ValueError:
            continue
        if ours.atom_count != mol.GetNumAtoms():
            continue
        our_bonds = [(b.first - 1, b.second - 1) for b in ours.bonds]
        our_mean = mean_bond(ours.picture_positions(width, height), our_bonds)
        drawer = rdMolDraw2D.MolDraw2DCairo(width, height)
        drawer.DrawMolecule(mol)
        drawer.FinishDrawing()
        rd_positions = [tuple(drawer.GetDrawCoords(i)) for i in range(mol.GetNumAtoms())]
        rd_bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()]
        rd_mean = mean_bond(rd_positions, rd_bonds)
        if not our_mean or not rd_mean:
            continue
        ratios.append(our_mean / rd_mean)
        rdkit_fonts.append(drawer.FontSize() / rd_mean)
    share = sum(r >= 0.9 for r in ratios) / len(ratios)
    print(f"{len(ratios)} molecules of {path} at {width} x {height}")
    print(f"mean bond ours / RDKit's: median {statistics.median(ratios):.2f}, "
          f"10th percentile {sorted(ratios)[len(ratios) // 10]:.2f}; "
          f"at least 90% of RDKit's in {100 * share:.1f}% of the molecules")
    print(f"font size over mean bond: ours 0.56 (by rule), RDKit's median "
          f"{statistics.median(rdkit_fonts):.2f}")


if __name__ == "__main__":
    main()
