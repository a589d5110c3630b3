// Electron configurations: electron counts of the whole table, the core expansions, and the
// texts of selected elements.
#include "cdata/Vormi_cdata.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace vormi {
namespace {

// Sum of the electron counts of the subshells in a configuration without a core ("1s2 2s1").
int32_t CountElectrons(const std::string& subshells) {
  // Each word is a subshell such as "3d10": shell digit, subshell letter, then the electron count
  // read from the third character on.
  std::istringstream words(subshells);
  std::string word;
  int32_t electrons = 0;
  while (words >> word) {
    EXPECT_GE(word.size(), 3u) << word;
    EXPECT_NE(std::string("spdf").find(word[1]), std::string::npos) << word;
    electrons += std::stoi(word.substr(2));
  }
  return electrons;
}

TEST(ElectronConfig, FullFormHoldsAsManyElectronsAsTheAtomicNumber) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    SCOPED_TRACE(AtNum);
    const std::string full = FullElectronConfig(AtNum);
    // The full form must name no core, have no doubled blank and hold exactly AtNum electrons. For
    // 24 the counts are 2 + 2 + 6 + 2 + 6 + 5 + 1 = 24.
    EXPECT_EQ(full.find('['), std::string::npos) << full;
    EXPECT_EQ(full.find("  "), std::string::npos) << full;
    EXPECT_EQ(CountElectrons(full), AtNum) << full;
  }
}

TEST(ElectronConfig, ShortFormsFitTheirStorage) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    EXPECT_LE(ShortElectronConfig(AtNum).size(), 22u) << AtNum;
  }
}

// A core written out must be exactly the full configuration of that noble gas.
TEST(ElectronConfig, CoreExpandsToTheNobleGasConfiguration) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    const std::string stored = ShortElectronConfig(AtNum);
    // Only forms that start with a bracketed core are checked; forms like "1s2" have none.
    if (stored.empty() || stored[0] != '[') continue;
    SCOPED_TRACE(stored);
    const size_t close = stored.find(']');
    ASSERT_NE(close, std::string::npos);
    // The symbol between the brackets is turned back into an atomic number, which must belong to a
    // lighter element.
    const int32_t core = AtomicNumber(stored.substr(1, close - 1));
    ASSERT_GT(core, 0);
    EXPECT_LT(core, AtNum);
    // The rest after ']' keeps its leading blank, so for "[Ar] 3d5 4s1" the full form of 24 must
    // equal the full form of 18 followed by " 3d5 4s1".
    EXPECT_EQ(FullElectronConfig(AtNum), FullElectronConfig(core) + stored.substr(close + 1));
  }
}

TEST(ElectronConfig, SelectedElements) {
  struct Case {
    int32_t AtNum;
    const char* Short;
    const char* Full;
  };
  const Case cases[] = {
      {1, "1s1", "1s1"},
      {2, "1s2", "1s2"},
      {3, "[He] 2s1", "1s2 2s1"},
      {11, "[Ne] 3s1", "1s2 2s2 2p6 3s1"},
      {24, "[Ar] 3d5 4s1", "1s2 2s2 2p6 3s2 3p6 3d5 4s1"},
      {46, "[Kr] 4d10", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
      {64, "[Xe] 4f7 5d1 6s2", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f7 5d1 6s2"},
      {103, "[Rn] 5f14 6d1 7s2",
       "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6 5f14 6d1 7s2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AtNum);
    EXPECT_EQ(ShortElectronConfig(c.AtNum), c.Short);
    EXPECT_EQ(FullElectronConfig(c.AtNum), c.Full);
  }
}

TEST(ElectronConfig, OutOfRangeGivesEmptyText) {
  // 0 and 104 sit just outside 1 to 103, and the 32-bit extremes must give empty text as well.
  for (const int32_t AtNum : {0, -1, 104, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(AtNum);
    EXPECT_EQ(ShortElectronConfig(AtNum), "");
    EXPECT_EQ(FullElectronConfig(AtNum), "");
  }
}

} // namespace
} // namespace vormi
