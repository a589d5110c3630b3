// Blank-separated values taken from one line held as a view, with exactly the
// results the text file's free-format reads give when the values stand on that
// line. A reader tries a line this way first and falls back to the free-format
// reads (which also report the errors) whenever a value is missing or in doubt.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "cstruct/io/text_fields.h"

namespace vormi::io {

/// The rest of a line, consumed from the front.
class LineScan {
public:
  explicit LineScan(std::string_view Line) : FRest(Line) {}

  /// The next run of non-blank characters after any blanks; false when the line
  /// has none left.
  bool Token(std::string_view& Out) {
    size_t i = 0;
    while (i < FRest.size() && IsBlank(FRest[i]))
      ++i;
    size_t j = i;
    while (j < FRest.size() && !IsBlank(FRest[j]))
      ++j;
    if (j == i) return false;
    Out = FRest.substr(i, j - i);
    FRest.remove_prefix(j);
    return true;
  }
  /// The next `Count` characters as they stand; false when the line is shorter.
  bool Chars(size_t Count, std::string_view& Out) {
    if (FRest.size() < Count) return false;
    Out = FRest.substr(0, Count);
    FRest.remove_prefix(Count);
    return true;
  }

private:
  std::string_view FRest;
};

/// The value of a free-format floating-point token; false when the token is not
/// one (or too long to be sure), so that the free-format read decides.
inline bool FreeFloat(std::string_view Token, double& Value) {
  constexpr size_t kLongest = 32;
  if (Token.empty() || Token.size() > kLongest) return false;
  // Plain decimals of at most 15 digits: the integer mantissa and the power of
  // ten are exact doubles, so one division gives the correctly rounded value,
  // the same that a full conversion gives.
  {
    const size_t n = Token.size();
    const bool negative = Token[0] == '-';
    size_t i = negative ? 1 : 0;
    uint64_t mantissa = 0;
    const size_t intStart = i;
    for (; i < n && Token[i] >= '0' && Token[i] <= '9'; ++i)
      mantissa = mantissa * 10 + static_cast<uint64_t>(Token[i] - '0');
    const size_t intDigits = i - intStart;
    size_t fraction = 0;
    if (i < n && Token[i] == '.') {
      const size_t fractionStart = ++i;
      for (; i < n && Token[i] >= '0' && Token[i] <= '9'; ++i)
        mantissa = mantissa * 10 + static_cast<uint64_t>(Token[i] - '0');
      fraction = i - fractionStart;
    }
    const size_t digits = intDigits + fraction;
    if (i == n && digits > 0 && digits <= 15) {
      constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      const double v = static_cast<double>(mantissa) / kPowers[fraction];
      Value = negative ? -v : v;
      return true;
    }
  }
  bool digit = false;
  for (char c : Token) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
      return false;
  }
  if (!digit) return false;
  if (Token.front() == '+') Token.remove_prefix(1);
  if (Token.empty() || Token.front() == '+') return false;
  const auto [end, ec] = std::from_chars(Token.data(), Token.data() + Token.size(), Value);
  return ec == std::errc() && end == Token.data() + Token.size();
}

/// The value of a free-format integer token; false when it is not one.
inline bool FreeInt(std::string_view Token, int32_t& Value) {
  // Most tokens are a few digits, perhaps after a minus: at most 9 digits cannot
  // overflow, so they are added up here as `std::from_chars` would read them.
  if (!Token.empty() && Token.size() <= 10) {
    const bool negative = Token.front() == '-';
    const size_t first = negative ? 1 : 0;
    if (Token.size() > first && Token.size() - first <= 9) {
      int32_t value = 0;
      size_t i = first;
      for (; i < Token.size() && Token[i] >= '0' && Token[i] <= '9'; ++i)
        value = value * 10 + (Token[i] - '0');
      if (i == Token.size()) {
        Value = negative ? -value : value;
        return true;
      }
    }
  }
  if (!Token.empty() && Token.front() == '+') Token.remove_prefix(1);
  if (Token.empty() || Token.front() == '+') return false;
  const auto [end, ec] = std::from_chars(Token.data(), Token.data() + Token.size(), Value);
  return ec == std::errc() && end == Token.data() + Token.size();
}

} // namespace vormi::io
