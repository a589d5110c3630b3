// CAS registry numbers: check digit, text form and parsing of the text form.
#include "cdata/Vormi_cdata.h"

#include <cstdint>

#include "platform/TextNumbers.h"

namespace vormi {

namespace {

constexpr char kHyphen = '-';

// The digits of the text form: "D...D-DD-D" means the check digit plus two digits
// after the first hyphen.
constexpr size_t kDigitsAfterFirstHyphen = 3;

/// The number of a well-formed CAS text (check digit not tested); false for any other text.
bool CASDigits(std::string_view Text, int64_t& Number) {
  const std::string_view cas = text::TrimSpaces(Text);

  // Well formed: exactly two hyphens, the second three after the first and just before the
  // last character. Hyphens are single bytes, so byte positions serve; any multi-byte
  // character fails the digit test below.
  const size_t firstHyphen = cas.find(kHyphen);
  if (firstHyphen == std::string_view::npos) return false;
  const size_t secondHyphen = cas.find(kHyphen, firstHyphen + 1);
  if (secondHyphen == std::string_view::npos) return false;
  if (cas.find(kHyphen, secondHyphen + 1) != std::string_view::npos) return false;
  if (secondHyphen - firstHyphen != kDigitsAfterFirstHyphen) return false;
  if (secondHyphen + 2 != cas.size()) return false;

  std::string digits;
  digits.reserve(cas.size());
  for (const char c : cas) {
    if (c == kHyphen) continue;
    // Only plain digits: no sign, no blanks, no other numeral systems.
    if (!text::IsDigit(c)) return false;
    digits.push_back(c);
  }
  return text::ParseInteger(std::string_view(digits), Number); // false: too large
}

} // namespace

bool CheckCASNr(int64_t Number) {
  // The remainder rule below is sign-symmetric, so a negative number would pass whenever its
  // absolute value does; a CAS number is never negative.
  if (Number < 0) return false;
  const int64_t checkDigit = Number % 10;
  int64_t rest = Number / 10;
  int64_t sum = 0;
  int64_t weight = 1;
  do {
    sum += (rest % 10) * weight;
    ++weight;
    rest /= 10;
  } while (rest != 0);
  return sum % 10 == checkDigit;
}

bool CheckCASNr(int32_t Number) {
  return CheckCASNr(static_cast<int64_t>(Number));
}

std::string FormatCASNr(int64_t Number) {
  if (Number < 0) return {};
  std::string text = std::to_string(Number);
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  text.insert(text.size() - 3, 1, kHyphen);
  text.insert(text.size() - 1, 1, kHyphen);
  return text;
}

std::string FormatCASNr(int32_t Number) {
  return FormatCASNr(static_cast<int64_t>(Number));
}

bool ConvertStrToCASNr(std::string_view Text, int64_t& Number) {
  int64_t value = 0;
  if (!CASDigits(Text, value)) return false;
  Number = value;
  return CheckCASNr(value);
}

bool ConvertStrToCASNr(std::string_view Text, int32_t& Number) {
  int64_t value = 0;
  if (!CASDigits(Text, value) || value > INT32_MAX) return false;
  Number = static_cast<int32_t>(value);
  return CheckCASNr(value);
}

} // namespace vormi
