// Isotope patterns of formulas: `Formula.isotope_pattern` and `isotope_pattern_score`.
#include <pybind11/stl.h>

#include <optional>
#include <utility>
#include <vector>

#include "bindings.h"
#include "cform/Vormi_isotopes.h"

namespace vormi::python {

namespace {

using PeakList = std::vector<std::pair<double, double>>;

// Turns the library's peaks into (m/z, probability) pairs in their order, which the stl caster
// hands to Python as a list of tuples.
PeakList AsPairs(const std::vector<IsotopePeak>& Peaks) {
  PeakList pairs;
  pairs.reserve(Peaks.size());
  for (const IsotopePeak& peak : Peaks)
    pairs.emplace_back(peak.MassToCharge, peak.Probability);
  return pairs;
}

// The reverse of AsPairs: each pair's two items fill a peak's first two fields in order.
std::vector<IsotopePeak> AsPeaks(const PeakList& Pairs) {
  std::vector<IsotopePeak> peaks;
  peaks.reserve(Pairs.size());
  for (const auto& [mz, intensity] : Pairs)
    peaks.push_back({mz, intensity});
  return peaks;
}

} // namespace

void BindIsotopes(py::module_& m) {
  // Borrows the Formula class already registered in the module, so BindFormulas must have run
  // before this; the method is added here without changing that binding.
  auto formula = py::reinterpret_borrow<py::class_<Formula>>(m.attr("Formula"));
  formula.def(
      "isotope_pattern",
      [](const Formula& f, double threshold, std::optional<double> resolution) {
        IsotopePatternOptions options;
        options.Threshold = threshold;
        options.ResolvingPower = resolution.value_or(0.0);
        // Testing !(x > 0) refuses zero, negatives and NaN alike; None stays allowed and reaches
        // the library as a resolving power of 0.
        if (resolution && !(*resolution > 0.0))
          throw py::value_error("resolution must be above 0 (None for the fine structure)");
        IsotopePatternResult pattern;
        {
          // The pattern is computed without the GIL, so other Python threads run meanwhile; the
          // result becomes Python objects only after the GIL is held again.
          py::gil_scoped_release unlocked;
          pattern = IsotopePattern(f.Value, options);
        }
        if (!pattern.Ok) throw py::value_error("no isotope pattern: " + pattern.Why);
        return AsPairs(pattern.Peaks);
      },
      py::arg("threshold") = 1e-3, py::arg("resolution") = py::none(),
      docs::Formula::isotope_pattern);
  m.def(
      "isotope_pattern_score",
      [](const PeakList& computed, const PeakList& measured, double ppm, int32_t charge,
         double intensityError) {
        return IsotopePatternScore(AsPeaks(computed), AsPeaks(measured), ppm, charge,
                                   intensityError);
      },
      py::arg("computed"), py::arg("measured"), py::arg("ppm"), py::arg("charge") = 1,
      py::arg("intensity_error") = 0.1, docs::isotope_pattern_score);
}

} // namespace vormi::python
