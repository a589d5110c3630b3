// Blanks, trimming and whole-token numbers: the one set of rules that the text
// file's free-format reads, the structure readers' fields and the command line's
// option values share. Everything here is inline, so the hot loops of the
// readers compile it in place.
//
// The rules, where they differ:
// - A blank is any byte from 0x00 to 0x20: the space, the tab, the line ends and
//   the other control characters. `TrimBlanks` trims those.
// - CAS registry texts are trimmed of spaces only (`TrimSpaces`): a tab or a line
//   end is not part of a CAS text, so a text holding one is refused.
// - Line ends (LF, CR) are blanks between numbers, but reads bound to a line stop
//   at them (`IsBlankInLine`).
// - A number is a whole token (no blanks inside or around it; trim first where a
//   field may carry them) of at most `kLongestNumber` bytes, with at most one
//   sign in front ("+5" and "-5", not "+-5"). A decimal is written in plain
//   notation: digits with an optional point and exponent ("1", "-0.5", ".5",
//   "2.", "1e-3"), never "inf", "nan" or hexadecimal, and must be finite.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace vormi::text {

/// Longest token read as a number; a longer one is not a number.
constexpr size_t kLongestNumber = 64;

/// True for the bytes 0x00 to 0x20 (space, tab, line ends, control characters).
constexpr bool IsBlank(char C) {
  return static_cast<unsigned char>(C) <= ' ';
}

/// True for the two line-end bytes, LF and CR.
constexpr bool IsLineEnd(char C) {
  return C == '\n' || C == '\r';
}

/// A blank that does not end the line.
constexpr bool IsBlankInLine(char C) {
  return IsBlank(C) && !IsLineEnd(C);
}

constexpr bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

/// The text without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front()))
    Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back()))
    Text.remove_suffix(1);
  return Text;
}

/// The text without spaces (only 0x20) at either end, for CAS registry texts.
constexpr std::string_view TrimSpaces(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ')
    Text.remove_suffix(1);
  return Text;
}

/// True when the text is one or more ASCII digits and nothing else.
constexpr bool IsDigits(std::string_view Text) {
  if (Text.empty()) return false;
  for (const char c : Text)
    if (!IsDigit(c)) return false;
  return true;
}

/// True when the text is an integer in form (one optional sign, then digits),
/// whether or not its value fits a type: tells "too large" from "not a number".
constexpr bool IsIntegerText(std::string_view Text) {
  if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) Text.remove_prefix(1);
  return IsDigits(Text);
}

/// The integer a whole token holds; false (and `Value` unchanged) when the token
/// is not an integer or its value does not fit `T` (a minus is refused for an
/// unsigned `T`).
template <std::integral T>
bool ParseInteger(std::string_view Token, T& Value) {
  if (Token.size() > kLongestNumber || !IsIntegerText(Token)) return false;
  const bool negative = Token.front() == '-';
  if (negative && std::is_unsigned_v<T>) return false;
  const std::string_view digits = Token.substr(Token.front() == '+' || negative ? 1 : 0);
  // Up to `digits10` digits cannot overflow: added up in place, the common case.
  if (digits.size() <= static_cast<size_t>(std::numeric_limits<T>::digits10)) {
    T value = 0;
    for (const char c : digits)
      value = static_cast<T>(value * 10 + (c - '0'));
    Value = negative ? static_cast<T>(-value) : value;
    return true;
  }
  const std::string_view number = negative ? Token : digits; // from_chars takes a minus only
  T value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  Value = value;
  return true;
}

/// The decimal number a whole token holds, in plain notation (see above);
/// false (and `Value` unchanged) for any other token and for a value beyond the
/// range of a double.
inline bool ParseDecimal(std::string_view Token, double& Value) {
  if (Token.empty() || Token.size() > kLongestNumber) return false;
  const bool negative = Token.front() == '-';
  const bool plus = Token.front() == '+';
  // Plain decimals of at most 15 digits, the form files write: the integer
  // mantissa and the power of ten are exact doubles, so one division gives the
  // correctly rounded value, the same that `std::from_chars` gives.
  {
    constexpr size_t kExactDigits = 15;
    size_t i = negative || plus ? 1 : 0;
    const size_t n = Token.size();
    uint64_t mantissa = 0;
    const size_t intStart = i;
    for (; i < n && IsDigit(Token[i]); ++i)
      mantissa = mantissa * 10 + static_cast<uint64_t>(Token[i] - '0');
    const size_t intDigits = i - intStart;
    size_t fraction = 0;
    if (i < n && Token[i] == '.') {
      const size_t fractionStart = ++i;
      for (; i < n && IsDigit(Token[i]); ++i)
        mantissa = mantissa * 10 + static_cast<uint64_t>(Token[i] - '0');
      fraction = i - fractionStart;
    }
    const size_t digits = intDigits + fraction;
    if (i == n && digits > 0 && digits <= kExactDigits) {
      constexpr double kPowers[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      const double v = static_cast<double>(mantissa) / kPowers[fraction];
      Value = negative ? -v : v;
      return true;
    }
  }
  // Anything else (exponents, long mantissas): only the characters of plain
  // notation, then the full conversion, which takes no plus.
  for (const char c : Token)
    if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return false;
  const std::string_view number = Token.substr(plus ? 1 : 0);
  if (number.empty() || (plus && number.front() == '-')) return false;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
    return false;
  Value = value;
  return true;
}

} // namespace vormi::text
