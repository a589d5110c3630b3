// Ion types: reading "[nM+X-Y]z", the m/z of a neutral mass and back, tolerances in ppm, and
// refusals that name the place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_formula.h"
#include "cform/Vormi_ion.h"
#include "platform/Utf8.h"

namespace vormi {
namespace {

double Glucose() {
  return ReadFormula("C6H12O6").Value.ExactMass();
}

struct IonCase {
  const char* Text;
  int32_t Multiplier;
  int32_t Charge;
  const char* Added;   // Hill text, "" for nothing
  const char* Removed; // Hill text, "" for nothing
  double GlucoseMz;    // m/z of this ion of glucose
};

// The m/z are RDKit's: ExactMolWt of glucose with ExactMolWt of [H+], [Na+], [NH4+], [K+],
// [Cl-] added or taken away (RDKit counts the electrons of a charge). By hand for [M+H]+:
// 180.063388 + 1.007825032 - 0.000548580 = 181.070665; for [M-H]-: 180.063388 - 1.007825032
// + 0.000548580 = 179.056112. The element table's exact weights put glucose 2e-6 u above
// RDKit's 180.063388.
const IonCase kIons[] = {
    {"[M+H]+", 1, 1, "H", "", 181.070665},
    {"[M+Na]+", 1, 1, "Na", "", 203.052609},
    {"[M+NH4]+", 1, 1, "H4N", "", 198.097214},
    {"[M+K]+", 1, 1, "K", "", 219.026546},
    {"[M-H]-", 1, -1, "", "H", 179.056112},
    {"[M+Cl]-", 1, -1, "Cl", "", 215.032789},
    {"[M]+", 1, 1, "", "", 180.062840},
    {"[M+2H]2+", 1, 2, "H2", "", 91.038971},
    {"[M+2H]++", 1, 2, "H2", "", 91.038971},
    {"[M-2H]2-", 1, -2, "", "H2", 89.024418},
    {"[2M+H]+", 2, 1, "H", "", 361.134053},
    {"[M+H-H2O]+", 1, 1, "H", "H2O", 163.060100},
    {"[M+Na-2H]-", 1, -1, "Na", "H2", 201.038056},
    // Signs as typeset: superscript plus, U+2212 minus.
    {"[M+H]\u207A", 1, 1, "H", "", 181.070665},
    {"[M\u2212H]\u2212", 1, -1, "", "H", 179.056112},
};

TEST(IonType, CommonIonsOfGlucoseAgreeWithRdkit) {
  ASSERT_NEAR(Glucose(), 180.063388104, 1e-5);
  for (const IonCase& c : kIons) {
    SCOPED_TRACE(c.Text);
    const IonTypeReading r = ReadIonType(c.Text);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.StopPosition, static_cast<int32_t>(Utf8Length(c.Text)) + 1);
    EXPECT_EQ(r.Value.Multiplier(), c.Multiplier);
    EXPECT_EQ(r.Value.Charge(), c.Charge);
    EXPECT_EQ(r.Value.Added().HillText(), c.Added);
    EXPECT_EQ(r.Value.Removed().HillText(), c.Removed);
    EXPECT_NEAR(r.Value.MzOf(Glucose()), c.GlucoseMz, 1e-5);
    EXPECT_NEAR(r.Value.NeutralMassOf(c.GlucoseMz), Glucose(), 2e-5);
    EXPECT_NEAR(r.Value.MzOf(r.Value.NeutralMassOf(c.GlucoseMz)), c.GlucoseMz, 1e-9);
  }
}

// The formula itself, with the library's own masses: n M, the adducts' neutral masses and z
// electrons, over |z|.
TEST(IonType, MzIsMultipliedMassWithAdductsLessElectronsOverCharge) {
  const double m = Glucose();
  const double h = ExactAtWeight(1), na = ExactAtWeight(11), o = ExactAtWeight(8);
  const double e = ElectronMass;
  struct Case {
    const char* Text;
    double Mz;
  };
  const Case cases[] = {
      {"[M+H]+", m + h - e},
      {"[M-H]-", m - h + e},
      {"[M]+", m - e},
      {"[M+2H]2+", (m + 2 * h - 2 * e) / 2},
      {"[M-2H]2-", (m - 2 * h + 2 * e) / 2},
      {"[2M+H]+", (2 * m + h - e)},
      {"[3M+Na]+", (3 * m + na - e)},
      {"[M+H-H2O]+", m + h - (2 * h + o) - e},
      {"[M+2Na-H]+", m + 2 * na - h - e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const IonType ion = ReadIonType(c.Text).Value;
    EXPECT_NEAR(ion.MzOf(m), c.Mz, 1e-9);
    EXPECT_NEAR(ion.NeutralMassOf(c.Mz), m, 1e-9);
  }
}

// Inside the bracket a leading number counts the formula after it: "2H" is two hydrogens, and
// "13C" thirteen carbons, where formula text would read hydrogen 2 and carbon 13. An isotope
// is written in its own brackets.
TEST(IonType, LeadingDigitsAreCountsNeverMassNumbers) {
  struct Case {
    const char* Text;
    const char* Added;
  };
  const Case cases[] = {
      {"[M+2H]2+", "H2"},          {"[M+13C]+", "C13"}, {"[M+2NH4]2+", "H8N2"},
      {"[M+[13C]H3]+", "[13C]H3"}, {"[M+D]+", "D"},     {"[M+2Na+H]3+", "HNa2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const IonTypeReading r = ReadIonType(c.Text);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.Value.Added().HillText(), c.Added);
  }
}

// A candidate fits when its ion's m/z is within the ppm of the measured m/z; the neutral
// tolerance is the one that says the same of the neutral mass, whatever the charge and
// multiplier.
TEST(IonType, NeutralToleranceMatchesThePpmOfTheMeasuredMz) {
  constexpr double kPpm = 5;
  for (const IonCase& c : kIons) {
    SCOPED_TRACE(c.Text);
    const IonType ion = ReadIonType(c.Text).Value;
    const double measured = c.GlucoseMz;
    const double mzTol = PpmTolerance(measured, kPpm);
    EXPECT_DOUBLE_EQ(mzTol, measured * 5e-6);
    const double center = ion.NeutralMassOf(measured);
    const double tol = ion.NeutralTolerance(mzTol);
    for (const double side : {-1.0, 1.0}) {
      EXPECT_LT(std::abs(ion.MzOf(center + side * 0.99 * tol) - measured), mzTol);
      EXPECT_GT(std::abs(ion.MzOf(center + side * 1.01 * tol) - measured), mzTol);
      EXPECT_NEAR(PpmError(ion.MzOf(center + side * tol), measured), side * kPpm, 1e-6);
    }
  }
}

TEST(IonType, RefusalsNameThePlaceAndTheReason) {
  struct Case {
    const char* Text;
    int32_t Position;
    const char* Why; // a part of the reason
  };
  const Case cases[] = {
      {"", 1, "empty"},
      {"M+H+", 1, "starts with '['"},
      {"[M+H]", 6, "charge is missing"},
      {"[M+Xx]+", 4, "no element symbol"},
      {"[M\u2212Xx]\u2212", 4, "no element symbol"}, // positions count characters, not bytes
      {"[0M+H]+", 2, "multiplier of 0"},
      {"[M+H]0", 6, "charge of 0"},
      {"[M+H]0+", 6, "charge of 0"},
      {"[M+H", 1, "'[' is not closed"},
      {"[M", 1, "'[' is not closed"},
      {"[", 2, "'M'"},
      {"[2+H]+", 3, "'M'"},
      {"[m+H]+", 2, "'M'"},
      {"[MH]+", 3, "'+' or '-'"},
      {"[M+0H]+", 4, "count of 0"},
      {"[M+2]+", 5, "formula the count multiplies"},
      {"[M+]+", 4, "a formula"},
      {"[M+H2O3-]+", 9, "a formula"},
      {"[M+H0]+", 5, "count of 0"},
      {"[M+H]+2", 6, "before its sign"},
      {"[M+H]2++", 6, "not both"},
      {"[M+H]+-", 7, "nothing may follow"},
      {"[M+H]+]", 7, "nothing may follow"},
      {"[M+H]2", 7, "sign of the charge"},
      {"[M + H]+", 3, "blank"},
      {"[M+H]1001+", 6, "too large"},
      {"[M+H]2000000000000000000000+", 6, "too large"},
      {"[99999999999M+H]+", 2, "too large"},
      {"[M+99999999999H]+", 4, "too large"},
      {"[M+\xFF]+", 4, "no part of a formula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const IonTypeReading r = ReadIonType(c.Text);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.StopPosition, c.Position) << r.Why;
    EXPECT_NE(r.Why.find(c.Why), std::string::npos) << r.Why;
    // A refusal leaves the default ion type, never half of one.
    EXPECT_EQ(r.Value.Charge(), 1);
    EXPECT_TRUE(r.Value.Added().Entries().empty());
  }
}

// Every cut of a valid text and every byte put into one is read or refused with a position
// inside the text, never read past its end (the sanitizer build checks the reads).
TEST(IonType, ReadsAnyCutOrSpoiledTextWithinItsBounds) {
  const std::string whole = "[2M+[13C]H3-H2O+Na]2\u2212";
  const std::vector<std::string> bytes = {"[",
                                          "]",
                                          "+",
                                          "-",
                                          "2",
                                          "M",
                                          "\xE2",
                                          "\xE2\x88",
                                          "\x80",
                                          " ",
                                          "(",
                                          ")",
                                          std::string(1, '\0')};
  std::vector<std::string> texts;
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    texts.push_back(whole.substr(0, cut));
    for (const std::string& b : bytes)
      texts.push_back(whole.substr(0, cut) + b + whole.substr(cut));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const IonTypeReading r = ReadIonType(text);
    const auto length = static_cast<int32_t>(Utf8Length(text));
    EXPECT_GE(r.StopPosition, 1);
    EXPECT_LE(r.StopPosition, length + 1);
    EXPECT_EQ(r.Ok, r.Why.empty());
    if (r.Ok) {
      EXPECT_EQ(r.StopPosition, length + 1);
    }
  }
  EXPECT_TRUE(ReadIonType(whole).Ok);
}

} // namespace
} // namespace vormi
