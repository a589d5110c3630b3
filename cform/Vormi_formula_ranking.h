// From a measured ion to ranked formulas: the formulas whose ion fits a measured m/z, one at a
// time, and their order by how well their isotope patterns explain the measured peaks and by
// their mass error.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cform/Vormi_formula.h"
#include "cform/Vormi_ion.h"
#include "cform/Vormi_isotopes.h"
#include "platform/Export.h"

namespace vormi {

class TMolForm;
struct TFormulaRec;

/// The ion of a molecule: `Ion.Multiplier()` molecules, the added formulas, less the removed
/// ones, with the ion's charge. None when the molecules do not hold what the ion removes
/// ("[M+H-H2O]+" of a molecule without oxygen).
VORMI_API std::optional<Formula> IonFormulaOf(const IonType& Ion, const Formula& Molecule);

/// The molecules whose ion fits a measured m/z, found one at a time in the order of the
/// formula search (`TMolForm::FindFormulaExactMass`): M fits when its ion's m/z
/// (`IonType::MzOf` of its exact mass) is within `MzTolerance` of `Mz`.
class VORMI_API IonFormulaSearch {
public:
  /// Bounds as `TMolForm::InitFindFormula` takes them (entry i of `High` with its count
  /// running down to `Low`'s). `Plausible` keeps only formulas that pass the plausibility
  /// rule H + F + Cl + Br + I <= 2 C + N + 2.
  IonFormulaSearch(const IonType& Ion, double Mz, double MzTolerance, const TFormulaRec& Low,
                   const TFormulaRec& High, bool Plausible = false);
  ~IonFormulaSearch();
  IonFormulaSearch(const IonFormulaSearch&) = delete;
  IonFormulaSearch& operator=(const IonFormulaSearch&) = delete;

  /// The next fitting molecule (entries of count 0 left out); none when the search is over,
  /// and none again after that.
  std::optional<Formula> Next();

private:
  std::unique_ptr<TMolForm> FForm;
  bool FPlausible;
  bool FEnded = false;
};

/// One candidate of a search from a measured ion, with what ranked it.
struct RankedFormula {
  Formula Molecule;    ///< the neutral molecule M
  Formula Ion;         ///< its ion (`IonFormulaOf`), charge included
  double Mz = 0;       ///< the ion's m/z from M's exact mass (`IonType::MzOf`)
  double ErrorPpm = 0; ///< (Mz - measured m/z) / measured m/z * 1e6
  /// How well the ion's isotope pattern explains the measured peaks (`IsotopePatternScore`,
  /// 0 to 1); none without measured peaks.
  std::optional<double> PatternScore;
};

/// How candidates are ranked.
struct FormulaRankingOptions {
  /// The tolerance of the search in ppm: the width of the pattern score's mass agreement.
  double Ppm = 5;
  /// The measured peaks of the ion's isotope pattern (m/z, intensity); none ranks by the mass
  /// error alone.
  std::vector<IsotopePeak> Peaks;
  /// How the candidates' patterns are computed (fine structure to 1e-4 of the highest peak
  /// unless set).
  IsotopePatternOptions Pattern{1e-4, 0};
};

/// Ranks `Candidates`, molecules whose ion of type `Ion` was measured at `MeasuredMz`: with
/// peaks, by pattern score (higher first), then by the size of the mass error; without, by
/// the size of the mass error; equal candidates keep their order. A candidate whose ion cannot
/// be formed, or whose pattern cannot be computed, is left out; all are when `MeasuredMz` is
/// not a number above 0.
VORMI_API std::vector<RankedFormula> RankFormulas(const std::vector<Formula>& Candidates,
                                                  const IonType& Ion, double MeasuredMz,
                                                  const FormulaRankingOptions& Options = {});

} // namespace vormi
