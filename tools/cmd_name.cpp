// vormi name compress|decompress TEXT: the compact encoding of chemical names.
#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "platform/Utf8.h"

namespace vormi::cli {

namespace {

/// True for a code point that stands for a name fragment.
bool IsCode(char32_t c) {
  return c >= 0x80 && c <= 0xFF;
}

/// Shows a compressed text with each code (U+0080 to U+00FF, which a terminal
/// cannot show) written as \xNN; a stray byte shows as U+FFFD.
std::string Escape(const std::string& Text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t offset = 0; offset < Text.size();) {
    const size_t start = offset;
    const char32_t c = DecodeUtf8(Text, offset);
    if (offset - start == 1 && c >= 0x80) {
      out += ValidUtf8(Text.substr(start, 1));
    } else if (IsCode(c)) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

/// Reads the \xNN form back into code characters; other text stays.
std::string Unescape(const std::string& Text) {
  std::string out;
  const auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (Text[i] == '\\' && i + 3 < Text.size() && Text[i + 1] == 'x' &&
               hexValue(Text[i + 2]) >= 0 && hexValue(Text[i + 3]) >= 0) {
      AppendUtf8(out, static_cast<char32_t>(hexValue(Text[i + 2]) * 16 + hexValue(Text[i + 3])));
      i += 3;
    } else {
      out += Text[i];
    }
  }
  return out;
}

/// The codes of a compressed text, in order.
Json Codes(const std::string& Text) {
  Json codes = Json::array();
  for (size_t offset = 0; offset < Text.size();) {
    const size_t start = offset;
    const char32_t c = DecodeUtf8(Text, offset);
    if (offset - start == 2 && IsCode(c)) codes.push_back(static_cast<unsigned>(c));
  }
  return codes;
}

/// Refuses a name with characters of the code range, which compression would
/// turn into fragments.
void CheckCompressible(const std::string& Name) {
  if (CanCompressChemName(Name)) return;
  std::vector<std::string> found;
  for (size_t offset = 0; offset < Name.size();) {
    const size_t start = offset;
    const char32_t c = DecodeUtf8(Name, offset);
    if (offset - start == 2 && IsCode(c)) found.push_back("'" + Name.substr(start, 2) + "'");
  }
  std::string list;
  for (size_t i = 0; i < found.size(); ++i)
    list += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + found[i];
  throw DataError("cannot compress '" + Name + "': the compressed form cannot hold " + list +
                  " (its codes for name fragments are the characters U+0080 to U+00FF)");
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "direction (compress or decompress) and TEXT");
  const std::string& direction = args.Positional()[0];
  const std::string& input = args.Positional()[1];
  std::string compressed, expanded;
  if (direction == "compress") {
    CheckCompressible(input);
    compressed = CompressChemName(input);
    expanded = DeCompressChemName(compressed);
  } else if (direction == "decompress") {
    compressed = Unescape(input);
    expanded = DeCompressChemName(compressed);
  } else {
    throw UsageError("direction must be 'compress' or 'decompress', not '" + direction + "'");
  }
  if (args.Has("json")) {
    PrintJson(out, {{"input", ValidUtf8(input)},
                    {"compressed", ValidUtf8(compressed)},
                    {"codes", Codes(compressed)},
                    {"expanded", ValidUtf8(expanded)},
                    {"input_length", Utf8Length(input)},
                    {"compressed_length", Utf8Length(compressed)}});
    return 0;
  }
  if (args.Has("raw")) {
    out << ValidUtf8(direction == "compress" ? compressed : expanded) << "\n";
    return 0;
  }
  if (direction == "compress") {
    TextTable t;
    t.AddRow({"compressed", Escape(compressed)});
    t.AddRow({"characters",
              std::to_string(Utf8Length(input)) + " -> " + std::to_string(Utf8Length(compressed))});
    t.AddRow({"expands to", ValidUtf8(expanded)});
    t.Print(out);
  } else {
    out << ValidUtf8(expanded) << "\n";
  }
  return 0;
}

} // namespace

Command NameCommand() {
  return {"name",
          "name compress|decompress TEXT [--raw] [--json]",
          "Packs a chemical name with the fragment dictionary, or unpacks it. Codes show as \\xNN "
          "(decompress reads that form too).",
          {{"raw", false, "print the result as UTF-8 text, codes unescaped"},
           {"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli
