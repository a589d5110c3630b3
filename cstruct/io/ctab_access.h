// What the file readers and writers share: silent access to the atom slots of a
// table, the MDL field rules (charge codes, mass numbers, bond checks) and the
// coordinate normalisation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/kept_file_lines.h"

namespace vormi {

/// Direct access to a table's atom slots, for readers that must fill a table
/// without sending change notifications.
struct CTabFileAccess {
  static CTElem& Atom(TCTab& Tab, int32_t AtIx) { return Tab.Atom(AtIx); }
  static const CTElem& Atom(const TCTab& Tab, int32_t AtIx) { return Tab.Atom(AtIx); }
  /// Keeps the coordinates a file gave and the normalisation applied to them.
  static void KeepFileFrame(TCTab& Tab, double Scale, const std::array<double, 3>& Origin,
                            const std::array<std::array<double, 3>, MaxAtoms + 1>& Read) {
    Tab.FFrame.Valid = true;
    Tab.FFrame.Scale = Scale;
    Tab.FFrame.Origin = Origin;
    for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
      Tab.FFrame.Read[i] = Read[static_cast<size_t>(i)];
  }
  /// The kept file lines of a table, emptied and made active (made on first use).
  static KeptFileLines& StartKeeping(TCTab& Tab) {
    if (!Tab.FKept) Tab.FKept = std::make_unique<KeptFileLines>();
    Tab.FKept->Clear();
    Tab.FKept->Active = true;
    return *Tab.FKept;
  }
  /// The kept file lines of a table, null when it keeps none.
  static const KeptFileLines* Kept(const TCTab& Tab) {
    return Tab.FKept && Tab.FKept->Active ? Tab.FKept.get() : nullptr;
  }
  static KeptFileLines* Kept(TCTab& Tab) {
    return Tab.FKept && Tab.FKept->Active ? Tab.FKept.get() : nullptr;
  }
};

namespace io {

/// Sets the name line read from a file as the table's name; one longer than
/// the writers' 80 bytes is kept beside the table so that they write it whole.
void SetNameAsRead(TCTab& Tab, const std::string& Name);

/// Coordinates as a file gives them, before normalisation; index 1 to 63.
using RawCoords = std::array<std::array<double, 3>, MaxAtoms + 1>;

/// The charge an MDL charge code stands for: codes 1 to 7 give +3 to -3, 0 and
/// any other code give 0 (the readers refuse codes outside 0 to 7 before).
constexpr int8_t ChargeFromCode(int32_t Code) {
  return Code >= 1 && Code <= 7 ? static_cast<int8_t>(4 - Code) : int8_t{0};
}
/// The MDL charge code that reads back as `Charge`: -3 to +3 give codes 7 to 1
/// (0 gives 0); any other charge has no code and gives 0 (the "M  CHG" lines
/// carry it).
int32_t CodeFromCharge(int32_t Charge);

/// Moves the coordinates of atoms 1 to NAtoms to the origin and scales them so
/// that the x extent becomes 800 or the y extent 600 (the larger factor), then
/// shrinks the factor until no coordinate exceeds 32767; stores the values
/// rounded half to even. The values read and the normalisation are kept with
/// the table (`GetFileCoords`).
void NormaliseCoordinates(TCTab& Tab, const RawCoords& Coords);

/// Removes, from every bond list, partners that are not another atom of the
/// table (above NAtoms or the atom itself) and packs the lists. True when
/// something was removed.
bool DropBondsOutsideTable(TCTab& Tab);

/// The V2000 connection table of `Tab` (counts line to "M  END"), lines ended
/// by LF, with what the table keeps of its file (`KeptFileLines`); the kind of
/// each kept line that cannot be written goes to `Lost` when given.
std::string MDLCTabText(const TCTab& Tab, std::vector<std::string>* Lost = nullptr);
/// The V2000 molfile of `Tab`: three header lines and the connection table.
std::string MDLMolText(const TCTab& Tab, const std::string& User, const std::string& ProgName,
                       int32_t Regnum, const std::string& Comment);

} // namespace io
} // namespace vormi
