// vormi findformula --mz with --peaks and --top: the candidates of an ion ranked by isotope
// pattern and mass error, and the refusals of the options and of peak files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using Json = nlohmann::json;
using testing::RunVormiIn;
using testing::TempDir;
using testing::WriteFile;

// [M+H]+ of glucose as measured: three peaks 1.5 ppm high, a header and a comment.
constexpr const char* kGlucosePeaks = "m/z\tintensity\n"
                                      "# [M+H]+ of glucose\n"
                                      "181.070937 100000\n"
                                      "182.074384\t6920\n"
                                      "183.075496 1410\r\n";
constexpr const char* kSearch =
    "findformula --mz 181.0707 --ion '[M+H]+' --ppm 5 --high 'C12 H30 N4 O8 S2 P2'";

TEST(FindFormulaRanking, ThePatternRanksGlucoseFirst) {
  TempDir dir;
  WriteFile(dir, "glucose.tsv", kGlucosePeaks);
  const auto ranked = RunVormiIn(dir, std::string(kSearch) + " --peaks glucose.tsv");
  ASSERT_EQ(ranked.code, 0) << ranked.err;
  // The pattern's score: near 1, the peaks being glucose's own 1.5 ppm high.
  EXPECT_EQ(ranked.out.substr(0, ranked.out.find('\n') - 2),
            "1\tC6 H12 O6\t180.063390\t-0.000034\t181.070666\t-0.19\t0.95");
  EXPECT_NE(ranked.out.find("\n5 formulas, ranked by isotope pattern and mass error\n"),
            std::string::npos)
      << ranked.out;

  const auto top = RunVormiIn(dir, std::string(kSearch) + " --peaks glucose.tsv --top 2 --json");
  ASSERT_EQ(top.code, 0) << top.err;
  const Json doc = Json::parse(top.out);
  EXPECT_EQ(doc["peaks"], 3);
  EXPECT_EQ(doc["top"], 2);
  ASSERT_EQ(doc["formulas"].size(), 2u);
  EXPECT_EQ(doc["formulas"][0]["rank"], 1);
  EXPECT_EQ(doc["formulas"][0]["formula"], "C6 H12 O6");
  EXPECT_GE(doc["formulas"][0]["score"], doc["formulas"][1]["score"]);

  // --top alone ranks by the size of the mass error.
  const auto byError = RunVormiIn(dir, std::string(kSearch) + " --top 3 --hill");
  ASSERT_EQ(byError.code, 0) << byError.err;
  EXPECT_EQ(byError.out.substr(0, byError.out.find('\n')),
            "1\tC6H12O6\t180.063390\t-0.000034\t181.070666\t-0.19\t-");
  EXPECT_NE(byError.out.find("\n3 of 5 formulas, ranked by mass error\n"), std::string::npos)
      << byError.out;
}

TEST(FindFormulaRanking, RefusesWhatItCannotRank) {
  TempDir dir;
  WriteFile(dir, "glucose.tsv", kGlucosePeaks);
  WriteFile(dir, "three.tsv", "181.07 100 5\n");
  WriteFile(dir, "word.tsv", "181.07 100\n182.07 many\n");
  WriteFile(dir, "zero.tsv", "181.07 0\n182.07 0\n");
  WriteFile(dir, "negative.tsv", "181.07 -1\n");
  WriteFile(dir, "empty.tsv", "# nothing\n\n");
  WriteFile(dir, "mz.tsv", "0 100\n");
  const std::string high = " --high 'C12 H30 N4 O8'";
  const struct {
    std::string Arguments;
    int Code;
    const char* Said;
  } cases[] = {
      {"findformula --mass 180.06 --peaks glucose.tsv" + high, 2, "give --mz and --ion"},
      {"findformula --mass 180.06 --top 3" + high, 2, "give --mz and --ion"},
      {std::string(kSearch) + " --top 0", 2, "--top"},
      {"findformula --mz 181.07 --ion '[M+H]+' --nominal --top 2" + high, 2, "--nominal"},
      {std::string(kSearch) + " --peaks missing.tsv", 1, "missing.tsv"},
      {std::string(kSearch) + " --peaks three.tsv", 1, "line 1: expected two numbers"},
      {std::string(kSearch) + " --peaks word.tsv", 1, "line 2: expected two numbers"},
      {std::string(kSearch) + " --peaks zero.tsv", 1, "every intensity is 0"},
      {std::string(kSearch) + " --peaks negative.tsv", 1, "line 1: the intensity"},
      {std::string(kSearch) + " --peaks empty.tsv", 1, "holds no peaks"},
      {std::string(kSearch) + " --peaks mz.tsv", 1, "line 1: the m/z must be above 0"},
  };
  for (const auto& c : cases) {
    const auto o = RunVormiIn(dir, c.Arguments);
    EXPECT_EQ(o.code, c.Code) << c.Arguments << ": " << o.err;
    EXPECT_NE(o.err.find(c.Said), std::string::npos) << c.Arguments << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << c.Arguments << ": " << o.out;
  }
}

} // namespace
} // namespace vormi
