// UTF-8 helpers: the library's strings are UTF-8, and its 1-based character
// positions count code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace vormi {

/// Decodes the code point at byte `Offset` and moves `Offset` past it. A byte
/// that does not start a well-formed sequence decodes as itself (0x80 to 0xFF as
/// the code point of the same value, as in Latin-1) and advances by one byte, so
/// any byte string decodes without loss and without reading past its end.
/// At or past the end, returns 0 and leaves `Offset` at the end.
VORMI_API char32_t DecodeUtf8(std::string_view Text, size_t& Offset);

/// Appends the UTF-8 form of a code point (invalid code points as U+FFFD).
VORMI_API void AppendUtf8(std::string& Out, char32_t CodePoint);

/// Number of code points in the text (as `DecodeUtf8` counts them).
VORMI_API size_t Utf8Length(std::string_view Text);

/// Byte offset of the code point at the 1-based position `Position`; the text's
/// byte length when the position lies past the end, 0 for positions below 1.
VORMI_API size_t Utf8Offset(std::string_view Text, int64_t Position);

} // namespace vormi
