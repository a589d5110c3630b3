// Element data: the constant tables of the chemical elements hydrogen (1) to lawrencium (103)
// and the free functions over them; CAS registry numbers; characteristic X-ray lines; and a
// compact encoding of chemical names. Every function is pure: no state, no side effects, and
// an out-of-range argument is never an error but gets a neutral answer (0, 0.0, "", false).
#pragma once

#include "platform/Export.h"
#include "sibling/Vormi_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vormi {

/// Highest atomic number in the element tables (lawrencium). Atomic numbers run 1 to MaxAtNum.
constexpr int32_t MaxAtNum = 103;

/// Size of the periodic-system grid that `PerSysCoord` and `PerSysCellAtNum` address.
constexpr int32_t PerSysRowCount = 9;
constexpr int32_t PerSysColCount = 18;

// ---------------------------------------------------------------------------------------------
// Element table and lookups
// ---------------------------------------------------------------------------------------------

/// Element symbol of `AtNum` ("C", "Cl", "Lr"); empty string outside 1 to 103.
VORMI_API std::string CElemSymb(int32_t AtNum);

/// Element name of `AtNum`, lower case and spelled as stored ("litium", "flourine",
/// "aluminum", "vanadin", "cesium", "prometium", "actinum"); empty string outside 1 to 103.
VORMI_API std::string CElemName(int32_t AtNum);

/// Atomic number of the element whose symbol equals `Symbol` exactly: case-sensitive, no
/// trimming ("Cl" gives 17; "CL", "cl", " Cl", "", "D" give 0). 0 when no symbol matches.
VORMI_API int32_t AtomicNumber(std::string_view Symbol);

/// Atomic number of the element whose symbol equals `Symbol` in any letter case ("Cl", "cl",
/// "CL" and "cL" give 17; "CO" gives cobalt's 27); no trimming. 0 when no symbol matches
/// ("Xx", " Cl", "", and "D" or "d", which is no element symbol).
VORMI_API int32_t AtomicNumberAnyCase(std::string_view Symbol);

/// Nominal weight of `AtNum`: the mass number of the isotope `ExactAtWeight` belongs to.
/// 0 outside 1 to 103.
VORMI_API int32_t IntAtWeight(int32_t AtNum);

/// Exact mass in atomic mass units of the isotope with the nominal weight; 0.0 outside 1 to 103.
VORMI_API double ExactAtWeight(int32_t AtNum);

/// Exact mass in atomic mass units of the isotope of `AtNum` with mass number `MassNumber`,
/// from the isotope table: every stable isotope (and thorium 232, protactinium 231 and
/// uranium 234, 235 and 238) as IsoSpec's element table gives them, and the radioactive
/// isotopes used as labels (3H, 11C, 14C, 13N, 15O, 18F, 22Na, 32P, 33P, 35S, 36Cl, 60Co,
/// 76Br, 77Br, 90Sr, 99Tc, 123I, 124I, 125I, 131I, 137Cs; AME 2016). None for an isotope the
/// table lacks, an `AtNum` outside 1 to 103 or a mass number below 1.
VORMI_API std::optional<double> TabulatedIsotopeMass(int32_t AtNum, int32_t MassNumber);

/// Exact mass in atomic mass units of the isotope of `AtNum` with mass number `MassNumber`:
/// the nominal isotope gives `ExactAtWeight`, an isotope of the table `TabulatedIsotopeMass`,
/// any other the mass number itself. 0.0 for an `AtNum` outside 1 to 103 or a mass number
/// below 1.
VORMI_API double IsotopeMass(int32_t AtNum, int32_t MassNumber);

/// Average (chemical) atomic weight of `AtNum`; 0.0 for elements without one (43, 61, 84 to 89,
/// 91, 93 to 103) and outside 1 to 103.
VORMI_API double ChemAtWeight(int32_t AtNum);

/// Van der Waals radius in angstroms (the stored hundredths divided by 100); 0.0 where none is
/// stored, for every AtNum above 53, and outside 1 to 103.
VORMI_API double VDWRadius(int32_t AtNum);

/// Position of `AtNum` in the periodic-system grid: `Col` 0 to 17, `Row` 0 to 8 (lanthanides in
/// row 7, actinides in row 8). Both outputs are 0 outside 1 to 103.
VORMI_API void PerSysCoord(int32_t AtNum, int32_t& Col, int32_t& Row);

/// Atomic number held by the grid cell at (`Col`, `Row`), the inverse of `PerSysCoord`; 0 for
/// an empty cell and for a position outside the grid.
VORMI_API int32_t PerSysCellAtNum(int32_t Col, int32_t Row);

/// Number of outer electrons of `AtNum`; 0 outside 1 to 103 (and for palladium, 46).
VORMI_API int32_t NumOuterElectrons(int32_t AtNum);

// ---------------------------------------------------------------------------------------------
// Electron configurations
// ---------------------------------------------------------------------------------------------

