// Line reading from byte streams.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Export.h"
#include "platform/Streams.h"

namespace vormi {

/// Reads the next text line of `Stream` from its position and returns it without
/// its line end (LF, CR LF or a lone CR). The stream is left just after the line
/// end. `EndOfStream` turns True together with the last line: after the call it
/// tells whether the stream holds no further byte. At the end of the stream the
/// result is empty and `EndOfStream` is True. `Options` is reserved (pass 0).
/// A last line without a line end is returned all the same.
VORMI_API std::string ReadLnStream(TStream& Stream, bool& EndOfStream, int32_t Options);

} // namespace vormi
