#include "structure_input.h"

#include "cli.h"
#include "file_access.h"
#include "platform/TextNumbers.h"

namespace vormi::cli {

namespace {

constexpr std::string_view kRecordEnd = "$$$$";
/// The head of an input that has no "$$$$" line is read whole to tell its
/// format; beyond this it is no structure file of one record.
constexpr size_t kMaxHeadBytes = 16 << 20;

/// Appends lines of `File` to `Text` (LF ends) through the next "$$$$" line or
/// to the end; false when nothing but blank lines (or nothing) was read. Stops
/// early with `DataError` past `Limit` bytes.
bool ReadRecordLines(TextFile& File, std::string& Text, int64_t& Lines, size_t Limit,
                     const std::string& Source) {
  bool content = false;
  while (!File.Eof()) {
    const std::string_view line = File.ReadLnView();
    ++Lines;
    Text.append(line);
    Text.push_back('\n');
    const std::string_view trimmed = text::TrimBlanks(line);
    if (!trimmed.empty()) content = true;
    if (trimmed == kRecordEnd) return true;
    if (Text.size() > Limit)
      throw DataError("'" + Source + "': no \"$$$$\" line in the first " +
                      std::to_string(Limit >> 20) +
                      " MB; this is not a structure file of one record or an SD file");
  }
  return content;
}

} // namespace

TextFile OpenInputText(const std::string& Path) {
  if (Path == "-") return TextFile::OpenStandardInput();
  try {
    return TextFile::OpenRead(Path);
  } catch (const EInOutError& e) {
    OpenInputFile(Path); // raises with the reason in the words of every command
    throw DataError(e.what());
  }
}

SdRecordSplitter::SdRecordSplitter(TextFile& File, int64_t FirstNumber, int64_t FirstLine)
    : FFile(&File), FNumber(FirstNumber), FLine(FirstLine) {}

bool SdRecordSplitter::Next(SdRecordText& Record) {
  Record.Text.clear();
  int64_t lines = 0;
  const int64_t first = FLine;
  const bool found = ReadRecordLines(*FFile, Record.Text, lines, SIZE_MAX, "");
  FLine += lines;
  if (!found) return false;
  Record.Number = FNumber++;
  Record.FirstLine = first;
  return true;
}

size_t RecordEndLine(std::string_view RecordText) {
  std::string_view rest = RecordText;
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  const size_t newline = rest.rfind('\n');
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  return text::TrimBlanks(rest.substr(start)) == kRecordEnd ? start : std::string_view::npos;
}

StructureInput::StructureInput(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path), FFile(OpenInputText(Path)), FSplitter(FFile, 2, 1) {
  int64_t lines = 0;
  try {
    ReadRecordLines(FFile, FHead, lines, kMaxHeadBytes, Path);
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
  FSplitter = SdRecordSplitter(FFile, 2, lines + 1);
  FFormat = Forced ? *Forced : SniffFormat(FHead, Path);
}

bool StructureInput::NextRecord(SdRecordText& Record) {
  if (!FHeadGiven) {
    FHeadGiven = true;
    if (!text::TrimBlanks(FHead).empty()) {
      Record = {1, 1, FHead};
      return true;
    }
    return false;
  }
  return FSplitter.Next(Record);
}

std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name) {
  if (!Name) return std::nullopt;
  return ParseFormatName(*Name);
}

} // namespace vormi::cli
