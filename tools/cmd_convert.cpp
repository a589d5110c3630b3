// vormi convert IN OUT: a structure from one format into another (molfile, SD
// record, connection table, CONTAB).
#include <fstream>
#include <iostream>

#include "commands.h"
#include "file_access.h"
#include "platform/TextFile.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

/// The text of one table in an output format. An SD record carries the CAS
/// number and the properties read with it as data items.
std::string Written(const TCTab& tab, const TProps& props, StructFormat format) {
  TextFile f = TextFile::InMemory();
  switch (format) {
  case StructFormat::Molfile:
    tab.WriteToMDLMolFile(f, "", "vormi", 0, "");
    break;
  case StructFormat::CTab:
    tab.WriteToMDLCTabFile(f);
    break;
  case StructFormat::Contab:
    tab.WriteToClearTextFile(f);
    break;
  case StructFormat::SDFile:
    tab.WriteToMDLMolFile(f, "", "vormi", 0, "");
    if (tab.BinCASNr() != 0) f.Write("> <CAS_RN>\n" + tab.GetCASNr() + "\n\n");
    for (const TPropRec& p : props)
      if (!p.ID.empty()) f.Write("> <" + p.ID + ">\n" + FormatDouble(p.Par) + "\n\n");
    f.Write("$$$$\n");
    break;
  case StructFormat::Ctabg:
    throw UsageError("CTABG is read only; write mol, sdf, ctab or contab");
  }
  return f.Text();
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "input file and output file (- for standard input or output)");
  const std::string inPath = args.Positional()[0], outPath = args.Positional()[1];
  const StructFormat to = args.Value("to") ? ParseFormatName(*args.Value("to"))
                          : outPath == "-" ? throw UsageError("writing to - needs --to")
                                           : FormatFromExtension(outPath);
  const std::string text = ReadWholeInput(inPath);
  const StructFormat from =
      args.Value("format") ? ParseFormatName(*args.Value("format")) : SniffFormat(text, inPath);

  std::string result;
  int rc = 0;
  if (from == StructFormat::SDFile && to == StructFormat::SDFile) {
    // Every record, those that cannot be read reported and left out.
    SdRecords records(text);
    SdRecord record{};
    while (records.Next(record)) {
      TCTab tab;
      TProps props{};
      std::string warning;
      const std::string why = ReadSdRecord(record.Text, tab, props, warning);
      if (!why.empty()) {
        std::cerr << "vormi convert: " << inPath << ", record " << record.Number
                  << ": skipped: " << why << "\n";
        rc = 1;
        continue;
      }
      result += Written(tab, props, to);
    }
  } else {
    TCTab tab;
    TProps props{};
    ReadStructure(text, from, inPath, tab, &props);
    result = Written(tab, props, to);
  }
  if (outPath == "-") {
    out << result;
  } else {
    std::ofstream file = OpenOutputFile(outPath);
    file << result;
    CloseOutputFile(file, outPath);
  }
  return rc;
}

} // namespace

Command ConvertCommand() {
  return {"convert",
          "convert IN OUT [--to FORMAT] [--format FORMAT]",
          "Converts a structure between molfile, SD record, connection table and CONTAB.",
          {{"to", true, "output format: mol, sdf, ctab or contab (default: from OUT's extension)",
            "FORMAT"},
           {"format", true, "input format (default: from the content)", "FORMAT"}},
          Run};
}

} // namespace vormi::cli
