#include "text_output.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/TextNumbers.h"
#include "platform/Utf8.h"

namespace vormi::cli {

std::string ValidUtf8(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t offset = 0; offset < Text.size();) {
    const size_t start = offset;
    const char32_t c = DecodeUtf8(Text, offset);
    // A lone byte from 0x80 up is one that starts no well-formed sequence.
    if (offset - start == 1 && c >= 0x80) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c); // surrogates and code points past U+10FFFF give U+FFFD
    }
  }
  return out;
}

std::string OneLine(std::string_view Text) {
  const std::string valid = ValidUtf8(Text);
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
  std::string line;
  line.reserve(valid.size());
  for (size_t i = 0; i < valid.size(); ++i) {
    if (!isBreak(valid[i])) {
      line += valid[i] == '\t' ? ' ' : valid[i];
      continue;
    }
    // A line break and the blanks on either side of it become one space.
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    while (i + 1 < valid.size() && (isBlank(valid[i + 1]) || isBreak(valid[i + 1])))
      ++i;
    line += ' ';
  }
  return line;
}

double RoundToDecimals(double Value, int Decimals) {
  if (!std::isfinite(Value)) return Value;
  // Through the decimal text, so the result is the double nearest that decimal
  // (a text too long to be a number is that of a value with no fraction to round).
  const std::string decimal = fmt::format("{:.{}f}", Value, Decimals);
  double rounded = Value;
  text::ParseDecimal(decimal, rounded);
  return rounded == 0 ? 0.0 : rounded; // no "-0"
}

std::string FormatDouble(double Value) {
  return fmt::format("{}", Value);
}

std::string FormatDouble(double Value, int Decimals) {
  return FormatDouble(RoundToDecimals(Value, Decimals));
}

std::string JsonString(std::string_view Text) {
  return Json(ValidUtf8(Text)).dump();
}

std::string JsonNumber(double Value) {
  return std::isfinite(Value) ? FormatDouble(Value) : "null";
}

Json JsonOrNull(std::optional<double> Value) {
  if (!Value || !std::isfinite(*Value)) return nullptr;
  return *Value;
}

void PrintJson(std::ostream& Out, const Json& Value) {
  Out << Value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

} // namespace vormi::cli
