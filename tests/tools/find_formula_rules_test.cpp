// vormi findformula --rules: candidates failing chemical rules left out after the search, the
// default upper bound of --mz from the golden rules' count limits, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cform/Vormi_formula.h"
#include "cform/Vormi_formula_rules.h"
#include "vormi_cli.h"

namespace {

using vormi::testing::RunVormi;
using Json = nlohmann::json;

const std::string kGlucoseIon = "findformula --mz 181.0707 --ion '[M+H]+' --ppm 5";
const std::string kDefaultNote =
    "vormi findformula: note: no --high: the golden rules' count limits for the neutral mass "
    "180.0634: C39 H72 N20 O20 P9 S10 F16 Cl10 Br5 I5 Si8\n";

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

vormi::Formula ReadHill(const std::string& Text) {
  const vormi::FormulaReading r = vormi::ReadFormula(Text);
  EXPECT_TRUE(r.Ok) << Text;
  return r.Value;
}

// The filter keeps exactly the candidates of the plain search that pass the library's rules,
// each line as the plain search prints it.
TEST(FindFormulaRules, KeepExactlyTheCandidatesThatPass) {
  for (const std::string list : {"golden", "rdbe", "ratios,hnops", "golden,plausible"}) {
    SCOPED_TRACE(list);
    const auto plain = RunVormi(kGlucoseIon + " --hill");
    const auto kept = RunVormi(kGlucoseIon + " --hill --rules " + list);
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(kept.code, 0) << kept.err;
    const vormi::FormulaRules rules = *vormi::ReadFormulaRules(list);
    std::vector<std::string> expected;
    for (const std::string& line : Lines(plain.out)) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue; // the count
      if (vormi::CheckFormulaRules(ReadHill(line.substr(0, tab)), rules).Passed())
        expected.push_back(line);
    }
    std::vector<std::string> got = Lines(kept.out);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(),
              std::to_string(expected.size()) + (expected.size() == 1 ? " formula" : " formulas"));
    got.pop_back();
    EXPECT_EQ(got, expected);
    EXPECT_LT(expected.size(), Lines(plain.out).size() - 1);
  }
}

// Without --high the golden rules' limits for the neutral mass bound the search, named on
// stderr; glucose is among the candidates, and the JSON gives each candidate's RDBE.
TEST(FindFormulaRules, DefaultBoundsFromAnMzFindGlucose) {
  const auto run = RunVormi(kGlucoseIon + " --rules golden --hill --json");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, kDefaultNote);
  const Json doc = Json::parse(run.out);
  EXPECT_EQ(doc["rules"], "golden");
  EXPECT_EQ(doc["high"], "C39 H72 N20 O20 P9 S10 F16 Cl10 Br5 I5 Si8");
  std::set<std::string> formulas;
  for (const Json& f : doc["formulas"]) {
    const std::string text = f["formula"].get<std::string>();
    formulas.insert(text);
    EXPECT_EQ(f["rdbe"].get<double>(), vormi::Rdbe(ReadHill(text))) << text;
  }
  EXPECT_TRUE(formulas.count("C6H12O6")) << run.out;
  // A host reaches the same rules through the shared library.
  EXPECT_TRUE(
      vormi::CheckFormulaRules(ReadHill("C6H12O6"), vormi::FormulaRules::Golden()).Passed());
  EXPECT_EQ(doc["count"], formulas.size());
  // The same search without rules: the default bounds apply alone, and the JSON keeps its
  // shape without "rdbe" or "rules".
  const auto plain = RunVormi(kGlucoseIon + " --json");
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.err, kDefaultNote);
  const Json all = Json::parse(plain.out);
  EXPECT_FALSE(all.contains("rules"));
  EXPECT_FALSE(all["formulas"][0].contains("rdbe"));
  EXPECT_GT(all["count"].get<size_t>(), formulas.size());
}

TEST(FindFormulaRules, Refusals) {
  struct Case {
    std::string Args;
    std::string Message;
  };
  const std::string known =
      " (known: golden, rdbe, nitrogen, senior, ratios, hnops, counts, plausible)";
  const Case cases[] = {
      {kGlucoseIon + " --rules gold", "--rules 'gold': unknown rule 'gold'" + known},
      {kGlucoseIon + " --rules rdbe,,senior", "--rules 'rdbe,,senior': an empty rule name"},
      {kGlucoseIon + " --rules ''", "--rules '': no rule named"},
      {"findformula --mass 180.0634 --rules golden",
       "missing --high (for example --high \"C10 H20 N2 O5\")"},
      {kGlucoseIon + " --low 'C0 H0'", "--low needs --high (without --high the bounds start at 0)"},
      {"findformula --mz 3100 --ion '[M+H]+' --ppm 5",
       "the neutral mass 3098.9927 is beyond the golden rules' count limits (below 3000 u): give "
       "--high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    const auto run = RunVormi(c.Args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "vormi findformula: " + c.Message + "\n");
    EXPECT_EQ(run.out, "");
  }
  // Beyond the count limits a bound given by hand still searches.
  EXPECT_EQ(RunVormi("findformula --mz 3100 --ion '[M+H]+' --ppm 5 --high 'C2'").code, 0);
}

} // namespace
