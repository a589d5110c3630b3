// Reading gzip data (RFC 1952) from a file descriptor, for text files that
// are read through zlib without the caller telling them apart.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vormi {

/// Inflates the gzip data of a file descriptor, member after member: several
/// gzip members written one after the other (`cat a.gz b.gz`, or a parallel
/// compressor's output) read as one text, as `gzip -d` gives it.
///
/// Data that is not gzip, members that end early and bytes after the last
/// member that do not start another one raise `EInOutError` (code 100), so a
/// cut or damaged file is never read as a shorter text.
class GzipReader {
public:
  /// Reads from `Fd` (not owned, not closed), after the bytes of `Start`, which
  /// were already taken from it to recognise the format. `Name` is the source as failures
  /// name it: a quoted path, or "standard input".
  GzipReader(int Fd, std::string_view Start, std::string Name);
  ~GzipReader();
  GzipReader(const GzipReader&) = delete;
  GzipReader& operator=(const GzipReader&) = delete;

  /// True when `Start`, the first bytes of a file, open gzip data.
  static bool IsGzip(std::string_view Start);

  /// Inflates into `Out` (up to `Size` bytes, at least 1); returns the number of
  /// bytes given, 0 only at the end of the last member.
  size_t Read(char* Out, size_t Size);

private:
  struct State;
  /// Reads more compressed bytes; false at the end of the file.
  bool FillInput();
  [[noreturn]] void Fail(const std::string& What) const;

  std::unique_ptr<State> FState;
  int FFd;
  std::string FName;
  std::string FIn; // compressed bytes
  bool FInputDone = false;
  bool FInMember = false;
};

} // namespace vormi
