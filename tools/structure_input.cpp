#include "structure_input.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "cli.h"
#include "file_access.h"
#include "platform/TextNumbers.h"

namespace vormi::cli {

TextFile OpenInputText(const std::string& Path) {
  if (Path == "-") return TextFile::OpenStandardInput();
  try {
    return TextFile::OpenRead(Path);
  } catch (const EInOutError& e) {
    OpenInputFile(Path); // raises with the reason in the words of every command
    throw DataError(e.what());
  }
}

namespace {

/// "" when `Text` reads as a SMILES, else where and why the SMILES reader refused it.
std::string SmilesRefusal(std::string_view Text) {
  TCTab probe;
  TCTab::SmilesReadInfo info;
  probe.ReadFromSmiles(Text, info);
  return info.Refusal();
}

/// True for a name that ends as the files of structures do (.sdf, .mol, .smi, .gz and kin):
/// such a name is a file, never a SMILES.
bool NamesStructureFile(const std::string& Path) {
  constexpr std::string_view kExtensions[] = {".sdf", ".sd",   ".mol",    ".smi",   ".smiles",
                                              ".gz",  ".ctab", ".contab", ".ctabg", ".txt"};
  const std::string extension = std::filesystem::path(Path).extension().string();
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) !=
         std::end(kExtensions);
}

/// The text of a structure argument: the file it names, standard input, or the argument
/// itself when no such file exists and it reads as a SMILES (`IsSmiles` then true).
TextFile OpenArgument(const std::string& Path, std::optional<StructFormat> Forced, bool& IsSmiles) {
  std::error_code ignored;
  const bool mayBeSmiles =
      Forced == StructFormat::Smiles ||
      ((!Forced || *Forced == StructFormat::SDFile) && !NamesStructureFile(Path));
  if (Path == "-" || !mayBeSmiles || std::filesystem::exists(Path, ignored))
    return OpenInputText(Path);
  const std::string refusal = SmilesRefusal(Path);
  if (!refusal.empty())
    throw DataError("cannot read '" + Path + "': no such file, and no SMILES (" + refusal + ")");
  IsSmiles = true;
  return TextFile::FromString(Path + "\n");
}

/// Records of at most this many bytes of SMILES lines go into one chunk.
constexpr size_t kSmilesChunkBytes = size_t{1} << 18;

} // namespace

StructureInput::StructureInput(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path), FFile(OpenArgument(Path, Forced, FArgumentIsSmiles)), FSplitter(FFile, 1, 1) {
  const bool recordsExpected = !Forced || *Forced == StructFormat::SDFile;
  if (FArgumentIsSmiles || Forced == StructFormat::Smiles ||
      (recordsExpected && Path != "-" && NamesSmilesFile(Path))) {
    FFormat = StructFormat::Smiles;
    FHeadGiven = true;
  } else {
    SdRecordText head;
    try {
      if (FSplitter.Next(head)) {
        FHead = head.Text;
        FHeadUnterminated = head.Unterminated;
      }
    } catch (const EInOutError& e) {
      throw DataError(e.what());
    }
    if (!FHead.empty()) FFormat = Forced ? *Forced : SniffFormat(FHead, Path);
    if (!FHead.empty() && FFormat == StructFormat::Smiles) {
      // The head is all of a SMILES input (it holds no "$$$$" line); its lines are the records.
      FFile = TextFile::FromString(std::move(FHead));
      FHead.clear();
      FHeadGiven = true;
    }
  }
  const bool empty = FFormat == StructFormat::Smiles ? FFile.SeekEof() : FHead.empty();
  if (empty)
    throw DataError("'" + Path +
                    "' holds no structure (nothing but blanks, line ends or NUL bytes)");
}

bool StructureInput::NextSmilesLine(SdRecordText& Record) {
  try {
    std::string_view line;
    for (;;) {
      const int64_t lineNumber = FFile.LineNumber() + 1;
      if (!FFile.NextLine(line)) return false;
      if (text::TrimBlanks(line).empty()) continue;
      FSmilesLine.assign(line);
      FSmilesLine += '\n';
      Record = {++FSmilesRecords, lineNumber, FSmilesLine, false};
      return true;
    }
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
}

bool StructureInput::NextRecord(SdRecordText& Record) {
  if (FFormat == StructFormat::Smiles) return NextSmilesLine(Record);
  if (!FHeadGiven) {
    FHeadGiven = true;
    Record = {1, 1, FHead, FHeadUnterminated};
    return true;
  }
  return FSplitter.Next(Record);
}

bool StructureInput::NextChunk(RecordChunk& Chunk) {
  if (FFormat == StructFormat::Smiles) {
    Chunk.Text.clear();
    Chunk.Records.clear();
    SdRecordText record;
    // Offsets first: the views are made once the text has stopped growing.
    std::vector<std::pair<size_t, size_t>> spans;
    while (Chunk.Text.size() < kSmilesChunkBytes && NextSmilesLine(record)) {
      spans.emplace_back(Chunk.Text.size(), record.Text.size());
      Chunk.Text.insert(Chunk.Text.end(), record.Text.begin(), record.Text.end());
      Chunk.Records.push_back(record);
    }
    for (size_t i = 0; i < spans.size(); ++i)
      Chunk.Records[i].Text = ViewOf(Chunk.Text).substr(spans[i].first, spans[i].second);
    return !Chunk.Records.empty();
  }
  if (!FHeadGiven) {
    FHeadGiven = true;
    Chunk.Text.assign(FHead.begin(), FHead.end());
    Chunk.Records.assign(1, {1, 1, ViewOf(Chunk.Text), FHeadUnterminated});
    return true;
  }
  return FSplitter.NextChunk(Chunk);
}

} // namespace vormi::cli
