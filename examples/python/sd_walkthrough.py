"""Reads an SD file, keeps the records that contain a query structure, prints a table of
their formulas and weights, and draws each of them.

Usage: /usr/bin/python3 sd_walkthrough.py SDFILE QUERY.mol OUTDIR
(run `make python` first, or set PYTHONPATH to build/release/python)
"""

import pathlib
import sys

import vormitessan as vt


def main(sd_path, query_path, out_dir):
    query = vt.CTab.read_molfile(query_path)
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)

    print(f"{'record':>6}  {'name':<24} {'formula':<14} {'weight':>9}  matched atoms")
    refused = hits = 0
    for record in vt.read_sd(sd_path):
        if record.error:
            refused += 1
            print(f"record {record.number} refused: {record.error}", file=sys.stderr)
            continue
        tab = record.ctab
        atoms = tab.substructure(query, bonds=True)
        if atoms is None:
            continue
        hits += 1
        print(f"{record.number:>6}  {tab.name[:24]:<24} {str(tab.formula):<14} "
              f"{tab.mol_weight:>9.3f}  {' '.join(map(str, atoms))}")
        (out / f"record_{record.number}.png").write_bytes(tab.to_png(width=320, height=240))
    print(f"{hits} records contain {query.name or query_path}; pictures in {out}")
    return 1 if refused else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
