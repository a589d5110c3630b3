// The element, X-ray line, CAS and name commands: their JSON parses, gives null for
// what the tables do not hold, and agrees with the text output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "vormi_cli.h"

using vormi::testing::RunVormi;
using Json = nlohmann::json;

TEST(ElementCommand, JsonHasNullWhereTheTablesHoldNothing) {
  const auto iron = RunVormi("element Fe --json");
  ASSERT_EQ(iron.code, 0) << iron.err;
  const Json fe = Json::parse(iron.out);
  EXPECT_EQ(fe["atomic_number"], 26);
  EXPECT_EQ(fe["average_weight"], 55.847);
  EXPECT_EQ(fe["xray_lines"]["K"], 6.398);

  // Lawrencium has no average weight, no radius and no X-ray lines in the tables.
  const auto lr = RunVormi("element 103 --json");
  ASSERT_EQ(lr.code, 0) << lr.err;
  const Json lawrencium = Json::parse(lr.out);
  for (const char* key : {"average_weight", "vdw_radius"})
    EXPECT_TRUE(lawrencium[key].is_null()) << key << ": " << lawrencium[key];
  for (const char* series : {"K", "L", "M"})
    EXPECT_TRUE(lawrencium["xray_lines"][series].is_null()) << series;
  const auto text = RunVormi("element Lr");
  EXPECT_NE(text.out.find("average weight      -\n"), std::string::npos) << text.out;
}

TEST(EdxCommand, JsonListsTheLinesOfTheWindow) {
  const auto o = RunVormi("edx 6.3 6.5 --json");
  ASSERT_EQ(o.code, 0) << o.err;
  const Json edx = Json::parse(o.out);
  ASSERT_EQ(edx["count"], 2);
  EXPECT_EQ(edx["lines"][0],
            Json({{"energy", 6.398}, {"atomic_number", 26}, {"symbol", "Fe"}, {"series", "K"}}));
  EXPECT_EQ(edx["lines"][1]["symbol"], "Dy");
  EXPECT_EQ(edx["lines"][1]["series"], "L");
  // A window of one energy is no reversed range.
  EXPECT_EQ(RunVormi("edx 6.398 6.398").code, 0);
}

TEST(NameCommand, JsonCodesExpandBackToTheName) {
  const auto o = RunVormi("name compress 2-Methylpropan-1-ol --json");
  ASSERT_EQ(o.code, 0) << o.err;
  const Json name = Json::parse(o.out);
  EXPECT_EQ(name["expanded"], "2-methylpropan-1-ol");
  EXPECT_LT(name["compressed_length"], name["input_length"]);
  ASSERT_FALSE(name["codes"].empty());
  for (const auto& code : name["codes"])
    EXPECT_TRUE(code >= 0x80 && code <= 0xFF) << code;
  // The escaped form of the codes reads back through decompress.
  const auto text = RunVormi("name compress 2-Methylpropan-1-ol");
  const std::string line = text.out.substr(0, text.out.find('\n'));
  const std::string escaped = line.substr(line.rfind(' ') + 1);
  EXPECT_EQ(RunVormi("name decompress '" + escaped + "'").out, "2-methylpropan-1-ol\n");
}

TEST(CasCommand, NumbersBeyondThirtyTwoBitsAndWrongCheckDigits) {
  const struct {
    const char* Input;
    int Code;
    int64_t Number; // -1: no JSON
    const char* Text;
    const char* Error;
  } cases[] = {
      {"7732-18-5", 0, 7732185, "7732-18-5", ""},
      {"2628280-40-8", 0, 2628280408, "2628280-40-8", ""}, // ten digits, assigned today
      {"2628280408", 0, 2628280408, "2628280-40-8", ""},
      {"50-00-1", 1, 50001, "50-00-1", "vormi cas: '50-00-1' has a wrong check digit\n"},
      {"99999999999999999999-00-0", 1, -1, "",
       "vormi cas: '99999999999999999999-00-0' is outside the CAS number range\n"},
      {"12-34-5x", 1, -1, "", "vormi cas: '12-34-5x' is not a CAS number (digits, then -NN-D)\n"},
      // Plain numbers: too large for any CAS number is a data error, not a number at all
      // (or a second sign) is a usage error.
      {"99999999999999999999", 1, -1, "",
       "vormi cas: '99999999999999999999' is outside the CAS number range\n"},
      {"+7732185", 0, 7732185, "7732-18-5", ""},
      {"++7732185", 2, -1, "", "vormi cas: CAS number must be an integer, not '++7732185'\n"},
      {"12a", 2, -1, "", "vormi cas: CAS number must be an integer, not '12a'\n"},
  };
  for (const auto& c : cases) {
    const auto o = RunVormi(std::string("cas --json ") + c.Input);
    EXPECT_EQ(o.code, c.Code) << c.Input;
    EXPECT_EQ(o.err, c.Error) << c.Input;
    if (c.Number < 0) continue;
    const Json cas = Json::parse(o.out);
    EXPECT_EQ(cas["number"], c.Number) << c.Input;
    EXPECT_EQ(cas["text"], c.Text) << c.Input;
    EXPECT_EQ(cas["valid"], c.Code == 0) << c.Input;
  }
}
