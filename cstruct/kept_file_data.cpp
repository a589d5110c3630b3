// What a table keeps from the MDL or SD file it was read from, for the writers:
// the stereo field of each bond, the radicals, the valence fields, the file's
// coordinate frame and the rest of the record (`KeptFileLines`).
#include <cmath>
#include <map>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/kept_file_lines.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

constexpr uint8_t kMaxRadical = 3;  // triplet
constexpr uint8_t kMaxValence = 15; // the valence field's "valence 0"

} // namespace

uint8_t TCTab::GetBondStereo(int32_t At1, int32_t At2) const {
  for (int32_t e = 0; e < FStereoCount; ++e)
    if (FStereo[e].From == At1 && FStereo[e].To == At2) return FStereo[e].Value;
  return 0;
}

void TCTab::SetBondStereo(int32_t At1, int32_t At2, uint8_t Value) {
  if (!ValidAtom(At1) || !ValidAtom(At2) || At1 == At2) return;
  DropBondStereo(At1, At2);
  // One entry per atom pair; the table holds at most one bond per pair, so the
  // array (one slot per possible bond) never overflows.
  if (Value == 0 || FStereoCount >= static_cast<int32_t>(FStereo.size())) return;
  FStereo[FStereoCount++] = {static_cast<uint8_t>(At1), static_cast<uint8_t>(At2), Value};
}

uint8_t TCTab::GetRadical(int32_t AtIx) const {
  return ValidAtom(AtIx) ? FRadical[static_cast<size_t>(AtIx)] : 0;
}

void TCTab::SetRadical(int32_t AtIx, uint8_t Value) {
  if (ValidAtom(AtIx) && Value <= kMaxRadical) FRadical[static_cast<size_t>(AtIx)] = Value;
}

uint8_t TCTab::GetValence(int32_t AtIx) const {
  return ValidAtom(AtIx) ? FValence[static_cast<size_t>(AtIx)] : 0;
}

void TCTab::SetValence(int32_t AtIx, uint8_t Value) {
  if (ValidAtom(AtIx) && Value <= kMaxValence) FValence[static_cast<size_t>(AtIx)] = Value;
}

void TCTab::DropBondStereo(int32_t At1, int32_t At2) {
  int32_t kept = 0;
  for (int32_t e = 0; e < FStereoCount; ++e) {
    const StereoEntry& entry = FStereo[e];
    const bool pair =
        (entry.From == At1 && entry.To == At2) || (entry.From == At2 && entry.To == At1);
    if (!pair) FStereo[kept++] = entry;
  }
  FStereoCount = kept;
}

void TCTab::MoveKeptFileData(int32_t Deleted, int32_t Last) {
  MoveStereo(Deleted, Last);
  int32_t kept = 0;
  for (int32_t e = 0; e < FStereoCount; ++e) {
    StereoEntry entry = FStereo[e];
    if (entry.From == Deleted || entry.To == Deleted) continue;
    if (entry.From == Last) entry.From = static_cast<uint8_t>(Deleted);
    if (entry.To == Last) entry.To = static_cast<uint8_t>(Deleted);
    FStereo[kept++] = entry;
  }
  FStereoCount = kept;
  for (auto* perAtom : {&FRadical, &FValence}) {
    (*perAtom)[static_cast<size_t>(Deleted)] = (*perAtom)[static_cast<size_t>(Last)];
    (*perAtom)[static_cast<size_t>(Last)] = 0;
  }
  if (FFrame.Valid && Deleted != Last) FFrame.Read[Deleted] = FFrame.Read[Last];
  if (KeptFileLines* kept = CTabFileAccess::Kept(*this)) {
    const auto d = static_cast<size_t>(Deleted), l = static_cast<size_t>(Last);
    kept->FileNumber[d] = kept->FileNumber[l];
    kept->Atoms[d] = kept->Atoms[l];
    kept->FileNumber[l] = 0;
    kept->Atoms[l] = {};
  }
}

void TCTab::CopyKeptFileLines(const TCTab& Source) {
  if (const KeptFileLines* kept = CTabFileAccess::Kept(Source))
    CTabFileAccess::StartKeeping(*this) = *kept;
  else if (FKept)
    FKept->Active = false;
}

int32_t TCTab::GetAtomMap(int32_t AtIx) const {
  const KeptFileLines* kept = CTabFileAccess::Kept(*this);
  if (!kept || !ValidAtom(AtIx)) return 0;
  return kept->Atoms[static_cast<size_t>(AtIx)].Fields[kAtomMapField];
}

std::vector<std::string> TCTab::FileLinesNotWritten() const {
  std::vector<std::string> lost;
  io::MDLCTabText(*this, &lost);
  std::map<std::string, int32_t> byKind;
  for (const std::string& kind : lost)
    ++byKind[kind];
  std::vector<std::string> described;
  for (const auto& [kind, count] : byKind)
    described.push_back(std::to_string(count) + " " + kind + (count == 1 ? "" : "s"));
  return described;
}

bool TCTab::GetFileCoords(int32_t AtIx, double (&XYZ)[3]) const {
  if (!FFrame.Valid || !ValidAtom(AtIx)) return false;
  const CTElem& atom = Atom(AtIx);
  // An atom still where the reader put it gives the values read; the reader's
  // normalisation is repeated to tell.
  bool asRead = true;
  for (int d = 0; d < 3; ++d) {
    const double normalised = Round((FFrame.Read[AtIx][d] - FFrame.Origin[d]) * FFrame.Scale);
    asRead = asRead && static_cast<float>(normalised) == atom.Coords[d + 1];
  }
  for (int d = 0; d < 3; ++d) {
    if (asRead) {
      XYZ[d] = FFrame.Read[AtIx][d];
    } else {
      // A drawing without extent (scale 0) has no factor to undo: its moved
      // atoms keep their offsets unscaled.
      const double scale = FFrame.Scale > 0.0 ? FFrame.Scale : 1.0;
      XYZ[d] = FFrame.Origin[d] + atom.Coords[d + 1] / scale;
    }
  }
  return true;
}

} // namespace vormi
