// Small text helpers shared by the file readers and writers: fixed-column
// fields clamped to the line and read as numbers (through the shared number
// rules of platform/TextNumbers.h), and number output.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/FloatRange.h"
#include "platform/TextNumbers.h"

namespace vormi::io {

/// Columns `First` to `First + Width - 1` (1-based) of a line; the part beyond
/// the line's end reads as missing, so a short line gives a short or empty field.
constexpr std::string_view Field(std::string_view Line, size_t First, size_t Width) {
  if (First == 0 || First > Line.size()) return {};
  return Line.substr(First - 1, Width);
}

/// The integer a field holds: blanks around it allowed, then a whole integer
/// token. A blank field, or one that is not an integer in full (or does not fit
/// 32 bits), reads as 0.
inline int32_t FieldInt(std::string_view Text) {
  int32_t value = 0;
  return text::ParseInteger(text::TrimBlanks(Text), value) ? value : 0;
}

/// The decimal number a field holds: blanks around it allowed, then a whole
/// decimal token. A blank field, or one that is not a number in full or
/// overflows, reads as 0.
inline double FieldFloat(std::string_view Text) {
  double value = 0.0;
  return text::ParseDecimal(text::TrimBlanks(Text), value) ? value : 0.0;
}

/// A coordinate field: blank reads as 0, a number as itself, anything else as
/// NaN (no position; the reader refuses it).
inline double FieldCoordinate(std::string_view Text) {
  const std::string_view trimmed = text::TrimBlanks(Text);
  double value = 0.0;
  if (trimmed.empty() || text::ParseDecimal(trimmed, value)) return value;
  return std::numeric_limits<double>::quiet_NaN();
}

/// A double as a single-precision coordinate: finite values beyond the float
/// range are held at its largest magnitude (the conversion itself would be
/// undefined), anything not finite becomes 0.
inline float ToCoordinate(double Value) {
  return std::isfinite(Value) ? HeldInFloatRange(Value) : 0.0f;
}

/// A text for one line of a file: control characters (line ends among them)
/// become blanks, and it is cut to at most `MaxBytes` bytes without splitting a
/// UTF-8 sequence.
inline std::string OneLine(std::string_view Text, size_t MaxBytes) {
  if (Text.size() > MaxBytes) {
    size_t cut = MaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80)
      --cut;
    Text = Text.substr(0, cut);
  }
  std::string line(Text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = ' ';
  return line;
}

/// Shortest general-format text of a float that reads back (through a double)
/// to the same float; not-finite values are written as 0.
inline std::string FloatText(float Value) {
  if (!std::isfinite(Value)) return "0";
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 9);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

} // namespace vormi::io
