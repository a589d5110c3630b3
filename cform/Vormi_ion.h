// Ion types of mass spectrometry: how a measured m/z relates to the neutral molecule M.
//
// An ion type is written as mass spectrometrists write it, "[nM+X-Y]z": a multiplier n before
// M (none for 1), formulas added ("+X") and removed ("-Y"), each with an optional leading count
// ("2H" is two hydrogens, never hydrogen 2), and after the bracket the charge ("+", "2+", "-",
// "2-", "++", "--"). Examples: "[M+H]+", "[M+Na]+", "[M+NH4]+", "[M-H]-", "[M+Cl]-", "[M]+",
// "[M+2H]2+", "[2M+H]+", "[M+H-H2O]+".
//
// Masses: the formulas added and removed weigh their neutral monoisotopic mass
// (`Formula::ExactMass`, the same isotope masses as every formula of the library), and the ion
// has lost z electrons for a charge z (gained them for a negative one):
//
//   m/z = (n * M + mass(added) - mass(removed) - z * ElectronMass) / |z|
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cform/Vormi_formula.h"
#include "platform/Export.h"

namespace vormi {

struct IonTypeReading;
VORMI_API IonTypeReading ReadIonType(std::string_view Text);

/// One ion type. The default value is "[M]+" (the molecule less one electron).
class VORMI_API IonType {
public:
  IonType() = default;

  /// How many molecules M the ion holds (1 or more).
  int32_t Multiplier() const { return FMultiplier; }
  /// Everything added, counts multiplied out ("[M+2Na-H]+": Na2).
  const Formula& Added() const { return FAdded; }
  /// Everything removed ("[M+H-H2O]+": H2O).
  const Formula& Removed() const { return FRemoved; }
  /// The signed charge in elementary charges, never 0.
  int32_t Charge() const { return FCharge; }

  /// The m/z of this ion of a molecule of neutral monoisotopic mass `NeutralMass`.
  double MzOf(double NeutralMass) const;
  /// The neutral monoisotopic mass of M whose ion of this type has the m/z `Mz`; the inverse
  /// of `MzOf`. It may come out at or below 0 for an m/z smaller than the adducts: the caller
  /// decides what such a mass means.
  double NeutralMassOf(double Mz) const;
  /// The tolerance on the neutral mass that matches a tolerance `MzTolerance` on the m/z:
  /// M is within MzTolerance * |z| / n of `NeutralMassOf(mz)` exactly when its ion's m/z is
  /// within `MzTolerance` of mz.
  double NeutralTolerance(double MzTolerance) const;

private:
  friend IonTypeReading ReadIonType(std::string_view Text);
  int32_t FMultiplier = 1;
  Formula FAdded;
  Formula FRemoved;
  int32_t FCharge = 1;
};

/// What reading an ion type gave: the ion type when the whole text was read, or where the
/// reading stopped and why (as `FormulaReading` says it).
struct IonTypeReading {
  /// The ion type read; "[M]+" when not `Ok`.
  IonType Value;
  bool Ok = false;
  /// 1-based character (code point) position where the reading stopped; the text's length
  /// + 1 when read in full.
  int32_t StopPosition = 0;
  /// Why the text was refused; empty when `Ok`.
  std::string Why;
};

/// Reads an ion type "[nM+X-Y]z" in full, or refuses it: a text that is empty or does not
/// start with "[", a multiplier of 0, no "M", a formula that the standard notation of
/// `ReadFormula` does not read in full or that carries a charge, a count without a formula,
/// an unclosed bracket, a missing or zero charge, anything after the charge, and numbers
/// above 1,000,000,000 (counts, multiplier) or 1000 (charge); a blank anywhere. Signs may
/// also be written as superscripts or U+2212, as in formula text. The stop position points at the
/// character that could not be read (inside an added or removed formula, where its reader stopped).
VORMI_API IonTypeReading ReadIonType(std::string_view Text);

/// A tolerance in mass units from a tolerance in parts per million of `Mass`:
/// Mass * Ppm / 1e6. For a search from a measured peak `Mass` is the measured m/z, so that a
/// candidate fits when its ion's m/z is within `Ppm` of the measured one.
VORMI_API double PpmTolerance(double Mass, double Ppm);

/// The error of `Candidate` against `Measured` in parts per million of `Measured`:
/// (Candidate - Measured) / Measured * 1e6.
VORMI_API double PpmError(double Candidate, double Measured);

} // namespace vormi
