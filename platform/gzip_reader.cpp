#include "platform/gzip_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

#include "platform/Classes.h"

namespace vormi {

namespace {

constexpr size_t kInputBlock = 1 << 16;
constexpr int kGzipWindow = 15 + 16; // largest window, gzip wrapper only

} // namespace

struct GzipReader::State {
  z_stream Stream{};
};

GzipReader::GzipReader(int Fd, std::string_view Start, std::string Name)
    : FState(std::make_unique<State>()), FFd(Fd), FName(std::move(Name)), FIn(Start) {
  if (inflateInit2(&FState->Stream, kGzipWindow) != Z_OK) Fail("cannot start the decompression");
  FIn.reserve(kInputBlock);
  FState->Stream.next_in = reinterpret_cast<Bytef*>(FIn.data());
  FState->Stream.avail_in = static_cast<uInt>(FIn.size());
}

GzipReader::~GzipReader() {
  inflateEnd(&FState->Stream);
}

bool GzipReader::IsGzip(std::string_view Start) {
  return Start.size() >= 2 && static_cast<unsigned char>(Start[0]) == 0x1f &&
         static_cast<unsigned char>(Start[1]) == 0x8b;
}

void GzipReader::Fail(const std::string& What) const {
  throw EInOutError("Read error on " + FName + ": " + What, 100);
}

bool GzipReader::FillInput() {
  FIn.resize(kInputBlock);
  for (;;) {
    const ssize_t got = ::read(FFd, FIn.data(), FIn.size());
    if (got >= 0) {
      FIn.resize(static_cast<size_t>(got));
      FState->Stream.next_in = reinterpret_cast<Bytef*>(FIn.data());
      FState->Stream.avail_in = static_cast<uInt>(got);
      FInputDone = got == 0;
      return got > 0;
    }
    if (errno != EINTR) Fail(std::strerror(errno));
  }
}

size_t GzipReader::Read(char* Out, size_t Size) {
  z_stream& zs = FState->Stream;
  zs.next_out = reinterpret_cast<Bytef*>(Out);
  zs.avail_out = static_cast<uInt>(Size);
  while (zs.avail_out == Size) {
    if (zs.avail_in == 0 && (FInputDone || !FillInput())) {
      if (FInMember) Fail("the compressed data ends inside a gzip member (cut file?)");
      return 0;
    }
    if (!FInMember) {
      // Another member follows the last one (or the first one starts).
      if (inflateReset(&zs) != Z_OK) Fail("cannot restart the decompression");
      FInMember = true;
    }
    const int rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      FInMember = false;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      Fail(std::string("not valid gzip data") + (zs.msg ? std::string(" (") + zs.msg + ")" : ""));
    }
  }
  return Size - zs.avail_out;
}

} // namespace vormi
