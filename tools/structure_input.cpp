#include "structure_input.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "cli.h"
#include "file_access.h"
#include "platform/TextNumbers.h"

namespace vormi::cli {

namespace {

constexpr std::string_view kRecordEnd = "$$$$";
/// The head of an input that has no "$$$$" line is read whole to tell its
/// format; beyond this it is no structure file of one record.
constexpr size_t kMaxHeadBytes = 16 << 20;

/// The first and the largest block a splitter reads for a chunk of records:
/// the first records of a file come out soon, and later chunks are large
/// enough that the threads of a pass take their turns rarely.
constexpr size_t kFirstChunkBytes = 16 << 10;
constexpr size_t kChunkBytes = 256 << 10;
/// What `SdRecordSplitter::Next` reads at a time.
constexpr size_t kRecordBlockBytes = 64 << 10;

/// The number of LF bytes in `Text`, sixteen bytes at a time.
size_t CountLineFeeds(std::string_view Text) {
  using Bytes = char __attribute__((vector_size(16)));
  constexpr size_t kBlock = sizeof(Bytes);
  // Each lane counts its hits down from 0 (a hit is -1) for at most 255 blocks.
  constexpr size_t kLaneLimit = 255;
  size_t count = 0, at = 0;
  while (Text.size() - at >= kBlock) {
    Bytes lanes = {};
    for (size_t blocks = 0; blocks < kLaneLimit && Text.size() - at >= kBlock;
         ++blocks, at += kBlock) {
      Bytes block;
      std::memcpy(&block, Text.data() + at, kBlock);
      lanes += block == '\n';
    }
    for (size_t lane = 0; lane < kBlock; ++lane)
      count += static_cast<unsigned char>(-lanes[lane]);
  }
  for (; at < Text.size(); ++at)
    count += Text[at] == '\n';
  return count;
}

/// Makes the line ends of `Text` from `From` on LF (CR LF and a lone CR), in
/// place; a CR that is the last byte is left for the caller to decide on.
void LineEndsToLf(TextBuffer& Text, size_t From) {
  size_t to = From;
  for (size_t i = From; i < Text.size(); ++i) {
    if (Text[i] != '\r' || i + 1 == Text.size()) {
      Text[to++] = Text[i];
    } else {
      Text[to++] = '\n';
      if (Text[i + 1] == '\n') ++i;
    }
  }
  Text.resize(to);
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
    : FFile(&File), FNumber(FirstNumber), FLine(FirstLine), FChunkBytes(kFirstChunkBytes) {}

size_t SdRecordSplitter::ReadBlock(TextBuffer& Text, size_t Size) {
  const size_t start = Text.size();
  Text.resize(start + Size);
  const size_t got = FFile->ReadBytes(Text.data() + start, Size);
  Text.resize(start + got);
  if (got == 0) {
    FEnded = true;
    return 0;
  }
  if (ViewOf(Text).find('\r', start) == std::string_view::npos) return got;
  LineEndsToLf(Text, start);
  // A CR at the end of the block is a line end of its own or the start of a CR LF.
  while (Text.back() == '\r') {
    Text.back() = '\n';
    char next = 0;
    if (FFile->ReadBytes(&next, 1) == 0) break;
    if (next != '\n') Text.push_back(next);
  }
  return got;
}

size_t SdRecordSplitter::RecordEnd(std::string_view Text, size_t Start, size_t& SearchFrom) const {
  for (size_t at = std::max(Start, SearchFrom);;) {
    at = Text.find(kRecordEnd, at);
    if (at == std::string_view::npos) {
      // A "$$$$" may be cut at the end of what was read so far.
      SearchFrom = std::max(Start, Text.size() - std::min(Text.size(), kRecordEnd.size() - 1));
      return std::string_view::npos;
    }
    size_t lineStart = at;
    while (lineStart > Start && Text[lineStart - 1] != '\n')
      --lineStart;
    size_t lineEnd = Text.find('\n', at);
    if (lineEnd == std::string_view::npos) {
      if (!FEnded) { // the line may go on
        SearchFrom = at;
        return std::string_view::npos;
      }
      lineEnd = Text.size();
    }
    if (text::TrimBlanks(Text.substr(lineStart, lineEnd - lineStart)) == kRecordEnd)
      return std::min(lineEnd + 1, Text.size());
    at = lineEnd;
  }
}

SdRecordText SdRecordSplitter::Take(std::string_view Text, size_t Start, size_t End) {
  const SdRecordText record{FNumber++, FLine, Text.substr(Start, End - Start)};
  FLine += static_cast<int64_t>(CountLineFeeds(record.Text));
  return record;
}

bool SdRecordSplitter::TakeLast(TextBuffer& Text, size_t Start, size_t& End) {
  const std::string_view rest = ViewOf(Text).substr(Start);
  if (text::TrimBlanks(rest).empty()) return false;
  if (rest.back() != '\n') Text.push_back('\n');
  End = Text.size();
  return true;
}

bool SdRecordSplitter::Next(SdRecordText& Record, size_t Limit, const std::string& Source) {
  size_t searchFrom = FPendingAt;
  for (;;) {
    size_t end = RecordEnd(ViewOf(FPending), FPendingAt, searchFrom);
    if (end == std::string::npos && FEnded && !TakeLast(FPending, FPendingAt, end)) return false;
    if (end != std::string::npos) {
      Record = Take(ViewOf(FPending), FPendingAt, end);
      FPendingAt = end;
      return true;
    }
    if (FPending.size() - FPendingAt > Limit)
      throw DataError("'" + Source + "': no \"$$$$\" line in the first " +
                      std::to_string(Limit >> 20) +
                      " MB; this is not a structure file of one record or an SD file");
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<ptrdiff_t>(FPendingAt));
    searchFrom -= FPendingAt;
    FPendingAt = 0;
    ReadBlock(FPending, kRecordBlockBytes);
  }
}

bool SdRecordSplitter::NextChunk(RecordChunk& Chunk) {
  if (FReadError) std::rethrow_exception(std::exchange(FReadError, nullptr));
  Chunk.Records.clear();
  Chunk.Text.assign(FPending.begin() + static_cast<ptrdiff_t>(FPendingAt), FPending.end());
  FPending.clear();
  FPendingAt = 0;
  size_t start = 0, searchFrom = 0; // the next record, and where to look for its end
  bool shortRead = false;
  for (;;) {
    for (size_t end; (end = RecordEnd(ViewOf(Chunk.Text), start, searchFrom)) != std::string::npos;)
      Chunk.Records.push_back(Take(ViewOf(Chunk.Text), start, end)), start = searchFrom = end;
    if (FEnded || (!Chunk.Records.empty() && (Chunk.Text.size() >= FChunkBytes || shortRead)))
      break;
    const size_t wanted =
        std::max(FChunkBytes - std::min(FChunkBytes, Chunk.Text.size()), kRecordBlockBytes);
    try {
      shortRead = ReadBlock(Chunk.Text, wanted) < wanted;
    } catch (...) {
      // The whole records read before the error come first; the error with the next call.
      if (Chunk.Records.empty()) throw;
      FReadError = std::current_exception();
      break;
    }
  }
  size_t end = 0;
  if (FEnded && !FReadError && TakeLast(Chunk.Text, start, end)) {
    Chunk.Records.push_back(Take(ViewOf(Chunk.Text), start, end));
    start = end;
  }
  // The text grew while the records were found: their views are set again,
  // one after the other from its start.
  size_t at = 0;
  for (SdRecordText& record : Chunk.Records) {
    record.Text = ViewOf(Chunk.Text).substr(at, record.Text.size());
    at += record.Text.size();
  }
  // The start of the next record waits for the next chunk.
  FPending.assign(Chunk.Text.begin() + static_cast<ptrdiff_t>(start), Chunk.Text.end());
  Chunk.Text.resize(start);
  FChunkBytes = std::min(FChunkBytes * 2, kChunkBytes);
  return !Chunk.Records.empty();
}

size_t RecordEndLine(std::string_view RecordText) {
  std::string_view rest = RecordText;
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  const size_t newline = rest.rfind('\n');
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  return text::TrimBlanks(rest.substr(start)) == kRecordEnd ? start : std::string_view::npos;
}

StructureInput::StructureInput(const std::string& Path, std::optional<StructFormat> Forced)
    : FPath(Path), FFile(OpenInputText(Path)), FSplitter(FFile, 1, 1) {
  SdRecordText head;
  try {
    if (FSplitter.Next(head, kMaxHeadBytes, Path)) FHead = head.Text;
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
  FFormat = Forced ? *Forced : SniffFormat(FHead, Path);
}

bool StructureInput::NextRecord(SdRecordText& Record) {
  if (!FHeadGiven) {
    FHeadGiven = true;
    if (FHead.empty()) return false;
    Record = {1, 1, FHead};
    return true;
  }
  return FSplitter.Next(Record);
}

bool StructureInput::NextChunk(RecordChunk& Chunk) {
  if (!FHeadGiven) {
    FHeadGiven = true;
    if (FHead.empty()) return false;
    Chunk.Text.assign(FHead.begin(), FHead.end());
    Chunk.Records.assign(1, {1, 1, ViewOf(Chunk.Text)});
    return true;
  }
  return FSplitter.NextChunk(Chunk);
}

std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name) {
  if (!Name) return std::nullopt;
  return ParseFormatName(*Name);
}

} // namespace vormi::cli
