// A brute-force substructure matcher for the tests: tries one-to-one
// assignments of query atoms to target atoms, one query atom at a time, and
// checks every bond as soon as both its atoms are assigned. It shares nothing
// with the library's walk but the atom test: same element, every `Attrib` bit
// of the query atom present on the target atom, no more bond slots in use.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::testing {

class BruteForceMatcher {
public:
  /// `Allowed` bit i (1 to 63) lets target atom i take part.
  BruteForceMatcher(const TCTab& Target, const TCTab& Query, bool CompareBonds,
                    uint64_t Allowed = ~uint64_t{0})
      : FTarget(Target), FQuery(Query), FCompareBonds(CompareBonds), FAllowed(Allowed) {
    // Query atoms piece by piece, breadth first, so that bonds prune early.
    std::array<bool, 64> seen{};
    for (int start = 1; start <= Query.NAtoms(); ++start) {
      if (seen[start]) continue;
      seen[start] = true;
      size_t head = FOrder.size();
      FOrder.push_back(start);
      for (; head < FOrder.size(); ++head)
        for (int other = 1; other <= Query.NAtoms(); ++other)
          if (!seen[other] && Bonded(Query, FOrder[head], other)) {
            seen[other] = true;
            FOrder.push_back(other);
          }
    }
  }

  /// True when some one-to-one assignment of every query atom fits.
  bool Found() { return FQuery.NAtoms() > 0 && Assign(0); }

private:
  static bool Bonded(const TCTab& t, int a, int b) {
    return t.CheckConnect(a, b) != 0 || t.CheckConnect(b, a) != 0;
  }

  bool AtomFits(int q, int t) const {
    return FQuery.GetAtNum(q) == FTarget.GetAtNum(t) &&
           (FQuery.GetAttrib(q) & ~FTarget.GetAttrib(t)) == 0 &&
           FQuery.GetNBonds(q) <= FTarget.GetNBonds(t);
  }

  /// Each bond the query lists, from either end, is listed by the target
  /// from the same end (with the same type when bonds are compared).
  bool BondFits(int q, int qOther, int t, int tOther) const {
    const uint8_t queryBond = FQuery.CheckConnect(q, qOther);
    if (queryBond == 0) return true;
    const uint8_t targetBond = FTarget.CheckConnect(t, tOther);
    return targetBond != 0 && (!FCompareBonds || targetBond == queryBond);
  }

  bool Assign(size_t i) {
    if (i == FOrder.size()) return true;
    const int q = FOrder[i];
    for (int t = 1; t <= FTarget.NAtoms(); ++t) {
      if (FUsed[t] || (FAllowed >> t & 1) == 0 || !AtomFits(q, t)) continue;
      bool fits = true;
      for (size_t j = 0; j < i && fits; ++j) {
        const int qOther = FOrder[j], tOther = FTargetOf[qOther];
        fits = BondFits(q, qOther, t, tOther) && BondFits(qOther, q, tOther, t);
      }
      if (!fits) continue;
      FUsed[t] = true;
      FTargetOf[q] = t;
      if (Assign(i + 1)) return true;
      FUsed[t] = false;
    }
    return false;
  }

  const TCTab& FTarget;
  const TCTab& FQuery;
  bool FCompareBonds;
  uint64_t FAllowed;
  std::vector<int> FOrder;
  std::array<bool, 64> FUsed{};
  std::array<int, 64> FTargetOf{};
};

} // namespace vormi::testing
