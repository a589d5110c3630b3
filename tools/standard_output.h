// Standard output of the program through a buffer that remembers why a write
// failed, so the message at the end can name the reason even when the failure
// came long before (a pipe closed, a disk filled in the middle of a long table).
#pragma once

#include <array>
#include <streambuf>

namespace vormi::cli {

class StandardOutputBuffer : public std::streambuf {
public:
  /// Writes to file descriptor `Fd` (1 for standard output).
  explicit StandardOutputBuffer(int Fd);
  ~StandardOutputBuffer() override;

  /// The error number of the first failed write; 0 while every write succeeded.
  int Error() const { return FError; }

protected:
  int_type overflow(int_type Char) override;
  int sync() override;

private:
  /// Writes out what the buffer holds; false (and `FError` set) when it could not.
  /// After a failure, what is written is dropped.
  bool Drain();

  int FFd;
  int FError = 0;
  std::array<char, 1 << 16> FBuffer;
};

} // namespace vormi::cli
