// A search with the trace switched off allocates nothing: it is run over
// hundreds of thousands of records. The global allocation functions of this
// test program count the calls made while a search runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"
#include "temp_dir.h"

// The replacements below pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

} // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer uses it): left to the library's own
// version it would pair its allocation with the free() below, a mismatch AddressSanitizer
// reports in every test of this program that sorts that way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vormi {
namespace {

using testing::Build;

TEST(SubstructureAllocation, ASearchWithoutTraceAllocatesNothing) {
  TCTab target, ring, pieces, absent;
  target.SetSearchTraceEnabled(false);
  // Pyridine hydrochloride and ethanol in one table.
  Build(target, "N C C C C C Cl C C O",
        {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {8, 9, 1}, {9, 10, 1}});
  Build(ring, "C C C C C N", {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}});
  Build(pieces, "O Cl C C", {{1, 3, 1}, {3, 4, 1}});
  Build(absent, "C C C O", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  AtFlagType flags;
  counting = true;
  const bool ring_found = target.SearchSubStruc(ring, flags, true);
  const bool pieces_found = target.SearchSubStruc(pieces, flags, true);
  const bool absent_found = target.SearchSubStruc(absent, flags, true);
  const SubStrucOutcome cut_short = target.SearchSubStrucWithin(ring, flags, true, 3);
  counting = false;
  EXPECT_TRUE(ring_found);
  EXPECT_TRUE(pieces_found);
  EXPECT_FALSE(absent_found);
  EXPECT_EQ(cut_short, SubStrucOutcome::soGaveUp);
  EXPECT_EQ(allocations, 0);

  // The count works: with the trace on, the lines are collected in memory.
  testing::TempDir dir;
  testing::ScopedCurrentDir cd(dir.Path());
  target.SetSearchTraceEnabled(true);
  counting = true;
  target.SearchSubStruc(ring, flags, true);
  counting = false;
  EXPECT_GT(allocations, 0);
}

} // namespace
} // namespace vormi
