// The search from a measured ion over the formula search, the ion of a molecule, and the
// ranking of candidates by isotope pattern and mass error.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_ranking.h"

namespace vormi {

std::optional<Formula> IonFormulaOf(const IonType& Ion, const Formula& Molecule) {
  std::map<std::pair<int32_t, int32_t>, int64_t> counts;
  for (const FormulaEntry& e : Molecule.Composition())
    counts[{e.AtNum, e.MassNumber}] += e.Count * Ion.Multiplier();
  for (const FormulaEntry& e : Ion.Added().Composition())
    counts[{e.AtNum, e.MassNumber}] += e.Count;
  for (const FormulaEntry& e : Ion.Removed().Composition()) {
    int64_t& count = counts[{e.AtNum, e.MassNumber}];
    if (count < e.Count) return std::nullopt;
    count -= e.Count;
  }
  Formula ion;
  for (const auto& [key, count] : counts)
    if (count > 0) ion.Add(key.first, key.second, count);
  ion.SetCharge(Ion.Charge());
  return ion;
}

IonFormulaSearch::IonFormulaSearch(const IonType& Ion, double Mz, double MzTolerance,
                                   const TFormulaRec& Low, const TFormulaRec& High, bool Plausible)
    : FForm(std::make_unique<TMolForm>(nullptr)), FPlausible(Plausible) {
  FForm->InitFindFormula(Ion.NeutralMassOf(Mz), Ion.NeutralTolerance(MzTolerance), Low, High);
}

IonFormulaSearch::~IonFormulaSearch() = default;

std::optional<Formula> IonFormulaSearch::Next() {
  if (FEnded) return std::nullopt;
  if (!FForm->FindFormulaExactMass(FPlausible)) {
    FEnded = true; // the next find call would start the search again
    return std::nullopt;
  }
  // The entries of the combination found, those of count 0 left out, read once.
  TFormulaRec found{};
  for (int32_t i = 1; i <= FForm->NumAtoms(); ++i) {
    if (FForm->GetAtCnt(i) == 0) continue;
    ++found.FLeng;
    // A mass number of 0 stands for the element's nominal weight, as `Formula::Add` reads it.
    const int32_t z = FForm->GetAtNum(i);
    found.AtNum[found.FLeng] = static_cast<uint8_t>(z);
    const int32_t massNumber = FForm->GetAtWgt(i) != 0 ? FForm->GetAtWgt(i) : IntAtWeight(z);
    found.AtWgt[found.FLeng] = static_cast<uint8_t>(massNumber & 0xFF);
    found.AtCnt[found.FLeng] = static_cast<uint8_t>(FForm->GetAtCnt(i));
  }
  return Formula::FromRecord(found);
}

std::vector<RankedFormula> RankFormulas(const std::vector<Formula>& Candidates, const IonType& Ion,
                                        double MeasuredMz, const FormulaRankingOptions& Options) {
  std::vector<RankedFormula> ranked;
  if (!(MeasuredMz > 0.0) || !std::isfinite(MeasuredMz)) return ranked;
  ranked.reserve(Candidates.size());
  for (const Formula& molecule : Candidates) {
    std::optional<Formula> ion = IonFormulaOf(Ion, molecule);
    if (!ion) continue;
    RankedFormula candidate;
    candidate.Mz = Ion.MzOf(molecule.ExactMass());
    candidate.ErrorPpm = PpmError(candidate.Mz, MeasuredMz);
    if (!std::isfinite(candidate.ErrorPpm)) continue;
    if (!Options.Peaks.empty()) {
      const IsotopePatternResult pattern = IsotopePattern(*ion, Options.Pattern);
      if (!pattern.Ok) continue;
      const double score =
          IsotopePatternScore(pattern.Peaks, Options.Peaks, Options.Ppm, Ion.Charge());
      candidate.PatternScore = std::isfinite(score) ? score : 0.0;
    }
    candidate.Molecule = molecule;
    candidate.Ion = std::move(*ion);
    ranked.push_back(std::move(candidate));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedFormula& a, const RankedFormula& b) {
                     const double scoreA = a.PatternScore.value_or(0);
                     const double scoreB = b.PatternScore.value_or(0);
                     if (scoreA != scoreB) return scoreA > scoreB;
                     return std::abs(a.ErrorPpm) < std::abs(b.ErrorPpm);
                   });
  return ranked;
}

} // namespace vormi
