// vormi convert IN OUT: structures from one format into another (molfile, SD
// file, connection table, CONTAB). SD to SD converts every record on every
// core, with every data item in order; a single-structure format takes one
// record, named with --record N when the input holds more.
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "commands.h"
#include "file_access.h"
#include "platform/TextFile.h"
#include "read_options.h"
#include "record_notes.h"
#include "record_reading.h"
#include "structure_input.h"
#include "structure_reading.h"

namespace vormi::cli {

namespace {

constexpr const char* kProgramName = "vormi";

/// How a SMILES line is written: aromatic rings in lower case (`--aromatic`) or as stored.
struct SmilesStyle {
  bool Aromatic = false;
};

/// The text of one table in an output format; an SD record carries the data
/// items read with it, in order; a SMILES line is the canonical SMILES and the name.
std::string Written(const TCTab& Tab, const TMDLRecordInfo& Info, StructFormat Format,
                    SmilesStyle Smiles = {}) {
  TextFile f = TextFile::InMemory();
  switch (Format) {
  case StructFormat::Smiles: {
    std::string line = Tab.SmilesString(Smiles.Aromatic);
    if (!Tab.StrucName().empty()) line += " " + Tab.StrucName();
    return line + "\n";
  }
  case StructFormat::Molfile:
    Tab.WriteToMDLMolFile(f, "", kProgramName, 0, Info.CommentLine);
    break;
  case StructFormat::CTab:
    Tab.WriteToMDLCTabFile(f);
    break;
  case StructFormat::Contab:
    Tab.WriteToClearTextFile(f);
    break;
  case StructFormat::SDFile:
    Tab.WriteToMDLSDFile(f, Info.DataItems, kProgramName, Info.CommentLine);
    break;
  case StructFormat::Ctabg:
    throw UsageError("CTABG is read only; write mol, sdf, ctab, contab or smi");
  }
  return f.Text();
}

bool HasBondStereo(const TCTab& Tab) {
  const std::vector<TBond> bonds = Tab.Bonds();
  return std::any_of(bonds.begin(), bonds.end(), [&](const TBond& b) {
    return Tab.GetBondStereo(b.At1, b.At2) != 0 || Tab.GetBondStereo(b.At2, b.At1) != 0;
  });
}

bool HasRadical(const TCTab& Tab) {
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    if (Tab.GetRadical(i) != 0) return true;
  return false;
}

bool HasValenceField(const TCTab& Tab) {
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    if (Tab.GetValence(i) != 0) return true;
  return false;
}

/// What the output format cannot hold of a table read from the input, for
/// the message; empty when nothing is lost.
std::vector<std::string> NotCarriedOver(const TCTab& Tab, const TMDLRecordInfo& Info,
                                        StructFormat To) {
  std::vector<std::string> lost;
  if (To == StructFormat::SDFile) return lost;
  if (To == StructFormat::Smiles && HasRadical(Tab)) lost.push_back("the radicals");
  if (Info.DataItems.Count() > 0)
    lost.push_back(std::to_string(Info.DataItems.Count()) + " data item" +
                   (Info.DataItems.Count() == 1 ? "" : "s"));
  else if (Tab.BinCASNr() != 0)
    lost.push_back("the CAS number");
  if (To == StructFormat::CTab && !Tab.StrucName().empty()) lost.push_back("the name");
  if (To == StructFormat::Contab && HasBondStereo(Tab)) lost.push_back("the bond stereo marks");
  if (To == StructFormat::Contab && HasRadical(Tab)) lost.push_back("the radicals");
  if (To == StructFormat::Contab && HasValenceField(Tab)) lost.push_back("the valence fields");
  double xyz[3];
  if (To == StructFormat::Contab && Tab.GetFileCoords(1, xyz))
    lost.push_back("the coordinates as the file gave them (CONTAB holds the drawing's)");
  return lost;
}

/// What folding hydrogen atoms cost a record: kept lines that named a folded
/// atom alone, and stereocentres whose hydrogen's mark found no other bond.
std::vector<std::string> LostInFolding(const TCTab& Tab, const TMDLRecordInfo& Info) {
  std::vector<std::string> lost;
  if (Info.FoldedHydrogens == 0) return lost;
  lost = Tab.FileLinesNotWritten();
  if (!Info.StereoCentresLost.empty()) {
    std::string atoms;
    for (const int32_t atom : Info.StereoCentresLost)
      atoms += (atoms.empty() ? "" : ", ") + std::to_string(atom);
    lost.push_back("the configuration of stereocentre" +
                   std::string(Info.StereoCentresLost.size() == 1 ? " " : "s ") + atoms +
                   " (its hydrogen's wedge fits no other bond)");
  }
  return lost;
}

void ReportLoss(const std::string& Lead, const std::vector<std::string>& Lost, StructFormat To,
                std::string& Err) {
  if (Lost.empty()) return;
  std::string list;
  for (size_t i = 0; i < Lost.size(); ++i)
    list += (i == 0 ? "" : i + 1 == Lost.size() ? " and " : ", ") + Lost[i];
  Err += Lead + ": not carried over to " + FormatName(To) + ": " + list + "\n";
}

/// The work of one thread: its own table and read state.
class ConvertWork {
public:
  ConvertWork(std::string Prefix, StructFormat From, StructFormat To, SmilesStyle Smiles,
              const TMDLReadOptions& Read)
      : FPrefix(std::move(Prefix)), FFrom(From), FTo(To), FSmiles(Smiles), FRead(Read) {}

