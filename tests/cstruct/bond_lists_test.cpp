#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "cstruct/bond_lists.h"

namespace vormi {
namespace {

/// The first slot naming `Partner`, read one slot at a time.
int32_t SlotBySlot(const CTElem& Atom, int32_t Partner) {
  for (int32_t k = 1; k <= MaxBonds; ++k)
    if (Atom.ConnTo[k] == Partner) return k;
  return 0;
}

// The word-wise look-up must find the first slot, also when a partner is listed twice,
// when slots are free (0) before it, and never for a partner no byte can hold.
TEST(BondListsTest, SlotOfFindsTheFirstSlotNamingThePartner) {
  constexpr std::array<uint8_t, 9> kValues = {0, 1, 2, 3, 62, 63, 127, 128, 255};
  constexpr std::array<int32_t, 11> kPartners = {-1, 0, 1, 2, 3, 62, 63, 127, 128, 255, 256};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, kValues.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    CTElem atom{};
    for (int32_t k = 1; k <= MaxBonds; ++k)
      atom.ConnTo[k] = kValues[pick(random)];
    for (const int32_t partner : kPartners)
      ASSERT_EQ(bond_lists::SlotOf(atom, partner), SlotBySlot(atom, partner))
          << "partner " << partner << " in round " << round;
  }
  // Each slot on its own, with the same partner in a later slot too.
  for (int32_t slot = 1; slot <= MaxBonds; ++slot) {
    CTElem atom{};
    atom.ConnTo[slot] = 5;
    if (slot < MaxBonds) atom.ConnTo[MaxBonds] = 5;
    EXPECT_EQ(bond_lists::SlotOf(atom, 5), slot);
    EXPECT_EQ(bond_lists::SlotOf(atom, 0), slot == 1 ? 2 : 1);
  }
  static_assert(
      [] {
        CTElem atom{};
        atom.ConnTo[3] = 9;
        return bond_lists::SlotOf(atom, 9);
      }() == 3,
      "the look-up also runs at compile time");
}

} // namespace
} // namespace vormi
