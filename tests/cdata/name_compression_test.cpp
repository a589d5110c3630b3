// Chemical name compression: the dictionary as seen through decompression, worked examples,
// round trips over many names, and bytes that are not valid UTF-8.
#include "cdata/Vormi_cdata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vormi {
namespace {

// UTF-8 of a code point U+0080 to U+00FF, the code of dictionary fragment `code` - 128.
std::string Code(int code) {
  return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// True when `s` holds a well-formed two-byte UTF-8 sequence of U+0080 to U+00FF, which
// decompression reads as a code.
bool HoldsCodeSequence(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const auto trail = static_cast<unsigned char>(s[i + 1]);
    if ((lead == 0xC2 || lead == 0xC3) && (trail & 0xC0) == 0x80) return true;
  }
  return false;
}

TEST(NameDictionary, EveryCodeExpandsToAFragmentThatCompressesBackToIt) {
  std::map<size_t, int> fragmentsPerLength;
  size_t previousLength = 7;
  for (int code = 0x80; code <= 0xFF; ++code) {
    SCOPED_TRACE(code);
    const std::string fragment = DeCompressChemName(Code(code));
    ASSERT_GE(fragment.size(), 2u);
    ASSERT_LE(fragment.size(), 7u);
    for (const char c : fragment)
      EXPECT_TRUE(c >= 'a' && c <= 'z') << fragment;
    EXPECT_LE(fragment.size(), previousLength) << "fragments must run longest first";
    previousLength = fragment.size();
    ++fragmentsPerLength[fragment.size()];
    EXPECT_EQ(CompressChemName(fragment), Code(code)) << fragment;
  }
  const std::map<size_t, int> expected{{7, 10}, {6, 22}, {5, 37}, {4, 40}, {3, 12}, {2, 7}};
  EXPECT_EQ(fragmentsPerLength, expected);
  EXPECT_EQ(DeCompressChemName(Code(0x80)), "benzoyl");
  EXPECT_EQ(DeCompressChemName(Code(0xFF)), "in");
}

TEST(CompressChemName, WorkedExamples) {
  struct Case {
    const char* Name;
    std::string Expected;
  };
  const Case cases[] = {
      // methyl (12th) before meth (104th); propan takes prop then an; ol last.
      {"2-Methylpropan-1-ol",
       std::string("2-") + Code(139) + Code(226) + Code(252) + "-1-" + Code(253)},
      {"ethanol", std::string("eth") + Code(252) + Code(253)},
      {"Benzene", Code(223) + Code(251) + "e"},
      {"benzoylchloride", Code(128) + Code(165) + "ide"},
      {"Acetylsalicylsaeure", Code(145) + Code(137) + Code(151)},
      {"4-Hydroxybenzaldehyd", std::string("4-") + Code(131) + Code(223) + Code(133)},
      {"Dimethylsulfoxid", Code(254) + Code(139) + "sulf" + Code(219)},
      {"methylmethyl", Code(139) + Code(139)},
      {"", ""},
      {"1,2-(3)[4]", "1,2-(3)[4]"},
      {"xyz", "xyz"},
      // Letters outside A to Z keep their case; Ω is U+03A9, outside the code range.
      {"\xCE\xA9-ETHYL", std::string("\xCE\xA9-") + Code(161)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CompressChemName(c.Name), c.Expected);
  }
}

TEST(DeCompressChemName, TextWithoutCodesIsUnchanged) {
  for (const std::string text : {"", "ethanol", "2-(4-X)", "\xCE\xB1-D-gluc", "\xE2\x82\xAC 5"}) {
    EXPECT_EQ(DeCompressChemName(text), text);
  }
}

// Bytes that are not valid UTF-8 are copied as they are; only a complete two-byte sequence
// of U+0080 to U+00FF is a code.
TEST(DeCompressChemName, StrayBytesPassThrough) {
  struct Case {
    const char* Name;
    std::string Text;
    std::string Expected;
  };
  const Case cases[] = {
      {"lone lead byte at the end", "ab\xC2", "ab\xC2"},
      {"lead byte before ASCII", "\xC3x", "\xC3x"},
      {"lone continuation byte", "\x80yl", "\x80yl"},
      {"Latin-1 byte", "\xFF", "\xFF"},
      {"overlong encoding of U+0000", "\xC0\x80", "\xC0\x80"},
      {"lead byte before a code", std::string("\xC2") + Code(249), "\xC2yl"},
      {"truncated three-byte sequence before a code", std::string("\xE2\x82") + Code(0xFF),
       "\xE2\x82in"},
      {"embedded NUL", std::string("a\0", 2) + Code(249), std::string("a\0yl", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DeCompressChemName(c.Text), c.Expected);
  }
}

// The compressed form cannot tell a name's own U+0080 to U+00FF from a code: such characters
// are kept by compression and expanded by decompression.
TEST(CompressChemName, CharactersOfTheCodeRangeReadBackAsFragments) {
  const std::string name = "\xC3\xA4thyl"; // "äthyl": ä is U+00E4, the code of "prog"
  EXPECT_EQ(CompressChemName(name), std::string("\xC3\xA4th") + Code(249));
  EXPECT_EQ(DeCompressChemName(CompressChemName(name)), "progthyl");
  EXPECT_FALSE(CanCompressChemName(name));
  EXPECT_FALSE(CanCompressChemName("(\xC2\xB1)-Menthol \xC3\x9F")); // "±" and "ß"
  // Other characters beyond ASCII, and stray bytes, pass through compression unharmed.
  EXPECT_TRUE(CanCompressChemName("\xCE\xB2-Carotin \xE2\x86\x92 \xFF\xC3"));
  EXPECT_TRUE(CanCompressChemName(""));
}

TEST(NameCompression, RoundTripOfNames) {
  const char* names[] = {
      "2-Methylpropan-1-ol",
      "Acetylsalicylsaeure",
      "4-Hydroxybenzaldehyd",
      "1,3,5-Trinitrotoluol",
      "Bicyclo[2.2.1]heptan-2-on",
      "Tetrahydrofuran",
      "N,N-Dimethylformamid",
      "Phenylalanin",
      "2-Amino-3-mercaptopropansaeure",
      "Dichlordifluormethan",
      "Hexamethylphosphorsaeuretriamid",
      "Polyethylenterephthalat",
      "alpha-D-Glucopyranose",
      "\xCE\xB2-Carotin",
      "Deuterochloroform",
      "Cyclohexanon-oxim",
      "Pyrrolidin",
      "Isopropylbenzol",
      "Naphthalin",
      "9,10-Anthrachinon",
      "Ethylendiamintetraessigsaeure",
      "Methoxyethan",
      "Nitrilotriessigsaeure",
      "Diethylether",
      "Styrol-Butadien",
      "Salicylaldehyd",
      "Piperidin",
      "Menthol",
      "Malonsaeurediethylester",
      "Epoxypropan",
      "Benzoylperoxid",
      "Xanthin",
      "Indolylessigsaeure",
      "Vinylchlorid",
      "Erythrose",
      "Fructose",
      "Gamma-Butyrolacton",
      "Stearinsaeure",
      "Cyanoacrylat",
      "ACETONITRIL",
      "meta-Xylol",
      "Thiophen",
      "Sulfanilamid",
      "Tris(hydroxymethyl)aminomethan",
      "Phosphorpentoxid",
      "Silicium-tetrachlorid",
      "Quinolin",
      "Tert-Butanol",
      "Phthalsaeureanhydrid",
      "Ethoxyethyl-(\xE2\x86\x92)-propyl",
  };
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    const std::string compressed = CompressChemName(name);
    EXPECT_LE(compressed.size(), name.size());
    EXPECT_EQ(DeCompressChemName(compressed), AsciiLower(name));
  }
}

// Random texts built from fragments, letters, punctuation and arbitrary bytes. Whatever the
// bytes, compression never grows the text and never crashes; without code sequences in the
// input, decompression restores it.
TEST(NameCompression, RoundTripOfRandomTexts) {
  std::vector<std::string> pieces;
  for (int code = 0x80; code <= 0xFF; ++code)
    pieces.push_back(DeCompressChemName(Code(code)));
  for (const char* p : {"A", "E", "Y", "L", "x", "-", "1", " ", "(", "\xCE\xB1", "\xE2\x82\xAC"})
    pieces.push_back(p);

  std::mt19937 random(12345);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> byte(0, 255);
  std::bernoulli_distribution strayByte(0.1);
  int roundTrips = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      if (strayByte(random)) {
        text.push_back(static_cast<char>(byte(random)));
      } else {
        text += pieces[pick(random)];
      }
    }
    const std::string compressed = CompressChemName(text);
    ASSERT_LE(compressed.size(), text.size()) << text;
    ASSERT_EQ(CanCompressChemName(text), !HoldsCodeSequence(text)) << text;
    if (HoldsCodeSequence(text)) continue;
    ASSERT_EQ(DeCompressChemName(compressed), AsciiLower(text)) << text;
    ++roundTrips;
  }
  EXPECT_GT(roundTrips, 4000);
}

} // namespace
} // namespace vormi
