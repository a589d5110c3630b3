// The MDL connection-table and molfile readers over any source of lines: a
// text file or a stream, values in the fixed columns of the V2000 layout.
#pragma once

#include <string>
#include <string_view>

#include "cstruct/io/ctab_access.h"
#include "cstruct/io/mdl_record.h"
#include "cstruct/io/text_fields.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"
#include "sibling/Vormi_streams.h"

namespace vormi::io {

// Columns of the V2000 layout the reader takes.
constexpr size_t kAtomX = 1, kAtomY = 11, kAtomZ = 21, kCoordWidth = 10;
constexpr size_t kAtomSymbol = 32, kSymbolWidth = 3;
constexpr size_t kAtomMassDiff = 35, kMassDiffWidth = 2;
constexpr size_t kAtomCharge = 37, kChargeWidth = 3;
constexpr size_t kAtomValence = 49, kValenceWidth = 3;
constexpr size_t kBondAt1 = 1, kBondAt2 = 4, kBondType = 7, kBondStereo = 10, kBondWidth = 3;
constexpr size_t kAtomTail = 40, kBondTail = 13; // the fields the table does not hold

/// Columns `From` to the end of a line; empty for a shorter line.
constexpr std::string_view TailFrom(std::string_view Line, size_t From) {
  return Line.size() >= From ? Line.substr(From - 1) : std::string_view();
}

/// Atom and bond lines in fixed columns over a source of plain lines (`Next`
/// false at the end of the input); lines are numbered from `LinesBefore` + 1.
template <class Lines>
class FixedColumns {
public:
  explicit FixedColumns(Lines& In, int32_t LinesBefore = 0) : FIn(In), FLineNr(LinesBefore) {}
  bool Next(std::string_view& Line) {
    if (!FIn.Next(Line)) return false;
    ++FLineNr;
    return true;
  }
  bool Atom(AtomFields& F) {
    std::string_view line;
    if (!Next(line)) return false;
    F.XYZ = {FieldCoordinate(Field(line, kAtomX, kCoordWidth)),
             FieldCoordinate(Field(line, kAtomY, kCoordWidth)),
             FieldCoordinate(Field(line, kAtomZ, kCoordWidth))};
    F.Symbol = text::TrimBlanks(Field(line, kAtomSymbol, kSymbolWidth));
    F.MassDiff = FieldInt(Field(line, kAtomMassDiff, kMassDiffWidth));
    F.ChargeCode = FieldInt(Field(line, kAtomCharge, kChargeWidth));
    F.Valence = FieldInt(Field(line, kAtomValence, kValenceWidth));
    F.Tail = TailFrom(line, kAtomTail);
    F.TailInColumns = true;
    return true;
  }
  bool Bond(BondFields& F) {
    std::string_view line;
    if (!Next(line)) return false;
    F = {FieldInt(Field(line, kBondAt1, kBondWidth)),
         FieldInt(Field(line, kBondAt2, kBondWidth)),
         FieldInt(Field(line, kBondType, kBondWidth)),
         FieldInt(Field(line, kBondStereo, kBondWidth)),
         TailFrom(line, kBondTail),
         true};
    return true;
  }
  int32_t LineNr() const { return FLineNr; }
  static bool RecordEnded() { return false; }

private:
  Lines& FIn;
  int32_t FLineNr;
};

/// Lines of a text file; the end is tested before each line.
class FileLines {
public:
  explicit FileLines(TextFile& File) : FFile(File) {}
  bool Next(std::string_view& Line) {
    if (FFile.Eof()) return false;
    Line = FFile.ReadLnView();
    return true;
  }

private:
  TextFile& FFile;
};

/// Lines of a stream, read with `ReadLnStream`: the empty text that comes with
/// the end flag is no line.
class StreamLines {
public:
  explicit StreamLines(TStream& Stream) : FStream(Stream) {}
  bool Next(std::string_view& Line) {
    if (FEnd) return false;
    FLine = ReadLnStream(FStream, FEnd, 0);
    Line = FLine;
    return !(FEnd && FLine.empty());
  }

private:
  TStream& FStream;
  std::string FLine;
  bool FEnd = false;
};

/// Reads a connection table from the counts line on, through "M  END", into
/// `Tab` unless it is refused; fills `Info` when given. The result is the
/// readers' Boolean. Lines are numbered from `LinesBefore` + 1 (a molfile's
/// header comes before).
template <class Lines>
bool ReadMDLCTab(TCTab& Tab, Lines& In, const TMDLReadOptions& Options, TMDLRecordInfo* Info,
                 ReadOutcome& Outcome, bool FirstLineOfInput, int32_t LinesBefore = 0) {
  FixedColumns<Lines> source(In, LinesBefore);
  MDLRecord record; // fixed storage, not initialised: filled as lines come
  ReadMDLRecord(source, record, Options, Outcome, Info, FirstLineOfInput);
  CommitRecord(Tab, record, Options, Outcome, Info);
  return Outcome.Code == TMDLReadCode::rcOK;
}

/// Fills the code and message of `Info` from an outcome.
inline void Report(const ReadOutcome& Outcome, TMDLRecordInfo* Info) {
  if (!Info) return;
  Info->Code = Outcome.Code;
  Info->Line = Outcome.Line;
  Info->Message = DescribeOutcome(Outcome);
}

/// Empties `Info` for a new record (keeping its storage).
void ResetInfo(TMDLRecordInfo& Info);

/// Reads a molfile: three header lines, then the connection table; the first
/// header line becomes the name whatever the table part gave.
template <class Lines>
bool ReadMDLMol(TCTab& Tab, Lines& In, const TMDLReadOptions& Options, TMDLRecordInfo* Info) {
  if (Info) ResetInfo(*Info);
  ReadOutcome outcome;
  std::string_view line;
  std::string name;
  int32_t headerLines = 0;
  for (; headerLines < 3 && In.Next(line); ++headerLines) {
    if (headerLines == 0) name = WithoutBOM(line);
    if (Info && headerLines == 1) Info->ProgramLine = line;
    if (Info && headerLines == 2) Info->CommentLine = line;
  }
  bool result = false;
  if (headerLines < 3) {
    outcome.Note(TMDLReadCode::rcEndInHeader, headerLines);
  } else {
    // The header's three lines come first.
    result = ReadMDLCTab(Tab, In, Options, Info, outcome, false, 3);
  }
  SetNameAsRead(Tab, name);
  Report(outcome, Info);
  return result;
}

} // namespace vormi::io
