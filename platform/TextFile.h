// Text files: line reads and free-format reads of numbers and characters, and
// buffered writes, over a file on disk (plain or gzip), standard input or a
// text held in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Classes.h"
#include "platform/Export.h"
#include "platform/TextNumbers.h"

namespace vormi {

class GzipReader;

/// The longest line a text file reads (64 MiB): a longer one raises
/// `EInOutError` (code 107) naming the limit, so that a file with no line ends
/// (a device of zeros, a packed gigabyte) is refused in bounded memory.
constexpr size_t MaxTextLineBytes = size_t{64} << 20;
/// The error code of an input past a limit of size.
constexpr int kInputTooLargeCode = 107;

/// A text file, open for reading or for writing.
///
/// Reading is buffered in large blocks: no system call and no allocation per
/// character, so SD files of hundreds of megabytes read at disk speed, in the
/// same small memory whatever their size. A file or standard input whose first
/// bytes are the gzip magic (1F 8B) is decompressed as it is read (several
/// gzip members one after the other read as one text); a cut or damaged gzip
/// file raises `EInOutError` (code 100) where the damage is met. A UTF-8
/// byte-order mark at the start of a text is skipped.
///
/// A `TextFile` is used by one thread at a time; different files may be read
/// on different threads at once.
///
/// Line ends are LF, CR LF or a lone CR; a line read returns the text without
/// its line end. Free-format reads of numbers follow the usual text-file rules:
/// blanks (every byte up to and including the space) and line ends before the
/// number are skipped; the number is the run of characters up to the next blank,
/// line end or end of file; the position stays just after it. A run that is not
/// a number raises `EInOutError` (code 106); at the end of the file the value
/// read is 0 and no error is raised.
///
/// Reads from a file not open for reading, writes to one not open for writing,
/// and failures of the underlying file raise `EInOutError`.
class VORMI_API TextFile {
public:
  /// A closed text file.
  TextFile();
  TextFile(TextFile&& Other) noexcept;
  TextFile& operator=(TextFile&& Other) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  /// Flushes and closes; errors on this last flush are swallowed (call `Close`
  /// to see them).
  ~TextFile();

  /// Opens an existing file for reading; raises `EInOutError` (code 2) when it
  /// cannot be opened (missing, no permission, a folder), naming the reason.
  static TextFile OpenRead(const std::string& Path);
  /// Reads the process's standard input (its file name is "-"); closing the
  /// text file leaves standard input open.
  static TextFile OpenStandardInput();
  /// Creates (or empties) a file for writing; raises `EInOutError` on failure.
  static TextFile OpenWrite(const std::string& Path);
  /// Opens a file for writing at its end, creating it when it does not exist.
  static TextFile OpenAppend(const std::string& Path);
  /// A text held in memory, open for reading.
  static TextFile FromString(std::string Text);
  /// A text the caller keeps, open for reading without a copy: `Text` must stay
  /// unchanged while the file is read.
  static TextFile FromView(std::string_view Text);
  /// An empty text in memory, open for writing; `Text()` gives what was written.
  static TextFile InMemory();

  /// Writes what is buffered and closes; raises `EInOutError` when the final
  /// write fails. Closing a closed file does nothing.
  void Close();
  bool IsOpen() const { return FMode != Mode::Closed; }
  /// The path given when opening; empty for a text in memory.
  const std::string& FileName() const { return FFileName; }
  /// Number of line ends passed so far (the 1-based number of the current line
  /// is `LineNumber() + 1`); for messages.
  int64_t LineNumber() const { return FLineEnds; }

  // --- reading -------------------------------------------------------------

  /// True when no character is left.
  bool Eof();
  /// True at a line end or at the end of the file.
  bool Eoln();
  /// Skips blanks and line ends, then tells whether the end of the file is reached.
  bool SeekEof();
  /// Skips blanks (not line ends), then tells whether a line end or the end is reached.
  bool SeekEoln();

  /// Reads the rest of the current line and moves past its line end. At the end
  /// of the file the result is empty.
  std::string ReadLn();
  void ReadLn(std::string& Line) { Line = ReadLnView(); }
  /// Like `ReadLn`, without copying: the view stays valid until the next call on
  /// this file.
  std::string_view ReadLnView();
  /// The next line, as `ReadLnView` gives it, in one call: false (and `Line`
  /// empty) at the end of the file, where `ReadLnView` would give an empty line.
  bool NextLine(std::string_view& Line) {
    return (FMode == Mode::Read && TakeBufferedLine(Line)) || NextLineRefilling(Line);
  }
  /// Goes back to the start of the line that the last `ReadLnView` or
  /// `NextLine` gave, so that a reader that looked at a line can read it another
  /// way (free-format reads). Only right after that read: after any other call
  /// that reads (`Eof` among them) it does nothing.
  void UnreadLn();
  /// Skips the rest of the current line and its line end.
  void SkipLn() { (void)ReadLnView(); }
  /// The rest of the current line, as `ReadLnView` would give it, without moving
  /// the position: a reader can look at a line before deciding how to read it.
  /// The view stays valid until the next call on this file.
  std::string_view PeekLnView();

  /// Reads up to `Size` bytes of the text into `Out` as they are, line ends
  /// included and not looked at: what the file holds buffered first, then
  /// straight from the source (a gzip file's text, unpacked). Returns the number
  /// read, 0 at the end of the file; fewer than `Size` also when a pipe has no
  /// more at the moment. For readers that split a text themselves: the bytes
  /// read this way are not counted in `LineNumber`.
  size_t ReadBytes(char* Out, size_t Size);

