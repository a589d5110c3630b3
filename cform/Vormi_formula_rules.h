// Chemical rules for the candidates of a formula search: ring-and-double-bond equivalents, the
// nitrogen rule, the valence rules of Senior, element ratios to carbon, the HNOPS element
// probabilities and element count limits by mass (the Seven Golden Rules of T. Kind and
// O. Fiehn, "Seven Golden Rules for heuristic filtering of molecular formulas obtained by
// accurate mass spectrometry", BMC Bioinformatics 2007, 8:105), besides the plausibility rule
// H + F + Cl + Br + I <= 2 C + N + 2 that the search itself can apply.
//
// Every rule is a filter a caller switches on (`FormulaRules`); `CheckFormulaRules` tells
// whether a formula passes and, if not, which rule it fails first and why. Rules look at
// elements: an isotope entry ("[13C]") counts as its element.
//
// Valences are each element's lowest common one (`LowestValence`): H, F, Cl, Br, I 1; O, S,
// Se 2; N, P, B 3; C, Si, Ge 4. Any other element counts as divalent, so that it adds nothing
// to the ring-and-double-bond equivalents, as the usual formula leaves metals out.
//
// Charged formulas are even-electron ions (as electrospray gives them: "[M+H]+" is C6H13O6+
// for glucose). A radical ion ("[M]+" of electron ionisation) is checked through its neutral
// molecule, which is what a search from an m/z yields.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cform/Vormi_formula.h"
#include "platform/Export.h"

namespace vormi {

/// The lowest common valence of an element (table above); 2 for any other element and for an
/// atomic number outside 1 to 103.
VORMI_API int32_t LowestValence(int32_t AtNum);

/// Ring-and-double-bond equivalents: 1 + sum over the atoms of (valence - 2) / 2, with
/// `LowestValence`. Glucose C6H12O6 gives 1, benzene C6H6 4, C6H13O6+ 0.5: an even-electron
/// ion of odd charge has a value ending in .5 (the charge is not counted). 0 for an empty
/// formula.
VORMI_API double Rdbe(const Formula& Value);

/// The rules, in the order `CheckFormulaRules` tries them.
enum class FormulaRule : uint8_t {
  /// Neutral: whole and at least 0. Charge z: at least -0.5, whole for an even z and ending
  /// in .5 for an odd z (an even-electron ion).
  Rdbe,
  /// For formulas of C H N O S P F Cl Br I Si only (others pass): the nominal mass (from each
  /// element's nominal isotope) is odd exactly when the count of N is odd, for a neutral
  /// molecule or an even charge; for an odd charge exactly when the count of N is even.
  Nitrogen,
  /// Senior's rules as Kind and Fiehn state them (their rule 2), with the sum of valences V
  /// raised by the signed charge (an onium cation has one bond more, an anion one less):
  /// (i) V even (equivalently, an even number of atoms of odd valence); (ii) V at least twice
  /// the highest valence; (iii) V at least 2 (atoms - 1), so the atoms can form one connected
  /// molecule.
  Senior,
  /// H/C, N/C, O/C, P/C, S/C, F/C, Cl/C, Br/C and Si/C within `FormulaRules::Ratios`, bounds
  /// included; a formula without carbon passes only without any of those elements.
  Ratios,
  /// Kind and Fiehn's multiple element counts (`HnopsLimits`).
  Hnops,
  /// The element counts within `GoldenRuleLimits` for the formula's monoisotopic mass; a
  /// mass of 3000 u or more fails.
  Counts,
  /// H + F + Cl + Br + I <= 2 C + N + 2, as the search applies it. Not a golden rule: it
  /// leaves out the valences of P and Si, so it refuses trimethylphosphine C3H9P and
  /// tetramethylsilane C4H12Si, which the ring-and-double-bond rule accepts.
  Plausible,
};

/// The name of a rule as lists write it: "rdbe", "nitrogen", "senior", "ratios", "hnops",
/// "counts", "plausible".
VORMI_API std::string_view FormulaRuleName(FormulaRule Rule);

/// The range allowed for the ratio of an element to carbon, bounds included.
struct ElementRatioRange {
  int32_t AtNum = 0;
  double Low = 0;
  double High = 0;
};

/// One range per element: H, F, Cl, Br, N, O, P, S, Si.
using ElementRatioRanges = std::array<ElementRatioRange, 9>;

/// Kind and Fiehn's extended ranges (Table 2), covering 99.99% of the formulas of the Wiley
/// mass spectral database: the default.
inline constexpr ElementRatioRanges ExtendedRatioRanges{{{1, 0.1, 6.0},
                                                         {9, 0, 6.0},
                                                         {17, 0, 2.0},
                                                         {35, 0, 2.0},
                                                         {7, 0, 4.0},
                                                         {8, 0, 3.0},
                                                         {15, 0, 2.0},
                                                         {16, 0, 3.0},
                                                         {14, 0, 1.0}}};

/// Kind and Fiehn's common ranges (Table 2), covering 99.7%.
inline constexpr ElementRatioRanges CommonRatioRanges{{{1, 0.2, 3.1},
                                                       {9, 0, 1.5},
                                                       {17, 0, 0.8},
                                                       {35, 0, 0.8},
                                                       {7, 0, 1.3},
                                                       {8, 0, 1.2},
                                                       {15, 0, 0.3},
                                                       {16, 0, 0.8},
                                                       {14, 0, 0.5}}};

/// One condition of the HNOPS rule: when every element of `When` has more than `Above` atoms,
/// each element of `Limits` must have fewer atoms than its limit.
struct HnopsCondition {
  struct Limit {
    int32_t AtNum;
    int32_t Below;
  };
  std::array<int32_t, 4> When; // atomic numbers; 0 ends the list
  int32_t Above;
  std::array<Limit, 4> Limits; // AtNum 0 ends the list
};

/// Kind and Fiehn's Table 3 (compounds below 2000 Da, from Beilstein and the Dictionary of
/// Natural Products): N O P S all > 1: N < 10, O < 20, P < 4, S < 3; N O P all > 3: N < 11,
/// O < 22, P < 6; O P S all > 1: O < 14, P < 3, S < 3; P S N all > 1: P < 3, S < 3, N < 4;
/// N O S all > 6: N < 19, O < 14, S < 8.
inline constexpr std::array<HnopsCondition, 5> HnopsLimits{{
    {{7, 8, 15, 16}, 1, {{{7, 10}, {8, 20}, {15, 4}, {16, 3}}}},
    {{7, 8, 15, 0}, 3, {{{7, 11}, {8, 22}, {15, 6}, {0, 0}}}},
    {{8, 15, 16, 0}, 1, {{{8, 14}, {15, 3}, {16, 3}, {0, 0}}}},
    {{15, 16, 7, 0}, 1, {{{15, 3}, {16, 3}, {7, 4}, {0, 0}}}},
    {{7, 8, 16, 0}, 6, {{{7, 19}, {8, 14}, {16, 8}, {0, 0}}}},
}};

/// The elements that the count limits bound, in the order of `GoldenRuleLimits`' columns and
/// of `GoldenRuleBounds`' entries: C H N O P S F Cl Br I Si.
inline constexpr std::array<int32_t, 11> GoldenRuleElements{6, 1, 7, 8, 15, 16, 9, 17, 35, 53, 14};

/// The highest counts of `GoldenRuleElements` for molecules lighter than `BelowMass` u.
struct ElementCountLimits {
  double BelowMass;
  std::array<int32_t, 11> Highest;
};

/// Kind and Fiehn's Table 1 (the Dictionary of Natural Products and the Wiley mass spectral
/// database), each count the higher of the two libraries; each row also at least the rows of
/// lighter masses, since a lighter molecule lies in every heavier range (this changes only the
/// row of 3000 u, for which the table gives the Dictionary's counts alone). Iodine, which the table
/// lacks, takes bromine's limits: the heavier halogen of the same valence, no more common.
inline constexpr std::array<ElementCountLimits, 4> GoldenRuleLimits{{
    // Columns: C H N O P S F Cl Br I Si.
    {500, {39, 72, 20, 20, 9, 10, 16, 10, 5, 5, 8}},
    {1000, {78, 126, 25, 27, 9, 14, 34, 12, 8, 8, 14}},
    {2000, {156, 236, 32, 63, 9, 14, 48, 12, 10, 10, 15}},
    {3000, {162, 236, 48, 78, 9, 14, 48, 12, 10, 10, 15}},
}};

/// Which rules to apply: one switch per rule, all off by default, and the ratio ranges.
struct VORMI_API FormulaRules {
  bool Rdbe = false;
  bool Nitrogen = false;
  bool Senior = false;
  bool Ratios = false;
  bool Hnops = false;
  bool Counts = false;
  bool Plausible = false;
  ElementRatioRanges RatioRanges = ExtendedRatioRanges;

