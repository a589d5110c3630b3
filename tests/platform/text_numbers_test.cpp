// The shared rules for blanks and numbers: which bytes are blanks, what each
// trim removes, which tokens are numbers and their values, and that the text
// file's free-format reads follow the same rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "platform/TextFile.h"
#include "platform/TextNumbers.h"

using namespace vormi;

namespace {

struct DecimalCase {
  const char* Token;
  std::optional<double> Value; // nullopt: not a number
};

// Tokens on both sides of every rule: signs, points, exponents, the forms that
// are never numbers, the length limit and the range of a double.
const DecimalCase kDecimals[] = {
    {"0", 0.0},
    {"-0.0000", -0.0},
    {"1.2345", 1.2345},
    {"-1234.5678", -1234.5678},
    {".5", 0.5},
    {"5.", 5.0},
    {"-.5", -0.5},
    {"007.25", 7.25},
    {"+4.5", 4.5},
    {"1e3", 1000.0},
    {"-2.5E-3", -0.0025},
    {"1.5e+2", 150.0},
    {"0.1234567890123456789", 0.1234567890123456789},
    {"123456789012345.6", 123456789012345.6},
    {"9999999999999999", 9999999999999999.0},
    {"++4", std::nullopt},
    {"+-4", std::nullopt},
    {"-+1", std::nullopt},
    {"--1", std::nullopt},
    {"1.2.3", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {".", std::nullopt},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"1x", std::nullopt},
    {"1-", std::nullopt},
    {"1e", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"nan", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
};

} // namespace

TEST(TextNumbers, BlanksAreTheBytesUpToTheSpace) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    SCOPED_TRACE(b);
    EXPECT_EQ(text::IsBlank(c), b <= 0x20);
    EXPECT_EQ(text::IsLineEnd(c), b == '\n' || b == '\r');
    EXPECT_EQ(text::IsBlankInLine(c), b <= 0x20 && b != '\n' && b != '\r');
  }
}

TEST(TextNumbers, LineEndsAreFoundWhereverTheyStand) {
  // An LF or a CR at every position of texts of every length up to a few
  // blocks, among bytes of every value; the first one must be found.
  std::mt19937 random(7);
  for (size_t length = 0; length <= 70; ++length)
    for (size_t at = 0; at <= length; ++at)
      for (const char end : {'\n', '\r'}) {
        std::string text(length, ' ');
        for (char& c : text)
          do
            c = static_cast<char>(random());
          while (text::IsLineEnd(c));
        if (at < length) text[at] = end;
        if (at + 1 < length && random() % 2) text[at + 1 + random() % (length - at - 1)] = '\n';
        const char* found = text::FindLineEnd(text.data(), text.data() + text.size());
        ASSERT_EQ(found - text.data(), static_cast<std::ptrdiff_t>(at)) << length;
      }
}

TEST(TextNumbers, TrimBlanksTakesControlBytesTrimSpacesOnlySpaces) {
  struct Case {
    std::string_view Text, Blanks, Spaces;
  };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  50-00-0  ", "50-00-0", "50-00-0"},
      {"\t50-00-0\r\n", "50-00-0", "\t50-00-0\r\n"},
      {std::string_view("\0 x \x1f", 5), "x", std::string_view("\0 x \x1f", 5)},
      {"a b", "a b", "a b"},
      {"\xC3\xA9 ", "\xC3\xA9", "\xC3\xA9"}, // bytes above 0x7F are no blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Text)));
    EXPECT_EQ(text::TrimBlanks(c.Text), c.Blanks);
    EXPECT_EQ(text::TrimSpaces(c.Text), c.Spaces);
  }
}

TEST(TextNumbers, DecimalTokens) {
  for (const DecimalCase& c : kDecimals) {
    SCOPED_TRACE(c.Token);
    double value = 42.0;
    const bool read = text::ParseDecimal(c.Token, value);
    ASSERT_EQ(read, c.Value.has_value());
    if (!read) {
      EXPECT_EQ(value, 42.0); // a refused token leaves the value alone
      continue;
    }
    EXPECT_EQ(value, *c.Value);
    EXPECT_EQ(std::signbit(value), std::signbit(*c.Value));
  }
  const std::string longest = "1." + std::string(text::kLongestNumber - 2, '0');
  double value = 0;
  EXPECT_TRUE(text::ParseDecimal(longest, value));
  EXPECT_EQ(value, 1.0);
  EXPECT_FALSE(text::ParseDecimal(longest + "0", value)) << "longer than the limit";
}

TEST(TextNumbers, PlainDecimalsAreCorrectlyRounded) {
  // The short path divides an integer mantissa by a power of ten; it must give
  // the double that a full conversion gives, for every length and point position.
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string token = random() % 2 ? "-" : "";
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + random() % 10);
    }
    SCOPED_TRACE(token);
    double value = 0;
    ASSERT_TRUE(text::ParseDecimal(token, value));
    EXPECT_EQ(value, std::strtod(token.c_str(), nullptr));
  }
}

