#include "standard_output.h"

#include <cerrno>
#include <unistd.h>

namespace vormi::cli {

StandardOutputBuffer::StandardOutputBuffer(int Fd) : FFd(Fd) {
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

StandardOutputBuffer::~StandardOutputBuffer() {
  Drain();
}

bool StandardOutputBuffer::Drain() {
  const char* next = pbase();
  const char* const end = pptr();
  while (FError == 0 && next < end) {
    const ssize_t written = ::write(FFd, next, static_cast<size_t>(end - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      FError = written < 0 ? errno : EIO;
      break;
    }
    next += written;
  }
  setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
  return FError == 0;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type Char) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(Char, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(Char);
    pbump(1);
  }
  return traits_type::not_eof(Char);
}

int StandardOutputBuffer::sync() {
  return Drain() ? 0 : -1;
}

} // namespace vormi::cli
