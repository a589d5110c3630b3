// JSON text written straight into a buffer gives the bytes nlohmann-json's
// `dump` gives the same value: escapes, ill-formed UTF-8 and numbers alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "json_text.h"
#include "text_output.h"

using namespace vormi::cli;

namespace {

/// What `dump` writes for a string, with the error handler the commands use.
std::string DumpedString(const std::string& Text) {
  return Json(Text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Appended(const std::string& Text) {
  std::string out;
  AppendJsonString(out, Text);
  return out;
}

/// Bytes at the edges of what UTF-8 and JSON treat apart.
constexpr unsigned char kEdgeBytes[] = {
    0x00, 0x08, 0x1F, 0x20, 0x22, 0x2F, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
    0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};

} // namespace

TEST(JsonText, StringsAreWrittenAsDumpWritesThem) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* Label;
    std::string In;
    std::string Out;
  } cases[] = {
      {"empty", "", R"("")"},
      {"plain ASCII", "CC(=O)O", R"("CC(=O)O")"},
      {"quote, backslash and slash", "a\"b\\c/d", R"("a\"b\\c/d")"},
      {"control characters with short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"other control characters in lower-case hex", std::string("\x00\x01\x1B\x1F", 4),
       R"("\u0000\u0001\u001b\u001f")"},
      {"DEL as it is", "\x7F", "\"\x7F\""},
      {"two-, three- and four-byte sequences as they are", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"a Latin-1 byte", "M\xFCller", "\"M" + fffd + "ller\""},
      {"a stray continuation byte", "a\x80z", "\"a" + fffd + "z\""},
      {"a cut sequence is one replacement", "\xE2\x82z", "\"" + fffd + "z\""},
      {"a cut sequence before a lead byte", "\xE2\xE2\x82\xAC", "\"" + fffd + "\xE2\x82\xAC\""},
      {"a cut sequence at the end", "ab\xF0\x9F\x98", "\"ab" + fffd + "\""},
      {"an overlong form byte by byte", "\xC0\x80", "\"" + fffd + fffd + "\""},
      {"an overlong three-byte form", "\xE0\x80\x80", "\"" + fffd + fffd + fffd + "\""},
      {"a surrogate", "\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},
      {"bytes that start nothing", "\xF5\xFF", "\"" + fffd + fffd + "\""},
      {"a long text with an escape at either end",
       "\n" + std::string(600, 'x') + "\xC3\xBC" + std::string(600, 'y') + "\"",
       "\"\\n" + std::string(600, 'x') + "\xC3\xBC" + std::string(600, 'y') + "\\\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Appended(c.In), c.Out) << c.Label;
    EXPECT_EQ(Appended(c.In), DumpedString(c.In)) << c.Label;
  }
  // Appending leaves what the buffer held.
  std::string out = "{\"a\":";
  AppendJsonString(out, "\x01");
  EXPECT_EQ(out, R"({"a":"\u0001")");
}

TEST(JsonText, EveryShortByteStringIsWrittenAsDumpWritesIt) {
  // Every string of one or two bytes, three bytes drawn from the edges, every
  // byte within plain text, and longer random strings rich in those edges.
  for (int a = 0; a < 256; ++a) {
    for (int b = -1; b < 256; ++b) {
      std::string text(1, static_cast<char>(a));
      if (b >= 0) text += static_cast<char>(b);
      ASSERT_EQ(Appended(text), DumpedString(text)) << a << " " << b;
    }
  }
  for (const unsigned char a : kEdgeBytes)
    for (const unsigned char b : kEdgeBytes)
      for (const unsigned char c : kEdgeBytes) {
        const std::string text{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        ASSERT_EQ(Appended(text), DumpedString(text)) << int(a) << " " << int(b) << " " << int(c);
      }
  // Each byte at each place of a longer plain text.
  for (int b = 0; b < 256; ++b)
    for (size_t at = 0; at < 17; ++at) {
      std::string text(17, 'x');
      text[at] = static_cast<char>(b);
      ASSERT_EQ(Appended(text), DumpedString(text)) << b << " at " << at;
    }
  std::mt19937 random(24);
  std::uniform_int_distribution<size_t> length(4, 12), edge(0, std::size(kEdgeBytes) - 1);
  std::uniform_int_distribution<int> anyByte(0, 255), pick(0, 1);
  for (int i = 0; i < 50000; ++i) {
    std::string text(length(random), ' ');
    for (char& c : text)
      c = static_cast<char>(pick(random) ? kEdgeBytes[edge(random)] : anyByte(random));
    ASSERT_EQ(Appended(text), DumpedString(text)) << i;
  }
}

TEST(JsonText, TextReadFromFilesShowsEveryStrayByteAsOneReplacement) {
  // A cut sequence gives a replacement for each of its bytes here, where `dump`
  // alone gives one for the whole: the commands show file text as `ValidUtf8` has it.
  for (const std::string text :
       {"", "plain", "M\xFCller", "\xE2\x82z", "\xC3\xBC\n\"", "a\xED\xA0\x80"}) {
    std::string out;
    AppendJsonStringOfValidUtf8(out, text);
    EXPECT_EQ(out, DumpedString(ValidUtf8(text))) << text;
  }
  std::string cut;
  AppendJsonStringOfValidUtf8(cut, "\xE2\x82z");
  EXPECT_EQ(cut, "\"\xEF\xBF\xBD\xEF\xBF\xBDz\"");
}

TEST(JsonText, NumbersAreWrittenAsDumpWritesThem) {
  for (const int64_t value :
       {int64_t{0}, int64_t{-1}, int64_t{18360}, std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::max()}) {
    std::string out;
    AppendJsonNumber(out, value);
    EXPECT_EQ(out, Json(value).dump()) << value;
  }
  const double doubles[] = {0.0,  -0.0, 12.0,    46.069,        119.378, 0.1 + 0.2, 1e15,   1e16,
                            1e-4, 1e-5, -273.15, 123456789.125, 5e-324,  1e308,     2.5e-7, 100.0};
  for (const double value : doubles) {
    std::string out;
    AppendJsonNumberOrNull(out, value);
    EXPECT_EQ(out, Json(value).dump()) << value;
  }
  for (const std::optional<double> missing :
       {std::optional<double>(), std::optional<double>(std::nan("")),
        std::optional<double>(std::numeric_limits<double>::infinity())}) {
    std::string out;
    AppendJsonNumberOrNull(out, missing);
    EXPECT_EQ(out, "null");
  }
}
