// vormi search QUERY FILE: the records of an SD file that contain the query
// structure, with the atoms the match used, on every core. A record whose
// search runs out of steps is named: the answer is then incomplete.
#include <iostream>
#include <limits>
#include <memory>

#include "commands.h"
#include "cstruct/substructure_screen.h"
#include "file_access.h"
#include "read_options.h"
#include "record_notes.h"
#include "record_reading.h"
#include "structure_input.h"
#include "structure_reading.h"

namespace vormi::cli {

namespace {

/// What a search makes of a record: besides the output, whether it holds the query, or the
/// search gave up before that was decided.
struct SearchResult : RecordOutput {
  bool Hit = false;
  bool GaveUp = false;

  void Clear() {
    RecordOutput::Clear();
    Hit = GaveUp = false;
  }
};

/// The work of one thread: its own target table; the query is shared and
/// only read.
class SearchWork {
public:
  SearchWork(const TCTab& Query, const TSubstructureScreen* Screen, bool CompareBonds,
             int64_t MaxSteps, bool Trace, bool Json, const TMDLReadOptions& Read,
             std::string Prefix, StructFormat Format)
      : FQuery(Query), FScreen(Screen), FCompareBonds(CompareBonds), FJson(Json),
        FMaxSteps(MaxSteps), FRead(Read), FPrefix(std::move(Prefix)), FFormat(Format) {
    FTab.SetSearchTraceEnabled(Trace);
  }

  void operator()(const SdRecordText& Record, SearchResult& Result) {
    const bool read = ReadRecord(FFormat, Record, FTab, FProps, FInfo, FRead);
    if (FInfo.Code != TMDLReadCode::rcOK || !FInfo.UnknownSymbols.empty())
      Result.Err += RecordNotes(FPrefix, Record, FInfo);
    Result.Refused = !read;
    if (!read) return;
    if (FScreen != nullptr && !FScreen->MayContain(FTab)) return;
    const SubStrucOutcome outcome = FTab.SearchSubStrucWithin(
        FQuery, FMatched, FCompareBonds ? SSSMode::smAromaticBonds : SSSMode::smAtoms, FMaxSteps);
    if (outcome == SubStrucOutcome::soNotFound) return;
    Result.Hit = outcome == SubStrucOutcome::soFound;
    Result.GaveUp = outcome == SubStrucOutcome::soGaveUp;
    if (Result.GaveUp)
      Result.Err += FPrefix + ", record " + std::to_string(Record.Number) +
                    ": the search gave up after " + std::to_string(FMaxSteps) +
                    " steps; whether the record contains the query is not known\n";
    if (FJson) {
      Json atoms = Json::array();
      for (int32_t i = 1; i <= FTab.NAtoms(); ++i)
        if (FMatched[i]) atoms.push_back(i);
      const Json o = {{"record", Record.Number},
                      {"name", ValidUtf8(FTab.StrucName())},
                      {"matched_atoms", Result.Hit ? std::move(atoms) : Json(nullptr)},
                      {"gave_up", Result.GaveUp}};
      Result.Out += o.dump(-1, ' ', false, Json::error_handler_t::replace);
      Result.Out += '\n';
      return;
    }
    if (Result.GaveUp) return; // the table holds the records that contain the query
    Result.Out += std::to_string(Record.Number);
    Result.Out += '\t';
    Result.Out += OneLine(FTab.StrucName());
    Result.Out += '\t';
    bool first = true;
    for (int32_t i = 1; i <= FTab.NAtoms(); ++i)
      if (FMatched[i]) {
        if (!first) Result.Out += ' ';
        Result.Out += std::to_string(i);
        first = false;
      }
    Result.Out += '\n';
  }

private:
  const TCTab& FQuery;
  const TSubstructureScreen* FScreen; ///< nullptr: every record is searched (and traced)
  const bool FCompareBonds, FJson;
  const int64_t FMaxSteps;
  const TMDLReadOptions FRead;
  const std::string FPrefix;
  const StructFormat FFormat;
  TCTab FTab;
  TProps FProps{};
  TMDLRecordInfo FInfo;
  AtFlagType FMatched{};
};

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "query structure file and SD file");
  const std::string queryPath = args.Positional()[0], path = args.Positional()[1];
  if (queryPath == "-" && path == "-") throw UsageError("only one of the files can be -");
  const bool bonds = args.Has("bonds"), json = args.Has("json");
  const int jobs = IntOption(args, "jobs", 1, 1024, DefaultJobs());
  const int64_t maxSteps =
      IntOption(args, "max-steps", 1, std::numeric_limits<int32_t>::max(), SubStrucStepLimit);
  // The trace file is one file for every thread: a traced search runs on one.
  if (args.Has("trace") && args.Has("jobs") && jobs > 1)
    throw UsageError("--trace writes one trace file; it goes with --jobs 1 only");
  // The library appends the trace on its own and stops tracing when a write fails; a folder
  // that takes no trace at all is told before any record is searched.
  if (args.Has("trace")) CheckAppendPath("substrct.txt");
  const TMDLReadOptions read = ReadOptionsOf(args);

