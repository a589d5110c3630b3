// Isotope patterns of formulas: the fine structure through IsoSpec, peaks merged to a
// resolving power, a score of a computed pattern against measured peaks, and a stick spectrum
// drawn on a canvas.
//
// Every mass of a pattern comes from IsoSpec's element table (the isotope masses and natural
// abundances that libIsoSpec++ ships), so the monoisotopic peak can differ from
// `Formula::ExactMass`, which weighs an element's nominal isotope with the element table's
// exact weight, by up to 6e-6 u per atom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cform/Vormi_formula.h"
#include "platform/Export.h"

namespace vormi {

class TCanvas;

/// One peak of an isotope pattern: its m/z (the mass of a neutral formula) and its
/// probability (a share of all molecules, so the peaks of a whole pattern sum to 1; for a
/// measured peak, its intensity in any unit).
struct IsotopePeak {
  double MassToCharge = 0;
  double Probability = 0;

  friend bool operator==(const IsotopePeak&, const IsotopePeak&) = default;
};

/// How a pattern is computed.
struct IsotopePatternOptions {
  /// Peaks less probable than this share of the most probable peak are left out (IsoSpec's
  /// relative threshold), 1e-10 to below 1.
  double Threshold = 1e-3;
  /// Resolving power m/Δm at full width at half maximum; above 0 the fine structure is merged
  /// to it (`MergeIsotopePeaks`), 0 keeps the fine structure.
  double ResolvingPower = 0;
};

/// A pattern, or why none was computed.
struct IsotopePatternResult {
  bool Ok = false;
  std::string Why; ///< empty when `Ok`
  /// The peaks in order of m/z.
  std::vector<IsotopePeak> Peaks;
};

/// The isotope pattern of `Value`: every isotopologue above the threshold, with its m/z (the
/// mass less one electron mass per positive charge, plus one per negative, divided by the size
/// of the charge) and probability. An element entry counts the element's natural isotopes; an
/// isotope entry ("[13C]", "D") is that isotope alone; an element without natural isotopes
/// (technetium, promethium, polonium and the heavier ones but thorium, protactinium and
/// uranium) counts as its nominal isotope. Refused (with the reason) for an empty formula, a
/// count above 2147483647, a threshold outside its range or a negative resolving power.
VORMI_API IsotopePatternResult IsotopePattern(const Formula& Value,
                                              const IsotopePatternOptions& Options = {});

/// Merges peaks (in order of m/z) as an instrument of resolving power `ResolvingPower`
/// (m/Δm at full width at half maximum) would show them: going up in m/z, a peak joins the
/// merged peak before it when it lies less than that peak's width (its m/z over the resolving
/// power) from it; a merged peak sits at the probability-weighted mean m/z of its peaks and
/// carries their summed probability. A resolving power of 0 or less returns the peaks as they
/// are.
VORMI_API std::vector<IsotopePeak> MergeIsotopePeaks(const std::vector<IsotopePeak>& Peaks,
                                                     double ResolvingPower);

/// How well a computed pattern explains measured peaks, from 0 (not at all) to 1 (exactly).
///
/// Each computed peak goes to the measured peak nearest to it in m/z when that is within
/// 0.5 / |charge| u (`Charge` 0 counts as 1); computed peaks within the measured range (the
/// first measured peak less that distance to the last plus it) that reach no measured peak
/// are missing intensity. Both sides are scaled to a sum of 1 (measured intensities over the
/// measured peaks, computed probabilities over the peaks given to them plus the missing ones),
/// and the intensity agreement is 1 - half the summed absolute differences (1 - the total
/// variation distance, missing intensity counting in full). The mass agreement is the mean,
/// weighted by measured intensity, of exp(-(e / PpmTolerance)^2 / 2) over the measured peaks,
/// e the error in ppm between a measured peak and the probability-weighted mean m/z of the
/// computed peaks given to it (0 for a measured peak that received none). The score is the
/// product of the two. 0 when either list is empty, the measured intensities do not sum above
/// 0, or `PpmTolerance` is not above 0.
VORMI_API double IsotopePatternScore(const std::vector<IsotopePeak>& Computed,
                                     const std::vector<IsotopePeak>& Measured, double PpmTolerance,
                                     int32_t Charge = 1);

/// Draws `Peaks` as a stick spectrum into the box of `Width` x `Height` pixels at (`Left`,
/// `Top`) of `Canvas`: a white background, an m/z axis with ticks and numbers below, one
/// vertical line per peak with its height relative to the highest (which reaches the top of
/// the plot area), the m/z of each peak of at least 5% of the highest written above it where
/// there is room, and `Title` (when not empty) at the top left. An empty list draws the axis
/// only; a box too small for a plot area draws the background only.
VORMI_API void DrawIsotopePattern(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Width,
                                  int32_t Height, const std::vector<IsotopePeak>& Peaks,
                                  const std::string& Title = {});

} // namespace vormi
