// vormi sdf FILE: one row per SD record as the records are read (TSV, JSON
// Lines, or the SD file annotated with the computed values), on every core;
// or a grid picture of the first records.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <tuple>

#include "commands.h"
#include "file_access.h"
#include "pictures.h"
#include "platform/TextNumbers.h"
#include "read_options.h"
#include "sdf_table.h"
#include "structure_input.h"

namespace vormi::cli {

namespace {

/// The comma-separated names of option `--Option`.
std::vector<std::string> SplitNames(const std::string& List, const std::string& Option) {
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t comma = List.find(',', start);
    const std::string_view name = text::TrimBlanks(std::string_view(List).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    if (name.empty())
      throw UsageError("--" + Option + " needs names separated by commas, not '" + List + "'");
    names.emplace_back(name);
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

/// The values `--add` names.
std::vector<AddedValue> ParseAddedValues(const std::string& Names) {
  std::string known;
  for (const AddedValue value : kAddedValues)
    known += (known.empty() ? "" : ", ") + std::string(AddedValueName(value));
  std::vector<AddedValue> added;
  for (const std::string& name : SplitNames(Names, "add")) {
    const auto* value = std::find_if(std::begin(kAddedValues), std::end(kAddedValues),
                                     [&](AddedValue v) { return name == AddedValueName(v); });
    if (value == std::end(kAddedValues))
      throw UsageError("--add: unknown value '" + name + "' (" + known + ")");
    added.push_back(*value);
  }
  return added;
}

/// The counts of a pass as JSON, for programs that run shards of a larger
/// file and number their records on (examples/dask/sdf_table.py).
void WriteSummary(const std::string& Path, const SdfTableCounts& Counts) {
  std::ofstream file = OpenOutputFile(Path);
  file << Json{{"records", Counts.Records}, {"refused", Counts.Refused}}.dump() << "\n";
  CloseOutputFile(file, Path);
}

int RunGrid(const Args& args, StructureInput& input, std::ostream& out) {
  GridOptions options;
  options.MaxRecords = IntOption(args, "grid-count", 1, 400, options.MaxRecords);
  options.Columns = IntOption(args, "columns", 1, 40, options.Columns);
  if (const auto cell = args.Value("cell"))
    std::tie(options.CellWidth, options.CellHeight) = ParseSize(*cell, "--cell", 60, 2000);
  if (const auto mode = args.Value("mode")) options.Mode = ParseDisplayMode(*mode, "--mode");
  options.Read = ReadOptionsOf(args);
  const std::string picture = *args.Value("grid");
  const GridResult grid = WriteStructureGrid(input, picture, options, std::cerr);
  out << picture << ": " << grid.Drawn << (grid.Drawn == 1 ? " structure" : " structures")
      << " from " << input.Path();
  if (grid.Skipped > 0)
    out << " (" << grid.Skipped << (grid.Skipped == 1 ? " record" : " records") << " skipped)";
  out << "\n";
  return grid.Drawn > 0 && grid.Skipped == 0 ? 0 : 1;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "SD file (- for standard input; plain or gzip)");
  const std::string path = args.Positional()[0];
  for (const char* gridOnly : {"grid-count", "columns", "cell", "mode"})
    if (args.Has(gridOnly) && !args.Has("grid"))
      throw UsageError(std::string("--") + gridOnly + " goes with --grid");
  if (args.Has("grid")) {
    for (const char* tableOnly : {"json", "out", "props", "add", "jobs", "summary"})
      if (args.Has(tableOnly))
        throw UsageError(std::string("--") + tableOnly + " does not go with --grid");
    PictureKindOf(*args.Value("grid"));
  }
  if (args.Has("json") && args.Has("out")) throw UsageError("--json and --out exclude each other");
  if (args.Has("add") && args.Has("out"))
    throw UsageError("--add names columns of the table and keys of --json, not items of --out");
  if (args.Has("props") && (args.Has("json") || args.Has("out")))
    throw UsageError("--props names the columns of the table; --json and --out keep every item");

  SdfTableOptions options;
  options.Jobs = IntOption(args, "jobs", 1, 1024, DefaultJobs());
  options.Read = ReadOptionsOf(args);
  if (const auto props = args.Value("props")) options.Props = SplitNames(*props, "props");
  if (const auto added = args.Value("add")) options.Added = ParseAddedValues(*added);
  options.Output = args.Has("json")  ? SdfOutput::JsonLines
                   : args.Has("out") ? SdfOutput::AnnotatedSd
                                     : SdfOutput::Tsv;
  if (const auto annotated = args.Value("out")) {
    if (*annotated != "-") CheckOutputPath(*annotated);
  }
  if (const auto summary = args.Value("summary")) CheckOutputPath(*summary);

  StructureInput input(path, RecordsFormat(args.Value("format")));
  if (args.Has("grid")) return RunGrid(args, input, out);
  // The progress line is for people watching a long run on a terminal.
  options.Progress = !args.Has("no-progress") && isatty(STDERR_FILENO) && path != "-";

  const auto annotated = args.Value("out");
  SdfTableCounts counts;
  if (!annotated || *annotated == "-") {
    counts = WriteSdfTable(input, options, out, std::cerr);
  } else {
    std::ofstream file = OpenOutputFile(*annotated);
    counts = WriteSdfTable(input, options, file, std::cerr);
    CloseOutputFile(file, *annotated);
  }
  if (const auto summary = args.Value("summary")) WriteSummary(*summary, counts);
  return counts.Refused > 0 ? 1 : 0;
}

} // namespace

Command SdfCommand() {
  return {"sdf",
          "sdf FILE [--props NAME,...] [--add VALUE,...] [--json | --out ANNOTATED.sdf] [--jobs N] "
          "[--fold-hydrogens] [--summary FILE.json] [--no-progress] | sdf FILE --grid "
          "OUT.png|svg|pdf [--grid-count N] "
          "[--columns N] [--cell WxH] [--mode MODE]",
          "One row per SD record or SMILES line, written as the records are read: name, atoms, "
          "bonds, formula, weight, rings, CAS, chosen computed values and data items and the "
          "other items as JSON. FILE may be - (standard input), plain or gzip, a SMILES file "
          "(.smi) or a SMILES. With --grid, a picture of the first records.",
          {{"props", true, "data items that get columns of their own (the others go to 'data')",
            "NAME,..."},
           {"add", true,
            "computed values that get columns (and JSON keys) of their own: smiles, "
            "aromatic_smiles, inchi, inchikey",
            "VALUE,..."},
           {"format", true, "read as sdf or smi (default: smi for .smi files, else sdf)", "FORMAT"},
           {"json", false, "one JSON object per record (JSON Lines), refused records included"},
           {"out", true,
            "write the records with VORMI_FORMULA, VORMI_MW and VORMI_RINGS data items added",
            "FILE.sdf"},
           {"jobs", true, "threads that read and compute (default: the machine's cores)", "N"},
           FoldHydrogensOption(),
           {"summary", true, "write the counts of records read and refused as JSON", "FILE.json"},
           {"no-progress", false, "never show the progress line on stderr"},
           {"grid", true, "draw the first records into a picture (.png, .svg or .pdf)", "OUT"},
           {"grid-count", true, "records in the grid (default 24)", "N"},
           {"columns", true, "cells per row (default 4)", "N"},
           {"cell", true, "cell size in pixels (default 240x200)", "WxH"},
           {"mode", true,
            "the structure view's classic labels in the grid: skeleton, hetero, all or numbers "
            "(default: chemist's pictures)",
            "MODE"}},
          Run};
}

} // namespace vormi::cli
