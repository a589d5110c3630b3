#include "structure_files.h"

#include <filesystem>
#include <iostream>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cli.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"
#include "structure_input.h"

namespace vormi::cli {

namespace {

/// Line `n` (1-based) of a text, without its line end; empty past the end.
std::string_view LineOf(std::string_view text, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

/// True for a line that starts like a V2000 or V3000 counts line: two
/// three-column numbers.
bool LooksLikeCounts(std::string_view line) {
  if (line.size() < 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    const char c = line[i];
    if (c != ' ' && (c < '0' || c > '9')) return false;
  }
  return line[2] != ' ' && line[5] != ' ';
}

/// " (line L)" for the line a problem is on, counted in the file.
std::string WhereIn(const SdRecordText& Record, const TMDLRecordInfo& Info) {
  const int64_t line = Info.Line > 0 ? Record.FirstLine + Info.Line - 1 : Record.FirstLine;
  return " (line " + std::to_string(line) + ")";
}

std::string UnknownSymbolNotes(const std::string& Lead, const TMDLRecordInfo& Info) {
  std::string notes;
  for (const TUnknownSymbol& u : Info.UnknownSymbols)
    notes += Lead + ": atom " + std::to_string(u.AtIx) + ": '" + ValidUtf8(u.Symbol) +
             "' is no element; the formula and weight leave it out\n";
  return notes;
}

} // namespace

std::string FormatName(StructFormat Format) {
  switch (Format) {
  case StructFormat::Molfile:
    return "mol";
  case StructFormat::CTab:
    return "ctab";
  case StructFormat::SDFile:
    return "sdf";
  case StructFormat::Contab:
    return "contab";
  case StructFormat::Ctabg:
    return "ctabg";
  case StructFormat::Smiles:
    return "smi";
  }
  return "?";
}

StructFormat ParseFormatName(const std::string& Name) {
  if (Name == "mol" || Name == "mdl" || Name == "molfile") return StructFormat::Molfile;
  if (Name == "ctab") return StructFormat::CTab;
  if (Name == "sdf" || Name == "sd") return StructFormat::SDFile;
  if (Name == "contab") return StructFormat::Contab;
  if (Name == "ctabg") return StructFormat::Ctabg;
  if (Name == "smi" || Name == "smiles") return StructFormat::Smiles;
  throw UsageError("unknown format '" + Name + "' (use mol, ctab, sdf, contab, ctabg or smi)");
}

StructFormat FormatFromExtension(const std::string& Path) {
  const std::string ext = std::filesystem::path(Path).extension().string();
  if (ext == ".mol") return StructFormat::Molfile;
  if (ext == ".sdf" || ext == ".sd") return StructFormat::SDFile;
  if (ext == ".ctab") return StructFormat::CTab;
  if (ext == ".contab" || ext == ".txt") return StructFormat::Contab;
  if (NamesSmilesFile(Path)) return StructFormat::Smiles;
  throw UsageError("cannot tell the output format of '" + Path +
                   "' from its extension (.mol, .sdf, .ctab, .contab, .smi); use --to");
}

bool NamesSmilesFile(const std::string& Path) {
  std::filesystem::path name(Path);
  if (name.extension() == ".gz") name = name.stem();
  return name.extension() == ".smi" || name.extension() == ".smiles";
}

bool HoldsOneStructure(StructFormat Format) {
  return Format != StructFormat::SDFile && Format != StructFormat::Smiles;
}

StructFormat SniffFormat(std::string_view Text, const std::string& Source) {
  // A clear-text keyword names its format wherever it stands.
  const size_t contab = Text.find("CONTAB"), ctabg = Text.find("CTABG");
  const auto keyword = [&](size_t at) {
    return at != std::string_view::npos &&
           Text.substr(0, at).rfind('/') != std::string_view::npos &&
           at - Text.substr(0, at).rfind('/') <= 8;
  };
  if (keyword(contab) && (!keyword(ctabg) || contab < ctabg)) return StructFormat::Contab;
  if (keyword(ctabg)) return StructFormat::Ctabg;
  if (LooksLikeCounts(LineOf(Text, 4))) {
    // The head ends with the first record's end line when the input has one.
    if (SDRecordEndLine(Text) != std::string_view::npos) return StructFormat::SDFile;
    if (Text.find("\n> <") != std::string_view::npos) return StructFormat::SDFile;
    return StructFormat::Molfile;
  }
  if (LooksLikeCounts(LineOf(Text, 1))) return StructFormat::CTab;
  // SMILES last: a molfile's title line may read as one.
  const std::string_view first = text::TrimBlanks(Text.substr(0, Text.find('\n')));
  TCTab probe;
  if (!first.empty() && probe.ReadFromSmiles(first)) return StructFormat::Smiles;
  throw DataError("cannot tell the format of '" + Source +
                  "' (no counts line as line 4 or 1, no /CONTAB or /CTABG keyword, no SMILES "
                  "as its first line); use --format");
}

bool ReadSdRecord(const SdRecordText& Record, TCTab& Tab, TProps& Props, TMDLRecordInfo& Info,
                  const TMDLReadOptions& Options) {
  TextFile f = TextFile::FromView(Record.AsRead());
  Tab.ReadFromMDLSDFile(f, Props, Info, Options);
  return !Info.Refused();
}

bool ReadRecord(StructFormat Format, const SdRecordText& Record, TCTab& Tab, TProps& Props,
                TMDLRecordInfo& Info, const TMDLReadOptions& Options) {
  if (Format != StructFormat::Smiles) return ReadSdRecord(Record, Tab, Props, Info, Options);
  Info = TMDLRecordInfo{};
  Props = TProps{};
  std::string_view line = Record.Text;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  TCTab::SmilesReadInfo smiles;
  if (Tab.ReadFromSmiles(line, smiles)) return true;
  Info.Code = TMDLReadCode::rcSmiles;
  Info.Message =
      "SMILES refused at position " + std::to_string(smiles.Position) + ": " + smiles.Message;
  return false;
}

std::string RecordNotes(const std::string& Prefix, const SdRecordText& Record,
                        const TMDLRecordInfo& Info) {
  // Most records are read in full: they cost no text at all.
  if (Info.Code == TMDLReadCode::rcOK && Info.UnknownSymbols.empty()) return {};
  const std::string lead = Prefix + ", record " + std::to_string(Record.Number);
  if (Info.Refused()) return lead + WhereIn(Record, Info) + ": skipped: " + Info.Message + "\n";
  std::string notes;
  if (Info.Code != TMDLReadCode::rcOK)
    notes = lead + WhereIn(Record, Info) + ": " + Info.Message + "\n";
  return notes + UnknownSymbolNotes(lead, Info);
}

void ReadStructure(StructureInput& Input, const std::string& Prefix, TCTab& Tab,
                   TMDLRecordInfo& Info, const TMDLReadOptions& Options, TProps* Props) {
  const std::string& source = Input.Path();
  if (!HoldsOneStructure(Input.Format())) {
    SdRecordText record;
    if (!Input.NextRecord(record)) throw DataError("'" + source + "' holds no record");
    TProps local{};
    const bool read =
        ReadRecord(Input.Format(), record, Tab, Props ? *Props : local, Info, Options);
    const std::string notes = RecordNotes("'" + source + "'", record, Info);
    if (!read) throw DataError(notes.substr(0, notes.size() - 1));
    if (!notes.empty()) std::cerr << Prefix << ": " << notes;
    return;
  }
  TextFile f = TextFile::FromView(Input.Text());
  bool ok = false;
  switch (Input.Format()) {
  case StructFormat::Molfile:
    ok = Tab.ReadFromMDLMolFile(f, Info, Options);
    break;
  case StructFormat::CTab:
    ok = Tab.ReadFromMDLCTabFile(f, Info, Options);
    break;
  case StructFormat::Contab:
    ok = Tab.ReadFromClearTextFile(f);
    break;
  case StructFormat::Ctabg:
    ok = Tab.ReadFromClearTextFileCTABG(f);
    break;
  case StructFormat::SDFile:
  case StructFormat::Smiles:
    break;
  }
  const std::string lead = "'" + source + "'";
  if (Input.Format() == StructFormat::Molfile || Input.Format() == StructFormat::CTab) {
    const std::string line = Info.Line > 0 ? ", line " + std::to_string(Info.Line) : "";
    if (Info.Refused()) throw DataError(lead + line + ": " + Info.Message);
    if (!ok) std::cerr << Prefix << ": " << source << line << ": " << Info.Message << "\n";
    WriteMessages(std::cerr, UnknownSymbolNotes(Prefix + ": " + source, Info));
    return;
  }
  if (ok) return;
  // The table is new, so atoms in it mean the read went through with damage.
  if (Tab.NAtoms() == 0) throw DataError(lead + ": no table found");
  std::cerr << Prefix << ": " << source
            << ": the table was read with damage (records cut or missing)\n";
}

void ReadShownStructure(StructureInput& Input, const std::string& Prefix,
                        std::optional<int64_t> Record, TCTab& Tab, TMDLRecordInfo& Info,
                        const TMDLReadOptions& Options, TProps* Props) {
  const std::string lead = "'" + Input.Path() + "'";
  if (HoldsOneStructure(Input.Format())) {
    if (Record && *Record > 1)
      throw UsageError(lead + " holds one structure; --record can only be 1");
    ReadStructure(Input, Prefix, Tab, Info, Options, Props);
    return;
  }
  SdRecordText passed;
  for (int64_t number = 1; number < Record.value_or(1); ++number)
    if (!Input.NextRecord(passed))
      throw DataError(lead + " holds " + std::to_string(number - 1) +
                      " records; there is no record " + std::to_string(*Record));
  ReadStructure(Input, Prefix, Tab, Info, Options, Props);
  if (!Record && Input.NextRecord(passed))
    std::cerr << Prefix << ": " << lead
              << " holds more than one record; record 1 is shown (--record N shows another)\n";
}

int32_t ImplicitHydrogens(const TCTab& Tab) {
  int32_t drawn = 0; // hydrogen atoms bonded to an atom that counts them
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    if (Tab.GetAtNum(i) == 1) continue;
    for (int32_t k = 1; k <= Tab.GetNBonds(i); ++k)
      if (Tab.GetAtNum(Tab.GetConnTo(i, k)) == 1) ++drawn;
  }
  return Tab.CalcMissingH() - drawn;
}

std::string FormulaText(const TCTab& Tab) {
  TFormulaRec f{};
  if (!Tab.CalcMolecularFormula(f)) return "?";
  return CompactFormula(f);
}

} // namespace vormi::cli
