// The MDL connection-table reader over any source of lines: a text file or a
// stream. Both give the next line as a view and tell whether input is left.
#pragma once

#include <string>
#include <string_view>

#include "cstruct/io/ctab_access.h"
#include "cstruct/io/text_fields.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"
#include "sibling/Vormi_streams.h"

namespace vormi::io {

/// Lines of a text file; the end is tested before each line.
class FileLines {
public:
  explicit FileLines(TextFile& File) : FFile(File) {}
  bool AtEnd() { return FFile.Eof(); }
  std::string_view Next() { return FFile.ReadLnView(); }

private:
  TextFile& FFile;
};

/// Lines of a stream, read with `ReadLnStream`; the end flag comes with the last line.
class StreamLines {
public:
  explicit StreamLines(TStream& Stream) : FStream(Stream) {}
  bool AtEnd() const { return FEnd; }
  std::string_view Next() {
    FLine = ReadLnStream(FStream, FEnd, 0);
    return FLine;
  }

private:
  TStream& FStream;
  std::string FLine;
  bool FEnd = false;
};

// Columns of the V2000 layout the reader takes.
constexpr size_t kCountAtoms = 1, kCountBonds = 4, kCountWidth = 3;
constexpr size_t kAtomX = 1, kAtomY = 11, kAtomZ = 21, kCoordWidth = 10;
constexpr size_t kAtomSymbol = 32, kSymbolWidth = 3;
constexpr size_t kAtomMassDiff = 35, kMassDiffWidth = 2;
constexpr size_t kAtomCharge = 37, kChargeWidth = 3;
constexpr size_t kBondAt1 = 1, kBondAt2 = 4, kBondType = 7, kBondWidth = 3;

/// Reads a connection table from the counts line on. False, with the table
/// untouched, when the counts are not 1 to 63 atoms and 0 or more bonds.
template <class Lines>
bool ReadMDLCTab(TCTab& Tab, Lines& In) {
  const std::string_view counts = In.Next();
  const int32_t nAtoms = FieldInt(Field(counts, kCountAtoms, kCountWidth));
  const int32_t nBonds = FieldInt(Field(counts, kCountBonds, kCountWidth));
  if (nAtoms < 1 || nAtoms > MaxAtoms || nBonds < 0) return false;

  bool result = true;
  Tab.Clear();
  Tab.SetNAtoms(nAtoms);
  RawCoords coords{};
  for (int32_t i = 1; i <= nAtoms && !In.AtEnd(); ++i) {
    const std::string_view line = In.Next();
    coords[i] = {FieldFloat(Field(line, kAtomX, kCoordWidth)),
                 FieldFloat(Field(line, kAtomY, kCoordWidth)),
                 FieldFloat(Field(line, kAtomZ, kCoordWidth))};
    SetMDLAtom(Tab, i, Trim(Field(line, kAtomSymbol, kSymbolWidth)),
               FieldInt(Field(line, kAtomMassDiff, kMassDiffWidth)),
               FieldInt(Field(line, kAtomCharge, kChargeWidth)));
  }
  int32_t bondsRead = 0;
  while (bondsRead < nBonds && !In.AtEnd()) {
    const std::string_view line = In.Next();
    if (!EnterMDLBond(Tab, FieldInt(Field(line, kBondAt1, kBondWidth)),
                      FieldInt(Field(line, kBondAt2, kBondWidth)),
                      FieldInt(Field(line, kBondType, kBondWidth))))
      result = false;
    ++bondsRead;
  }
  if (bondsRead < nBonds) return result; // input ended inside the bond block
  Tab.MakeSymmetricConnections();
  NormaliseCoordinates(Tab, coords);
  return result;
}

/// Reads a molfile: three header lines, then the connection table; the first
/// header line becomes the name whatever the table part gave.
template <class Lines>
bool ReadMDLMol(TCTab& Tab, Lines& In) {
  const std::string name(In.Next());
  In.Next(); // program line
  In.Next(); // comment line
  const bool result = ReadMDLCTab(Tab, In);
  Tab.SetStrucName(name);
  return result;
}

} // namespace vormi::io
