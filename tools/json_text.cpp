#include "json_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "text_output.h"

namespace vormi::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

/// Whether a byte is written as it is: printable ASCII other than `"` and `\`.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x80; ++b)
    plain[static_cast<size_t>(b)] = b != '"' && b != '\\';
  return plain;
}();

/// The escape of an ASCII control character, `"` or `\`.
void AppendEscapedAscii(std::string& Out, unsigned char Byte) {
  switch (Byte) {
  case '\b':
    Out += "\\b";
    return;
  case '\t':
    Out += "\\t";
    return;
  case '\n':
    Out += "\\n";
    return;
  case '\f':
    Out += "\\f";
    return;
  case '\r':
    Out += "\\r";
    return;
  case '"':
    Out += "\\\"";
    return;
  case '\\':
    Out += "\\\\";
    return;
  default:
    fmt::format_to(std::back_inserter(Out), "\\u{:04x}", Byte);
  }
}

/// The length of the well-formed UTF-8 sequence at `At`, which starts with a byte
/// from 0x80 up; or, negated, the length of its longest ill-formed start (a byte
/// that starts no sequence is one), which one U+FFFD replaces.
int SequenceAt(std::string_view Text, size_t At) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(Text[i]); };
  const unsigned char lead = byte(At);
  int length = 0;
  // The range the second byte must lie in; later bytes are 0x80 to 0xBF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;  // no overlong form
    if (lead == 0xED) high = 0x9F; // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;  // no overlong form
    if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
  } else {
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    const size_t at = At + static_cast<size_t>(i);
    if (at >= Text.size()) return -i;
    const unsigned char b = byte(at);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return -i;
  }
  return length;
}

} // namespace

void AppendJsonString(std::string& Out, std::string_view Text) {
  Out += '"';
  size_t plainFrom = 0;
  for (size_t i = 0; i < Text.size();) {
    const auto b = static_cast<unsigned char>(Text[i]);
    if (kPlainBytes[b]) {
      ++i;
      continue;
    }
    Out.append(Text.data() + plainFrom, i - plainFrom);
    if (b < 0x80) {
      AppendEscapedAscii(Out, b);
      ++i;
    } else if (const int length = SequenceAt(Text, i); length > 0) {
      Out.append(Text.data() + i, static_cast<size_t>(length));
      i += static_cast<size_t>(length);
    } else {
      Out += kReplacement;
      i += static_cast<size_t>(-length);
    }
    plainFrom = i;
  }
  Out.append(Text.data() + plainFrom, Text.size() - plainFrom);
  Out += '"';
}

void AppendJsonStringOfValidUtf8(std::string& Out, std::string_view Text) {
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  // Text read from files is nearly always ASCII, which is valid as it is.
  if (std::all_of(Text.begin(), Text.end(), ascii)) {
    AppendJsonString(Out, Text);
    return;
  }
  AppendJsonString(Out, ValidUtf8(Text));
}

void AppendJsonNumber(std::string& Out, int64_t Value) {
  const fmt::format_int text(Value);
  Out.append(text.data(), text.size());
}

void AppendJsonNumberOrNull(std::string& Out, std::optional<double> Value) {
  if (!Value || !std::isfinite(*Value)) {
    Out += "null";
    return;
  }
  // The shortest-text conversion that `dump` itself uses, so that a number reads
  // the same in every JSON output of the commands.
  std::array<char, 64> text{};
  char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), *Value);
  Out.append(text.data(), static_cast<size_t>(end - text.data()));
}

} // namespace vormi::cli
