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

#include <bit>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// The first line-end byte (LF or CR) in [`From`, `To`), or `To` when there is
/// none. Looks at sixteen bytes at a time: lines of files are short, so a
/// library search for each of the two bytes would cost more in calls than in
/// looking.
inline const char* FindLineEnd(const char* From, const char* To) {
  using Bytes = char __attribute__((vector_size(16)));
  using Words = uint64_t __attribute__((vector_size(16)));
  constexpr size_t kBlock = sizeof(Bytes);
  for (; static_cast<size_t>(To - From) >= kBlock; From += kBlock) {
    Bytes block;
    std::memcpy(&block, From, kBlock);
    const Words hits = reinterpret_cast<Words>((block == '\n') | (block == '\r'));
    // Each hit is a byte of ones; the word's first byte in memory is its
    // lowest (little-endian) or highest.
    const auto first = [](uint64_t Word) {
      if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(Word) / 8;
      else
        return std::countl_zero(Word) / 8;
    };
    if (hits[0] != 0) return From + first(hits[0]);
    if (hits[1] != 0) return From + 8 + first(hits[1]);
  }
  for (; From < To; ++From)
    if (IsLineEnd(*From)) return From;
  return To;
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

/// Most digits a decimal may have for `ExactDecimal`.
constexpr size_t kExactDigits = 15;

/// The double nearest `Mantissa` / 10^`FractionDigits`, negated when asked, for
/// a mantissa of at most `kExactDigits` digits and at most that many fraction
/// digits: the mantissa and the power of ten are exact doubles, so one division
/// gives the correctly rounded value, the same that `std::from_chars` gives for
/// the decimal text.
inline double ExactDecimal(uint64_t Mantissa, size_t FractionDigits, bool Negative) {
  constexpr double kPowers[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double v = static_cast<double>(Mantissa) / kPowers[FractionDigits];
  return Negative ? -v : v;
}

/// The decimal number a whole token holds, in plain notation (see above);
/// false (and `Value` unchanged) for any other token and for a value beyond the
/// range of a double.
inline bool ParseDecimal(std::string_view Token, double& Value) {
  if (Token.empty() || Token.size() > kLongestNumber) return false;
  const bool negative = Token.front() == '-';
  const bool plus = Token.front() == '+';
  // Plain decimals of at most 15 digits, the form files write, are converted here.
  {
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
      Value = ExactDecimal(mantissa, fraction, negative);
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

// --- Numbers in fixed columns ---------------------------------------------------
// Right-aligned fields, read from their last column leftwards: no search for the
// token. Each accepts a subset of what trimming the field and reading the token
// accepts, with the same value; a reader that gets false falls back to that.

/// An integer right-aligned in its field: blanks, an optional minus, then
/// digits up to the field's last column; false for any other field (an empty
/// one, a plus sign, more digits than `T` surely holds).
template <std::integral T>
constexpr bool ParseRightAligned(std::string_view Field, T& Value) {
  constexpr size_t kMaxDigits = static_cast<size_t>(std::numeric_limits<T>::digits10);
  size_t i = Field.size();
  T value = 0, scale = 1;
  while (i > 0 && IsDigit(Field[i - 1])) {
    if (Field.size() - i == kMaxDigits) return false;
    value = static_cast<T>(value + (Field[i - 1] - '0') * scale);
    scale = static_cast<T>(scale * 10);
    --i;
  }
  if (i == Field.size()) return false;
  const bool negative = i > 0 && Field[i - 1] == '-';
  if (negative && std::is_unsigned_v<T>) return false;
  if (negative) --i;
  for (; i > 0; --i)
    if (!IsBlank(Field[i - 1])) return false;
  Value = negative ? static_cast<T>(-value) : value;
  return true;
}

/// A decimal right-aligned in its field with exactly `Decimals` digits after a
/// point (the fixed-point columns of file formats, "%10.4f"): blanks, an
/// optional minus, digits, the point, the decimals; false for any other field.
inline bool ParseFixedPoint(std::string_view Field, size_t Decimals, double& Value) {
  if (Field.size() <= Decimals || Field.size() > kExactDigits + 1) return false;
  const size_t point = Field.size() - Decimals - 1;
  if (Field[point] != '.') return false;
  uint64_t fraction = 0;
  for (size_t k = point + 1; k < Field.size(); ++k) {
    if (!IsDigit(Field[k])) return false;
    fraction = fraction * 10 + static_cast<uint64_t>(Field[k] - '0');
  }
  uint64_t whole = 0, scale = 1;
  size_t i = point;
  for (; i > 0 && IsDigit(Field[i - 1]); --i, scale *= 10)
    whole += static_cast<uint64_t>(Field[i - 1] - '0') * scale;
  if (i == point && Decimals == 0) return false; // no digit at all
  const bool negative = i > 0 && Field[i - 1] == '-';
  if (negative) --i;
  for (; i > 0; --i)
    if (!IsBlank(Field[i - 1])) return false;
  uint64_t power = 1;
  for (size_t d = 0; d < Decimals; ++d)
    power *= 10;
  Value = ExactDecimal(whole * power + fraction, Decimals, negative);
  return true;
}

} // namespace vormi::text
