// SD files split into the text of their records: the one rule for the line
// that ends a record, and a splitter that reads a file in large blocks straight
// into the buffers that hold its records, in memory bounded by the longest
// record a reader takes. The readers, the command line and the Python package
// all split SD text with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "platform/Export.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"

namespace vormi {

/// True for the line that ends an SD record: "$$$$" with nothing but blanks
/// (any byte up to and including the space) around it.
constexpr bool IsSDRecordEndLine(std::string_view Line) {
  // Most lines fail on their first byte.
  if (Line.empty() || (Line.front() != '$' && !text::IsBlank(Line.front()))) return false;
  return text::TrimBlanks(Line) == "$$$$";
}

/// Where the "$$$$" line of a record's text starts (the text as the splitter
/// gives it: its last line is the end line when it has one); npos when the
/// record has none (the last record of a file may lack it).
VORMI_API size_t SDRecordEndLine(std::string_view RecordText);

/// One SD record's text as read: line ends as LF, through its "$$$$" line, and
/// always ending with a line end (one is added to a last line that had none);
/// its 1-based number and the line of the file it starts on. The text is a view
/// into the buffer the record was read into.
struct TSDRecordText {
  int64_t Number = 0;
  int64_t FirstLine = 0;
  std::string_view Text;
  /// The file ended without a line end: the last LF of `Text` was added.
  bool Unterminated = false;

  /// The text as the file held it (without an added line end), for a reader
  /// that judges a value cut short by the end of the file.
  std::string_view AsRead() const { return Unterminated ? Text.substr(0, Text.size() - 1) : Text; }
};

/// An allocator that leaves new elements as they are: a buffer that a read is
/// about to fill is then not filled with zeros first.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* Place) noexcept {
    ::new (static_cast<void*>(Place)) U;
  }
  template <class U, class... A>
  void construct(U* Place, A&&... Args) {
    ::new (static_cast<void*>(Place)) U(std::forward<A>(Args)...);
  }
};

/// Bytes of text read from a file; growing it leaves the new bytes unset.
using TextBuffer = std::vector<char, UninitialisedAllocator<char>>;

inline std::string_view ViewOf(const TextBuffer& Text) {
  return {Text.data(), Text.size()};
}

/// Whole records read at once: their text, and the records as views into it.
struct TSDRecordChunk {
  TextBuffer Text;
  std::vector<TSDRecordText> Records;
};

/// Where the bytes of a text come from: up to `Size` bytes into `Out`, the
/// number given, 0 at the end (fewer than `Size` also when a pipe has no more
/// at the moment).
using TByteSource = std::function<size_t(char* Out, size_t Size)>;

/// Splits a text into SD records: each record runs through its "$$$$" line
/// (`IsSDRecordEndLine`; the last one may lack it); text after the last record
/// that holds nothing but blanks and line ends makes no record. Line ends
/// become LF. The text is read in blocks and looked at only where a "$$$$" is.
///
/// A record longer than `Limit` bytes (`MaxSDRecordBytes`, 256 MiB, unless a
/// host asks for less), or a line longer than `MaxTextLineBytes` (64 MiB),
/// raises `EInOutError` (code 107) naming the limit, once the records before it
/// were given; the text cannot be read on. Read errors
/// (a cut gzip file) raise `EInOutError` from the source the same way.
class VORMI_API TSDRecordSplitter {
public:
  /// Records from the current position of `File` on (the start of a line),
  /// the first numbered `FirstNumber` and starting on line `FirstLine`.
  explicit TSDRecordSplitter(TextFile& File, int64_t FirstNumber = 1, int64_t FirstLine = 1,
                             size_t Limit = MaxSDRecordBytes);
  /// Records of the bytes `Source` gives; `SourceName` names it in messages.
  TSDRecordSplitter(TByteSource Source, std::string SourceName, size_t Limit = MaxSDRecordBytes);

  /// Reads the next record; its text stays valid until the next call. False at
  /// the end of the text.
  bool Next(TSDRecordText& Record);
  /// Reads the next records into `Chunk`: at least one unless the text has
  /// ended (false then), as many as fit a block of text, fewer when a pipe has
  /// no more at the moment. Blocks grow from small to large, so the first
  /// records come out soon.
  bool NextChunk(TSDRecordChunk& Chunk);

private:
  /// Appends up to `Size` bytes of the source to `Text`, line ends as LF; the
  /// number of bytes the source gave, 0 at its end.
  size_t ReadBlock(TextBuffer& Text, size_t Size);
  /// Finds the end of the record that starts at `Start` of `Text` (just past its
  /// "$$$$" line), looking from `SearchFrom` on; npos when `Text` holds no whole
  /// "$$$$" line yet, with `SearchFrom` set to where to look on once more text
  /// was read.
  size_t RecordEnd(std::string_view Text, size_t Start, size_t& SearchFrom) const;
  /// The record at `Start` of `Text` to its end at `End`: numbers it and counts its lines.
  TSDRecordText Take(std::string_view Text, size_t Start, size_t End, bool Unterminated = false);
  /// At the end of the text: the rest of `Text` from `Start` as the last record,
  /// given a line end, when it holds more than blanks.
  bool TakeLast(TextBuffer& Text, size_t Start, size_t& End, bool& Unterminated);
  /// Raises the error of a record past the limit when `Bytes` is past it.
  void CheckSize(size_t Bytes) const;
  /// Raises the error of a line past `MaxTextLineBytes`.
  [[noreturn]] void LineTooLong() const;

  TByteSource FSource;
  std::string FSourceName;
  size_t FLimit;
  int64_t FNumber, FLine;
  bool FEnded = false;
  size_t FChunkBytes;
  TextBuffer FPending; ///< text read and not yet handed out, from `FPendingAt`
  size_t FPendingAt = 0;
  size_t FLineBytes = 0;         ///< bytes read since the last line end
  std::exception_ptr FReadError; ///< raised by the next call: records came before it
};

} // namespace vormi