  /// Reads one character (byte), line-end characters included. At the end of the
  /// file the result is Ctrl-Z (0x1A) and the position does not move.
  char ReadChar();
  void Read(char& C) { C = ReadChar(); }

  /// Free-format read of a 32-bit integer: optional sign, decimal digits. A value
  /// outside the 32-bit range is not a number.
  int32_t ReadInteger();
  void Read(int32_t& Value) { Value = ReadInteger(); }

  /// Free-format read of a floating-point number: optional sign, digits with an
  /// optional decimal point, optional exponent ("1", "-0.5", ".5", "2.", "1e-3").
  double ReadFloat();
  void Read(double& Value) { Value = ReadFloat(); }

  // --- writing -------------------------------------------------------------

  void Write(std::string_view Text);
  void Write(char C) { Write(std::string_view(&C, 1)); }
  /// Writes the text and a line end (LF).
  void WriteLn(std::string_view Text = {});
  /// Writes buffered text to the file now.
  void Flush();
  /// Everything written to a text made by `InMemory`.
  const std::string& Text() const { return FOut; }

private:
  enum class Mode : uint8_t { Closed, Read, Write };

  /// Closes the descriptor and drops the read buffer; keeps an in-memory text.
  void Release();
  void RequireRead();
  void RequireWrite();
  /// Moves the unread rest to the front of the buffer and reads more; false when
  /// the source is exhausted and nothing was added.
  bool Fill();
  /// `ReadLnView` once the mode is checked: the line at the position.
  std::string_view TakeLine();
  /// The common case of `TakeLine`: a line whose end and the byte after it are
  /// buffered, not the one `PeekLnView` found. False, with nothing moved, for
  /// any other (a refill, a peeked line, a line past the limit). Inline, below,
  /// so that a reader's loop over lines makes no call for most of them.
  bool TakeBufferedLine(std::string_view& Line);
  /// `NextLine` for any line `TakeBufferedLine` leaves, and for the mode checks.
  bool NextLineRefilling(std::string_view& Line);
  /// Reads up to `Size` bytes of the source's text into `Out`; 0 at its end.
  size_t ReadSource(char* Out, size_t Size);
  /// The first read of a file: tells gzip data from text and skips a byte-order mark.
  void FirstFill();
  /// Opens a file for writing (created when missing) with extra open flags.
  static TextFile OpenForWriting(const std::string& Path, int Flags);
  /// Opens a descriptor for reading under a name.
  static TextFile ReadDescriptor(int Fd, std::string Name);
  /// Skips a byte-order mark at the start of the buffer.
  void SkipByteOrderMark();
  /// The next byte, or -1 at the end of the file.
  int Peek();
  /// Skips blanks (and line ends when `LineEnds`); counts the line ends passed.
  void SkipBlanks(bool LineEnds);
  /// Reads the next run of non-blank characters into `Token` (at most `Capacity`
  /// bytes kept); returns its full length, 0 at the end of the file.
  size_t ReadToken(char* Token, size_t Capacity);
  [[noreturn]] void NumericError(std::string_view Token) const;
  /// Raises the error of a line longer than `MaxTextLineBytes`.
  [[noreturn]] void LineTooLong() const;
  template <class T, class ParseFn>
  T ReadNumber(ParseFn Parse);

  Mode FMode = Mode::Closed;
  int FFd = -1; // file descriptor; -1 for a text in memory
  bool FSourceDone = true;
  bool FStarted = false; // the first block of a file has been read
  std::unique_ptr<GzipReader> FGzip;
  std::string FBuf;            // read buffer, or the whole text in memory
  const char* FData = nullptr; // the bytes read: FBuf's, or a caller's view
  size_t FPos = 0;             // next unread byte in FBuf
  size_t FEnd = 0;             // end of valid bytes in FBuf
  std::string FOut;            // write buffer, or the whole text in memory
  bool FOutInMemory = false;
  std::string FFileName;
  int64_t FLineEnds = 0;
  /// The line `PeekLnView` last found, so that the read of it that usually
  /// follows takes it without looking for its end again. Valid while the
  /// position is `Start` and the buffer has not been refilled.
  struct PeekedLine {
    size_t Start = std::string_view::npos;
    size_t Length = 0;
    size_t Next = 0;              ///< where the following line starts
    bool EndsWithLineEnd = false; ///< false for a last line without line end
  } FPeeked;
  /// The line the last line read gave, for `UnreadLn`: where it started, the
  /// line ends counted before it, and where the position stood after it.
  struct LastLine {
    size_t Start = 0;
    int64_t LineEnds = 0;
    size_t Next = std::string_view::npos;
  } FLastLine;
};

inline bool TextFile::TakeBufferedLine(std::string_view& Line) {
  if (FPos == FPeeked.Start) return false;
  const char* start = FData + FPos;
  const char* end = FData + FEnd;
  const char* lineEnd = text::FindLineEnd(start, end);
  // The byte after the line end must be there to tell CR LF from a lone CR.
  if (end - lineEnd < 2) return false;
  const auto length = static_cast<size_t>(lineEnd - start);
  if (length > MaxTextLineBytes) return false;
  const size_t next = FPos + length + (lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1);
  FLastLine = {FPos, FLineEnds, next};
  FPos = next;
  ++FLineEnds;
  Line = std::string_view(start, length);
  return true;
}

} // namespace vormi
