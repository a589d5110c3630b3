"""Structures through the Python package and through Open Babel: the standard InChIKeys of
the same input must agree.

Usage: /usr/bin/python3 inchikeys_vs_openbabel.py PATH [PATH ...]
       (the package `vormitessan` on PYTHONPATH; the ctest sets it to the build tree's)

A PATH is a SMILES file (.smi: the first blank-separated word of each line), a CSV file
(the SMILES of its columns named "smiles" or EX1, EX2, ...), or an SD or molfile (.sdf, .sd,
.mol, gzip too: the molfile part of each record, drawings with their wedges), or a folder
searched for SD and molfiles. Inputs our readers refuse (more than 63 atoms, text they do
not read) and inputs either side makes no identifier of are counted apart; the others are
compared, and at least 99 % of the keys must be equal (exit 1 otherwise). The counts of
inputs compared with tetrahedral marks (@, wedges) and with double-bond marks (/ and \\)
are printed, so that the stereo layers are seen to be exercised; where RDKit is installed,
each SMILES with stereo marks is also drawn by RDKit (2-D coordinates, wedges and hashes)
and its drawing compared as a molfile. Keys that differ are
grouped by the first InChI layer in which the two InChIs part (formula, connections,
hydrogens, charge, protons, double-bond or tetrahedral stereo, isotopes), and a few of each
group are printed with both InChIs. Exit code 77 (a skip for ctest) when Open Babel, the
package or every input is missing.
"""

import csv
import gzip
import os
import re
import sys
import warnings
from collections import Counter, defaultdict

try:
    from openbabel import openbabel as ob
    from openbabel import pybel
except ImportError:
    print("Open Babel is not installed for this python3: skipped")
    sys.exit(77)
try:
    import vormitessan as vt
except ImportError:
    print("the package vormitessan is not on PYTHONPATH: skipped")
    sys.exit(77)

ob.obErrorLog.SetOutputLevel(0)  # Open Babel's InChI warnings on stderr, one per molecule
try:  # RDKit draws the SMILES with stereo marks, so that drawings with wedges are compared too
    from rdkit import Chem, RDLogger
    from rdkit.Chem import AllChem

    RDLogger.DisableLog("rdApp.*")
except ImportError:
    Chem = None

REQUIRED_SHARE = 0.99
SHOWN_PER_CAUSE = 5
SD_SUFFIXES = (".sdf", ".sd", ".mol", ".sdf.gz", ".sd.gz", ".mol.gz")

# The layers of a standard InChI by their prefix, with the cause a difference there names.
LAYERS = [
    ("c", "connections"),
    ("h", "hydrogens"),
    ("q", "charge"),
    ("p", "protons"),
    ("b", "double-bond stereo"),
    ("t", "tetrahedral stereo"),
    ("m", "tetrahedral stereo"),
    ("s", "tetrahedral stereo"),
    ("i", "isotopes"),
]


def layers(inchi):
    """The formula ('') and the layers of an InChI by prefix."""
    parts = inchi.split("/")[1:]  # after "InChI=1S"
    found = {"": parts[0] if parts else ""}
    for part in parts[1:]:
        if part:
            found.setdefault(part[0], part[1:])
    return found


def cause_of(ours, theirs):
    """The first layer in which two InChIs part."""
    a, b = layers(ours), layers(theirs)
    if a[""] != b[""]:
        return "formula"
    for prefix, cause in LAYERS:
        if a.get(prefix) != b.get(prefix):
            return cause
    return "other layers"


class Input:
    """One structure: where it is, its text, its format for Open Babel, its stereo marks."""

    def __init__(self, where, text, kind):
        self.where, self.text, self.kind = where, text, kind
        self.drawn = False
        if kind == "smi":
            self.tetrahedral = "@" in text
            self.double_bond = "/" in text or "\\" in text
        else:
            stereo_fields = re.findall(r"^ *\d+ +\d+ +\d+ +(\d+)", bond_block(text), flags=re.M)
            self.tetrahedral = any(f in ("1", "4", "6") for f in stereo_fields)
            self.double_bond = False  # drawn, not marked

    def read(self):
        """Our table, or None when our reader refuses it."""
        try:
            if self.kind == "smi":
                return vt.CTab.from_smiles(self.text)
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")  # what a damaged record lost
                return vt.CTab.from_molblock(self.text)
        except ValueError:
            return None

    def open_babel(self):
        """Open Babel's InChI and InChIKey; ('', '') when it makes none."""
        try:
            mol = pybel.readstring(self.kind, self.text)
        except (OSError, ValueError):
            return "", ""
        return mol.write("inchi").strip(), mol.write("inchikey").strip()


