// Lays out every SMILES of a file with TCTab::Compute2DCoords and writes the result
// for bench/layout_vs_rdkit.py: per molecule read, a line "LINE ATOMS BONDS SECONDS"
// (SECONDS the best of three layouts), then one "X Y" line per atom and one
// "A B" line per bond (atoms from 1). SMILES the reader refuses, or with more
// atoms than a table holds, are left out.
//
// Usage: layout_smiles FILE.smi OUT.txt
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "cstruct/Vormi_cstruct.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layout_smiles FILE.smi OUT.txt\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ofstream out(argv[2]);
  if (!in || !out) {
    std::cerr << "layout_smiles: cannot open the files\n";
    return 1;
  }
  std::string line;
  vormi::TCTab table;
  for (int64_t number = 1; std::getline(in, line); ++number) {
    if (!table.ReadFromSmiles(line) || table.NAtoms() == 0) continue;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      table.Compute2DCoords();
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const auto bonds = table.Bonds();
    out << number << ' ' << table.NAtoms() << ' ' << bonds.size() << ' ' << best << '\n';
    for (int32_t i = 1; i <= table.NAtoms(); ++i)
      out << table.GetCoords(i, 1) << ' ' << table.GetCoords(i, 2) << '\n';
    for (const auto& b : bonds)
      out << b.At1 << ' ' << b.At2 << '\n';
  }
  return out ? 0 : 1;
}
