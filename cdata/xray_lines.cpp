// Characteristic X-ray lines: the lines of one element, and all lines within an energy window.
#include "cdata/xray_lines.h"
#include "cdata/Vormi_cdata.h"
#include "sibling/Vormi_openarrays.h"

#include <array>

namespace vormi {

namespace {

using cdata_tables::kFirstXRayAtNum;
using cdata_tables::kLastXRayAtNum;

// No element has all three series, so two lines per element bound the result.
constexpr size_t kMaxWindowLines = 2 * cdata_tables::kXRayLines.size();

std::array<double, 3> LinesOf(int32_t AtNum) {
  const auto& row = cdata_tables::kXRayLines[static_cast<size_t>(AtNum - kFirstXRayAtNum)];
  return {row.K, row.L, row.M};
}

} // namespace

int32_t GetEDXLines(int32_t AtNum, double& EnergyK, double& EnergyL, double& EnergyM) {
  EnergyK = 0.0;
  EnergyL = 0.0;
  EnergyM = 0.0;
  if (AtNum < kFirstXRayAtNum || AtNum > kLastXRayAtNum) return -1;
  const auto lines = LinesOf(AtNum);
  EnergyK = lines[0];
  EnergyL = lines[1];
  EnergyM = lines[2];
  int32_t count = 0;
  for (const double energy : lines) {
    if (energy > 0.0) ++count;
  }
  return count;
}

int32_t GetEDXLines(double LowE, double HighE, TDoubleArray& Energies, TIntArray& AtNums) {
  Energies.clear();
  AtNums.clear();
  Energies.reserve(kMaxWindowLines);
  AtNums.reserve(kMaxWindowLines);
  for (int32_t AtNum = kFirstXRayAtNum; AtNum <= kLastXRayAtNum; ++AtNum) {
    for (const double energy : LinesOf(AtNum)) {
      // Absent lines are stored as 0 and never reported, even in a window that reaches 0.
      if (energy > 0.0 && LowE <= energy && energy <= HighE) {
        Energies.push_back(energy);
        AtNums.push_back(AtNum);
      }
    }
  }

  TIntArray formerPosition; // 1-based position before sorting, per sorted position
  SortArray(true, Energies, formerPosition);
  TIntArray sortedAtNums(AtNums.size());
  for (size_t i = 0; i < sortedAtNums.size(); ++i) {
    sortedAtNums[i] = AtNums[static_cast<size_t>(formerPosition[i] - 1)];
  }
  AtNums.swap(sortedAtNums);
  return static_cast<int32_t>(Energies.size());
}

} // namespace vormi
