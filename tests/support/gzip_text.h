// gzip data of a text, made with zlib, for the tests of compressed input.
#pragma once

#include <stdexcept>
#include <string>
#include <zlib.h>

namespace vormi::testing {

/// One gzip member holding `Text`.
inline std::string GzipOf(const std::string& Text) {
  z_stream zs{};
  constexpr int kGzipWindow = 15 + 16;
  if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&zs, Text.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
  zs.avail_in = static_cast<uInt>(Text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(zs.total_out);
  return out;
}

} // namespace vormi::testing
