// The vormi subcommands for formulas: what they print, and their exit codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "vormi_cli.h"

namespace vormi {
namespace {

using Output = testing::VormiOutcome;
using testing::RunVormi;

TEST(FormulaCommand, PrintsEntriesFormsWeightsAndComparison) {
  const Output out = RunVormi("formula '(C H3)2 C O' --compare 'C3 H6 O'");
  EXPECT_EQ(out.code, 0);
  for (const char* expected :
       {"1      C        6              12           2", "\"C2 H6 C O \"", "\"12C2 1H6 12C 16O \"",
        "58.041865", "nominal weight            58", "0 (same composition)"}) {
    SCOPED_TRACE(expected);
    EXPECT_NE(out.out.find(expected), std::string::npos) << out.out;
  }
  const Output json = RunVormi("formula D2O --json --compare 'H2 O'");
  EXPECT_EQ(json.code, 0);
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed["nominal_weight"], 20);
  EXPECT_EQ(parsed["entries"][0]["mass_number"], 2);
  EXPECT_EQ(parsed["compare"]["answer"], -1);
  EXPECT_EQ(parsed["notes"], nlohmann::json::array());
}

TEST(FormulaCommand, WeightsPrintAtThePrecisionTheyCarry) {
  // The sum of the table's average weights is 119.37812000000001 in binary arithmetic.
  const Output text = RunVormi("formula 'C H Cl3'");
  EXPECT_NE(text.out.find("average weight     119.37812\n"), std::string::npos) << text.out;
  const Output json = RunVormi("formula 'C H Cl3' --json");
  EXPECT_NE(json.out.find("\"average_weight\": 119.37812,"), std::string::npos) << json.out;
  // Technetium has no average weight: the sum is unknown, not a number without it.
  const auto technetium = nlohmann::json::parse(RunVormi("formula 'Tc O4' --json").out);
  EXPECT_TRUE(technetium["average_weight"].is_null()) << technetium;
  EXPECT_NE(RunVormi("formula 'Tc O4'").out.find("average weight     -\n"), std::string::npos);
}

// Standard notation by default: "CO2" is carbon dioxide; the library's own notation, which reads
// symbols in any case, reads it as cobalt.
TEST(FormulaCommand, StandardNotationByDefaultLibraryNotationByOption) {
  const Output dioxide = RunVormi("formula CO2 --json");
  EXPECT_EQ(dioxide.code, 0);
  EXPECT_EQ(nlohmann::json::parse(dioxide.out)["text"], "C O2 ");
  EXPECT_EQ(nlohmann::json::parse(dioxide.out)["hill"], "CO2");
  EXPECT_EQ(dioxide.err, "");
  const Output cobalt = RunVormi("formula CO2 --library-notation --json");
  EXPECT_EQ(nlohmann::json::parse(cobalt.out)["text"], "Co2 ");
  const Output methane = RunVormi("formula 'c h4' --library-notation --json");
  EXPECT_EQ(nlohmann::json::parse(methane.out)["hill"], "CH4");
  // A refusal in JSON says where and why, and still fails.
  const Output refused = RunVormi("formula 'SO42-' --json");
  EXPECT_EQ(refused.code, 1);
  const auto parsed = nlohmann::json::parse(refused.out);
  EXPECT_EQ(parsed["stop_position"], 3);
  EXPECT_NE(parsed["reason"].get<std::string>().find("ambiguous charge"), std::string::npos);
  // Charges and m/z.
  const auto sulfate = nlohmann::json::parse(RunVormi("formula 'SO4^2-' --json").out);
  EXPECT_EQ(sulfate["charge"], -2);
  EXPECT_NEAR(sulfate["mz"].get<double>(), 47.976415, 1e-6);
}

TEST(FormulaCommand, ExitCodes) {
  struct Case {
    const char* Arguments;
    int ExitCode;
  };
  const Case cases[] = {
      {"formula 'C H4'", 0},
      {"formula CH4", 0},
      {"formula CH4 --library-notation", 1},              // "CH" is no symbol
      {"formula '((C H3)2 N)3 P' --library-notation", 1}, // brackets do not nest
      {"formula '(CH4'", 1},
      {"formula 'CH4)'", 1},
      {"formula", 2},
      {"formula 'C H4' --compare", 2},
      {"findformula --mass 16 --high 'C1 H4' --low 'C0'", 2},    // bounds differ in length
      {"findformula --mass 16 --high 'C1 H4' --low 'C0 N0'", 2}, // bounds differ in element
      {"findformula --mass 16 --high 'C1 Xy4'", 1},              // unknown element
      {"findformula --mass 16 --high 'C1 H400'", 1},             // count beyond a byte
      {"findformula --mass 16", 2},                              // no upper bound
      {"findformula --mass sixteen --high 'C1 H4'", 2},
      {"findformula --mass 16 --tol 0 --high 'C1 H4'", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    EXPECT_EQ(RunVormi(c.Arguments).code, c.ExitCode);
  }
}

TEST(FindFormulaCommand, ListsFormulasWithWeightAndDeviation) {
  const Output out = RunVormi("findformula --mass 16 --nominal --plausible "
                              "--low 'C0 H0 N0 O0' --high 'C10 H20 N2 O5'");
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.out, "C H4\t16.031300\t+0.031300\n"
                     "H2 N\t16.018724\t+0.018724\n"
                     "O\t15.994915\t-0.005085\n"
                     "3 formulas\n");
  // Without --low the lower counts are 0; JSON carries the same formulas.
  const Output json = RunVormi("findformula --mass 16 --nominal --plausible --json "
                               "--high 'C10 H20 N2 O5'");
  EXPECT_EQ(json.code, 0);
  const auto parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed["count"], 3);
  EXPECT_EQ(parsed["formulas"][1]["formula"], "H2 N");
  EXPECT_EQ(parsed["formulas"][1]["exact_weight"], 16.018724);
  EXPECT_EQ(parsed["formulas"][1]["deviation"], 0.018724);
  // An isotope in the bounds prints mass numbers; nothing found still reports the count.
  EXPECT_EQ(RunVormi("findformula --mass 17 --nominal --high '13C1 H4'").out,
            "13C 1H4\t17.034655\t+0.034655\n1 formula\n");
  EXPECT_EQ(RunVormi("findformula --mass 5 --high 'C1 H2'").out, "0 formulas\n");
}

} // namespace
} // namespace vormi
