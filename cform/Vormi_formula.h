// Molecular formulas as values: the class Formula (entries of any count, an optional charge,
// isotopes), its weights and texts, and the one reader of formula text with its two notations.
// The drawing control TMolForm and the 20-entry record TFormulaRec exchange their entries with
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace vormi {

struct TFormulaRec;

/// Mass of the electron in atomic mass units (CODATA 2018).
constexpr double ElectronMass = 5.48579909065e-4;

/// One entry of a formula: an element (atomic number 1 to 103), the mass number of its atoms
/// and how many there are. The mass number is the element's nominal weight (`IntAtWeight`)
/// for the element as found in nature; any other names an isotope ("[13C]", "D").
struct FormulaEntry {
  int32_t AtNum = 0;
  int32_t MassNumber = 0;
  int64_t Count = 0;

  friend bool operator==(const FormulaEntry&, const FormulaEntry&) = default;
};

/// A molecular formula: entries in the order they were read or added (one element may have
/// several entries) and a charge.
class VORMI_API Formula {
public:
  Formula() = default;

  /// Appends an entry; an entry of count 0 is kept (a search bound lists elements it may not
  /// use). `MassNumber` 0 means the element's nominal weight.
  void Add(int32_t AtNum, int32_t MassNumber, int64_t Count);
  const std::vector<FormulaEntry>& Entries() const { return FEntries; }
  /// True when no entry has a count above 0.
  bool Empty() const;

  /// Charge in elementary charges (+1 for a cation "NH4+").
  int32_t Charge() const { return FCharge; }
  void SetCharge(int32_t Value) { FCharge = Value; }

  /// Atom counts summed by (atomic number, mass number), entries of count 0 left out, sorted
  /// by atomic number and mass number: what equality and comparison look at.
  std::vector<FormulaEntry> Composition() const;
  /// Same composition and charge.
  friend bool operator==(const Formula& A, const Formula& B) {
    return A.FCharge == B.FCharge && A.Composition() == B.Composition();
  }

  /// Compares the compositions (charge aside): 0 the same, 1 this formula has more and nowhere
  /// less, 2 the other has more and nowhere less, -1 each has more of something, -2 when either
  /// formula is empty.
  int32_t CompareTo(const Formula& Other) const;

  // --- Weights ---------------------------------------------------------------------------

  /// Monoisotopic mass: each entry weighs its isotope's exact mass (the element's nominal
  /// isotope when the mass number is its nominal weight; an isotope the table lacks weighs
  /// its mass number), less one electron mass per positive charge and plus one per negative.
  double ExactMass() const;
  /// Exact mass over the size of the charge; the exact mass when neutral.
  double MassToCharge() const;
  /// Average molecular weight: the element's average weight, or an isotope entry's exact
  /// mass; none when an element of the formula has no average weight.
  std::optional<double> AverageWeight() const;
  /// The first element of the formula without an average weight (43, 61, 84 to 89, 91,
  /// 93 to 103) that is not an isotope entry; 0 when the average weight is complete.
  int32_t ElementWithoutAverageWeight() const;
  /// Sum of mass numbers times counts.
  int64_t NominalMass() const;

  // --- Texts -------------------------------------------------------------------------------

  /// Hill order as RDKit's CalcMolFormula(separateIsotopes=True) writes it: C, then H (with
  /// carbon or not: "H2O4S"), then the other symbols alphabetically;
  /// isotopes after their element ("C[13C]H6"), hydrogen 2 and 3 as D and T ("CDCl3"); the
  /// charge last as "+", "-", "+2", "-3".
  std::string HillText() const;
  /// One word in the entries' order, as `CompactFormula` writes a record ("C2H6O",
  /// "C[2H]Cl3"), entries of the same isotope merged; the charge as in `HillText`.
  std::string CompactText() const;
  /// The library's own notation as `TMolForm::AsString` prints it: each entry followed by a
  /// blank, "H2 O " or with mass numbers "1H2 16O "; hydrogen 2 prints as "D" without mass
  /// numbers. Entries of count 0 print nothing. A charge follows as "+ ", "2- ".
  std::string LibraryText(bool WithMassNumbers) const;

  // --- The 20-entry record ---------------------------------------------------------------

  /// The entries of a record (entries 1 to FLeng; count 0 entries kept).
  static Formula FromRecord(const TFormulaRec& Record);
  /// Puts the formula into `Record`: refused (false, with the reason in `Why` and `Record`
  /// untouched) when it has more than 20 entries, a count or written mass number above 255,
  /// or a charge, which the record cannot hold.
  bool ToRecord(TFormulaRec& Record, std::string* Why = nullptr) const;

private:
  std::vector<FormulaEntry> FEntries;
  int32_t FCharge = 0;
};

/// The notations of formula text.
enum class FormulaNotation : uint8_t {
  /// As chemists write formulas, case-sensitive: "C17H19NO3", "CH3COOH", "(CH3)3N",
  /// "((CH3)2N)3P", square brackets, hydrates and adducts after ".", "·" or "*" with a leading
  /// multiplier ("CuSO4·5H2O"), isotopes as "[13C]", superscript mass numbers ("¹³C"), "D",
  /// "T", or a mass number before a symbol at the start of the text, of a bracket or after a
  /// blank ("13CH4", "13C H4"), subscript digits ("C₆H₁₂O₆"), a trailing charge ("NH4+", "++",
  /// "+2", "^2-", "SO4 2-", "[Fe(CN)6]4-", "²⁻"). Blanks between parts are allowed.
  Standard,
  /// The library's own notation, as `TMolForm::SetMolFormula` reads it: parts of an optional
  /// mass number, a symbol read without regard to case and an optional count, separated by
  /// blanks ("C H4", "13C H4", "(C H3)2 O"); a bracket group does not nest; "D" is hydrogen 2.
  Library,
};

/// What reading a formula text gave: the formula when the whole text was read, or where the
/// reading stopped and why.
struct FormulaReading {
  /// The formula read; when not `Ok`, the entries read before the stop.
  Formula Value;
  bool Ok = false;
  /// 1-based character (code point) position where the reading stopped; the text's length
  /// + 1 when read in full.
  int32_t StopPosition = 0;
  /// Why the text was refused; empty when `Ok`.
  std::string Why;
};

/// Reads `Text` in `Notation`. A text is read in full or refused: an unknown symbol, an
/// isotope the isotope table lacks, an unclosed or unopened bracket, an ambiguous charge
/// ("SO42-": write "SO4^2-" or "SO4-2"), a count of 0 (unless `ZeroCounts`, for search bounds)
/// or an empty text.
VORMI_API FormulaReading ReadFormula(std::string_view Text,
                                     FormulaNotation Notation = FormulaNotation::Standard,
                                     bool ZeroCounts = false);

} // namespace vormi
