// MDL connection tables (V2000): the readers over text files and streams, and
// the writer of the counts line, atom block, bond block and properties block.
#include <cmath>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/text_format.h"
#include "cstruct/kept_file_lines.h"
#include "cstruct/mass_numbers.h"
#include "cstruct/stereo_drawing.h"

namespace vormi {

namespace io {

namespace {

constexpr double kDrawnBondLength = 1.5; // Angstrom; bond length of written drawings
constexpr double kLargestCoord = 9999.0; // keeps "{:10.4f}" within its ten columns
constexpr int32_t kEntriesPerLine = 8;   // entries of one "M  CHG" or "M  ISO" line
constexpr int32_t kLargestListedCharge = 15;

bool Finite(const CTElem& a) {
  return std::isfinite(a.Coords[1]) && std::isfinite(a.Coords[2]) && std::isfinite(a.Coords[3]);
}

/// The factor from the table's coordinates to the Angstrom written: by unit
/// where the unit is a length, otherwise the one that makes the mean 2-D bond
/// length 1.5; then shrunk, if need be, so every value fits its field.
double WriteScale(const TCTab& t) {
  const int32_t n = t.NAtoms();
  double scale = 1.0;
  switch (t.CoordUnits()) {
  case CoordUnitType::cuAngstrom:
    break;
  case CoordUnitType::cuNanoM:
    scale = 10.0;
    break;
  case CoordUnitType::cuPicoM:
    scale = 0.01;
    break;
  default: {
    double sum = 0.0;
    int32_t count = 0;
    for (const TBond& bond : t.Bonds()) {
      const CTElem& a = CTabFileAccess::Atom(t, bond.At1);
      const CTElem& b = CTabFileAccess::Atom(t, bond.At2);
      if (!Finite(a) || !Finite(b)) continue;
      sum += std::hypot(double(a.Coords[1]) - b.Coords[1], double(a.Coords[2]) - b.Coords[2]);
      ++count;
    }
    if (count > 0 && sum / count > 1e-6) scale = kDrawnBondLength / (sum / count);
  }
  }
  double largest = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = CTabFileAccess::Atom(t, i);
    for (int32_t d = 1; d <= 3; ++d)
      if (std::isfinite(a.Coords[d])) largest = std::max(largest, std::fabs(double(a.Coords[d])));
  }
  if (largest * scale > kLargestCoord) scale = kLargestCoord / largest;
  return scale;
}

/// True when the table keeps the coordinates of the file it was read from and
/// every one of them fits the writer's fields.
bool FileCoordsFit(const TCTab& t) {
  for (int32_t i = 1; i <= t.NAtoms(); ++i) {
    double xyz[3];
    if (!t.GetFileCoords(i, xyz)) return false;
    for (const double v : xyz)
      if (!std::isfinite(v) || std::fabs(v) > kLargestCoord) return false;
  }
  return true;
}

/// The atom block's mass difference of a labelled atom when its two columns hold it (-9 to
/// 99), else 0. The "M  ISO" lines carry every label, so a label beyond the columns (lead 190,
/// hydrogen 255) is not lost.
int32_t AtomBlockMassDiff(const CTElem& a) {
  if (!IsLabelled(a)) return 0;
  const int32_t diff = int32_t{a.AtWeight} - IntAtWeight(a.AtNum);
  return diff >= -9 && diff <= 99 ? diff : 0;
}

/// Writes "M  XXX" lines of (atom, value) pairs, eight to a line.
void PropertyLines(std::string& Out, const char* Tag,
                   const std::vector<std::pair<int32_t, int32_t>>& Entries) {
  for (size_t first = 0; first < Entries.size(); first += kEntriesPerLine) {
    const size_t count = std::min<size_t>(kEntriesPerLine, Entries.size() - first);
    AppendFormatted(Out, "M  {}{:3}", Tag, count);
    for (size_t e = first; e < first + count; ++e)
      AppendFormatted(Out, " {:3} {:3}", Entries[e].first, Entries[e].second);
    Out += '\n';
  }
}

} // namespace

namespace {

/// A bond line as written.
struct BondLine {
  int32_t a, b, type, stereo, topology = 0, centre = 0;
};

/// The bond line of the bond between `A` and `B`; a stereo field belongs to the
/// bond as drawn from its narrow end.
BondLine BondAsDrawn(const TCTab& Tab, int32_t A, int32_t B, int32_t Type) {
  if (const uint8_t reversed = Tab.GetBondStereo(B, A); reversed != 0)
    return {B, A, Type, reversed};
  return {A, B, Type, Tab.GetBondStereo(A, B)};
}

/// Each bond once: a table that keeps its file's bond lines writes the bonds
/// still there in the file's order first (so kept lines that name bonds by
/// number name the same ones), with their query fields; then every other bond
/// (`TCTab::Bonds`). `BondTo` gets the file's bond numbers to those written.
std::vector<BondLine> BondLines(const TCTab& Tab, const KeptFileLines* Kept,
                                const std::vector<int16_t>& AtomTo, std::vector<int16_t>& BondTo) {
  std::vector<BondLine> lines;
  const std::vector<TBond> bonds = Tab.Bonds();
  if (!Kept || Kept->Bonds.empty()) {
    for (const TBond& bond : bonds)
      lines.push_back(BondAsDrawn(Tab, bond.At1, bond.At2, bond.Type));
    // A drawing the table did not read from a file (a layout, a host's) shows every double
    // bond one way; those whose geometry the table does not know are written "either".
    double fileXyz[3];
    if (!Tab.GetFileCoords(1, fileXyz))
      for (const auto& [a, b] : stereo_drawing::OpenDoubleBonds(Tab))
        for (BondLine& line : lines)
          if (line.stereo == 0 && ((line.a == a && line.b == b) || (line.a == b && line.b == a)))
            line.stereo = 3;
    return lines;
  }
  const auto slot = [&](int32_t FileAtom) {
    return FileAtom >= 1 && FileAtom < static_cast<int32_t>(AtomTo.size()) ? AtomTo[FileAtom] : 0;
  };
  std::vector<bool> written(bonds.size(), false);
  BondTo.assign(Kept->Bonds.size() + 1, 0);
  for (size_t k = 0; k < Kept->Bonds.size(); ++k) {
    const KeptBond& kept = Kept->Bonds[k];
    const int32_t a = slot(kept.At1), b = slot(kept.At2);
    if (a == 0 || b == 0) continue;
    for (size_t i = 0; i < bonds.size(); ++i) {
      const TBond& bond = bonds[i];
      if (written[i] || !((bond.At1 == a && bond.At2 == b) || (bond.At1 == b && bond.At2 == a)))
        continue;
      written[i] = true;
      // A query type (5 to 8) is held as a single bond by the table.
      const int32_t type =
          bond.Type == 1 && (kept.Type < 1 || kept.Type > 4) ? kept.Type : bond.Type;
      BondLine line = BondAsDrawn(Tab, a, b, type);
      line.topology = kept.Topology;
      line.centre = kept.ReactingCentre;
      lines.push_back(line);
      BondTo[k + 1] = static_cast<int16_t>(lines.size());
      break;
    }
  }
  for (size_t i = 0; i < bonds.size(); ++i)
    if (!written[i]) lines.push_back(BondAsDrawn(Tab, bonds[i].At1, bonds[i].At2, bonds[i].Type));
  return lines;
}

/// The file's atom numbers to the table's slots (0 for an atom no longer
/// there); `Renumber` is set unless every atom is where the file had it.
std::vector<int16_t> AtomSlots(const TCTab& Tab, const KeptFileLines& Kept, bool& Renumber) {
  std::vector<int16_t> to(static_cast<size_t>(std::max(Kept.FileAtoms, 0)) + 1, 0);
  Renumber = Kept.FileAtoms != Tab.NAtoms();
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    const int32_t file = Kept.FileNumber[static_cast<size_t>(i)];
    Renumber = Renumber || file != i;
    if (file >= 1 && file <= Kept.FileAtoms)
      to[static_cast<size_t>(file)] = static_cast<int16_t>(i);
  }
  return to;
}

} // namespace

