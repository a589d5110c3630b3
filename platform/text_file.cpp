#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextNumbers.h"
#include "platform/gzip_reader.h"

namespace vormi {

namespace {

constexpr size_t kReadBlock = 1 << 18;             // bytes read from the file at a time
constexpr size_t kWriteBlock = 1 << 16;            // bytes buffered before a write
constexpr size_t kTokenMax = text::kLongestNumber; // longest number text kept for parsing

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kStandardInputName = "-";

std::string Describe(const std::string& FileName) {
  if (FileName.empty()) return "text in memory";
  if (FileName == kStandardInputName) return "standard input";
  return "\"" + FileName + "\"";
}

} // namespace

TextFile::TextFile() = default;

TextFile::TextFile(TextFile&& Other) noexcept {
  *this = std::move(Other);
}

TextFile& TextFile::operator=(TextFile&& Other) noexcept {
  if (this == &Other) return *this;
  try {
    Close();
  } catch (const EInOutError&) {
  }
  const bool ownData = Other.FData == Other.FBuf.data();
  FMode = Other.FMode;
  FFd = Other.FFd;
  FSourceDone = Other.FSourceDone;
  FStarted = Other.FStarted;
  FGzip = std::move(Other.FGzip);
  FBuf = std::move(Other.FBuf);
  FData = ownData ? FBuf.data() : Other.FData; // a short text moves out of its string
  FPos = Other.FPos;
  FEnd = Other.FEnd;
  FOut = std::move(Other.FOut);
  FOutInMemory = Other.FOutInMemory;
  FFileName = std::move(Other.FFileName);
  FLineEnds = Other.FLineEnds;
  FPeeked = Other.FPeeked;
  Other.FPeeked = {};
  FLastLine = Other.FLastLine;
  Other.FLastLine = {};
  Other.FMode = Mode::Closed;
  Other.FFd = -1;
  Other.FData = nullptr;
  Other.FPos = Other.FEnd = 0;
  return *this;
}

TextFile::~TextFile() {
  try {
    Close();
  } catch (const EInOutError&) {
  }
}

TextFile TextFile::ReadDescriptor(int Fd, std::string Name) {
  TextFile f;
  f.FFd = Fd;
  f.FMode = Mode::Read;
  f.FFileName = std::move(Name);
  f.FSourceDone = false;
  f.FBuf.resize(kReadBlock);
  f.FData = f.FBuf.data();
  return f;
}

TextFile TextFile::OpenRead(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw EInOutError("Cannot open \"" + Path + "\" for reading: " + std::strerror(errno), 2);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw EInOutError("Cannot open \"" + Path + "\" for reading: " + std::strerror(EISDIR), 2);
  }
  return ReadDescriptor(fd, Path);
}

TextFile TextFile::OpenStandardInput() {
  // A duplicate, so that closing the text file leaves standard input open.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0)
    throw EInOutError("Cannot read standard input: " + std::string(std::strerror(errno)), 2);
  return ReadDescriptor(fd, std::string(kStandardInputName));
}

/// A text file open for writing a file created when missing; `Flags` adds
/// O_TRUNC or O_APPEND.
TextFile TextFile::OpenForWriting(const std::string& Path, int Flags) {
  const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | Flags, 0644);
  if (fd < 0)
    throw EInOutError("Cannot open \"" + Path + "\" for writing: " + std::strerror(errno), 2);
  TextFile f;
  f.FFd = fd;
  f.FMode = Mode::Write;
  f.FFileName = Path;
  return f;
}

TextFile TextFile::OpenWrite(const std::string& Path) {
  return OpenForWriting(Path, O_TRUNC);
}

TextFile TextFile::OpenAppend(const std::string& Path) {
  return OpenForWriting(Path, O_APPEND);
}

TextFile TextFile::FromString(std::string Text) {
  TextFile f;
  f.FMode = Mode::Read;
  f.FBuf = std::move(Text);
  f.FData = f.FBuf.data();
  f.FEnd = f.FBuf.size();
  f.SkipByteOrderMark();
  return f;
}

TextFile TextFile::FromView(std::string_view Text) {
  TextFile f;
  f.FMode = Mode::Read;
  f.FData = Text.data();
  f.FEnd = Text.size();
  f.SkipByteOrderMark();
  return f;
}

void TextFile::SkipByteOrderMark() {
  if (std::string_view(FData + FPos, FEnd - FPos).starts_with(kByteOrderMark))
    FPos += kByteOrderMark.size();
}

TextFile TextFile::InMemory() {
  TextFile f;
  f.FMode = Mode::Write;
  f.FOutInMemory = true;
  return f;
}

void TextFile::Close() {
  if (FMode == Mode::Closed) return;
  if (FMode == Mode::Write && !FOutInMemory) {
    try {
      Flush();
    } catch (const EInOutError&) {
      Release();
      throw;
    }
  }
  Release();
}

void TextFile::Release() {
  FMode = Mode::Closed;
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  FGzip.reset();
  FBuf.clear();
  FBuf.shrink_to_fit();
  FData = nullptr;
  FPos = FEnd = 0;
  FPeeked = {};
  FLastLine = {};
  FSourceDone = true;
}

