#include "structure_input.h"

#include "cli.h"
#include "file_access.h"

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

StructureInput::StructureInput(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path), FFile(OpenInputText(Path)), FSplitter(FFile, 1, 1) {
  SdRecordText head;
  try {
    if (FSplitter.Next(head)) {
      FHead = head.Text;
      FHeadUnterminated = head.Unterminated;
    }
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
  if (FHead.empty())
    throw DataError("'" + Path +
                    "' holds no structure (nothing but blanks, line ends or NUL bytes)");
  FFormat = Forced ? *Forced : SniffFormat(FHead, Path);
}

bool StructureInput::NextRecord(SdRecordText& Record) {
  if (!FHeadGiven) {
    FHeadGiven = true;
    Record = {1, 1, FHead, FHeadUnterminated};
    return true;
  }
  return FSplitter.Next(Record);
}

bool StructureInput::NextChunk(RecordChunk& Chunk) {
  if (!FHeadGiven) {
    FHeadGiven = true;
    Chunk.Text.assign(FHead.begin(), FHead.end());
    Chunk.Records.assign(1, {1, 1, ViewOf(Chunk.Text), FHeadUnterminated});
    return true;
  }
  return FSplitter.NextChunk(Chunk);
}

std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name) {
  if (!Name) return std::nullopt;
  return ParseFormatName(*Name);
}

} // namespace vormi::cli
