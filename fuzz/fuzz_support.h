// What the fuzz targets share: the invariants a read table must keep, checked
// so that a broken one stops the fuzzer like a crash would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"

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

/// The overload of a reader that tells what happened reads what the plain one
/// reads: the same result and table; False exactly when there is a code and a
/// sentence; a refusal leaves the table as it was (here: empty). `Read(Tab,
/// Info)` reads `Text` with the overload with info, `Plain` is the plain read.
template <class ReadWithInfo>
void CheckToldRead(const std::string& Text, const TCTab& Plain, bool PlainRead, ReadWithInfo Read) {
  TextFile f = TextFile::FromString(Text);
  TCTab told;
  TMDLRecordInfo info;
  const bool read = Read(told, f, info);
  if (read != PlainRead || told.CompareWith(Plain) != 0) __builtin_trap();
  if (read != (info.Code == TMDLReadCode::rcOK) || read != info.Message.empty()) __builtin_trap();
  if (info.Refused() && told.NAtoms() != 0) __builtin_trap();
}

} // namespace vormi::fuzz
