#include "sibling/Vormi_streams.h"

#include <cstring>

namespace vormi {

std::string ReadLnStream(TStream& Stream, bool& EndOfStream, int32_t /*Options*/) {
  std::string line;
  char chunk[512];
  for (;;) {
    const int64_t got = Stream.Read(chunk, sizeof chunk);
    if (got <= 0) {
      EndOfStream = true;
      return line;
    }
    const size_t n = static_cast<size_t>(got);
    size_t end = 0;
    while (end < n && chunk[end] != '\n' && chunk[end] != '\r')
      ++end;
    line.append(chunk, end);
    if (end == n) continue; // no line end in this chunk yet

    size_t next = end + 1;
    if (chunk[end] == '\r') {
      if (next < n) {
        if (chunk[next] == '\n') ++next;
      } else {
        // The CR is the chunk's last byte: an LF may follow in the stream.
        char c;
        if (Stream.Read(&c, 1) == 1) {
          if (c != '\n') Stream.Seek(-1, TSeekOrigin::soCurrent);
        }
      }
    }
    if (next < n) {
      Stream.Seek(-static_cast<int64_t>(n - next), TSeekOrigin::soCurrent);
      EndOfStream = false;
    } else {
      char c;
      EndOfStream = Stream.Read(&c, 1) != 1;
      if (!EndOfStream) Stream.Seek(-1, TSeekOrigin::soCurrent);
    }
    return line;
  }
}

} // namespace vormi
