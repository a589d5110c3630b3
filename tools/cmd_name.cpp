// vormi name compress|decompress TEXT: the compact encoding of chemical names.
#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "platform/Utf8.h"

namespace vormi::cli {

namespace {

/// Shows a compressed text with each code (U+0080 to U+00FF, which a terminal
/// cannot show) written as \xNN.
std::string Escape(const std::string& Text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t offset = 0; offset < Text.size();) {
    const char32_t c = DecodeUtf8(Text, offset);
    if (c >= 0x80 && c <= 0xFF) {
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

std::string CodesJson(const std::string& Text) {
  std::string out = "[";
  bool first = true;
  for (size_t offset = 0; offset < Text.size();) {
    const char32_t c = DecodeUtf8(Text, offset);
    if (c < 0x80 || c > 0xFF) continue;
    out += (first ? "" : ", ") + std::to_string(static_cast<unsigned>(c));
    first = false;
  }
  return out + "]";
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "direction (compress or decompress) and TEXT");
  const std::string& direction = args.Positional()[0];
  const std::string& input = args.Positional()[1];
  std::string compressed, expanded;
  if (direction == "compress") {
    compressed = CompressChemName(input);
    expanded = DeCompressChemName(compressed);
  } else if (direction == "decompress") {
    compressed = Unescape(input);
    expanded = DeCompressChemName(compressed);
  } else {
    throw UsageError("direction must be 'compress' or 'decompress', not '" + direction + "'");
  }
  if (args.Has("json")) {
    out << "{\"input\": " << JsonString(input) << ", \"compressed\": " << JsonString(compressed)
        << ", \"codes\": " << CodesJson(compressed) << ", \"expanded\": " << JsonString(expanded)
        << ", \"input_length\": " << Utf8Length(input)
        << ", \"compressed_length\": " << Utf8Length(compressed) << "}\n";
    return 0;
  }
  if (args.Has("raw")) {
    out << (direction == "compress" ? compressed : expanded) << "\n";
    return 0;
  }
  if (direction == "compress") {
    TextTable t;
    t.AddRow({"compressed", Escape(compressed)});
    t.AddRow({"characters",
              std::to_string(Utf8Length(input)) + " -> " + std::to_string(Utf8Length(compressed))});
    t.AddRow({"expands to", expanded});
    t.Print(out);
  } else {
    out << expanded << "\n";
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