def bond_block(molfile):
    lines = molfile.split("\n")
    try:
        atoms, bonds = int(lines[3][0:3]), int(lines[3][3:6])
    except (IndexError, ValueError):
        return ""
    return "\n".join(lines[4 + atoms : 4 + atoms + bonds])


def smiles_inputs(path):
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, start=1):
            words = line.split()
            if words:
                yield Input(f"{os.path.basename(path)}:{number}", words[0], "smi")


def csv_inputs(path):
    with open(path, encoding="latin-1", newline="") as f:
        for number, row in enumerate(csv.DictReader(f), start=2):
            for column, value in row.items():
                if column and (column.lower() == "smiles" or re.fullmatch(r"EX\d+", column)):
                    if value and value.strip():
                        yield Input(f"{os.path.basename(path)}:{number}:{column}", value.strip(), "smi")


def sd_inputs(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="latin-1") as f:
        text = f.read()
    records = [r for r in re.split(r"^\$\$\$\$[^\n]*\n", text, flags=re.M) if r.strip()]
    for number, record in enumerate(records, start=1):
        end = re.search(r"^M  END[^\n]*$", record, flags=re.M)
        if end:
            yield Input(f"{os.path.basename(path)} record {number}", record[: end.end()] + "\n", "mol")


def drawn_by_rdkit(item):
    """A SMILES with stereo marks as RDKit draws it (2-D coordinates, wedges and hashes from
    its centres), or None without RDKit or when RDKit does not read it."""
    if Chem is None or item.kind != "smi" or not (item.tetrahedral or item.double_bond):
        return None
    mol = Chem.MolFromSmiles(item.text)
    if mol is None:
        return None
    AllChem.Compute2DCoords(mol)
    Chem.WedgeMolBonds(mol, mol.GetConformer())
    drawing = Input(item.where + " drawn by RDKit", Chem.MolToMolBlock(mol), "mol")
    drawing.tetrahedral, drawing.double_bond = item.tetrahedral, item.double_bond
    drawing.drawn = True
    return drawing


def inputs(paths):
    """Every structure of the paths; after each SMILES with stereo marks, its drawing."""
    for item in files(paths):
        yield item
        drawing = drawn_by_rdkit(item)
        if drawing is not None:
            yield drawing


def files(paths):
    for path in paths:
        if os.path.isdir(path):
            for root, _, names in sorted(os.walk(path)):
                for name in sorted(names):
                    if name.lower().endswith(SD_SUFFIXES):
                        yield from sd_inputs(os.path.join(root, name))
        elif path.lower().endswith(".csv"):
            yield from csv_inputs(path)
        elif path.lower().endswith(SD_SUFFIXES):
            yield from sd_inputs(path)
        else:
            yield from smiles_inputs(path)


def main():
    paths = [p for p in sys.argv[1:] if os.path.exists(p)]
    if not paths:
        print("none of", " ".join(sys.argv[1:]) or "(no paths)", "exists: skipped")
        sys.exit(77)
    counts = Counter()
    differing = defaultdict(list)
    for item in inputs(paths):
        table = item.read()
        if table is None:
            counts["refused by our reader"] += 1
            continue
        try:
            ours = table.inchikey
        except ValueError:
            counts["no identifier from us"] += 1
            continue
        theirs_inchi, theirs = item.open_babel()
        if not theirs:
            counts["no identifier from Open Babel"] += 1
            continue
        counts["compared"] += 1
        counts["with tetrahedral marks"] += item.tetrahedral
        counts["with double-bond marks"] += item.double_bond
        counts["SMILES with stereo marks drawn by RDKit"] += item.drawn
        if ours == theirs:
            counts["equal"] += 1
            continue
        cause = cause_of(table.inchi, theirs_inchi)
        differing[cause].append((item.where, item.text, table.inchi, theirs_inchi))

    compared, equal = counts["compared"], counts["equal"]
    share = equal / compared if compared else 0.0
    print(f"{len(paths)} inputs, {compared} structures compared, {equal} InChIKeys equal ({share:.2%})")
    for what in (
        "with tetrahedral marks",
        "with double-bond marks",
        "SMILES with stereo marks drawn by RDKit",
        "refused by our reader",
        "no identifier from us",
        "no identifier from Open Babel",
    ):
        print(f"  {what}: {counts[what]}")
    for cause, cases in sorted(differing.items(), key=lambda item: -len(item[1])):
        print(f"  differ in {cause}: {len(cases)}")
        for where, text, ours, theirs in cases[:SHOWN_PER_CAUSE]:
            shown = "(molfile)" if "\n" in text else text
            print(f"    {where}: {shown}")
            print(f"      ours        {ours}")
            print(f"      Open Babel  {theirs}")
    if compared == 0 or share < REQUIRED_SHARE:
        print(f"fewer than {REQUIRED_SHARE:.0%} of the keys are equal")
        sys.exit(1)


if __name__ == "__main__":
    main()