TEST(TextNumbers, IntegerTokensAndTheirRanges) {
  struct Case {
    const char* Token;
    std::optional<int64_t> Int32, Int64; // nullopt: refused for that type
    bool IntegerForm;                    // a sign and digits, whatever the size
  };
  const Case cases[] = {
      {"0", 0, 0, true},
      {"-0", 0, 0, true},
      {"+7", 7, 7, true},
      {"0000000001", 1, 1, true},
      {"999999999", 999999999, 999999999, true},
      {"-999999999", -999999999, -999999999, true},
      {"2147483647", 2147483647, 2147483647, true},
      {"-2147483648", -2147483648LL, -2147483648LL, true},
      {"2147483648", std::nullopt, 2147483648LL, true},
      {"-2147483649", std::nullopt, -2147483649LL, true},
      {"9223372036854775807", std::nullopt, 9223372036854775807LL, true},
      {"9223372036854775808", std::nullopt, std::nullopt, true},
      {"++4", std::nullopt, std::nullopt, false},
      {"+-4", std::nullopt, std::nullopt, false},
      {"-", std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, false},
      {"1.0", std::nullopt, std::nullopt, false},
      {"1e3", std::nullopt, std::nullopt, false},
      {" 1", std::nullopt, std::nullopt, false},
      {"12a", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Token);
    int32_t v32 = 42;
    ASSERT_EQ(text::ParseInteger(c.Token, v32), c.Int32.has_value());
    EXPECT_EQ(v32, c.Int32.value_or(42));
    int64_t v64 = 42;
    ASSERT_EQ(text::ParseInteger(c.Token, v64), c.Int64.has_value());
    EXPECT_EQ(v64, c.Int64.value_or(42));
    // The form alone tells "too large" from "not a number".
    EXPECT_EQ(text::IsIntegerText(c.Token), c.IntegerForm);
  }
  uint8_t byte = 0;
  EXPECT_TRUE(text::ParseInteger("255", byte));
  EXPECT_EQ(byte, 255);
  EXPECT_FALSE(text::ParseInteger("256", byte));
  EXPECT_FALSE(text::ParseInteger("-1", byte));
}

TEST(TextNumbers, FreeFormatReadsFollowTheSameRules) {
  // A token the rules refuse raises the invalid-number error; any other gives
  // the value the rules give.
  for (const DecimalCase& c : kDecimals) {
    const std::string token = c.Token;
    if (token.empty() || text::IsBlank(token.front()) || text::IsBlank(token.back())) continue;
    SCOPED_TRACE(token);
    TextFile f = TextFile::FromString(" \n" + token + "\n");
    if (c.Value) {
      EXPECT_EQ(f.ReadFloat(), *c.Value);
    } else {
      EXPECT_THROW(f.ReadFloat(), EInOutError);
    }
    int32_t expected = 0;
    const bool isInteger = text::ParseInteger(token, expected);
    TextFile g = TextFile::FromString(token);
    if (isInteger) {
      EXPECT_EQ(g.ReadInteger(), expected);
    } else {
      EXPECT_THROW(g.ReadInteger(), EInOutError);
    }
  }
  TextFile tooLong = TextFile::FromString(std::string(text::kLongestNumber + 1, '1'));
  EXPECT_THROW(tooLong.ReadInteger(), EInOutError);
}

TEST(TextNumbers, FixedColumnsReadWhatTheTrimmedTokenReads) {
  // Fields of every width up to the longest fixed-point field, from bytes that
  // numbers are made of and some they are not: whenever a fixed-column read
  // takes a field, trimming it and reading the token must take it too, with
  // the same value to the bit; the fields that files write must be taken.
  const std::string_view alphabet = "  0123456789-.+eE\tx:/\x7f";
  std::mt19937 random(20261213);
  const auto bits = [](double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  };
  int taken = 0;
  for (int round = 0; round < 400000; ++round) {
    const size_t width = 1 + random() % (text::kExactDigits + 1);
    std::string field(width, ' ');
    for (char& c : field)
      c = random() % 3 == 0 ? ' ' : alphabet[random() % alphabet.size()];
    SCOPED_TRACE(testing::PrintToString(field));
    for (size_t decimals = 0; decimals < width; ++decimals) {
      double fixed = 0, token = 0;
      if (!text::ParseFixedPoint(field, decimals, fixed)) continue;
      ++taken;
      ASSERT_TRUE(text::ParseDecimal(text::TrimBlanks(field), token)) << decimals;
      ASSERT_EQ(bits(fixed), bits(token)) << decimals;
    }
    int32_t integer = 0, integerToken = 0;
    if (text::ParseRightAligned(field, integer)) {
      ASSERT_TRUE(text::ParseInteger(text::TrimBlanks(field), integerToken));
      ASSERT_EQ(integer, integerToken);
    }
  }
  EXPECT_GT(taken, 1000) << "the random fields must reach the fixed-point reads";

  char field[32];
  for (int round = 0; round < 100000; ++round) {
    const int decimals = static_cast<int>(random() % 7);
    const double value = std::uniform_real_distribution<>(-1, 1)(random) *
                         std::pow(10.0, static_cast<int>(random() % 6) - 1);
    std::snprintf(field, sizeof field, "%#10.*f", decimals, value); // the point always written
    SCOPED_TRACE(field);
    double fixed = 0, token = 0;
    ASSERT_TRUE(text::ParseFixedPoint(field, static_cast<size_t>(decimals), fixed));
    ASSERT_TRUE(text::ParseDecimal(text::TrimBlanks(field), token));
    ASSERT_EQ(bits(fixed), bits(token));
    const int32_t whole = static_cast<int32_t>(value * 1000);
    std::snprintf(field, sizeof field, "%*d", 1 + static_cast<int>(random() % 9), whole);
    int32_t integer = 0;
    ASSERT_TRUE(text::ParseRightAligned(std::string_view(field), integer));
    ASSERT_EQ(integer, whole);
  }
}
