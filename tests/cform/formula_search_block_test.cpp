// A search keeps the block of combinations it built while the set-up stays the same; the
// key that decides it must tell every change of the set-up.
#include "cform/formula_search_block.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vormi::formula_search {
namespace {

TEST(SearchBlockKey, EveryFieldOfTheSetUpTellsKeysApart) {
  SearchBlock::Key base;
  base.Target = 500.2;
  base.Tolerance = 0.05;
  base.Length = 3;
  for (int32_t i = 1; i <= 3; ++i) {
    base.AtNum[i] = static_cast<uint8_t>(i + 5);
    base.AtWgt[i] = static_cast<uint8_t>(2 * i + 10);
    base.High[i] = static_cast<uint8_t>(40 + i);
    base.Low[i] = static_cast<uint8_t>(i);
  }
  base.FirstCount = 7;
  const std::vector<std::pair<std::string, std::function<void(SearchBlock::Key&)>>> changes = {
      {"nominal", [](auto& k) { k.Nominal = true; }},
      {"plausible", [](auto& k) { k.Plausible = true; }},
      {"nominal target", [](auto& k) { k.NominalTarget = 500; }},
      {"target", [](auto& k) { k.Target = 500.25; }},
      {"tolerance", [](auto& k) { k.Tolerance = 0.01; }},
      {"length", [](auto& k) { k.Length = 4; }},
      {"first element", [](auto& k) { k.AtNum[1] = 1; }},
      {"last element slot", [](auto& k) { k.AtNum[20] = 9; }},
      {"isotope", [](auto& k) { k.AtWgt[2] = 13; }},
      {"upper bound", [](auto& k) { k.High[3] = 0; }},
      {"lower bound", [](auto& k) { k.Low[1] = 0; }},
      {"count of entry 1", [](auto& k) { k.FirstCount = 6; }},
  };
  SearchBlock::Key same = base;
  EXPECT_TRUE(same == base);
  for (const auto& [what, change] : changes) {
    SearchBlock::Key other = base;
    change(other);
    EXPECT_FALSE(other == base) << what;
  }
  SearchBlock::Key notANumber = base;
  notANumber.Target = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(notANumber == notANumber) << "a target that is no number matches nothing";
}

} // namespace
} // namespace vormi::formula_search
