"""2-D layout quality and time, vormitessan's CTab.compute_2d beside RDKit's default
rdDepictor.Compute2DCoords, on the same molecules with the same measure.

A layout passes when no two atoms are closer than 0.4 times its median bond length and
no two bonds that share no atom cross. The molecules: the SD records of the given files
(by default the five SD files of Debian's rdkit-data) or the lines of SMILES files
(.smi), each taken only when both toolkits read it, with the coordinates it came with
dropped. Times are those of the layout calls alone (best of RUNS passes, per molecule).

Usage: /usr/bin/python3 bench/layout_vs_rdkit.py [--runs N] [--failures] [FILE ...]
Needs PYTHONPATH to hold the built package (build/release/python). SMILES files
(.smi) are laid out by the bench program layout_smiles (--layout-smiles PATH,
default build/release/bench/layout_smiles), whose times are the best of three.
"""
import os
import subprocess
import tempfile
import argparse
import math
import statistics
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdDepictor

import vormitessan as vt

RDLogger.DisableLog("rdApp.*")
RDKIT_DATA = "/usr/share/RDKit"
DEFAULT_FILES = [
    f"{RDKIT_DATA}/Contrib/Fastcluster/testdata/cdk2.sdf",
    f"{RDKIT_DATA}/Contrib/PBF/testData/egfr.sdf",
    f"{RDKIT_DATA}/Data/NCI/first_200.props.sdf",
    f"{RDKIT_DATA}/Projects/DbCLI/testData/bzr.sdf",
    f"{RDKIT_DATA}/Projects/DbCLI/testData/pubchem.200.sdf",
]


def layout_passes(points, bonds):
    """True when no two atoms are closer than 0.4 median bonds and no two bonds that
    share no atom cross."""
    if bonds:
        lengths = sorted(math.dist(points[a], points[b]) for a, b in bonds)
        median = statistics.median(lengths)
    else:
        median = 1.5
    limit = 0.4 * median
    n = len(points)
    for i in range(n):
        for j in range(i + 1, n):
            if math.dist(points[i], points[j]) < limit:
                return False

    def side(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])

    for k, (a, b) in enumerate(bonds):
        for c, d in bonds[k + 1:]:
            if len({a, b, c, d}) < 4:
                continue
            pa, pb, pc, pd = points[a], points[b], points[c], points[d]
            d1, d2 = side(pc, pd, pa), side(pc, pd, pb)
            d3, d4 = side(pa, pb, pc), side(pa, pb, pd)
            if d1 * d2 < 0 and d3 * d4 < 0:
                return False
    return True


class LaidOut:
    """A layout the bench program wrote, answering as a table does."""

    def __init__(self, points, bonds, seconds):
        self.points, self.bond_pairs, self.seconds = points, bonds, seconds
        self.atom_count = len(points)


def smiles_layouts(path, program):
    """{line number: LaidOut} for the SMILES of `path` that the program laid out."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "layouts.txt")
        subprocess.run([program, path, out], check=True)
        lines = open(out).read().split("\n")
    result, k = {}, 0
    while k < len(lines) and lines[k]:
        number, atoms, bonds, seconds = lines[k].split()
        atoms, bonds = int(atoms), int(bonds)
        points = [tuple(map(float, lines[k + 1 + i].split())) for i in range(atoms)]
        pairs = [tuple(int(v) - 1 for v in lines[k + 1 + atoms + j].split()) for j in range(bonds)]
        result[int(number)] = LaidOut(points, pairs, float(seconds))
        k += 1 + atoms + bonds
    return result


def molecules(paths, program):
    """(name, vormitessan table or LaidOut, RDKit molecule) for every record both read."""
    for path in paths:
        if path.endswith(".smi"):
            ours_by_line = smiles_layouts(path, program)
            for number, line in enumerate(open(path, encoding="latin-1"), 1):
                fields = line.split()
                if not fields or number not in ours_by_line:
                    continue
                mol = Chem.MolFromSmiles(fields[0])
                if mol is None or mol.GetNumAtoms() != ours_by_line[number].atom_count:
                    continue
                yield f"{path}:{number}", ours_by_line[number], mol
            continue
        text = open(path, encoding="latin-1").read()
        for number, chunk in enumerate(text.split("$$$$\n"), 1):
            if not chunk.strip():
                continue
            try:
                ours = vt.CTab.from_molblock(chunk)
            except ValueError:
                continue
            mol = Chem.MolFromMolBlock(chunk, sanitize=False, removeHs=False)
            if mol is None or mol.GetNumAtoms() != ours.atom_count:
                continue
            mol.UpdatePropertyCache(strict=False)
            Chem.FastFindRings(mol)
            yield f"{path}:{number}", ours, mol


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("files", nargs="*", default=DEFAULT_FILES)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--failures", action="store_true", help="list our failing molecules")
    parser.add_argument("--layout-smiles", default="build/release/bench/layout_smiles")
    args = parser.parse_args()
    count = ours_pass = rdkit_pass = 0
    ours_time = rdkit_time = 0.0
    failures = []
    for name, table, mol in molecules(args.files, args.layout_smiles):
        if isinstance(table, LaidOut):
            ours_time += table.seconds
            points, bonds = table.points, table.bond_pairs
        else:
            best = math.inf
            for _ in range(args.runs):
                start = time.perf_counter()
                table.compute_2d()
                best = min(best, time.perf_counter() - start)
            ours_time += best
            points = [(a.x, a.y) for a in table.atoms]
            bonds = [(b.first - 1, b.second - 1) for b in table.bonds]
        ok = layout_passes(points, bonds)
        ours_pass += ok
        if not ok:
            failures.append(name)
        best = math.inf
        for _ in range(args.runs):
            start = time.perf_counter()
            rdDepictor.Compute2DCoords(mol)
            best = min(best, time.perf_counter() - start)
        rdkit_time += best
        conf = mol.GetConformer()
        points = [(conf.GetAtomPosition(i).x, conf.GetAtomPosition(i).y)
                  for i in range(mol.GetNumAtoms())]
        bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()]
        rdkit_pass += layout_passes(points, bonds)
        count += 1
    print(f"molecules: {count}")
    print(f"vormitessan: {ours_pass} pass ({100 * ours_pass / count:.1f}%), "
          f"{1e3 * ours_time / count:.3f} ms per molecule")
    print(f"RDKit:       {rdkit_pass} pass ({100 * rdkit_pass / count:.1f}%), "
          f"{1e3 * rdkit_time / count:.3f} ms per molecule")
    if args.failures:
        for name in failures:
            print("fails:", name)


if __name__ == "__main__":
    sys.exit(main())
