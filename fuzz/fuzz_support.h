// What the fuzz targets share: the invariants a read table must keep, checked
// so that a broken one stops the fuzzer like a crash would.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::fuzz {

/// Aborts when a partner is not another atom of the table or a bond list has a
/// gap before its last partner.
inline void CheckTable(const TCTab& t) {
  if (t.NAtoms() < 0 || t.NAtoms() > MaxAtoms) std::abort();
  for (int32_t i = 1; i <= t.NAtoms(); ++i) {
    bool gap = false;
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = t.GetConnTo(i, k);
      if (p == 0) {
        gap = true;
        continue;
      }
      if (gap || p > t.NAtoms() || p == i) {
        std::fprintf(stderr, "broken bond list: atom %d slot %d partner %d of %d atoms\n", i, k, p,
                     t.NAtoms());
        std::abort();
      }
    }
  }
}

} // namespace vormi::fuzz
