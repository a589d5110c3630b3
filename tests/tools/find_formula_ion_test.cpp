// vormi findformula from a measured ion: --mz with --ion, tolerances in ppm, the ion's m/z and
// error of each candidate, and the option combinations that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "vormi_cli.h"

namespace {

using vormi::testing::RunVormi;
using Json = nlohmann::json;

const std::string kBounds = " --low 'C0 H0 N0 O0' --high 'C12 H24 N2 O8'";

std::set<std::string> Formulas(const Json& Document) {
  std::set<std::string> out;
  for (const Json& f : Document["formulas"])
    out.insert(f["formula"].get<std::string>());
  return out;
}

// Glucose, C6H12O6, exact mass 180.063388, measured as four different ions.
TEST(FindFormulaFromIon, FindsGlucoseFromEachOfItsIons) {
  struct Case {
    const char* Mz;
    const char* Ion;
    double GlucoseMz; // the ion's m/z of glucose (RDKit's ExactMolWt of the ion); the element
                      // table's exact weights put glucose 2e-6 u above RDKit's
  };
  const Case cases[] = {
      {"181.0707", "[M+H]+", 181.070665},  {"179.0561", "[M-H]-", 179.056112},
      {"91.03897", "[M+2H]2+", 91.038971}, {"361.1341", "[2M+H]+", 361.134053},
      {"203.0526", "[M+Na]+", 203.052609},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ion);
    const auto run = RunVormi(std::string("findformula --mz ") + c.Mz + " --ion '" + c.Ion +
                              "' --ppm 5 --hill --json" + kBounds);
    ASSERT_EQ(run.code, 0) << run.err;
    const Json doc = Json::parse(run.out);
    EXPECT_EQ(doc["ion"], c.Ion);
    EXPECT_EQ(doc["ppm"], 5);
    bool found = false;
    for (const Json& f : doc["formulas"]) {
      const double mz = f["mz"].get<double>();
      const double error = f["error_ppm"].get<double>();
      // Every candidate is within the ppm of the measured m/z, and says by how much.
      EXPECT_LE(std::abs(error), 5.0) << f;
      EXPECT_NEAR(error, (mz - std::stod(c.Mz)) / std::stod(c.Mz) * 1e6, 0.02) << f;
      if (f["formula"] == "C6H12O6") {
        found = true;
        EXPECT_NEAR(mz, c.GlucoseMz, 1e-5);
        EXPECT_EQ(f["exact_weight"], 180.06339);
      }
    }
    EXPECT_TRUE(found) << run.out;
  }
}

// The text output keeps its three columns and adds the ion's m/z and the error in ppm.
TEST(FindFormulaFromIon, TextAddsTheIonsMzAndErrorPerCandidate) {
  const auto run = RunVormi("findformula --mz 181.0707 --ion '[M+H]+' --ppm 5" + kBounds);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "C6 H12 O6\t180.063390\t-0.000034\t181.070666\t-0.19\n1 formula\n");
}

// The ion's m/z and ppm become a neutral mass and tolerance: the same search from --mass with
// that tolerance finds the same formulas.
TEST(FindFormulaFromIon, IsTheNeutralSearchWithTheConvertedTolerance) {
  const std::string bounds = " --high 'C30 H50 N5 O10'";
  const auto ion = RunVormi("findformula --mz 250.1 --ion '[M+2H]2+' --ppm 20 --json" + bounds);
  ASSERT_EQ(ion.code, 0) << ion.err;
  const Json doc = Json::parse(ion.out);
  // 2 * 250.1 - 2 * (1.007825032 - 0.000548580), and 20 ppm of 250.1 on each of two charges.
  EXPECT_NEAR(doc["mass"].get<double>(), 498.185447, 1e-6);
  EXPECT_NEAR(doc["tolerance"].get<double>(), 2 * 250.1 * 20e-6, 1e-12);
  const auto neutral =
      RunVormi(fmt::format("findformula --mass {:.17f} --tol {:.17f} --json{}",
                           doc["mass"].get<double>(), doc["tolerance"].get<double>(), bounds));
  ASSERT_EQ(neutral.code, 0) << neutral.err;
  EXPECT_EQ(Formulas(doc).size(), 8u);
  EXPECT_EQ(Formulas(doc), Formulas(Json::parse(neutral.out)));
  // --ppm beside --mass is of the neutral mass.
  const auto ppm = RunVormi("findformula --mass 180.0634 --ppm 10 --json" + kBounds);
  ASSERT_EQ(ppm.code, 0) << ppm.err;
  EXPECT_NEAR(Json::parse(ppm.out)["tolerance"].get<double>(), 180.0634e-5, 1e-12);
  EXPECT_FALSE(Json::parse(ppm.out)["formulas"][0].contains("error_ppm"));
}

TEST(FindFormulaFromIon, RefusesOptionsThatDoNotGoTogether) {
  struct Case {
    std::string Args;
    int Code;
    std::string Message;
  };
  const std::string high = " --high 'C10 H20 N2 O5'";
  const Case cases[] = {
      {"findformula --mz 181.07" + high, 2,
       "--mz needs --ion, the ion measured (for example --ion \"[M+H]+\" or \"[M-H]-\")"},
      {"findformula --mass 180 --ion '[M+H]+'" + high, 2,
       "--ion needs --mz, the measured m/z of that ion"},
      {"findformula --mass 180 --mz 181 --ion '[M+H]+'" + high, 2,
       "--mass and --mz exclude each other (--mass is a neutral mass, --mz the m/z of an ion)"},
      {"findformula --mz 181 --ion '[M+H]+' --tol 0.01 --ppm 5" + high, 2,
       "--tol and --ppm exclude each other"},
      {"findformula --mass 180 --nominal --ppm 5" + high, 2,
       "--ppm is a tolerance of the exact test; --nominal has none"},
      {"findformula --mz 181 --ion '[M+H]+' --ppm 0" + high, 2, "--ppm must be above 0"},
      {"findformula --mz 181 --ion '[M+H]+' --ppm five" + high, 2,
       "--ppm must be a number, not 'five'"},
      {"findformula --mz -181 --ion '[M+H]+'" + high, 2, "--mz must be above 0"},
      {"findformula --mz 10 --ion '[M+Na]+'" + high, 2,
       "--mz 10 as [M+Na]+ leaves no molecule: its neutral mass would be -12.989221"},
      {"findformula --mz 181 --ion '[M+Xx]+'" + high, 1,
       "--ion: cannot read '[M+Xx]+' from character 4, 'Xx]+': 'Xx' is no element symbol"},
      {"findformula --mz 181 --ion '[M+H]'" + high, 1,
       "--ion: cannot read '[M+H]': the charge is missing after ']' (\"+\", \"2-\")"},
      {"findformula --mz 181 --ion '[0M+H]+'" + high, 1,
       "--ion: cannot read '[0M+H]+' from character 2, '0M+H]+': a multiplier of 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    const auto run = RunVormi(c.Args);
    EXPECT_EQ(run.code, c.Code);
    EXPECT_EQ(run.err, "vormi findformula: " + c.Message + "\n");
    EXPECT_EQ(run.out, "");
  }
}

} // namespace