  void operator()(const SdRecordText& Record, RecordOutput& Result) {
    TProps props{};
    const bool read = ReadRecord(FFrom, Record, FTab, props, FInfo, FRead);
    Result.Err = RecordNotes(FPrefix, Record, FInfo);
    Result.Refused = !read;
    const std::string lead = FPrefix + ", record " + std::to_string(Record.Number);
    if (read) {
      if (FFrom == StructFormat::Smiles && FTo != StructFormat::Smiles) FTab.Compute2DCoords();
      Result.Out = Written(FTab, FInfo, FTo, FSmiles);
      std::vector<std::string> lost = NotCarriedOver(FTab, FInfo, FTo);
      for (std::string& item : LostInFolding(FTab, FInfo))
        lost.push_back(std::move(item));
      ReportLoss(lead, lost, FTo, Result.Err);
      return;
    }
    if (FFrom != FTo) return; // RecordNotes said it was skipped
    Result.Err += lead + ": copied as it was, not converted\n";
    Result.Out = Record.Text;
    if (FFrom == StructFormat::SDFile && RecordEndLine(Record.Text) == std::string::npos)
      Result.Out += "$$$$\n";
  }

private:
  const std::string FPrefix;
  const StructFormat FFrom, FTo;
  const SmilesStyle FSmiles;
  const TMDLReadOptions FRead;
  TCTab FTab;
  TMDLRecordInfo FInfo;
};

/// Every record of an SD or SMILES input into SD or SMILES, in order, on `Jobs` threads. A
/// refused record is copied as it was when the output has the input's format, so nothing of
/// the input is lost, and skipped with a message otherwise; it makes the exit code 1. Tables
/// read from SMILES get 2-D coordinates for an SD file.
int ConvertEveryRecord(StructureInput& Input, StructFormat To, SmilesStyle Smiles, int Jobs,
                       const TMDLReadOptions& Read, std::ostream& Out) {
  const std::string prefix = "vormi convert: " + Input.Path();
  int64_t refused = 0;
  RunRecordPass<RecordOutput>(
      Jobs, [&](RecordChunk& Chunk) { return Input.NextChunk(Chunk); },
      [&] { return ConvertWork(prefix, Input.Format(), To, Smiles, Read); },
      [&](const SdRecordText&, const RecordOutput& Result) {
        WriteMessages(std::cerr, Result.Err);
        Out << Result.Out;
        refused += Result.Refused;
        return static_cast<bool>(Out);
      },
      [&] { Out.flush(); });
  return refused > 0 ? 1 : 0;
}

/// The one structure a single-structure format takes from the input: record N
/// of an SD file (`--record`), or its only record.
void ReadOneStructure(StructureInput& Input, std::optional<int64_t> Number,
                      const TMDLReadOptions& Read, StructFormat To, TCTab& Tab,
                      TMDLRecordInfo& Info, std::string& Lead) {
  Lead = "vormi convert: " + Input.Path();
  if (HoldsOneStructure(Input.Format())) {
    if (Number && *Number != 1)
      throw UsageError("'" + Input.Path() + "' holds one structure; --record can only be 1");
    ReadStructure(Input, "vormi convert", Tab, Info, Read);
    return;
  }
  SdRecordText record;
  while (Input.NextRecord(record))
    if (!Number || record.Number == *Number) break;
  if (record.Number == 0 || (Number && record.Number != *Number))
    throw DataError("'" + Input.Path() + "' holds " + std::to_string(record.Number) +
                    " records; there is no record " + std::to_string(Number.value_or(1)));
  // The next read may reuse the buffer the record's text is in.
  const std::string text(record.Text);
  record.Text = text;
  if (!Number) {
    SdRecordText next;
    if (Input.NextRecord(next))
      throw UsageError("'" + Input.Path() + "' holds more than one record and a " + FormatName(To) +
                       " file holds one structure; write .sdf to convert every record, or pick "
                       "one with --record N");
  }
  TProps props{};
  const bool read = ReadRecord(Input.Format(), record, Tab, props, Info, Read);
  const std::string notes = RecordNotes("'" + Input.Path() + "'", record, Info);
  if (!read) throw DataError(notes.substr(0, notes.size() - 1));
  if (!notes.empty()) std::cerr << "vormi convert: " << notes;
  if (Input.Format() == StructFormat::Smiles && To != StructFormat::Smiles) Tab.Compute2DCoords();
  Lead += ", record " + std::to_string(record.Number);
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "input file and output file (- for standard input or output)");
  const std::string inPath = args.Positional()[0], outPath = args.Positional()[1];
  const StructFormat to = args.Value("to") ? ParseFormatName(*args.Value("to"))
                          : outPath == "-" ? throw UsageError("writing to - needs --to")
                                           : FormatFromExtension(outPath);
  if (to == StructFormat::Ctabg)
    throw UsageError("CTABG is read only; write mol, sdf, ctab, contab or smi");
  if (args.Has("aromatic") && to != StructFormat::Smiles)
    throw UsageError("--aromatic goes with SMILES output");
  const std::optional<int64_t> number = RecordOption(args);
  const int jobs = IntOption(args, "jobs", 1, 1024, DefaultJobs());
  const TMDLReadOptions read = ReadOptionsOf(args);
  if (outPath != "-") CheckOutputPath(outPath);

