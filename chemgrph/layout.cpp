// Layout optimisation: a random search that moves atoms in the drawing plane and
// keeps every move that does not make the layout score worse. The score rewards
// bonds of the ideal length, atoms two bonds apart at the distance of a 120-degree
// angle, and every other pair of atoms far apart.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/FloatRange.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

/// Attempts per atom.
constexpr int32_t kAttemptsPerAtom = 100;
/// The step factor (110 - attempt) / 100 falls from 1.09 to 0 at attempt 110.
constexpr double kStepSchedule = 110.0;
/// Distance across a 120-degree angle between two bonds of length 1.
constexpr double kAngleSpan = 1.732;

/// Three-dimensional distance between two atoms.
double Distance(const TCTab& Tab, int32_t a, int32_t b) {
  const double dx = static_cast<double>(Tab.GetCoords(a, 1)) - Tab.GetCoords(b, 1);
  const double dy = static_cast<double>(Tab.GetCoords(a, 2)) - Tab.GetCoords(b, 2);
  const double dz = static_cast<double>(Tab.GetCoords(a, 3)) - Tab.GetCoords(b, 3);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Penalty(double Actual, double Ideal) {
  const double d = Actual - Ideal;
  return 0.5 * d * d;
}

/// The layout score: non-bonded pairs add their distance; each bond subtracts a
/// quadratic penalty for its deviation from `Ideal`, and one for each neighbour of
/// either end whose distance to the other end deviates from 1.732 x `Ideal`.
double ShapeScore(const TCTab& Tab, double Ideal) {
  const int32_t n = Tab.NAtoms();
  double score = 0;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = i + 1; j <= n; ++j) {
      if (Tab.CheckConnect(i, j) == 0) {
        score += Distance(Tab, i, j);
        continue;
      }
      score -= Penalty(Distance(Tab, i, j), Ideal);
      Tab.ForEachNeighbor(i, [&](int32_t p, uint8_t) {
        if (p != j) score -= Penalty(Distance(Tab, j, p), kAngleSpan * Ideal);
      });
      Tab.ForEachNeighbor(j, [&](int32_t p, uint8_t) {
        if (p != i) score -= Penalty(Distance(Tab, i, p), kAngleSpan * Ideal);
      });
    }
  }
  return score;
}

/// A coordinate moved by `Delta`, held within the float range.
float Moved(float Value, double Delta) {
  return HeldInFloatRange(static_cast<double>(Value) + Delta);
}

} // namespace

void TChemGraph::OptimizeMolShape(int32_t IdealDist) {
  TCTab& tab = *Structure;
  const int32_t n = tab.NAtoms();
  // A bond length below 0 has no meaning; the layout is left as it is.
  if (n == 0 || IdealDist < 0) return;

  const double ideal = IdealDist;
  // Random offsets run from -IdealDist to IdealDist - 1; a range beyond the
  // generator's is cut to its largest.
  const int64_t wideRange = int64_t{2} * IdealDist;
  const auto range = static_cast<int32_t>(wideRange > std::numeric_limits<int32_t>::max()
                                              ? std::numeric_limits<int32_t>::max()
                                              : wideRange);

  TCTab backup(nullptr);
  backup.CopyFrom(tab);
  double best = ShapeScore(tab, ideal);

  const auto moveRandomAtom = [&](double f) {
    const int32_t a = Random(n) + 1;
    const double dx = static_cast<double>(int64_t{Random(range)} - IdealDist) * f;
    const double dy = static_cast<double>(int64_t{Random(range)} - IdealDist) * f;
    tab.SetCoords(a, 1, Moved(tab.GetCoords(a, 1), dx));
    tab.SetCoords(a, 2, Moved(tab.GetCoords(a, 2), dy));
  };

  const int32_t attempts = kAttemptsPerAtom * n;
  for (int32_t t = 1; t <= attempts; ++t) {
    const double f = (kStepSchedule - t) / 100.0;
    moveRandomAtom(f);
    if (t % 2 == 0) moveRandomAtom(f);
    const double score = ShapeScore(tab, ideal);
    if (score < best) {
      tab.CopyFrom(backup); // worse: back to the last accepted layout
    } else {
      best = score;
      backup.CopyFrom(tab);
    }
  }
}

} // namespace vormi