// --- reading ---------------------------------------------------------------

void TextFile::RequireRead() {
  FLastLine = {}; // every read ends the chance to unread the line before it
  if (FMode == Mode::Read) return;
  if (FMode == Mode::Closed) throw EInOutError("File not open: " + Describe(FFileName), 103);
  throw EInOutError("File not open for input: " + Describe(FFileName), 104);
}

bool TextFile::Fill() {
  if (FSourceDone) return false;
  FPeeked = {}; // the bytes move
  FLastLine = {};
  if (FPos > 0) {
    std::memmove(FBuf.data(), FData + FPos, FEnd - FPos);
    FEnd -= FPos;
    FPos = 0;
  }
  if (FEnd == FBuf.size()) FBuf.resize(FBuf.size() * 2); // a line longer than the buffer
  FData = FBuf.data();
  if (!FStarted) {
    FirstFill();
    if (FPos < FEnd) return true;
  }
  const size_t got = ReadSource(FBuf.data() + FEnd, FBuf.size() - FEnd);
  if (got == 0) {
    FSourceDone = true;
    return false;
  }
  FEnd += got;
  return true;
}

void TextFile::FirstFill() {
  FStarted = true;
  // Enough bytes to tell gzip data and a byte-order mark (a pipe may give fewer at once).
  const auto readAtLeast = [this](size_t Count) {
    while (FEnd < Count) {
      const size_t got = ReadSource(FBuf.data() + FEnd, FBuf.size() - FEnd);
      if (got == 0) break;
      FEnd += got;
    }
  };
  readAtLeast(kByteOrderMark.size());
  if (GzipReader::IsGzip(std::string_view(FData, FEnd))) {
    FGzip = std::make_unique<GzipReader>(FFd, std::string_view(FData, FEnd), Describe(FFileName));
    FEnd = 0;
    readAtLeast(kByteOrderMark.size());
  }
  SkipByteOrderMark();
}

size_t TextFile::ReadSource(char* Out, size_t Size) {
  if (FGzip) return FGzip->Read(Out, Size);
  for (;;) {
    const ssize_t got = ::read(FFd, Out, Size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR)
      throw EInOutError("Read error on " + Describe(FFileName) + ": " + std::strerror(errno), 100);
  }
}

size_t TextFile::ReadBytes(char* Out, size_t Size) {
  RequireRead();
  if (Size == 0) return 0;
  // The first read tells gzip data and skips a byte-order mark.
  if (FPos >= FEnd && !FStarted && !Fill()) return 0;
  FPeeked = {};
  if (FPos < FEnd) {
    const size_t count = std::min(Size, FEnd - FPos);
    std::memcpy(Out, FData + FPos, count);
    FPos += count;
    return count;
  }
  if (FSourceDone) return 0;
  const size_t got = ReadSource(Out, Size);
  if (got == 0) FSourceDone = true;
  return got;
}

int TextFile::Peek() {
  if (FPos < FEnd || Fill()) return static_cast<unsigned char>(FData[FPos]);
  return -1;
}

bool TextFile::Eof() {
  RequireRead();
  return Peek() < 0;
}

bool TextFile::Eoln() {
  RequireRead();
  const int c = Peek();
  return c < 0 || text::IsLineEnd(static_cast<char>(c));
}

void TextFile::SkipBlanks(bool LineEnds) {
  for (;;) {
    const int c = Peek();
    if (c < 0) return;
    const char byte = static_cast<char>(c);
    if (LineEnds ? !text::IsBlank(byte) : !text::IsBlankInLine(byte)) return;
    ++FPos;
    if (c == '\n') {
      ++FLineEnds;
    } else if (c == '\r') {
      if (Peek() == '\n') ++FPos;
      ++FLineEnds;
    }
  }
}

bool TextFile::SeekEof() {
  RequireRead();
  SkipBlanks(true);
  return Peek() < 0;
}

bool TextFile::SeekEoln() {
  RequireRead();
  SkipBlanks(false);
  const int c = Peek();
  return c < 0 || text::IsLineEnd(static_cast<char>(c));
}

std::string TextFile::ReadLn() {
  return std::string(ReadLnView());
}

std::string_view TextFile::ReadLnView() {
  RequireRead();
  return TakeLine();
}

