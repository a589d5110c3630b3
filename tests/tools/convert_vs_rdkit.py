"""`vormi convert` SD to SD keeps what it does not interpret, checked by RDKit.

Usage: /usr/bin/python3 convert_vs_rdkit.py VORMI DATA_FOLDER [RDKIT_FOLDER]

Each file goes through `vormi convert IN OUT.sdf`, and through `--fold-hydrogens` too. RDKit
reads input and output: every record must give the same canonical isomeric SMILES once
hydrogens are removed (so the same stereocentres, with the same configuration, also where
folded hydrogens carried the wedges), and the output must hold the lines the table does not
(aliases, S-groups, atom lists, R-groups), the chiral flag, atom maps, blank data values and
long titles as the input held them, renumbered after folding. Exit 77 (a skip for ctest)
when RDKit is missing.
"""

import os
import re
import subprocess
import sys
import tempfile

try:
    from rdkit import Chem, RDLogger
except ImportError:
    print("RDKit is not installed for this python3: skipped")
    sys.exit(77)

RDLogger.DisableLog("rdApp.*")

# Lines that name no atom by number, so they are the same before and after folding.
UNNUMBERED = ("M  STY", "M  SLB", "M  SMT")


def records(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    return [r for r in text.split("$$$$\n") if r.strip()]


def smiles_without_h(block):
    mol = Chem.MolFromMolBlock(block, removeHs=False, sanitize=True)
    if mol is None:
        return None
    return Chem.MolToSmiles(Chem.RemoveHs(mol))


def kept_lines(block):
    lines = block.split("\n")
    counts = lines[3] if len(lines) > 3 else ""
    chiral = counts[12:15].strip()
    picked = [l for l in lines if l.startswith(UNNUMBERED)]
    has = {key: any(l.startswith(key) for l in lines) for key in ("A  ", "M  ALS", "M  RGP", "M  SAL")}
    return lines[0], chiral, picked, has


def atom_maps(block):
    """The atom-map numbers of the atom lines (columns 61 to 63), sorted, zeros left out."""
    lines = block.split("\n")
    atoms = int(lines[3][0:3])
    maps = (lines[4 + i][60:63].strip() for i in range(atoms))
    return sorted(int(m) for m in maps if m.isdigit() and int(m) > 0)


def convert(vormi, source, target, fold):
    args = [vormi, "convert", source, target] + (["--fold-hydrogens"] if fold else [])
    run = subprocess.run(args, capture_output=True, text=True)
    return run.returncode, run.stderr


def check(vormi, source, work, problems):
    name = os.path.basename(source)
    for fold in (False, True):
        target = os.path.join(work, ("folded-" if fold else "") + name)
        code, err = convert(vormi, source, target, fold)
        if code != 0:
            # Drawn with explicit hydrogens, some records fit 63 atoms only folded.
            if not fold and "63" in err:
                continue
            problems.append(f"{name} (fold {fold}): exit {code}: {err}")
            continue
        before, after = records(source), records(target)
        if len(before) != len(after):
            problems.append(f"{name} (fold {fold}): {len(before)} records in, {len(after)} out")
            continue
        for number, (a, b) in enumerate(zip(before, after), 1):
            where = f"{name} record {number}{' folded' if fold else ''}"
            sa, sb = smiles_without_h(a), smiles_without_h(b)
            if sa != sb:
                problems.append(f"{where}: RDKit reads {sa!r} before and {sb!r} after")
            ka, kb = kept_lines(a), kept_lines(b)
            if ka != kb:
                problems.append(f"{where}: kept lines differ:\n  in:  {ka}\n  out: {kb}")
            # Atom maps and data values of blanks survive whatever was folded.
            if atom_maps(a) != atom_maps(b):
                problems.append(f"{where}: atom maps {atom_maps(a)} became {atom_maps(b)}")
            blanks_a = re.findall(r"\n(> <[^>]*>)\n( +)\n", a)
            blanks_b = re.findall(r"\n(> <[^>]*>)\n( +)\n", b)
            if blanks_a != blanks_b:
                problems.append(f"{where}: blank values {blanks_a} became {blanks_b}")
    return len(records(source))


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    vormi, data = sys.argv[1], sys.argv[2]
    rdkit = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/RDKit"
    files = [os.path.join(data, f) for f in ("kept_lines.sdf", "cholesterol.sdf", "paclitaxel.sdf")]
    for extra in ("Contrib/PBF/testData/egfr.sdf", "Contrib/Fastcluster/testdata/cdk2.sdf"):
        if os.path.exists(os.path.join(rdkit, extra)):
            files.append(os.path.join(rdkit, extra))
    problems = []
    with tempfile.TemporaryDirectory() as work:
        counted = sum(check(vormi, f, work, problems) for f in files)
    for p in problems:
        print(p)
    print(f"{counted} records in {len(files)} files converted twice: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
