// vormi sdf FILE: one tab-separated row per SD record, with a column per
// property ID that occurs; unreadable records are reported and skipped.
#include <unistd.h>

#include <cmath>
#include <iostream>
#include <map>
#include <tuple>

#include "commands.h"
#include "pictures.h"
#include "sdf_table.h"
#include "structure_files.h"

namespace vormi::cli {

int WriteSdfTable(std::string_view Text, const std::string& Source, std::ostream& Out,
                  std::ostream& Err, bool Progress) {
  struct Row {
    std::vector<std::string> cells;
    std::map<int32_t, double> props; // property position -> value (first occurrence)
  };
  std::vector<Row> rows;
  std::vector<bool> seen(NumPropertyIDs + 1, false);
  int64_t failed = 0;
  constexpr size_t kProgressEvery = 2000;
  SdRecords records(Text);
  SdRecord record{};
  TCTab tab;
  TProps props{};
  while (records.Next(record)) {
    if (Progress && record.Number % kProgressEvery == 0)
      Err << "\rreading " << Source << ": " << record.Number << " records, "
          << (100 * record.End / std::max<size_t>(Text.size(), 1)) << "%" << std::flush;
    tab.Clear();
    std::string warning;
    const std::string why = ReadSdRecord(record.Text, tab, props, warning);
    if (!why.empty()) {
      if (Progress) Err << "\r";
      Err << "vormi sdf: " << Source << ", record " << record.Number << ": skipped: " << why
          << "\n";
      ++failed;
      continue;
    }
    if (!warning.empty())
      Err << "vormi sdf: " << Source << ", record " << record.Number << ": " << warning << "\n";
    RingListType rings{};
    Row row;
    row.cells = {std::to_string(record.Number),
                 tab.StrucName(),
                 std::to_string(tab.NAtoms()),
                 std::to_string(CountBonds(tab)),
                 FormulaText(tab),
                 FormatDouble(std::round(tab.CalcChemMolWeight() * 1000) / 1000),
                 std::to_string(tab.FindSSSR(rings)),
                 tab.BinCASNr() != 0 ? tab.GetCASNr() : ""};
    for (const TPropRec& p : props) {
      if (p.ID.empty()) continue;
      for (int32_t k = 1; k <= NumPropertyIDs; ++k)
        if (PropertyID(k) == p.ID && !row.props.count(k)) {
          row.props[k] = p.Par;
          seen[k] = true;
        }
    }
    rows.push_back(std::move(row));
  }
  if (Progress) Err << "\r" << std::string(60, ' ') << "\r";

  Out << "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas";
  for (int32_t k = 1; k <= NumPropertyIDs; ++k)
    if (seen[k]) Out << "\t" << PropertyID(k);
  Out << "\n";
  for (const Row& row : rows) {
    for (size_t c = 0; c < row.cells.size(); ++c) {
      std::string cell = row.cells[c];
      for (char& ch : cell)
        if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
      Out << (c ? "\t" : "") << cell;
    }
    for (int32_t k = 1; k <= NumPropertyIDs; ++k) {
      if (!seen[k]) continue;
      const auto it = row.props.find(k);
      Out << "\t" << (it == row.props.end() ? "" : FormatDouble(it->second));
    }
    Out << "\n";
  }
  if (failed > 0)
    Err << "vormi sdf: " << Source << ": " << failed << " of " << record.Number
        << " records could not be read\n";
  return failed > 0 ? 1 : 0;
}

namespace {

constexpr size_t kProgressBytes = 4 << 20; // files from 4 MB on show progress on a terminal

int RunGrid(const Args& args, const std::string& path, const std::string& text, std::ostream& out) {
  GridOptions options;
  options.MaxRecords = IntOption(args, "grid-count", 1, 400, options.MaxRecords);
  options.Columns = IntOption(args, "columns", 1, 40, options.Columns);
  if (const auto cell = args.Value("cell"))
    std::tie(options.CellWidth, options.CellHeight) = ParseSize(*cell, "--cell", 60, 2000);
  options.Mode = ParseDisplayMode(args.Value("mode").value_or("hetero"), "--mode");
  const std::string picture = *args.Value("grid");
  const int32_t drawn = WriteStructureGrid(text, path, picture, options, std::cerr);
  out << picture << ": " << drawn << (drawn == 1 ? " structure" : " structures") << " from " << path
      << "\n";
  return drawn > 0 ? 0 : 1;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "SD file (- for standard input)");
  const std::string path = args.Positional()[0];
  for (const char* gridOnly : {"grid-count", "columns", "cell", "mode"})
    if (args.Has(gridOnly) && !args.Has("grid"))
      throw UsageError(std::string("--") + gridOnly + " goes with --grid");
  const std::string text = ReadWholeInput(path);
  if (args.Has("grid")) return RunGrid(args, path, text, out);
  const bool progress =
      !args.Has("no-progress") && isatty(STDERR_FILENO) && text.size() >= kProgressBytes;
  return WriteSdfTable(text, path, out, std::cerr, progress);
}

} // namespace

Command SdfCommand() {
  return {"sdf",
          "sdf FILE [--no-progress] | sdf FILE --grid OUT.png [--grid-count N] [--columns N] "
          "[--cell WxH] [--mode MODE]",
          "One tab-separated row per SD record: name, atoms, bonds, formula, weight, rings, CAS, "
          "properties. With --grid, a picture of the first records instead, each in its cell "
          "with its name.",
          {{"no-progress", false, "never show the progress line on stderr"},
           {"grid", true, "write a PNG grid of the first records instead of the table", "OUT.png"},
           {"grid-count", true, "records in the grid (default 24)", "N"},
           {"columns", true, "cells per row (default 4)", "N"},
           {"cell", true, "cell size in pixels (default 240x200)", "WxH"},
           {"mode", true, "labels: skeleton, hetero (default), all or numbers", "MODE"}},
          Run};
}

} // namespace vormi::cli