std::string MDLCTabText(const TCTab& Tab, std::vector<std::string>* Lost) {
  const int32_t n = Tab.NAtoms();
  const KeptFileLines* kept = CTabFileAccess::Kept(Tab);
  bool renumber = false;
  std::vector<int16_t> atomTo, bondTo;
  if (kept) atomTo = AtomSlots(Tab, *kept, renumber);
  const std::vector<BondLine> bonds = BondLines(Tab, kept, atomTo, bondTo);
  for (size_t k = 1; k < bondTo.size(); ++k)
    renumber = renumber || bondTo[k] != static_cast<int16_t>(k);
  const bool fileFrame = FileCoordsFit(Tab);
  const double scale = fileFrame ? 1.0 : WriteScale(Tab);
  std::string out;
  out.reserve(static_cast<size_t>(n + static_cast<int32_t>(bonds.size()) + 4) * 72);
  if (kept)
    AppendFormatted(out, "{:3}{:3}{:3}  0{:3}  0  0  0  0  0999 V2000\n", n, bonds.size(),
                    kept->AtomLists, kept->Chiral);
  else
    AppendFormatted(out, "{:3}{:3}  0  0  0  0  0  0  0  0999 V2000\n", n, bonds.size());
  std::vector<std::pair<int32_t, int32_t>> charges, radicals, isotopes;
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = CTabFileAccess::Atom(Tab, i);
    const std::string element = CElemSymb(a.AtNum);
    // "A": the format's "any atom".
    std::string_view symbol = element.empty() ? std::string_view("A") : std::string_view(element);
    static constexpr std::array<int16_t, kKeptAtomFields> kNoFields{};
    const std::array<int16_t, kKeptAtomFields>* fields = &kNoFields;
    if (kept) {
      const KeptAtom& k = kept->Atoms[static_cast<size_t>(i)];
      if (element.empty() && k.SymbolLength > 0) symbol = {k.Symbol.data(), k.SymbolLength};
      if (k.HasFields) fields = &k.Fields;
    }
    double xyz[3];
    if (!fileFrame || !Tab.GetFileCoords(i, xyz))
      for (int d = 0; d < 3; ++d)
        xyz[d] = std::isfinite(a.Coords[d + 1]) ? a.Coords[d + 1] * scale : 0.0;
    const int32_t code = CodeFromCharge(a.Charge);
    if (fields == &kNoFields) {
      AppendFormatted(
          out, "{:10.4f}{:10.4f}{:10.4f} {:<3}{:2}{:3}  0  0  0{:3}  0  0  0  0  0  0\n", xyz[0],
          xyz[1], xyz[2], symbol, AtomBlockMassDiff(a), code, Tab.GetValence(i));
    } else {
      const auto& f = *fields;
      AppendFormatted(
          out, "{:10.4f}{:10.4f}{:10.4f} {:<3}{:2}{:3}{:3}{:3}{:3}{:3}{:3}{:3}{:3}{:3}{:3}{:3}\n",
          xyz[0], xyz[1], xyz[2], symbol, AtomBlockMassDiff(a), code, f[0], f[1], f[2],
          Tab.GetValence(i), f[3], f[4], f[5], f[6], f[7], f[8]);
    }
    if (a.Charge != 0 && a.Charge >= -kLargestListedCharge && a.Charge <= kLargestListedCharge)
      charges.emplace_back(i, a.Charge);
    if (const uint8_t radical = Tab.GetRadical(i); radical != 0) radicals.emplace_back(i, radical);
    if (IsLabelled(a)) isotopes.emplace_back(i, a.AtWeight);
  }
  for (const BondLine& b : bonds) {
    if (b.topology == 0 && b.centre == 0)
      AppendFormatted(out, "{:3}{:3}{:3}{:3}  0  0  0\n", b.a, b.b, b.type, b.stereo);
    else
      AppendFormatted(out, "{:3}{:3}{:3}{:3}  0{:3}{:3}\n", b.a, b.b, b.type, b.stereo, b.topology,
                      b.centre);
  }
  if (kept && !kept->Lines.empty()) out += KeptLinesWritten(*kept, atomTo, bondTo, renumber, Lost);
  // Readers (this library's among them) take charges, radicals and isotopes
  // from these lines; the first charge line replaces every charge of the atom block.
  PropertyLines(out, "CHG", charges);
  PropertyLines(out, "RAD", radicals);
  PropertyLines(out, "ISO", isotopes);
  out += "M  END\n";
  return out;
}

} // namespace io

bool TCTab::ReadFromMDLCTabFile(TextFile& InFile) {
  io::FileLines lines(InFile);
  io::ReadOutcome outcome;
  return io::ReadMDLCTab(*this, lines, {}, nullptr, outcome, true);
}

bool TCTab::ReadFromMDLCTabFile(TextFile& InFile, TMDLRecordInfo& Info,
                                const TMDLReadOptions& Options) {
  io::ResetInfo(Info);
  io::FileLines lines(InFile);
  io::ReadOutcome outcome;
  const bool result = io::ReadMDLCTab(*this, lines, Options, &Info, outcome, true);
  io::Report(outcome, &Info);
  return result;
}

bool TCTab::ReadFromMDLCTabStream(TStream& InStream) {
  io::StreamLines lines(InStream);
  io::ReadOutcome outcome;
  return io::ReadMDLCTab(*this, lines, {}, nullptr, outcome, true);
}

void TCTab::WriteToMDLCTabFile(TextFile& OutFile) const {
  OutFile.Write(io::MDLCTabText(*this));
}

void TCTab::WriteToMDLCTabStream(TStream& OutStream) const {
  OutStream.WriteString(io::MDLCTabText(*this));
}

} // namespace vormi
