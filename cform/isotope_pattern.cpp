// Isotope patterns through IsoSpec, merging to a resolving power, and the score against
// measured peaks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>

// clang-format off
#include <IsoSpec++/platform.h>
#include <IsoSpec++/element_tables.h>
#include <IsoSpec++/isoSpec++.h>
#include <IsoSpec++/fixedEnvelopes.h>
// clang-format on

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_isotopes.h"

namespace vormi {

namespace {

constexpr double kMinThreshold = 1e-10;

/// The isotopes one dimension of IsoSpec's input counts, with their natural shares.
struct IsotopeSet {
  std::vector<double> Masses;
  std::vector<double> Shares;
};

/// An element as found in nature: its isotopes of IsoSpec's table (leaving out the table's
/// bare protons, "Pn"), or its nominal isotope alone for an element without natural isotopes.
IsotopeSet NaturalIsotopes(int32_t AtNum) {
  IsotopeSet set;
  for (size_t i = 0; i < ISOSPEC_NUMBER_OF_ISOTOPIC_ENTRIES; ++i)
    if (IsoSpec::elem_table_atomicNo[i] == AtNum &&
        std::string_view(IsoSpec::elem_table_symbol[i]) != "Pn") {
      set.Masses.push_back(IsoSpec::elem_table_mass[i]);
      set.Shares.push_back(IsoSpec::elem_table_probability[i]);
    }
  if (set.Masses.empty()) {
    set.Masses.push_back(IsotopeMass(AtNum, IntAtWeight(AtNum)));
    set.Shares.push_back(1.0);
  }
  return set;
}

IsotopePatternResult Refused(std::string Why) {
  IsotopePatternResult result;
  result.Why = std::move(Why);
  return result;
}

} // namespace

IsotopePatternResult IsotopePattern(const Formula& Value, const IsotopePatternOptions& Options) {
  if (!(Options.Threshold >= kMinThreshold && Options.Threshold < 1.0))
    return Refused("the threshold must be from 1e-10 to below 1");
  if (!(Options.ResolvingPower >= 0.0) || !std::isfinite(Options.ResolvingPower))
    return Refused("the resolving power must be 0 (fine structure) or above");
  const std::vector<FormulaEntry> composition = Value.Composition();
  if (composition.empty()) return Refused("the formula has no atoms");

  std::vector<IsotopeSet> sets;
  std::vector<int> counts;
  for (const FormulaEntry& entry : composition) {
    if (entry.Count > std::numeric_limits<int>::max())
      return Refused("more than 2147483647 atoms of " + CElemSymb(entry.AtNum));
    const bool natural = entry.MassNumber == 0 || entry.MassNumber == IntAtWeight(entry.AtNum);
    if (natural) {
      sets.push_back(NaturalIsotopes(entry.AtNum));
    } else {
      const std::optional<double> mass = TabulatedIsotopeMass(entry.AtNum, entry.MassNumber);
      if (!mass)
        return Refused("no mass is known for the isotope " + std::to_string(entry.MassNumber) +
                       CElemSymb(entry.AtNum));
      sets.push_back({{*mass}, {1.0}});
    }
    counts.push_back(static_cast<int>(entry.Count));
  }
  std::vector<int> isotopeNumbers;
  std::vector<const double*> masses, shares;
  for (const IsotopeSet& set : sets) {
    isotopeNumbers.push_back(static_cast<int>(set.Masses.size()));
    masses.push_back(set.Masses.data());
    shares.push_back(set.Shares.data());
  }

  IsotopePatternResult result;
  try {
    IsoSpec::Iso iso(static_cast<int>(sets.size()), isotopeNumbers.data(), counts.data(),
                     masses.data(), shares.data());
    IsoSpec::FixedEnvelope envelope =
        IsoSpec::FixedEnvelope::FromThreshold(std::move(iso), Options.Threshold, false);
    const int32_t charge = Value.Charge();
    const double divisor = charge == 0 ? 1.0 : std::abs(static_cast<double>(charge));
    const double electrons = static_cast<double>(charge) * ElectronMass;
    result.Peaks.reserve(envelope.confs_no());
    for (size_t i = 0; i < envelope.confs_no(); ++i)
      result.Peaks.push_back({(envelope.mass(i) - electrons) / divisor, envelope.prob(i)});
    // Sorted here: IsoSpec's own sort loses its index array for a single configuration.
    std::sort(
        result.Peaks.begin(), result.Peaks.end(),
        [](const IsotopePeak& a, const IsotopePeak& b) { return a.MassToCharge < b.MassToCharge; });
  } catch (const std::bad_alloc&) {
    return Refused("the pattern needs more memory than there is (raise the threshold)");
  } catch (const std::exception& e) {
    return Refused(std::string("IsoSpec: ") + e.what());
  }
  if (Options.ResolvingPower > 0.0)
    result.Peaks = MergeIsotopePeaks(result.Peaks, Options.ResolvingPower);
  result.Ok = true;
  return result;
}

std::vector<IsotopePeak> MergeIsotopePeaks(const std::vector<IsotopePeak>& Peaks,
                                           double ResolvingPower) {
  if (!(ResolvingPower > 0.0)) return Peaks;
  std::vector<IsotopePeak> sorted = Peaks;
  std::stable_sort(sorted.begin(), sorted.end(), [](const IsotopePeak& a, const IsotopePeak& b) {
    return a.MassToCharge < b.MassToCharge;
  });
  std::vector<IsotopePeak> merged;
  for (const IsotopePeak& peak : sorted) {
    if (!merged.empty()) {
      IsotopePeak& last = merged.back();
      const double width = std::abs(last.MassToCharge) / ResolvingPower;
      if (peak.MassToCharge - last.MassToCharge < width) {
        const double sum = last.Probability + peak.Probability;
        if (sum > 0.0)
          last.MassToCharge =
              (last.MassToCharge * last.Probability + peak.MassToCharge * peak.Probability) / sum;
        last.Probability = sum;
        continue;
      }
    }
    merged.push_back(peak);
  }
  return merged;
}

double IsotopePatternScore(const std::vector<IsotopePeak>& Computed,
                           const std::vector<IsotopePeak>& Measured, double PpmTolerance,
                           int32_t Charge, double RelativeIntensityError) {
  if (Computed.empty() || !(PpmTolerance > 0.0) || !(RelativeIntensityError > 0.0)) return 0.0;
  // A measured peak of no intensity is no peak.
  std::vector<IsotopePeak> measured;
  double measuredSum = 0.0, smallest = std::numeric_limits<double>::infinity();
  for (const IsotopePeak& peak : Measured) {
    if (!(peak.Probability > 0.0)) continue;
    if (!(peak.MassToCharge > 0.0) || !std::isfinite(peak.MassToCharge)) return 0.0;
    measured.push_back(peak);
    measuredSum += peak.Probability;
    smallest = std::min(smallest, peak.Probability);
  }
  if (measured.empty() || !std::isfinite(measuredSum)) return 0.0;

  const double reach = 0.5 / (Charge == 0 ? 1.0 : std::abs(static_cast<double>(Charge)));
  const auto [lowest, highest] = std::minmax_element(
      measured.begin(), measured.end(),
      [](const IsotopePeak& a, const IsotopePeak& b) { return a.MassToCharge < b.MassToCharge; });
  const double rangeLow = lowest->MassToCharge - reach, rangeHigh = highest->MassToCharge + reach;

  // Per measured peak: the computed probability it received and the sum of m/z times it.
  std::vector<double> received(measured.size(), 0.0), weightedMz(measured.size(), 0.0);
  double missing = 0.0;
  for (const IsotopePeak& peak : Computed) {
    if (!(peak.MassToCharge >= rangeLow && peak.MassToCharge <= rangeHigh) ||
        !(peak.Probability > 0.0))
      continue;
    size_t nearest = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < measured.size(); ++i) {
      const double d = std::abs(measured[i].MassToCharge - peak.MassToCharge);
      if (d < distance) distance = d, nearest = i;
    }
    if (distance <= reach) {
      received[nearest] += peak.Probability;
      weightedMz[nearest] += peak.Probability * peak.MassToCharge;
    } else {
      missing += peak.Probability;
    }
  }
  double computedSum = missing;
  for (const double r : received)
    computedSum += r;
  if (!(computedSum > 0.0) || !std::isfinite(computedSum)) return 0.0;

  // Squared deviations in units of their expected errors: the log ratio of each peak's share
  // over the relative intensity error, its centroid's error over half the tolerance (weighted
  // by its share), and what the measurement misses over the intensity error of its smallest
  // peak.
  constexpr double kAbsentShare = 1e-6; // a measured peak the pattern does not explain
  const double massError = PpmTolerance / 2;
  double deviations = 0.0;
  for (size_t i = 0; i < measured.size(); ++i) {
    const double share = measured[i].Probability / measuredSum;
    const double computed = std::max(received[i] / computedSum, kAbsentShare);
    const double intensity = std::log(computed / share) / RelativeIntensityError;
    deviations += intensity * intensity;
    if (received[i] > 0.0) {
      const double mz = weightedMz[i] / received[i];
      const double ppm = (mz - measured[i].MassToCharge) / measured[i].MassToCharge * 1e6;
      deviations += share * (ppm / massError) * (ppm / massError);
    }
  }
  const double unexplained =
      (missing / computedSum) / (RelativeIntensityError * smallest / measuredSum);
  deviations += unexplained * unexplained;
  const double score = std::exp(-0.5 * deviations / static_cast<double>(measured.size() + 1));
  return std::isfinite(score) ? score : 0.0;
}

} // namespace vormi
