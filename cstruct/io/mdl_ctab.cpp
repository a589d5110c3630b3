// MDL connection tables (V2000): the readers over text files and streams, and
// the writer of the counts line, atom block, bond block and properties block.
#include <cmath>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/text_format.h"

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

/// The mass difference that reads back as the atom's 8-bit mass number, or 0
/// when it needs more than the two columns (or no mass number is set).
int32_t MassDiff(const CTElem& a) {
  if (a.AtWeight == 0) return 0;
  const auto diff = static_cast<int8_t>(static_cast<uint8_t>(a.AtWeight - IntAtWeight(a.AtNum)));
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

std::string MDLCTabText(const TCTab& Tab) {
  const int32_t n = Tab.NAtoms();
  // Each bond once (`TCTab::Bonds`); a stereo field belongs to the bond as
  // drawn from its narrow end.
  struct Bond {
    int32_t a, b, type, stereo;
  };
  std::vector<Bond> bonds;
  for (const TBond& bond : Tab.Bonds()) {
    if (const uint8_t reversed = Tab.GetBondStereo(bond.At2, bond.At1); reversed != 0)
      bonds.push_back({bond.At2, bond.At1, bond.Type, reversed});
    else
      bonds.push_back({bond.At1, bond.At2, bond.Type, Tab.GetBondStereo(bond.At1, bond.At2)});
  }
  const bool fileFrame = FileCoordsFit(Tab);
  const double scale = fileFrame ? 1.0 : WriteScale(Tab);
  std::string out;
  out.reserve(static_cast<size_t>(n + static_cast<int32_t>(bonds.size()) + 4) * 72);
  AppendFormatted(out, "{:3}{:3}  0  0  0  0  0  0  0  0999 V2000\n", n, bonds.size());
  std::vector<std::pair<int32_t, int32_t>> charges, radicals, isotopes;
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = CTabFileAccess::Atom(Tab, i);
    const std::string element = CElemSymb(a.AtNum);
    const char* symbol = element.empty() ? "A" : element.c_str(); // "A": the format's "any atom"
    double xyz[3];
    if (!fileFrame || !Tab.GetFileCoords(i, xyz))
      for (int d = 0; d < 3; ++d)
        xyz[d] = std::isfinite(a.Coords[d + 1]) ? a.Coords[d + 1] * scale : 0.0;
    const int32_t code = CodeFromCharge(a.Charge);
    AppendFormatted(out, "{:10.4f}{:10.4f}{:10.4f} {:<3}{:2}{:3}  0  0  0{:3}  0  0  0  0  0  0\n",
                    xyz[0], xyz[1], xyz[2], symbol, MassDiff(a), code, Tab.GetValence(i));
    if (a.Charge != 0 && a.Charge >= -kLargestListedCharge && a.Charge <= kLargestListedCharge)
      charges.emplace_back(i, a.Charge);
    if (const uint8_t radical = Tab.GetRadical(i); radical != 0) radicals.emplace_back(i, radical);
    if (MassDiff(a) != 0) isotopes.emplace_back(i, IntAtWeight(a.AtNum) + MassDiff(a));
  }
  for (const Bond& b : bonds)
    AppendFormatted(out, "{:3}{:3}{:3}{:3}  0  0  0\n", b.a, b.b, b.type, b.stereo);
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
