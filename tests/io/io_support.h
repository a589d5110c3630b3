// Helpers for the file-format tests: fixture lines in the V2000 layout and the
// invariants every read table must keep.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::testing {

inline std::string Counts(int atoms, int bonds) {
  char b[80];
  std::snprintf(b, sizeof b, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", atoms, bonds);
  return b;
}

inline std::string AtomLine(double x, double y, double z, const char* symbol, int massDiff = 0,
                            int charge = 0) {
  char b[120];
  std::snprintf(b, sizeof b, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0", x, y, z,
                symbol, massDiff, charge);
  return b;
}

inline std::string BondLine(int a, int b, int type) {
  char s[40];
  std::snprintf(s, sizeof s, "%3d%3d%3d  0  0  0  0", a, b, type);
  return s;
}

/// Joins lines with LF (or another line end) and ends the last one too.
inline std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const auto& l : lines)
    text += l + end;
  return text;
}

/// A molfile of the given name and body lines (counts line first).
inline std::string Molfile(const std::string& name, const std::vector<std::string>& body) {
  std::vector<std::string> all{name, "  test", ""};
  all.insert(all.end(), body.begin(), body.end());
  all.push_back("M  END");
  return Lines(all);
}

/// The invariants of a table that a reader hands back: every partner is another
/// atom of the table, and every list is packed from slot 1.
inline void ExpectSoundTable(const TCTab& t) {
  ASSERT_GE(t.NAtoms(), 0);
  ASSERT_LE(t.NAtoms(), 63);
  for (int i = 1; i <= t.NAtoms(); ++i) {
    const CTElem a = t.GetAtomEntries(i);
    bool freeSeen = false;
    for (int k = 1; k <= 10; ++k) {
      const int p = a.ConnTo[k];
      if (p == 0) {
        freeSeen = true;
        continue;
      }
      EXPECT_FALSE(freeSeen) << "atom " << i << ": list not packed at slot " << k;
      EXPECT_LE(p, t.NAtoms()) << "atom " << i << " slot " << k;
      EXPECT_NE(p, i) << "atom " << i << " bonded to itself";
    }
  }
}

} // namespace vormi::testing
