#include "structure_formats.h"

#include <filesystem>

#include "cli.h"
#include "cstruct/SDRecords.h"
#include "cstruct/Vormi_cstruct.h"
#include "platform/TextNumbers.h"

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

StructFormat RecordsFormat(const std::optional<std::string>& Name) {
  if (!Name) return StructFormat::SDFile;
  const StructFormat format = ParseFormatName(*Name);
  if (HoldsOneStructure(format))
    throw UsageError("--format " + *Name + ": this command reads records of sdf or smi");
  return format;
}

std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name) {
  if (!Name) return std::nullopt;
  return ParseFormatName(*Name);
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

} // namespace vormi::cli