  StructureInput input(inPath, ForcedFormat(args.Value("format")));
  std::ofstream file;
  if (outPath != "-") file = OpenOutputFile(outPath);
  std::ostream& target = outPath == "-" ? out : file;

  const SmilesStyle smiles{args.Has("aromatic")};
  int rc = 0;
  if (!HoldsOneStructure(input.Format()) && !HoldsOneStructure(to) && !number) {
    rc = ConvertEveryRecord(input, to, smiles, jobs, read, target);
  } else {
    TCTab tab;
    TMDLRecordInfo info;
    std::string lead, err;
    ReadOneStructure(input, number, read, to, tab, info, lead);
    std::vector<std::string> lost = NotCarriedOver(tab, info, to);
    for (std::string& item : LostInFolding(tab, info))
      lost.push_back(std::move(item));
    ReportLoss(lead, lost, to, err);
    WriteMessages(std::cerr, err);
    target << Written(tab, info, to, smiles);
  }
  if (outPath != "-") CloseOutputFile(file, outPath);
  return rc;
}

} // namespace

Command ConvertCommand() {
  return {
      "convert",
      "convert IN OUT [--to FORMAT] [--format FORMAT] [--record N] [--jobs N] "
      "[--aromatic] [--fold-hydrogens]",
      "Converts structures between molfile, SD file, connection table, CONTAB and SMILES. "
      "SD or SMILES to SD or SMILES converts every record (SD with its data items); IN may "
      "be -, plain or gzip, or a SMILES; tables read from SMILES get 2-D coordinates.",
      {{"to", true, "output format: mol, sdf, ctab, contab or smi (default: from OUT's extension)",
        "FORMAT"},
       {"format", true, "input format (default: from the name and the content)", "FORMAT"},
       {"record", true, "the record to convert (needed when the output holds one structure)", "N"},
       {"jobs", true, "threads for records to records (default: the machine's cores)", "N"},
       {"aromatic", false, "SMILES output writes aromatic rings in lower case"},
       FoldHydrogensOption()},
      Run};
}

} // namespace vormi::cli
