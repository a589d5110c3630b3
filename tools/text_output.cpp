#include "text_output.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/TextNumbers.h"
#include "platform/Utf8.h"

namespace vormi::cli {

void AppendValidUtf8(std::string& Out, std::string_view Text) {
  // Text read from files is nearly always ASCII, which is valid as it is.
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (std::all_of(Text.begin(), Text.end(), ascii)) {
    Out += Text;
    return;
  }
  for (size_t offset = 0; offset < Text.size();) {
    const size_t start = offset;
    const char32_t c = DecodeUtf8(Text, offset);
    // A lone byte from 0x80 up is one that starts no well-formed sequence.
    if (offset - start == 1 && c >= 0x80) {
      AppendUtf8(Out, 0xFFFD);
    } else {
      AppendUtf8(Out, c); // surrogates and code points past U+10FFFF give U+FFFD
    }
  }
}

std::string ValidUtf8(std::string_view Text) {
  std::string out;
  AppendValidUtf8(out, Text);
  return out;
}

void AppendOneLine(std::string& Out, std::string_view Text) {
  const size_t start = Out.size();
  AppendValidUtf8(Out, Text);
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
  // A NUL byte ends the text for many a reader of the line: it is shown as U+FFFD.
  if (Out.find('\0', start) != std::string::npos) {
    std::string shown;
    for (const char c : std::string_view(Out).substr(start))
      shown += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    Out.replace(start, std::string::npos, shown);
  }
  // Rewrites the appended text in place: it only ever gets shorter.
  size_t to = start;
  for (size_t i = start; i < Out.size(); ++i) {
    if (!isBreak(Out[i])) {
      Out[to++] = Out[i] == '\t' ? ' ' : Out[i];
      continue;
    }
    // A line break and the blanks on either side of it become one space.
    while (to > start && Out[to - 1] == ' ')
      --to;
    while (i + 1 < Out.size() && (isBlank(Out[i + 1]) || isBreak(Out[i + 1])))
      ++i;
    Out[to++] = ' ';
  }
  Out.resize(to);
}

std::string OneLine(std::string_view Text) {
  std::string line;
  AppendOneLine(line, Text);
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

Json JsonOrNull(std::optional<double> Value) {
  if (!Value || !std::isfinite(*Value)) return nullptr;
  return *Value;
}

void PrintJson(std::ostream& Out, const Json& Value) {
  Out << Value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void WriteMessages(std::ostream& Err, std::string_view Messages) {
  if (!Messages.empty()) Err << Messages;
}

} // namespace vormi::cli
