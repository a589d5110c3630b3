"""Every record of Debian's rdkit-data through `vormi sdf`, its formula beside RDKit's.

Usage: /usr/bin/python3 formulas_vs_rdkit.py VORMI [FOLDER|FILE ...]  (default /usr/share/RDKit)

Reads every .sdf, .sd, .mol (and gzip .gz of them) file under the folders with
`vormi sdf --json --fold-hydrogens` and with RDKit, and compares the element counts of
the two formulas (charges and the split into isotopes aside). A record whose formulas
differ must hold one of the features this library reads differently on purpose:

  query features       atom lists (L, M  ALS), query atoms (A, Q, *, R#), query bond
                       types 5 to 8, "M  UNS" or "M  RGP" lines
  dative or zero-order bond types 9 and 10
  upper-case symbols   such as "BR", which name no element (symbols are read by their case)
  charged Si or Ge     RDKit gives Si+ and Ge- the valence 5 (Si- and Ge+ 3); this library
                       gives every charged atom of carbon's group its valence less the
                       size of the charge, 3

Each record that differs for another reason is printed and the exit code is 1; the counts
per cause are printed in any case. Records that either side refuses are counted apart.
Exit code 77 (a skip for ctest) when RDKit or rdkit-data is missing.
"""

import gzip
import json
import os
import re
import subprocess
import sys
from collections import Counter

try:
    from rdkit import Chem, RDLogger
    from rdkit.Chem.rdMolDescriptors import CalcMolFormula
except ImportError:
    print("RDKit is not installed for this python3: skipped")
    sys.exit(77)

RDLogger.DisableLog("rdApp.*")

SUFFIXES = (".sdf", ".sd", ".mol", ".sdf.gz", ".sd.gz", ".mol.gz")
QUERY_SYMBOLS = {"L", "A", "Q", "*", "R#", "LP"}


def element_counts(formula):
    """Element counts of a formula in either notation: 'C2H6O', 'C[2H]Cl3', 'H4B-',
    '[13C]H4', 'CDCl3'. Isotopes count with their element; D and T as H."""
    formula = re.sub(r"[+-]\d*$", "", formula)
    counts = Counter()
    for mass, symbol, count in re.findall(r"(?:\[(\d+))?([A-Z][a-z]?)\]?(\d*)", formula):
        symbol = "H" if symbol in ("D", "T") else symbol
        counts[symbol] += int(count) if count else 1
    return counts


def record_texts(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="latin-1") as f:
        text = f.read()
    records = re.split(r"^\$\$\$\$[^\n]*\n", text, flags=re.M)
    if records and not records[-1].strip():
        records.pop()
    return records


def atom_and_bond_lines(record):
    lines = record.split("\n")
    if len(lines) < 4 or "V3000" in lines[3]:
        return [], []
    try:
        atoms, bonds = int(lines[3][0:3]), int(lines[3][3:6])
    except ValueError:
        return [], []
    return lines[4 : 4 + atoms], lines[4 + atoms : 4 + atoms + bonds]


def cause_of(record):
    """Why our formula may differ from RDKit's on purpose, or None."""
    atoms, bonds = atom_and_bond_lines(record)
    symbols = [line[31:34].strip() for line in atoms]
    bond_types = []
    for line in bonds:
        try:
            bond_types.append(int(line[6:9]))
        except ValueError:
            pass
    if (
        any(s in QUERY_SYMBOLS for s in symbols)
        or any(5 <= t <= 8 for t in bond_types)
        or re.search(r"^M  (ALS|UNS|RGP)", record, flags=re.M)
    ):
        return "query features"
    if any(t in (9, 10) for t in bond_types):
        return "dative or zero-order bonds"
    if any(len(s) == 2 and s.isupper() for s in symbols):
        return "upper-case symbols"
    charged = {int(a) for a, c in charges(record, len(atoms)) if c != 0}
    if any(symbols[a - 1] in ("Si", "Ge") for a in charged if 1 <= a <= len(symbols)):
        return "charged Si or Ge"
    return None


def charges(record, atom_count):
    """(atom, charge) of the "M  CHG" lines (which replace the atom block's charges)."""
    pairs = []
    for line in re.findall(r"^M  CHG(.*)$", record, flags=re.M):
        values = line.split()[1:]
        pairs += [(int(a), int(c)) for a, c in zip(values[0::2], values[1::2])]
    return pairs


def rdkit_formulas(path):
    if path.endswith(".gz"):
        supplier = Chem.ForwardSDMolSupplier(gzip.open(path), sanitize=True, removeHs=False)
    else:
        supplier = Chem.ForwardSDMolSupplier(open(path, "rb"), sanitize=True, removeHs=False)
    return [CalcMolFormula(m) if m is not None else None for m in supplier]


def our_rows(vormi, path):
    run = subprocess.run(
        [vormi, "sdf", path, "--json", "--fold-hydrogens", "--jobs", "1", "--no-progress"],
        capture_output=True,
        text=True,
    )
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


def main():
    vormi = sys.argv[1]
    folders = sys.argv[2:] or ["/usr/share/RDKit"]
    paths = sorted(
        [f for f in folders if os.path.isfile(f)]
        + [
            os.path.join(root, name)
            for folder in folders
            for root, _, names in os.walk(folder)
            for name in names
            if name.lower().endswith(SUFFIXES)
        ]
    )
    if not paths:
        print("no SD or molfile under", " ".join(folders), "(rdkit-data): skipped")
        sys.exit(77)
    causes, unexplained, compared = Counter(), [], 0
    for path in paths:
        texts = record_texts(path)
        theirs = rdkit_formulas(path)
        ours = {row["record"]: row for row in our_rows(vormi, path)}
        for number, text in enumerate(texts, start=1):
            row = ours.get(number)
            rdkit = theirs[number - 1] if number <= len(theirs) else None
            if row is None or row.get("refused") or row.get("formula") is None:
                causes["refused by vormi"] += 1
                continue
            if rdkit is None:
                causes["refused by RDKit"] += 1
                continue
            compared += 1
            if element_counts(row["formula"]) == element_counts(rdkit):
                continue
            cause = cause_of(text)
            if cause is None:
                unexplained.append(f"{path}, record {number}: ours {row['formula']}, RDKit {rdkit}")
            else:
                causes[cause] += 1
    explained = sum(n for cause, n in causes.items() if not cause.startswith("refused"))
    print(f"{len(paths)} files, {compared} records compared, "
          f"{compared - explained - len(unexplained)} formulas equal")
    for cause, count in sorted(causes.items()):
        print(f"  {cause}: {count}")
    for line in unexplained:
        print("  differs:", line)
    sys.exit(1 if unexplained else 0)


if __name__ == "__main__":
    main()