  /// The golden rules: every rule on but `Plausible`, the extended ratio ranges.
  static FormulaRules Golden();
  /// True when no rule is on.
  bool None() const;
};

/// What `CheckFormulaRules` found: no rule failed, or the first rule failed and why.
struct FormulaRuleVerdict {
  std::optional<FormulaRule> Failed;
  /// A short English reason ("RDBE -0.5 is below 0"); empty when passed.
  std::string Why;
  bool Passed() const { return !Failed.has_value(); }
};

/// Applies the rules switched on in `Rules` to `Value` with its own charge, in the order of
/// `FormulaRule`, and stops at the first that fails. An empty formula fails the first rule
/// switched on; with no rule on everything passes.
VORMI_API FormulaRuleVerdict CheckFormulaRules(const Formula& Value, const FormulaRules& Rules);
/// The same with the charge `Charge` instead of the formula's own.
VORMI_API FormulaRuleVerdict CheckFormulaRules(const Formula& Value, int32_t Charge,
                                               const FormulaRules& Rules);

/// Reads a list of rules: names of `FormulaRuleName` and "golden" (the rules of
/// `FormulaRules::Golden`) separated by commas ("golden", "rdbe,nitrogen", "golden,plausible"),
/// each switched on, with the extended ratio ranges. Refused (none, with the reason in `Why`)
/// for an empty text, an empty or unknown name; names are case-sensitive.
VORMI_API std::optional<FormulaRules> ReadFormulaRules(std::string_view Text,
                                                       std::string* Why = nullptr);

/// The rules switched on as `ReadFormulaRules` reads them: "golden" for the golden rules, then
/// the names of the others switched on, joined by commas ("golden,plausible", "rdbe,senior");
/// empty when none is.
VORMI_API std::string FormulaRulesText(const FormulaRules& Rules);

/// The upper bound of a search for a molecule of neutral monoisotopic mass `Mass` from the
/// count limits of `GoldenRuleLimits`: one entry per element of `GoldenRuleElements`, in that
/// order (the lower bound is 0 for each). None for a mass not above 0, of 3000 u or more, or
/// not finite.
VORMI_API std::optional<Formula> GoldenRuleBounds(double Mass);

} // namespace vormi
