// SMILES reading into tables (hydrogens counted, no layout) and canonical SMILES
// writing, over the SMILES files of Debian's rdkit-data (NCI first_5K.smi and
// ChEMBL's CHEMBL2321810.smi), or the file VORMI_SMILES names. Lines the reader
// refuses are left out of both measurements.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

using namespace vormi;

namespace {

std::vector<std::string> SmilesLines() {
  std::vector<std::string> files;
  if (const char* named = std::getenv("VORMI_SMILES"))
    files.emplace_back(named);
  else
    files = {"/usr/share/RDKit/Data/NCI/first_5K.smi",
             "/usr/share/RDKit/Contrib/FreeWilson/data/CHEMBL2321810.smi"};
  std::vector<std::string> lines;
  TCTab tab;
  for (const std::string& path : files) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      const std::string smiles = line.substr(0, line.find_first_of(" \t"));
      if (!smiles.empty() && tab.ReadFromSmiles(smiles)) lines.push_back(smiles);
    }
  }
  return lines;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = SmilesLines();
  return lines;
}

void BM_ReadSmiles(benchmark::State& State) {
  TCTab tab;
  int64_t hydrogens = 0;
  for (auto _ : State)
    for (const std::string& smiles : Lines()) {
      tab.ReadFromSmiles(smiles);
      hydrogens += tab.CalcMissingH();
    }
  benchmark::DoNotOptimize(hydrogens);
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Lines().size()));
}
BENCHMARK(BM_ReadSmiles)->Unit(benchmark::kMillisecond);

void BM_WriteCanonicalSmiles(benchmark::State& State) {
  std::vector<TCTab*> tables;
  for (const std::string& smiles : Lines()) {
    tables.push_back(new TCTab);
    tables.back()->ReadFromSmiles(smiles);
  }
  size_t bytes = 0;
  for (auto _ : State)
    for (const TCTab* tab : tables)
      bytes += tab->SmilesString(true).size();
  benchmark::DoNotOptimize(bytes);
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(tables.size()));
  for (TCTab* tab : tables)
    delete tab;
}
BENCHMARK(BM_WriteCanonicalSmiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
