// CAS registry numbers: check digit, text form, parsing, and that formatting and parsing are
// inverse to each other.
#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vormi {
namespace {

// The cases follow the check-digit rule: the digits before the last, weighted 1, 2, 3, ... from
// the right and summed, must end in the last digit. For 7732185 the sum is 8*1 + 1*2 + 2*3 + 3*4 +
// 7*5 + 7*6 = 105, so 5 is right and 6 is not.
TEST(CheckCASNr, CheckDigitRule) {
  struct Case {
    const char* Name;
    int32_t Number;
    bool Expected;
  };
  // A single digit has no weighted digits, so its sum is 0 and only 0 passes. Negative numbers
  // fail even when their absolute value would pass.
  const Case cases[] = {
      {"water 7732-18-5", 7732185, true},
      {"wrong check digit", 7732186, false},
      {"zero", 0, true},
      {"single digit: weighted sum 0", 5, false},
      {"formaldehyde 50-00-0", 50000, true},
      {"benzene 71-43-2", 71432, true},
      {"ethanol 64-17-5", 64175, true},
      {"largest 32-bit number", INT32_MAX, false}, // weighted sum of 214748364 ends in 3
      {"largest valid 32-bit number", 2147483643, true},
      {"negative of a valid number", -7732185, false},
      {"negative single digit", -5, false},
      {"smallest 32-bit number", INT32_MIN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CheckCASNr(c.Number), c.Expected);
  }
}

TEST(FormatCASNr, HyphensBeforeTheLastThreeAndTheLastDigit) {
  struct Case {
    int32_t Number;
    const char* Expected;
  };
  // Short numbers are padded: 123 has last digit 3, middle digits 12 and an empty first part
  // written as 0, giving "0-12-3". Negative numbers give the empty text.
  const Case cases[] = {
      {7732185, "7732-18-5"},
      {50000, "50-00-0"},
      {123, "0-12-3"},
      {0, "0-00-0"},
      {7, "0-00-7"},
      {1234, "1-23-4"},
      {7732186, "7732-18-6"},
      {INT32_MAX, "2147483-64-7"},
      {-5, ""},
      {-7732185, ""},
      {INT32_MIN, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(FormatCASNr(c.Number), c.Expected);
  }
}

TEST(ConvertStrToCASNr, ResultAndNumberLeft) {
  // The sentinel shows whether the call wrote the number. It changes whenever the text has the
  // right shape and fits, even with a wrong check digit, and stays 4242 otherwise.
  constexpr int32_t kBefore = 4242;
  struct Case {
    const char* Name;
    std::string Text;
    bool Expected;
    int32_t NumberAfter;
  };
  // An empty first part is accepted: "-13-5" reads as 135, whose weighted sum 3*1 + 1*2 = 5
  // matches. Only spaces are trimmed, not tabs or newlines.
  const Case cases[] = {
      {"plain", "7732-18-5", true, 7732185},
      {"blanks around", "  7732-18-5   ", true, 7732185},
      {"leading zeros", "0007732-18-5", true, 7732185},
      {"empty first part", "-13-5", true, 135},
      {"zero", "0-00-0", true, 0},
      {"largest 32-bit number that is valid", "2147483-64-3", true, 2147483643},
      {"wrong check digit stores the number", "7732-18-6", false, 7732186},
      {"one hyphen", "773218-5", false, kBefore},
      {"one hyphen, three from the end", "7732-185", false, kBefore},
      {"three hyphens", "77-32-18-5", false, kBefore},
      {"hyphens too close", "7732-1-85", false, kBefore},
      {"no hyphen", "7732185", false, kBefore},
      {"empty", "", false, kBefore},
      {"single blank", " ", false, kBefore},
      {"only hyphens", "--", false, kBefore},
      {"tab is not trimmed", "\t7732-18-5", false, kBefore},
      {"newline is not trimmed", "7732-18-5\n", false, kBefore},
      {"letter among the digits", "77a2-18-5", false, kBefore},
      {"letters only", "abcd-ef-g", false, kBefore},
      {"blank inside", "77 32-18-5", false, kBefore},
      {"plus sign", "+7732-18-5", false, kBefore},
      {"minus sign makes a third hyphen", "-7732-18-5", false, kBefore},
      {"too large for 32 bits", "2147483-64-8", false, kBefore},
      {"far too many digits", "99999999999999999999-99-9", false, kBefore},
      {"full-width digit", "7732-1\xEF\xBC\x98-5", false, kBefore},
      {"stray UTF-8 byte", "7732-18-\xC3", false, kBefore},
      {"embedded NUL", std::string("7732-1\0-5", 9), false, kBefore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset for each case, so a write in one case cannot carry into the next.
    int32_t number = kBefore;
    EXPECT_EQ(ConvertStrToCASNr(c.Text, number), c.Expected);
    EXPECT_EQ(number, c.NumberAfter);
  }
}

TEST(CASNumbers, FormatAndConvertAreInverseForValidNumbers) {
  int32_t valid = 0;
  auto checkRoundTrip = [&valid](int32_t n) {
    if (!CheckCASNr(n)) return;
    ++valid;
    int32_t parsed = -1;
    ASSERT_TRUE(ConvertStrToCASNr(FormatCASNr(n), parsed)) << n;
    ASSERT_EQ(parsed, n);
  };
  // The 390000 numbers from 10000 to 399999 form 39000 full groups of ten, each with one valid
  // member.
  for (int32_t n = 10000; n < 400000; ++n)
    checkRoundTrip(n);
  // The loop stops below INT32_MAX because ++n at INT32_MAX would overflow; the last number is
  // checked on its own below.
  for (int32_t n = INT32_MAX - 200000; n < INT32_MAX; ++n)
    checkRoundTrip(n);
  checkRoundTrip(INT32_MAX);
  // Exactly one number of every ten that differ only in the last digit is valid.
  EXPECT_EQ(valid, 59000);
}

TEST(CASNumbers, ConvertRejectsWhatFormatMakesOfAWrongCheckDigit) {
  for (int32_t n = 10000; n < 20000; ++n) {
    // Every invalid number still formats to a well-shaped text, so its value is stored while false
    // is returned.
    if (CheckCASNr(n)) continue;
    int32_t parsed = -1;
    ASSERT_FALSE(ConvertStrToCASNr(FormatCASNr(n), parsed)) << n;
    ASSERT_EQ(parsed, n);
  }
}

TEST(CASNumbers, TenDigitNumbersNeedSixtyFourBits) {
  // Registry numbers of ten digits are assigned today; they pass 2^31.
  constexpr int64_t kTenDigits = 2628280408;
  int64_t parsed = 0;
  // The 64-bit overload takes this text. The weighted sum of 262828040 is 178, which ends in the
  // check digit 8.
  EXPECT_TRUE(ConvertStrToCASNr("2628280-40-8", parsed));
  EXPECT_EQ(parsed, kTenDigits);
  EXPECT_TRUE(CheckCASNr(kTenDigits));
  EXPECT_FALSE(CheckCASNr(kTenDigits + 1));
  EXPECT_EQ(FormatCASNr(kTenDigits), "2628280-40-8");
  // The largest number of 63 bits parses; one digit more is refused, unassigned.
  int64_t big = 7;
  // 9223372036854775807 is INT64_MAX: it fits, so it is stored although the check fails.
  EXPECT_FALSE(ConvertStrToCASNr("9223372036854775-80-7", big)); // wrong check digit, stored
  EXPECT_EQ(big, INT64_MAX);
  big = 7;
  // One more digit goes past INT64_MAX, so nothing is stored and big keeps 7.
  EXPECT_FALSE(ConvertStrToCASNr("92233720368547758-08-7", big));
  EXPECT_EQ(big, 7);
  // The 32-bit overload refuses what does not fit and leaves the number alone.
  int32_t narrow = 5;
  // The same text is too large for 32 bits, so the value stays 5.
  EXPECT_FALSE(ConvertStrToCASNr("2628280-40-8", narrow));
  EXPECT_EQ(narrow, 5);
  EXPECT_TRUE(ConvertStrToCASNr("7732-18-5", narrow));
  EXPECT_EQ(narrow, 7732185);
  // Through the table: number and text.
  TCTab t;
  // SetCASNr takes text, and the table hands back both the 64-bit number and the same text.
  t.SetCASNr("2628280-40-8");
  EXPECT_EQ(t.BinCASNr(), kTenDigits);
  EXPECT_EQ(t.GetCASNr(), "2628280-40-8");
}

} // namespace
} // namespace vormi