/// Ground-state configuration with the inner shells written as the preceding noble gas in
/// brackets ("[He] 2s2 2p2" for carbon); empty string outside 1 to 103.
VORMI_API std::string ShortElectronConfig(int32_t AtNum);

/// The same configuration with the bracketed core written out ("1s2 2s2 2p2" for carbon);
/// hydrogen and helium come back as stored. Empty string outside 1 to 103.
VORMI_API std::string FullElectronConfig(int32_t AtNum);

// ---------------------------------------------------------------------------------------------
// CAS registry numbers
// ---------------------------------------------------------------------------------------------
// A CAS number is held as a non-negative 64-bit integer whose decimal digits are those of the
// CAS number without hyphens; the last digit is the check digit ("2628280-40-8" is
// 2628280408, beyond 32 bits). Its text form is the digits with a hyphen before the last three
// and another before the last one ("7732-18-5"). The 32-bit overloads serve hosts built
// against the earlier 32-bit numbers.

/// True when the last digit of `Number` is the check digit of the digits before it (weighted
/// 1, 2, 3, ... from the right, summed, mod 10). 0 is valid; negative numbers never are.
VORMI_API bool CheckCASNr(int64_t Number);
VORMI_API bool CheckCASNr(int32_t Number);

/// Text form of `Number`, left-padded with zeros to at least four digits
/// (7732185 -> "7732-18-5", 123 -> "0-12-3", 0 -> "0-00-0"). The check digit is not tested.
/// A negative number has no text form: empty string.
VORMI_API std::string FormatCASNr(int64_t Number);
VORMI_API std::string FormatCASNr(int32_t Number);

/// Parses CAS text after trimming space characters (only ' ') at both ends. The text must hold
/// exactly two hyphens, three positions apart, the second one before the last character, and
/// otherwise only the ASCII digits of a number that fits in 63 bits ("-13-5" reads as 135).
/// Returns true when it is well formed and its check digit is right. A well-formed text with a
/// wrong check digit stores its number and returns false; any other bad text (wrong hyphens,
/// non-digits, a sign, too large a number) returns false and leaves `Number` unchanged.
VORMI_API bool ConvertStrToCASNr(std::string_view Text, int64_t& Number);
/// As above into 32 bits: a number that does not fit is refused like a bad text (false,
/// `Number` unchanged).
VORMI_API bool ConvertStrToCASNr(std::string_view Text, int32_t& Number);

// ---------------------------------------------------------------------------------------------
// X-ray emission lines (keV), tabulated for beryllium (4) to uranium (92)
// ---------------------------------------------------------------------------------------------

/// K, L and M line energies of `AtNum` (0.0 for a series the element has no line of).
/// Returns how many of the three are present (0 to 3), or -1 with all three outputs 0.0 when
/// AtNum is outside 4 to 92.
VORMI_API int32_t GetEDXLines(int32_t AtNum, double& EnergyK, double& EnergyL, double& EnergyM);

/// Every tabulated line with LowE <= energy <= HighE (bounds inclusive), sorted ascending by
/// energy into `Energies`, with the atomic number of each line at the same index of `AtNums`
/// (lines of equal energy keep ascending atomic number, K before L before M). Former contents
/// of both arrays are replaced. Returns the number of lines; 0 with both arrays empty when the
/// window is empty (LowE > HighE, or a NaN bound).
VORMI_API int32_t GetEDXLines(double LowE, double HighE, TDoubleArray& Energies, TIntArray& AtNums);

// ---------------------------------------------------------------------------------------------
// Chemical name compression
// ---------------------------------------------------------------------------------------------
// A fixed dictionary of 128 fragments of nomenclature ("benzoyl" ... "in") is stood for by the
// code points U+0080 to U+00FF, one per fragment. Texts are UTF-8; a code point of that range
// is two bytes (C2 80 to C3 BF).

/// Lower-cases ASCII A to Z (every other character is kept) and replaces each dictionary
/// fragment, longest first, by its code point. A name that already contains code points
/// U+0080 to U+00FF keeps them, but they read back as fragments on decompression. Bytes that
/// are not valid UTF-8 pass through unchanged.
VORMI_API std::string CompressChemName(std::string_view Name);

/// True when `CompressChemName(Name)` expands back to `Name` with ASCII letters lower-cased:
/// the name holds no code point U+0080 to U+00FF (such as "±" or "ß"), which the compressed
/// form cannot tell from a code. Hosts check this before they store a compressed name.
VORMI_API bool CanCompressChemName(std::string_view Name);

/// Replaces every code point U+0080 to U+00FF by its dictionary fragment; every other
/// character, and every byte that is not part of valid UTF-8, is copied unchanged.
/// `DeCompressChemName(CompressChemName(s))` is `s` with ASCII letters lower-cased, for any
/// `s` without code points U+0080 to U+00FF.
VORMI_API std::string DeCompressChemName(std::string_view Compressed);

} // namespace vormi
