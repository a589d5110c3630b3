"""The Python package beside RDKit's Python, in one process on one SD file.

Two comparisons, each the median wall-clock time of RUNS passes over the whole file:
  formula and weight: every record's molecular formula (as text) and average weight;
    vormitessan: read_sd, str(ctab.formula), ctab.mol_weight; RDKit: SDMolSupplier,
    rdMolDescriptors.CalcMolFormula, Descriptors.MolWt.
  screening: every record against each query molfile; vormitessan: ctab.substructure(q,
    bonds=True); RDKit: mol.HasSubstructMatch(q).
Prints one line per comparison with both times, the record and hit counts, and the ratio
(RDKit's time over vormitessan's).

Usage: python_vs_rdkit.py SDFILE RUNS QUERY.mol...
"""

import statistics
import sys
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors

import vormitessan as vt

RDLogger.DisableLog("rdApp.*")


def median_time(work, runs):
    times, result = [], None
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def vormi_formulas(path):
    rows = 0
    for record in vt.read_sd(path):
        if record.ctab is not None:
            str(record.ctab.formula), record.ctab.mol_weight
            rows += 1
    return rows


def rdkit_formulas(path):
    rows = 0
    for mol in Chem.SDMolSupplier(path):
        if mol is not None:
            rdMolDescriptors.CalcMolFormula(mol), Descriptors.MolWt(mol)
            rows += 1
    return rows


def vormi_screen(path, queries):
    hits = [0] * len(queries)
    for record in vt.read_sd(path):
        if record.ctab is not None:
            for i, q in enumerate(queries):
                if record.ctab.substructure(q, bonds=True) is not None:
                    hits[i] += 1
    return hits


def rdkit_screen(path, queries):
    hits = [0] * len(queries)
    for mol in Chem.SDMolSupplier(path):
        if mol is not None:
            for i, q in enumerate(queries):
                if mol.HasSubstructMatch(q):
                    hits[i] += 1
    return hits


def main():
    path, runs, query_paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    print(f"{'comparison':<20} {'vormi s':>9} {'RDKit s':>9} {'vormi n':>9} {'RDKit n':>9} {'ratio':>7}")
    v_s, v_n = median_time(lambda: vormi_formulas(path), runs)
    r_s, r_n = median_time(lambda: rdkit_formulas(path), runs)
    print(f"{'formula and weight':<20} {v_s:9.2f} {r_s:9.2f} {v_n:9d} {r_n:9d} {r_s / v_s:6.1f}x")
    v_queries = [vt.CTab.read_molfile(q) for q in query_paths]
    r_queries = [Chem.MolFromMolFile(q) for q in query_paths]
    v_s, v_hits = median_time(lambda: vormi_screen(path, v_queries), runs)
    r_s, r_hits = median_time(lambda: rdkit_screen(path, r_queries), runs)
    print(f"{'screening':<20} {v_s:9.2f} {r_s:9.2f} {sum(v_hits):9d} {sum(r_hits):9d} {r_s / v_s:6.1f}x")
    print("hits per query (vormitessan / RDKit):",
          ", ".join(f"{q.rsplit('/', 1)[-1]} {a}/{b}" for q, a, b in zip(query_paths, v_hits, r_hits)))


if __name__ == "__main__":
    main()
