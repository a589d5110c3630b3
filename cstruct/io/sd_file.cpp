// SD files: one record per call, the molfile part read as blank-separated
// values, then the data items, of which the CAS number and twenty numeric
// properties are taken.
#include <array>

#include "cstruct/io/ctab_access.h"
#include "cstruct/io/line_scan.h"
#include "cstruct/io/text_fields.h"
#include "platform/TextFile.h"

namespace vormi {

namespace {

/// Position 0 is a placeholder that is never tried.
constexpr std::array<std::string_view, NumPropertyIDs + 1> kPropertyIDs = {
    "NULL", "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0", "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

constexpr size_t kMaxIDLength = 15;
constexpr std::string_view kRecordEnd = "$$$$";
constexpr std::string_view kCASHeaders[] = {"> <CAS_RN>", "> <CASREGNR>"};

/// The property ID whose header "> <ID>" the trimmed line is, ignoring ASCII
/// case; 0 when it is none.
int32_t PropertyHeader(std::string_view Line) {
  if (Line.size() < 6 || Line.substr(0, 3) != "> <" || Line.back() != '>') return 0;
  const std::string_view id = Line.substr(3, Line.size() - 4);
  for (int32_t p = 1; p <= NumPropertyIDs; ++p)
    if (io::EqualsUpper(id, kPropertyIDs[static_cast<size_t>(p)])) return p;
  return 0;
}

/// An atom line whose values all stand on it: x, y, z, the three characters
/// after z, mass difference and charge code. False when the free-format reads
/// must take it.
bool ScanAtomLine(std::string_view Line, std::array<double, 3>& Coords, std::string_view& Symbol,
                  int32_t& MassDiff, int32_t& ChargeCode) {
  io::LineScan scan(Line);
  std::string_view t;
  for (double& c : Coords)
    if (!scan.Token(t) || !io::FreeFloat(t, c)) return false;
  return scan.Chars(3, Symbol) && scan.Token(t) && io::FreeInt(t, MassDiff) && scan.Token(t) &&
         io::FreeInt(t, ChargeCode);
}

/// A bond line whose three values stand on it.
bool ScanBondLine(std::string_view Line, int32_t& At1, int32_t& At2, int32_t& Type) {
  io::LineScan scan(Line);
  std::string_view t;
  return scan.Token(t) && io::FreeInt(t, At1) && scan.Token(t) && io::FreeInt(t, At2) &&
         scan.Token(t) && io::FreeInt(t, Type);
}

bool CASHeader(std::string_view Line) {
  for (std::string_view header : kCASHeaders)
    if (io::EqualsUpper(Line, header)) return true;
  return false;
}

} // namespace

std::string_view PropertyID(int32_t Position) {
  if (Position < 0 || Position > NumPropertyIDs) return {};
  return kPropertyIDs[static_cast<size_t>(Position)];
}

bool TCTab::ReadFromMDLSDFile(TextFile& InFile, TProps& Props) {
  // Header block and counts line. A record cut short so that its "$$$$" line
  // comes among these four lines ends there, so it cannot swallow the next one.
  std::string name;
  std::string_view counts;
  bool recordEnded = false;
  for (int line = 1; line <= 4 && !recordEnded; ++line) {
    const std::string_view text = InFile.ReadLnView();
    recordEnded = io::Trim(text) == kRecordEnd;
    if (line == 1) name = text;
    if (line == 4) counts = text;
  }
  const int32_t nAtoms = io::FieldInt(io::Field(counts, 1, 3));
  const int32_t nBonds = io::FieldInt(io::Field(counts, 4, 3));

  bool result = false;
  if (!recordEnded && nAtoms >= 1 && nAtoms <= MaxAtoms && nBonds >= 0) {
    result = true;
    Clear();
    SetStrucName(name);
    SetNAtoms(nAtoms);
    io::RawCoords coords{};
    for (int32_t i = 1; i <= nAtoms; ++i) {
      std::string_view symbol;
      int32_t massDiff = 0, chargeCode = 0;
      char slow[3];
      if (!ScanAtomLine(InFile.PeekLnView(), coords[i], symbol, massDiff, chargeCode)) {
        // Values spread over lines, or not numbers: the free-format reads take
        // them (and raise the error for a value that is not a number).
        coords[i][0] = InFile.ReadFloat();
        coords[i][1] = InFile.ReadFloat();
        coords[i][2] = InFile.ReadFloat();
        for (char& c : slow)
          c = InFile.ReadChar();
        symbol = std::string_view(slow, 3);
        massDiff = InFile.ReadInteger();
        chargeCode = InFile.ReadInteger();
      }
      io::SetMDLAtom(*this, i, io::Trim(symbol), massDiff, chargeCode);
      InFile.SkipLn();
      if (InFile.Eof()) break;
    }
    int32_t bondsRead = 0;
    while (bondsRead < nBonds && !InFile.Eof()) {
      int32_t at1 = 0, at2 = 0, type = 0;
      if (!ScanBondLine(InFile.PeekLnView(), at1, at2, type)) {
        at1 = InFile.ReadInteger();
        at2 = InFile.ReadInteger();
        type = InFile.ReadInteger();
      }
      InFile.SkipLn();
      if (!io::EnterMDLBond(*this, at1, at2, type)) result = false;
      ++bondsRead;
    }
    if (!InFile.Eof()) {
      MakeSymmetricConnections();
      io::NormaliseCoordinates(*this, coords);
    }
  }

  for (TPropRec& prop : Props)
    prop.ID.clear();
  while (!recordEnded && !InFile.Eof()) {
    const std::string_view line = io::Trim(InFile.ReadLnView());
    if (line == kRecordEnd) break;
    if (line.empty() || line.front() != '>') continue;
    if (CASHeader(line)) {
      SetCASNr(InFile.ReadLn());
      continue;
    }
    const int32_t p = PropertyHeader(line);
    if (p == 0) continue;
    const double value = InFile.ReadFloat();
    InFile.SkipLn();
    for (TPropRec& prop : Props)
      if (prop.ID.empty()) {
        prop.ID = std::string(kPropertyIDs[static_cast<size_t>(p)].substr(0, kMaxIDLength));
        prop.Par = value;
        break;
      }
  }
  Changed();
  return result;
}

} // namespace vormi
