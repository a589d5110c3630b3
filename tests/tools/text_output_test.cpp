// The command line's output helpers: valid UTF-8 whatever the input bytes,
// numbers without binary noise, JSON with null for what is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "text_output.h"

using namespace vormi::cli;

// Each case is checked in both forms. Every bad byte becomes one U+FFFD: the overlong "\xC0\xAF"
// gives two, the surrogate three, and "\xE2\x82" cut off at the end two.
TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEveryOtherByte) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* Label;
    std::string In;
    std::string Out;
  } cases[] = {
      {"ASCII", "Benzene", "Benzene"},
      {"two, three and four bytes", "\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"Latin-1 byte", "M\xFCller", "M" + fffd + "ller"},
      {"C1 byte",
       "a\x9B"
       "b",
       "a" + fffd + "b"},
      {"cut at the end", "ab\xE2\x82", "ab" + fffd + fffd},
      {"lone continuation byte", "\x80", fffd},
      {"overlong slash", "\xC0\xAF", fffd + fffd},
      {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"control characters stay", std::string("a\tb\0c", 5), std::string("a\tb\0c", 5)},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUtf8(c.In), c.Out) << c.Label;
    // The text appended to ends in a lone lead byte, and the expected result keeps it. So
    // `AppendValidUtf8` cleans only the new text, not what was already there.
    std::string appended = "x\xC3";
    AppendValidUtf8(appended, c.In);
    EXPECT_EQ(appended, "x\xC3" + c.Out) << c.Label << ": appended";
  }
}

// Only blanks that touch a line break collapse. CR LF counts as one break, as "a\r\nb\rc" giving
// "a b c" shows, while tabs inside a line and blanks at either end stay.
TEST(OneLine, JoinsTheLinesWithSingleSpaces) {
  const struct {
    const char* Label;
    std::string In;
    std::string Out;
  } cases[] = {
      {"one line", "Benzene", "Benzene"},
      {"lines", "line one\nline two\nthree", "line one line two three"},
      {"blanks around the breaks", "first  \n  second\t\n\tthird", "first second third"},
      {"CR LF and a lone CR", "a\r\nb\rc", "a b c"},
      {"blanks inside a line stay", "a  b\tc", "a  b c"},
      {"blanks at either end stay", " a\nb ", " a b "},
      {"not UTF-8", "M\xFCller\nx", "M\xEF\xBF\xBDller x"},
      {"a break first", "\n  b", " b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OneLine(c.In), c.Out) << c.Label;
    // Appending leaves what was there, blanks at its end too.
    std::string appended = "x \t";
    // The "x \t" prefix has trailing blanks that must survive, so trimming around the first joined
    // break does not reach back into earlier text.
    AppendOneLine(appended, c.In);
    EXPECT_EQ(appended, "x \t" + c.Out) << c.Label << ": appended";
  }
}

TEST(NumberText, RoundsAwayBinaryNoiseAndPrintsTheShortestForm) {
  EXPECT_EQ(FormatDouble(119.37812000000001, kWeightDecimals), "119.37812");
  EXPECT_EQ(FormatDouble(0.1 + 0.2, kWeightDecimals), "0.3");
  EXPECT_EQ(FormatDouble(46.068, kWeightDecimals), "46.068");
  EXPECT_EQ(FormatDouble(12.0), "12");
  EXPECT_EQ(FormatDouble(1.007825), "1.007825");
  // Rounding -0.0000001 to six decimals gives a negative zero, which is printed as "0" without a
  // sign.
  EXPECT_EQ(FormatDouble(-0.0000001, 6), "0");
  // At zero decimals 2.5 is expected to print as "2", not "3".
  EXPECT_EQ(FormatDouble(2.5, 0), "2");
  // The rounded value is the double a reader of the text gets.
  EXPECT_EQ(RoundToDecimals(119.37812000000001, 6), 119.37812);
  EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 6)));
}

TEST(JsonText, MissingNumbersAreNullAndPrintedTextIsValidUtf8) {
  EXPECT_TRUE(JsonOrNull(std::nullopt).is_null());
  EXPECT_TRUE(JsonOrNull(std::nan("")).is_null());
  EXPECT_EQ(JsonOrNull(1.5), 1.5);

  std::ostringstream out;
  // The name holds a Latin-1 byte, which must come back as U+FFFD. The weight carries binary noise
  // that the rounding removes.
  PrintJson(out, {{"name", "M\xFCller"}, {"mw", RoundToDecimals(119.37812000000001, 6)}});
  const auto back = nlohmann::json::parse(out.str());
  EXPECT_EQ(back["name"], "M\xEF\xBF\xBDller");
  EXPECT_EQ(back["mw"], 119.37812);
  // Object keys come out sorted, so "mw" is the last member: no comma follows its value, only the
  // line break of the indented form.
  EXPECT_NE(out.str().find("\"mw\": 119.37812\n"), std::string::npos) << out.str();
}
