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

/// How well a computed pattern explains measured peaks, from 0 (not at all) to 1 (exactly): a
/// likelihood of the measurement under the pattern, with measured intensities that err by
/// `RelativeIntensityError` (10%) of themselves and m/z values that err by half of
/// `PpmTolerance`.
///
/// Each computed peak goes to the measured peak nearest to it in m/z when that is within
/// 0.5 / |charge| u (`Charge` 0 counts as 1); computed peaks within the measured range (the
/// first measured peak less that distance to the last plus it) that reach no measured peak are
/// unexplained by the measurement. Shares: measured intensities over their sum, computed
/// probabilities over what the measured peaks received plus the unexplained ones. With N
/// measured peaks, a_i and b_i the measured and computed shares of peak i (b_i at least 1e-6),
/// e_i the error in ppm of the probability-weighted mean m/z of the computed peaks given to
/// it, u the unexplained share and a_min the smallest measured share:
///
///   D = sum_i (ln(b_i / a_i) / RelativeIntensityError)^2
///     + sum_i a_i (e_i / (PpmTolerance / 2))^2          (over peaks that received some)
///     + (u / (RelativeIntensityError * a_min))^2
///   score = exp(-D / (2 (N + 1)))
///
/// Measured peaks of intensity 0 are left out. 0 when no computed or no measured peak is
/// left, a measured peak has no m/z above 0, or `PpmTolerance` or `RelativeIntensityError` is
/// not above 0.
VORMI_API double IsotopePatternScore(const std::vector<IsotopePeak>& Computed,
                                     const std::vector<IsotopePeak>& Measured, double PpmTolerance,
                                     int32_t Charge = 1, double RelativeIntensityError = 0.1);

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
