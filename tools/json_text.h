// JSON text appended straight to a buffer, byte for byte as nlohmann-json's
// `dump` writes the same values (compact, UTF-8 left unescaped, ill-formed
// UTF-8 replaced). Outputs that write an object per record use these: building
// a nlohmann value and dumping it costs more than computing the record.
// nlohmann-json stays the tool for reading JSON and for small outputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vormi::cli {

/// Appends `Text` as a JSON string, quotes included, as `dump` writes it with
/// the `replace` error handler: `"` and `\` escaped with a backslash, control
/// characters as \b \t \n \f \r or \u00xx (lower-case hex), DEL and well-formed
/// UTF-8 as they are, and each maximal part of an ill-formed sequence (a stray
/// continuation byte, a cut sequence, an overlong form, a surrogate, a code
/// point past U+10FFFF, the bytes F5 to FF) as one U+FFFD.
void AppendJsonString(std::string& Out, std::string_view Text);

/// Appends `ValidUtf8(Text)` as a JSON string: text read from files, whose
/// every byte outside a well-formed sequence shows as one U+FFFD, as the
/// commands print such text everywhere else.
void AppendJsonStringOfValidUtf8(std::string& Out, std::string_view Text);

/// Appends an integer as `dump` writes it.
void AppendJsonNumber(std::string& Out, int64_t Value);

/// Appends a number as `dump` writes a double (the shortest text that reads
/// back to it, "12.0" for a whole number, an exponent from 1e15 up and below
/// 1e-4), or null when there is none or it is not finite.
void AppendJsonNumberOrNull(std::string& Out, std::optional<double> Value);

} // namespace vormi::cli
