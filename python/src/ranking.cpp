// From a measured ion to ranked formulas, for Python: `rank_formulas` and `RankedFormula`.
#include <pybind11/stl.h>

#include <optional>
#include <utility>
#include <vector>

#include "bindings.h"
#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_formula_ranking.h"

namespace vormi::python {

namespace {

/// One ranked candidate as Python sees it.
struct Ranked {
  // Molecule is exposed as formula and Ion as ion; Score comes from the ranking's pattern score
  // and reads as None in Python when there is none.
  Formula Molecule;
  Formula Ion;
  double Mz = 0;
  double ErrorPpm = 0;
  std::optional<double> Score;
};

} // namespace

void BindRanking(py::module_& m) {
  py::class_<Ranked>(m, "RankedFormula", docs::RankedFormula::doc)
      .def_readonly("formula", &Ranked::Molecule, docs::RankedFormula::formula)
      .def_readonly("ion", &Ranked::Ion, docs::RankedFormula::ion)
      .def_readonly("mz", &Ranked::Mz, docs::RankedFormula::mz)
      .def_readonly("error_ppm", &Ranked::ErrorPpm, docs::RankedFormula::error_ppm)
      .def_readonly("score", &Ranked::Score, docs::RankedFormula::score)
      .def("__repr__", [](const Ranked& r) {
        // The score part appears only when a score exists, e.g. RankedFormula('C6H12O6',
        // error_ppm=1.200000) without one.
        return "RankedFormula('" + r.Molecule.Value.HillText() +
               "', error_ppm=" + std::to_string(r.ErrorPpm) +
               (r.Score ? ", score=" + std::to_string(*r.Score) : std::string()) + ")";
      });

  m.def(
      "rank_formulas",
      [](double mz, const std::string& ion, std::optional<py::dict> ranges, double ppm,
         std::optional<std::vector<std::pair<double, double>>> peaks,
         std::optional<std::string> rules, bool plausible) {
        // Written as !(x > 0) so that NaN is refused along with zero and negatives.
        if (!(mz > 0)) throw py::value_error("mz must be above 0");
        if (!(ppm > 0)) throw py::value_error("ppm must be above 0");
        // The ion and the rules are parsed before any search, so a bad ion or bad rules raise
        // ValueError without wasted work.
        const IonType type = ParseIonType(ion);
        std::optional<FormulaRules> checked;
        if (rules) checked = ParseRules(*rules);
        if (!ranges) {
          // The golden rules' count limits for the neutral mass of the ion.
          const double mass = type.NeutralMassOf(mz);
          const std::optional<vormi::Formula> high = GoldenRuleBounds(mass);
          if (!high)
            throw py::value_error("no count limits for the neutral mass " + std::to_string(mass) +
                                  " (the golden rules' limits end at 3000 u): give ranges");
          ranges = py::dict();
          for (const FormulaEntry& e : high->Entries())
            (*ranges)[py::str(CElemSymb(e.AtNum))] =
                std::make_pair(0, static_cast<int32_t>(e.Count));
        }
        const auto [low, high] = SearchBounds(*ranges);
        FormulaRankingOptions options;
        options.Ppm = ppm;
        if (peaks)
          for (const auto& [peakMz, intensity] : *peaks)
            options.Peaks.push_back({peakMz, intensity});
        std::vector<RankedFormula> ranked;
        {
          // Everything from Python (ranges, peaks, rules) was converted above, because nothing
          // below may touch Python objects while the GIL is released.
          py::gil_scoped_release unlocked;
          IonFormulaSearch search(type, mz, PpmTolerance(mz, ppm), low, high, plausible);
          std::vector<vormi::Formula> candidates;
          // Next yields formulas until it returns nothing; with rules given, only those that pass
          // CheckFormulaRules reach the ranking.
          while (std::optional<vormi::Formula> found = search.Next())
            if (!checked || CheckFormulaRules(*found, *checked).Passed())
              candidates.push_back(std::move(*found));
          ranked = RankFormulas(candidates, type, mz, options);
        }
        std::vector<Ranked> out;
        out.reserve(ranked.size());
        // The Python objects are built here, after the GIL is held again, moving each formula out
        // of the ranked list.
        for (RankedFormula& r : ranked)
          out.push_back(
              {{std::move(r.Molecule)}, {std::move(r.Ion)}, r.Mz, r.ErrorPpm, r.PatternScore});
        return out;
      },
      py::arg("mz"), py::arg("ion"), py::arg("ranges") = py::none(), py::kw_only(),
      py::arg("ppm") = 5.0, py::arg("peaks") = py::none(), py::arg("rules") = py::none(),
      py::arg("plausible") = false, docs::rank_formulas);
}

} // namespace vormi::python
