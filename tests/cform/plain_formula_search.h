// The formula search done the plain way: every combination of counts tried one by one in
// odometer order, each one weighed in full. Far too slow for real bounds, it is the reference
// the library's search must agree with, formula for formula and count for count.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cform/formula_search_plan.h"
#include "platform/SysUtils.h"

namespace vormi::testing {

class PlainFormulaSearch {
public:
  PlainFormulaSearch(double mass, double tol, const TFormulaRec& low, const TFormulaRec& high)
      : FMass(mass), FTol(tol), FLow(low), FHigh(high) {
    for (int32_t i = 1; i <= high.FLeng && i <= 20; ++i)
      FCounts[i - 1] = high.AtCnt[i];
  }

  /// One find call. On success `Found` holds the combination's counts, entry by entry.
  bool Find(bool nominal, bool plausible) {
    const int32_t n = FHigh.FLeng;
    if (n < 1 || n > 20) return false;
    if (FEnded) {
      FEnded = false;
      return false;
    }
    const double target = static_cast<double>(Round(FMass));
    bool success = false;
    bool more = true;
    while (!success && more) {
      double sum = 0.0;
      for (int32_t i = 1; i <= n; ++i)
        sum += nominal ? FHigh.AtWgt[i] * FCounts[i - 1]
                       : EntryExactMass(FHigh.AtNum[i], FHigh.AtWgt[i]) * FCounts[i - 1];
      bool fits = nominal ? sum == target : std::abs(sum - FMass) < FTol;
      if (fits && plausible) fits = Plausible();
      if (fits) {
        success = true;
        Found.assign(FCounts.begin(), FCounts.begin() + n);
      }
      more = Advance();
    }
    // The call that delivered the last combination leaves the end to be reported next.
    if (success && !more) FEnded = true;
    return success;
  }

  int32_t Count(int32_t idx) const { return FCounts[idx - 1]; }

  std::vector<int32_t> Found;

private:
  bool Advance() {
    int32_t i = FHigh.FLeng;
    while (i > 0) {
      if (--FCounts[i - 1] >= FLow.AtCnt[i]) return true;
      FCounts[i - 1] = FHigh.AtCnt[i];
      --i;
    }
    return false;
  }

  bool Plausible() const {
    const auto countOf = [&](int32_t z) {
      int32_t c = 0;
      for (int32_t i = 1; i <= FHigh.FLeng; ++i)
        if (FHigh.AtNum[i] == z) c = FCounts[i - 1];
      return c;
    };
    return countOf(1) + countOf(9) + countOf(17) + countOf(35) + countOf(53) <=
           2 * countOf(6) + countOf(7) + 2;
  }

  double FMass;
  double FTol;
  TFormulaRec FLow;
  TFormulaRec FHigh;
  std::array<int32_t, 20> FCounts{};
  bool FEnded = false;
};

} // namespace vormi::testing