std::string_view TextFile::TakeLine() {
  if (std::string_view line; TakeBufferedLine(line)) return line;
  if (FPos == FPeeked.Start) {
    const std::string_view line(FData + FPos, FPeeked.Length);
    FLastLine = {FPos, FLineEnds, FPeeked.Next};
    FPos = FPeeked.Next;
    if (FPeeked.EndsWithLineEnd) ++FLineEnds;
    FPeeked = {};
    return line;
  }
  size_t scanned = 0; // bytes after FPos known to hold no line end
  for (;;) {
    const char* start = FData + FPos;
    const char* end = FData + FEnd;
    const char* lineEnd = text::FindLineEnd(start + scanned, end);
    if (lineEnd == end) {
      scanned = FEnd - FPos;
      if (scanned > MaxTextLineBytes) LineTooLong(); // before the buffer grows further
      if (Fill()) continue;
      // The last line has no line end.
      const std::string_view line(FData + FPos, FEnd - FPos);
      FLastLine = {FPos, FLineEnds, FEnd};
      FPos = FEnd;
      return line;
    }
    const size_t length = static_cast<size_t>(lineEnd - start);
    if (length > MaxTextLineBytes) LineTooLong();
    if (*lineEnd == '\r' && lineEnd + 1 == end && !FSourceDone) {
      // The CR is the last byte read: look at the next block for its LF.
      scanned = length;
      if (Fill()) continue;
    }
    const char* base = FData + FPos; // a failed refill may have moved the bytes
    size_t next = FPos + length + 1;
    if (base[length] == '\r' && next < FEnd && FData[next] == '\n') ++next;
    FLastLine = {FPos, FLineEnds, next};
    FPos = next;
    ++FLineEnds;
    return std::string_view(base, length);
  }
}

void TextFile::LineTooLong() const {
  throw EInOutError("Line " + std::to_string(FLineEnds + 1) + " of " + Describe(FFileName) +
                        " is longer than " + std::to_string(MaxTextLineBytes >> 20) +
                        " MiB, the longest line read",
                    kInputTooLargeCode);
}

bool TextFile::NextLineRefilling(std::string_view& Line) {
  RequireRead();
  if (FPos >= FEnd && !Fill()) {
    Line = {};
    return false;
  }
  Line = TakeLine();
  return true;
}

void TextFile::UnreadLn() {
  if (FMode != Mode::Read || FPos != FLastLine.Next) return;
  FPos = FLastLine.Start;
  FLineEnds = FLastLine.LineEnds;
  FLastLine = {};
}

std::string_view TextFile::PeekLnView() {
  // Read the line, then step back to its start: the view points at the start
  // in the buffer as it is now (a refill may have moved the unread bytes).
  const int64_t lineEnds = FLineEnds;
  const std::string_view line = ReadLnView();
  const size_t start = static_cast<size_t>(line.data() - FData);
  FPeeked = {start, line.size(), FPos, FLineEnds != lineEnds};
  FPos = start;
  FLineEnds = lineEnds;
  return line;
}

char TextFile::ReadChar() {
  RequireRead();
  const int c = Peek();
  if (c < 0) return '\x1a';
  ++FPos;
  if (c == '\n' || (c == '\r' && Peek() != '\n')) ++FLineEnds;
  return static_cast<char>(c);
}

size_t TextFile::ReadToken(char* Token, size_t Capacity) {
  SkipBlanks(true);
  size_t len = 0;
  for (;;) {
    const int c = Peek();
    if (c < 0 || text::IsBlank(static_cast<char>(c))) break;
    if (len < Capacity) Token[len] = static_cast<char>(c);
    ++len;
    ++FPos;
  }
  return len;
}

void TextFile::NumericError(std::string_view Token) const {
  std::string shown(Token.substr(0, 32));
  throw EInOutError("Invalid numeric input \"" + shown + "\" in " + Describe(FFileName) +
                        " at line " + std::to_string(FLineEnds + 1),
                    106);
}

/// The next token read as a number by `Parse`; 0 at the end of the file.
template <class T, class ParseFn>
T TextFile::ReadNumber(ParseFn Parse) {
  RequireRead();
  char token[kTokenMax];
  const size_t len = ReadToken(token, kTokenMax);
  if (len == 0) return T{};
  const std::string_view number(token, len < kTokenMax ? len : kTokenMax);
  T value{};
  if (len > kTokenMax || !Parse(number, value)) NumericError(number);
  return value;
}

int32_t TextFile::ReadInteger() {
  return ReadNumber<int32_t>(text::ParseInteger<int32_t>);
}

double TextFile::ReadFloat() {
  return ReadNumber<double>(text::ParseDecimal);
}

// --- writing ---------------------------------------------------------------

void TextFile::RequireWrite() {
  if (FMode == Mode::Write) return;
  if (FMode == Mode::Closed) throw EInOutError("File not open: " + Describe(FFileName), 103);
  throw EInOutError("File not open for output: " + Describe(FFileName), 105);
}

void TextFile::Write(std::string_view Text) {
  RequireWrite();
  FOut.append(Text);
  if (!FOutInMemory && FOut.size() >= kWriteBlock) Flush();
}

void TextFile::WriteLn(std::string_view Text) {
  RequireWrite();
  FOut.append(Text);
  FOut.push_back('\n');
  if (!FOutInMemory && FOut.size() >= kWriteBlock) Flush();
}

void TextFile::Flush() {
  RequireWrite();
  if (FOutInMemory) return;
  size_t done = 0;
  while (done < FOut.size()) {
    const ssize_t n = ::write(FFd, FOut.data() + done, FOut.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FOut.clear();
      throw EInOutError("Write error on " + Describe(FFileName) + ": " + std::strerror(errno), 101);
    }
    done += static_cast<size_t>(n);
  }
  FOut.clear();
}

} // namespace vormi
