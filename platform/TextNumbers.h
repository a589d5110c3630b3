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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  constexpr size_t kBlock = 16;
#if defined(__SSE2__)
  // One mask of the hits, its lowest bit the first byte.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  if (static_cast<size_t>(To - From) >= kBlock) {
    const char* const lastBlock = To - kBlock;
    do {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From));
      const auto hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
      if (hits != 0) return From + std::countr_zero(hits);
      From += kBlock;
    } while (From <= lastBlock);
  }
#else
  using Bytes = char __attribute__((vector_size(kBlock)));
  using Words = uint64_t __attribute__((vector_size(kBlock)));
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
#endif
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

/// The powers of ten up to 10^`kExactDigits`, each an exact double.
inline constexpr double kPowersOfTen[kExactDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// The double nearest `Mantissa` / 10^`FractionDigits`, negated when asked, for
/// a mantissa of at most `kExactDigits` digits and at most that many fraction
/// digits: the mantissa and the power of ten are exact doubles, so one division
/// gives the correctly rounded value, the same that `std::from_chars` gives for
/// the decimal text.
inline double ExactDecimal(uint64_t Mantissa, size_t FractionDigits, bool Negative) {
  // Fifteen digits fit a signed integer, whose conversion is the shorter one.
  const double v =
      static_cast<double>(static_cast<int64_t>(Mantissa)) / kPowersOfTen[FractionDigits];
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
[[gnu::always_inline]] constexpr bool ParseRightAligned(std::string_view Field, T& Value) {
  constexpr size_t kMaxDigits = static_cast<size_t>(std::numeric_limits<T>::digits10);
  const char* const f = Field.data();
  size_t i = Field.size();
  T value = 0, scale = 1;
  while (i > 0 && IsDigit(f[i - 1])) {
    if (Field.size() - i == kMaxDigits) return false;
    value = static_cast<T>(value + (f[i - 1] - '0') * scale);
    scale = static_cast<T>(scale * 10);
    --i;
  }
  if (i == Field.size()) return false;
  const bool negative = i > 0 && f[i - 1] == '-';
  if (negative && std::is_unsigned_v<T>) return false;
  if (negative) --i;
  for (; i > 0; --i)
    if (!IsBlank(f[i - 1])) return false;
  Value = negative ? static_cast<T>(-value) : value;
  return true;
}

/// Adds the `Count` digits at `Digits` to `Mantissa`, one decimal place each;
/// false, with `Mantissa` unspecified, when one of them is no digit.
inline bool AppendDigits(const char* Digits, size_t Count, uint64_t& Mantissa) {
  if constexpr (std::endian::native == std::endian::little) {
    if (Count == 4) {
      // The four bytes at once: each must be 0x30 to 0x39 (high half 3, and
      // still 3 after adding 6); then pairs of digits, then the pairs.
      uint32_t word;
      std::memcpy(&word, Digits, sizeof word);
      constexpr uint32_t kHigh = 0xF0F0F0F0u, kThrees = 0x30303030u;
      if ((word & kHigh) != kThrees || ((word + 0x06060606u) & kHigh) != kThrees) return false;
      const uint32_t digits = word - kThrees;             // the first digit in the lowest byte
      const uint32_t pairs = digits * 10 + (digits >> 8); // bytes 0 and 2: two digits each
      Mantissa = Mantissa * 10000 + (pairs & 0xFF) * 100 + ((pairs >> 16) & 0xFF);
      return true;
    }
  }
  for (size_t k = 0; k < Count; ++k) {
    if (!IsDigit(Digits[k])) return false;
    Mantissa = Mantissa * 10 + static_cast<uint64_t>(Digits[k] - '0');
  }
  return true;
}

/// A decimal right-aligned in its field with exactly `Decimals` digits after a
/// point (the fixed-point columns of file formats, "%10.4f"): blanks, an
/// optional minus, digits, the point, the decimals; false for any other field.
inline bool ParseFixedPoint(std::string_view Field, size_t Decimals, double& Value) {
  const size_t n = Field.size();
  if (n <= Decimals || n > kExactDigits + 1) return false;
  const char* const f = Field.data();
  const size_t point = n - Decimals - 1;
  if (f[point] != '.') return false;
  size_t i = point;
  uint64_t mantissa = 0, scale = 1;
  for (; i > 0 && IsDigit(f[i - 1]); --i, scale *= 10)
    mantissa += static_cast<uint64_t>(f[i - 1] - '0') * scale;
  if (i == point && Decimals == 0) return false; // no digit at all
  if (!AppendDigits(f + point + 1, Decimals, mantissa)) return false;
  const bool negative = i > 0 && f[i - 1] == '-';
  if (negative) --i;
  for (; i > 0; --i)
    if (!IsBlank(f[i - 1])) return false;
  Value = ExactDecimal(mantissa, Decimals, negative);
  return true;
}

} // namespace vormi::text
