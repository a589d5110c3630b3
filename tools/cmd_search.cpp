// vormi search QUERY FILE: the records of an SD file that contain the query
// structure, with the atoms the match used.
#include <iostream>

#include "commands.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "query structure file and SD file");
  const std::string queryPath = args.Positional()[0], path = args.Positional()[1];
  if (queryPath == "-" && path == "-") throw UsageError("only one of the files can be -");
  const std::string queryText = ReadWholeInput(queryPath);
  TCTab query;
  ReadStructure(queryText,
                args.Value("format") ? ParseFormatName(*args.Value("format"))
                                     : SniffFormat(queryText, queryPath),
                queryPath, query);
  const bool bonds = args.Has("bonds");
  const std::string text = ReadWholeInput(path);

  SdRecords records(text);
  SdRecord record{};
  TCTab tab;
  tab.SetSearchTraceEnabled(args.Has("trace"));
  TProps props{};
  int64_t hits = 0, failed = 0;
  out << "record\tname\tmatched atoms\n";
  while (records.Next(record)) {
    tab.Clear();
    std::string warning;
    const std::string why = ReadSdRecord(record.Text, tab, props, warning);
    if (!why.empty()) {
      std::cerr << "vormi search: " << path << ", record " << record.Number << ": skipped: " << why
                << "\n";
      ++failed;
      continue;
    }
    AtFlagType matched{};
    if (!tab.SearchSubStruc(query, matched, bonds)) continue;
    ++hits;
    std::string atoms;
    for (int32_t i = 1; i <= tab.NAtoms(); ++i)
      if (matched[i]) atoms += (atoms.empty() ? "" : " ") + std::to_string(i);
    out << record.Number << "\t" << tab.StrucName() << "\t" << atoms << "\n";
  }
  out << hits << " of " << record.Number << " records contain the query"
      << (bonds ? " (bond types compared)" : "") << "\n";
  if (failed > 0) std::cerr << "vormi search: " << failed << " records could not be read\n";
  return failed > 0 ? 1 : 0;
}

} // namespace

Command SearchCommand() {
  return {"search",
          "search QUERY FILE [--bonds] [--trace] [--format FORMAT]",
          "The SD records that contain a query structure, with the matched atoms.",
          {{"bonds", false, "compare bond types too"},
           {"trace", false, "append the search trace to substrct.txt in the current folder"},
           {"format", true, "format of the query (default: from the content)", "FORMAT"}},
          Run};
}

} // namespace vormi::cli
