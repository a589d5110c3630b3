// The SD record splitter: blocks of text read straight into the buffers that
// hold the records, line ends made LF, records found by their "$$$$" lines.
#include "cstruct/SDRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/Classes.h"

namespace vormi {

namespace {

/// The first and the largest block a splitter reads for a chunk of records:
/// the first records of a file come out soon, and later chunks are large
/// enough that the threads of a pass take their turns rarely.
constexpr size_t kFirstChunkBytes = 16 << 10;
constexpr size_t kChunkBytes = 256 << 10;
/// What `TSDRecordSplitter::Next` reads at a time.
constexpr size_t kRecordBlockBytes = 64 << 10;
constexpr std::string_view kRecordEnd = "$$$$";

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

size_t SDRecordEndLine(std::string_view RecordText) {
  std::string_view rest = RecordText;
  if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
  const size_t newline = rest.rfind('\n');
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  return IsSDRecordEndLine(rest.substr(start)) ? start : std::string_view::npos;
}

TSDRecordSplitter::TSDRecordSplitter(TextFile& File, int64_t FirstNumber, int64_t FirstLine,
                                     size_t Limit)
    : FSource([&File](char* Out, size_t Size) { return File.ReadBytes(Out, Size); }),
      FSourceName(File.FileName() == "-" ? "standard input" : File.FileName()), FLimit(Limit),
      FNumber(FirstNumber), FLine(FirstLine), FChunkBytes(kFirstChunkBytes) {}

TSDRecordSplitter::TSDRecordSplitter(TByteSource Source, std::string SourceName, size_t Limit)
    : FSource(std::move(Source)), FSourceName(std::move(SourceName)), FLimit(Limit), FNumber(1),
      FLine(1), FChunkBytes(kFirstChunkBytes) {}

size_t TSDRecordSplitter::ReadBlock(TextBuffer& Text, size_t Size) {
  const size_t start = Text.size();
  Text.resize(start + Size);
  const size_t got = FSource(Text.data() + start, Size);
  Text.resize(start + got);
  if (got == 0) {
    FEnded = true;
    return 0;
  }
  if (ViewOf(Text).find('\r', start) != std::string_view::npos) {
    LineEndsToLf(Text, start);
    // A CR at the end of the block is a line end of its own or the start of a CR LF.
    while (Text.back() == '\r') {
      Text.back() = '\n';
      char next = 0;
      if (FSource(&next, 1) == 0) break;
      if (next != '\n') Text.push_back(next);
    }
  }
  // A text without line ends (a device of zeros) stops at the line limit.
  const char* end = Text.data() + Text.size();
  const void* lineEnd = memrchr(Text.data() + start, '\n', Text.size() - start);
  FLineBytes = lineEnd != nullptr ? static_cast<size_t>(end - static_cast<const char*>(lineEnd) - 1)
                                  : FLineBytes + (Text.size() - start);
  if (FLineBytes > MaxTextLineBytes) LineTooLong();
  return got;
}

void TSDRecordSplitter::LineTooLong() const {
  throw EInOutError(
      "A line of record " + std::to_string(FNumber) + " of " +
          (FSourceName.empty() ? std::string("the text") : "\"" + FSourceName + "\"") +
          " (from line " + std::to_string(FLine) + ") is longer than " +
          std::to_string(MaxTextLineBytes >> 20) + " MiB, the longest line read",
      kInputTooLargeCode);
}

size_t TSDRecordSplitter::RecordEnd(std::string_view Text, size_t Start, size_t& SearchFrom) const {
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
    if (IsSDRecordEndLine(Text.substr(lineStart, lineEnd - lineStart)))
      return std::min(lineEnd + 1, Text.size());
    at = lineEnd;
  }
}

TSDRecordText TSDRecordSplitter::Take(std::string_view Text, size_t Start, size_t End,
                                      bool Unterminated) {
  const TSDRecordText record{FNumber++, FLine, Text.substr(Start, End - Start), Unterminated};
  FLine += static_cast<int64_t>(CountLineFeeds(record.Text));
  return record;
}

bool TSDRecordSplitter::TakeLast(TextBuffer& Text, size_t Start, size_t& End, bool& Unterminated) {
  const std::string_view rest = ViewOf(Text).substr(Start);
  if (text::TrimBlanks(rest).empty()) return false;
  Unterminated = rest.back() != '\n';
  if (Unterminated) Text.push_back('\n');
  End = Text.size();
  return true;
}

void TSDRecordSplitter::CheckSize(size_t Bytes) const {
  if (Bytes <= FLimit) return;
  const std::string limit = FLimit >= (1 << 20) ? std::to_string(FLimit >> 20) + " MiB"
                                                : std::to_string(FLimit) + " bytes";
  throw EInOutError(
      "Record " + std::to_string(FNumber) + " of " +
          (FSourceName.empty() ? std::string("the text") : "\"" + FSourceName + "\"") +
          " (from line " + std::to_string(FLine) + ") is longer than " + limit +
          ", the longest SD record read",
      kInputTooLargeCode);
}

bool TSDRecordSplitter::Next(TSDRecordText& Record) {
  if (FReadError) std::rethrow_exception(std::exchange(FReadError, nullptr));
  size_t searchFrom = FPendingAt;
  for (;;) {
    size_t end = RecordEnd(ViewOf(FPending), FPendingAt, searchFrom);
    bool unterminated = false;
    if (end == std::string::npos && FEnded && !TakeLast(FPending, FPendingAt, end, unterminated))
      return false;
    if (end != std::string::npos) {
      Record = Take(ViewOf(FPending), FPendingAt, end, unterminated);
      FPendingAt = end;
      return true;
    }
    CheckSize(FPending.size() - FPendingAt);
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<ptrdiff_t>(FPendingAt));
    searchFrom -= FPendingAt;
    FPendingAt = 0;
    ReadBlock(FPending, kRecordBlockBytes);
  }
}

bool TSDRecordSplitter::NextChunk(TSDRecordChunk& Chunk) {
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
      CheckSize(Chunk.Text.size() - start);
      shortRead = ReadBlock(Chunk.Text, wanted) < wanted;
    } catch (...) {
      // The whole records read before the error come first; the error with the next call.
      if (Chunk.Records.empty()) throw;
      FReadError = std::current_exception();
      break;
    }
  }
  size_t end = 0;
  bool unterminated = false;
  if (FEnded && !FReadError && TakeLast(Chunk.Text, start, end, unterminated)) {
    Chunk.Records.push_back(Take(ViewOf(Chunk.Text), start, end, unterminated));
    start = end;
  }
  // The text grew while the records were found: their views are set again,
  // one after the other from its start.
  size_t at = 0;
  for (TSDRecordText& record : Chunk.Records) {
    record.Text = ViewOf(Chunk.Text).substr(at, record.Text.size());
    at += record.Text.size();
  }
  // The start of the next record waits for the next chunk (after an error there is none).
  if (FReadError)
    FPending.clear();
  else
    FPending.assign(Chunk.Text.begin() + static_cast<ptrdiff_t>(start), Chunk.Text.end());
  Chunk.Text.resize(start);
  FChunkBytes = std::min(FChunkBytes * 2, kChunkBytes);
  return !Chunk.Records.empty();
}

} // namespace vormi