  TCTab query;
  {
    StructureInput queryInput(queryPath, ForcedFormat(args.Value("format")));
    TMDLRecordInfo info;
    ReadStructure(queryInput, "vormi search", query, info, read);
  }
  // Built once and only read by every thread. A traced search leaves a trace for
  // every record, so then no record is passed over before the search.
  const TSubstructureScreen screen(query, bonds ? SSSMode::smAromaticBonds : SSSMode::smAtoms);
  const TSubstructureScreen* screenFirst = args.Has("trace") ? nullptr : &screen;
  StructureInput input(path, StructFormat::SDFile); // or SMILES: a .smi file or a SMILES
  const std::string prefix = "vormi search: " + path;
  int64_t records = 0, hits = 0, refused = 0, gaveUp = 0;
  if (!json) out << "record\tname\tmatched atoms\n";
  RunRecordPass<SearchResult>(
      args.Has("trace") ? 1 : jobs, [&](RecordChunk& Chunk) { return input.NextChunk(Chunk); },
      [&] {
        return SearchWork(query, screenFirst, bonds, maxSteps, args.Has("trace"), json, read,
                          prefix, input.Format());
      },
      [&](const SdRecordText&, const SearchResult& Result) {
        WriteMessages(std::cerr, Result.Err);
        out << Result.Out;
        ++records;
        hits += Result.Hit;
        refused += Result.Refused;
        gaveUp += Result.GaveUp;
        return static_cast<bool>(out);
      },
      [&] { out.flush(); });
  std::string summary = std::to_string(hits) + " of " + std::to_string(records) +
                        " records contain the query" + (bonds ? " (bond types compared)" : "");
  if (gaveUp > 0)
    summary += "; the search gave up on " + std::to_string(gaveUp) +
               (gaveUp == 1 ? " record" : " records") + " (--max-steps)";
  summary += "\n";
  // JSON Lines hold the matches only; the count goes where people read it.
  (json ? std::cerr : out) << summary;
  if (refused > 0)
    std::cerr << prefix << ": " << refused << " of " << records << " records could not be read\n";
  // An answer with records left undecided is incomplete, as one with refused records.
  return refused > 0 || gaveUp > 0 ? 1 : 0;
}

} // namespace

Command SearchCommand() {
  return {
      "search",
      "search QUERY FILE [--bonds] [--json] [--jobs N] [--max-steps N] [--trace] "
      "[--format FORMAT] [--fold-hydrogens]",
      "The SD records that contain a query structure, with the matched atoms. FILE may be - "
      "(standard input) and plain or gzip. A record whose search gives up is named on "
      "stderr and the exit code is 1.",
      {{"bonds", false, "compare bond types too (aromatic rings however either file writes them)"},
       {"json", false,
        "one JSON object per matching record (JSON Lines), and one with \"gave_up\": true "
        "per record whose search gave up; the count on stderr"},
       {"max-steps", true,
        "steps the search of one record may take before it gives up (default " +
            std::to_string(SubStrucStepLimit) + ")",
        "N"},
       {"jobs", true, "threads that read and search (default: the machine's cores)", "N"},
       {"trace", false,
        "append the search trace to substrct.txt in the current folder (one thread)"},
       {"format", true, "format of the query (default: from the content)", "FORMAT"},
       FoldHydrogensOption()},
      Run};
}

} // namespace vormi::cli
