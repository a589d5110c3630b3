// Atom and bond lines of an SD record read from the columns of the published
// V2000 layout. On a line in the published layout the columns hold the values,
// found without a search for blanks. Where two full columns touch (a coordinate
// of ten characters after another, a three-digit atom number after another),
// the columns keep them apart; blank-separated reading would run them together
// into one value. The symbol is read from its three columns whatever its
// alignment there (the Protein Data Bank's ligand files right-align it, "  N").
// Any other line is left to the blank-separated reading.
#pragma once

#include <string_view>

#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/mdl_record.h"
#include "platform/TextNumbers.h"

namespace vormi::io {

/// Decimals of a coordinate in the published layout ("%10.4f").
constexpr size_t kCoordDecimals = 4;

/// True when the line has a blank at column `Column` (1-based) or ends before it.
constexpr bool BlankOrEnd(std::string_view Line, size_t Column) {
  return Line.size() < Column || text::IsBlank(Line[Column - 1]);
}

/// The values of an atom line as the published layout writes it: x, y and z
/// right-aligned with four decimals in their ten columns, a blank before the
/// symbol's three columns, the mass difference right-aligned in its two
/// columns, the charge code in the last two of its three, a blank or the line's
/// end after it. False, with `Fields` partly written, for any other line.
inline bool ColumnAtomLine(std::string_view Line, AtomFields& Fields) {
  constexpr size_t kChargeEnd = kAtomCharge + kChargeWidth - 1;
  if (Line.size() < kChargeEnd || !BlankOrEnd(Line, kChargeEnd + 1)) return false;
  if (!text::IsBlank(Line[kAtomSymbol - 2]) || !text::IsBlank(Line[kAtomCharge - 1])) return false;
  Fields.Symbol = text::TrimBlanks(Line.substr(kAtomSymbol - 1, kSymbolWidth));
  Fields.Tail = TailFrom(Line, kAtomTail);
  Fields.TailInColumns = true;
  // The valence field: "  0" on nearly every line, else right-aligned like the
  // others; anything else is none.
  Fields.Valence = 0;
  const bool zero = Line.size() >= kAtomValence + 2 && Line[kAtomValence + 1] == '0' &&
                    Line[kAtomValence] == ' ' && Line[kAtomValence - 1] == ' ';
  if (!zero && !text::ParseRightAligned(Field(Line, kAtomValence, kValenceWidth), Fields.Valence))
    Fields.Valence = 0;
  return text::ParseFixedPoint(Line.substr(kAtomX - 1, kCoordWidth), kCoordDecimals,
                               Fields.XYZ[0]) &&
         text::ParseFixedPoint(Line.substr(kAtomY - 1, kCoordWidth), kCoordDecimals,
                               Fields.XYZ[1]) &&
         text::ParseFixedPoint(Line.substr(kAtomZ - 1, kCoordWidth), kCoordDecimals,
                               Fields.XYZ[2]) &&
         text::ParseRightAligned(Line.substr(kAtomMassDiff - 1, kMassDiffWidth), Fields.MassDiff) &&
         text::ParseRightAligned(Line.substr(kAtomCharge, kChargeWidth - 1), Fields.ChargeCode);
}

/// A field that is blank or an integer: its value (0 when blank); false otherwise.
inline bool BlankOrInteger(std::string_view Field, int32_t& Value) {
  const std::string_view trimmed = text::TrimBlanks(Field);
  Value = 0;
  return trimmed.empty() || text::ParseInteger(trimmed, Value);
}

/// The values of any atom line in the standard layout, the numbers in their
/// columns however they are written: at least 34 characters, x, y and z numbers
/// in their ten columns each, column 31 blank, the symbol in columns 32 to 34,
/// mass difference and charge code blank or integers in theirs. False, with
/// `Fields` partly written, for any other line.
inline bool StandardLayoutAtomLine(std::string_view Line, AtomFields& Fields) {
  if (Line.size() < kAtomSymbol + kSymbolWidth - 1 || !text::IsBlank(Line[kAtomSymbol - 2]))
    return false;
  for (size_t axis = 0; axis < 3; ++axis)
    if (!text::ParseDecimal(text::TrimBlanks(Line.substr(axis * kCoordWidth, kCoordWidth)),
                            Fields.XYZ[axis]))
      return false;
  Fields.Symbol = text::TrimBlanks(Line.substr(kAtomSymbol - 1, kSymbolWidth));
  Fields.Valence = FieldInt(Field(Line, kAtomValence, kValenceWidth));
  return BlankOrInteger(Field(Line, kAtomMassDiff, kMassDiffWidth), Fields.MassDiff) &&
         BlankOrInteger(Field(Line, kAtomCharge, kChargeWidth), Fields.ChargeCode);
}

/// The values of a bond line in the published layout: first atom, second atom
/// and bond type right-aligned in three columns each, then either nothing but
/// blanks (stereo 0) or the stereo field right-aligned in its three columns and
/// a blank or the line's end after it. False for any other line.
inline bool ColumnBondLine(std::string_view Line, BondFields& Fields) {
  constexpr size_t kStereoEnd = kBondStereo + kBondWidth - 1;
  if (Line.size() < kBondStereo - 1) return false;
  if (!text::ParseRightAligned(Line.substr(kBondAt1 - 1, kBondWidth), Fields.At1) ||
      !text::ParseRightAligned(Line.substr(kBondAt2 - 1, kBondWidth), Fields.At2) ||
      !text::ParseRightAligned(Line.substr(kBondType - 1, kBondWidth), Fields.Type))
    return false;
  Fields.Tail = TailFrom(Line, kBondTail);
  Fields.TailInColumns = true;
  if (Line.size() >= kStereoEnd && BlankOrEnd(Line, kStereoEnd + 1))
    return text::ParseRightAligned(Line.substr(kBondStereo - 1, kBondWidth), Fields.Stereo);
  Fields.Stereo = 0;
  return text::TrimBlanks(Line.substr(kBondStereo - 1)).empty();
}

} // namespace vormi::io
