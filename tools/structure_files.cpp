#include "structure_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cli.h"
#include "file_access.h"
#include "platform/TextFile.h"

namespace vormi::cli {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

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

int FieldNumber(std::string_view line, size_t first, size_t width) {
  if (first > line.size()) return 0;
  const std::string_view f = Trimmed(line.substr(first, width));
  int value = 0;
  for (char c : f) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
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
  }
  return "?";
}

StructFormat ParseFormatName(const std::string& Name) {
  if (Name == "mol" || Name == "mdl" || Name == "molfile") return StructFormat::Molfile;
  if (Name == "ctab") return StructFormat::CTab;
  if (Name == "sdf" || Name == "sd") return StructFormat::SDFile;
  if (Name == "contab") return StructFormat::Contab;
  if (Name == "ctabg") return StructFormat::Ctabg;
  throw UsageError("unknown format '" + Name + "' (use mol, ctab, sdf, contab or ctabg)");
}

StructFormat FormatFromExtension(const std::string& Path) {
  const std::string ext = std::filesystem::path(Path).extension().string();
  if (ext == ".mol") return StructFormat::Molfile;
  if (ext == ".sdf" || ext == ".sd") return StructFormat::SDFile;
  if (ext == ".ctab") return StructFormat::CTab;
  if (ext == ".contab" || ext == ".txt") return StructFormat::Contab;
  throw UsageError("cannot tell the output format of '" + Path +
                   "' from its extension (.mol, .sdf, .ctab, .contab); use --to");
}

std::string ReadWholeInput(const std::string& Path) {
  return ReadInputFile(Path);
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
    for (size_t p = Text.find("$$$$"); p != std::string_view::npos; p = Text.find("$$$$", p + 1))
      if ((p == 0 || Text[p - 1] == '\n')) return StructFormat::SDFile;
    if (Text.find("\n> <") != std::string_view::npos) return StructFormat::SDFile;
    return StructFormat::Molfile;
  }
  if (LooksLikeCounts(LineOf(Text, 1))) return StructFormat::CTab;
  throw DataError("cannot tell the format of '" + Source +
                  "' (no counts line as line 4 or 1, no /CONTAB or /CTABG keyword); use --format");
}

bool SdRecords::Next(SdRecord& Record) {
  if (FPos >= FText.size()) return false;
  // Trailing blank lines after the last "$$$$" make no record.
  if (Trimmed(FText.substr(FPos)).empty()) {
    FPos = FText.size();
    return false;
  }
  const size_t start = FPos;
  size_t pos = start;
  for (;;) {
    const size_t nl = FText.find('\n', pos);
    const size_t end = nl == std::string_view::npos ? FText.size() : nl + 1;
    if (Trimmed(FText.substr(pos, end - pos)) == "$$$$" || end == FText.size()) {
      FPos = end;
      break;
    }
    pos = end;
  }
  Record = {++FNumber, FText.substr(start, FPos - start), FPos};
  return true;
}

std::string CountsProblem(std::string_view RecordText) {
  const std::string_view counts = LineOf(RecordText, 4);
  if (counts.find("V3000") != std::string_view::npos)
    return "V3000 record (only the V2000 layout is read)";
  if (!LooksLikeCounts(counts)) return "no counts line as line 4";
  const int atoms = FieldNumber(counts, 0, 3);
  if (atoms > MaxAtoms)
    return std::to_string(atoms) + " atoms (a table holds at most " + std::to_string(MaxAtoms) +
           ")";
  if (atoms < 1) return "no atoms";
  return {};
}

std::string ReadSdRecord(std::string_view RecordText, TCTab& Tab, TProps& Props,
                         std::string& Warning) {
  Warning.clear();
  TextFile f = TextFile::FromString(std::string(RecordText));
  try {
    if (Tab.ReadFromMDLSDFile(f, Props)) return {};
  } catch (const EInOutError& e) {
    return e.what();
  }
  std::string problem = CountsProblem(RecordText);
  if (!problem.empty()) return problem;
  Warning = "bond types outside 1 to 4 read as single bonds, or bonds to missing atoms skipped";
  return {};
}

void ReadStructure(std::string_view Text, StructFormat Format, const std::string& Source,
                   TCTab& Tab, TProps* Props) {
  TextFile f = TextFile::FromString(std::string(Text));
  const auto warn = [&](const std::string& what) {
    std::cerr << "vormi: " << Source << ": " << what << "\n";
  };
  bool ok = false;
  try {
    switch (Format) {
    case StructFormat::Molfile:
      ok = Tab.ReadFromMDLMolFile(f);
      break;
    case StructFormat::CTab:
      ok = Tab.ReadFromMDLCTabFile(f);
      break;
    case StructFormat::Contab:
      ok = Tab.ReadFromClearTextFile(f);
      break;
    case StructFormat::Ctabg:
      ok = Tab.ReadFromClearTextFileCTABG(f);
      break;
    case StructFormat::SDFile: {
      TProps local{};
      SdRecords records(Text);
      SdRecord first{};
      if (!records.Next(first)) throw DataError("'" + Source + "' holds no record");
      std::string warning;
      const std::string why = ReadSdRecord(first.Text, Tab, Props ? *Props : local, warning);
      if (!why.empty()) throw DataError("'" + Source + "', record 1: " + why);
      if (!warning.empty()) warn(warning);
      return;
    }
    }
  } catch (const EInOutError& e) {
    throw DataError("'" + Source + "': " + e.what());
  }
  if (ok) return;
  // The table is new, so atoms in it mean the read went through with damage.
  if (Tab.NAtoms() > 0) {
    warn(Format == StructFormat::Molfile || Format == StructFormat::CTab
             ? "bond types outside 1 to 4 read as single bonds, or bonds to missing atoms skipped"
             : "the table was read with damage (bonds to missing atoms dropped, records cut "
               "or missing)");
    return;
  }
  std::string why;
  if (Format == StructFormat::Molfile) why = CountsProblem(Text);
  if (Format == StructFormat::CTab) why = CountsProblem("\n\n\n" + std::string(Text));
  if (why.empty()) why = "no table found";
  throw DataError("'" + Source + "': " + why);
}

int32_t CountBonds(const TCTab& Tab) {
  int32_t n = 0;
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = Tab.GetConnTo(i, k);
      if (p > i || (p != 0 && p < i && Tab.CheckConnect(p, i) == 0)) ++n;
    }
  return n;
}

std::string FormulaText(const TCTab& Tab) {
  TFormulaRec f{};
  if (!Tab.CalcMolecularFormula(f)) return "?";
  return CompactFormula(f);
}

} // namespace vormi::cli
