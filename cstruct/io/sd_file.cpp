// SD files: one record per call, the molfile part read as blank-separated
// values (from the columns where a line is in the published layout), then the
// data items, of which the CAS number and twenty numeric
// properties are taken (and, for hosts that ask, every item is kept).
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "cstruct/SDRecords.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/line_scan.h"
#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/mdl_record.h"
#include "cstruct/io/sd_columns.h"
#include "cstruct/io/text_fields.h"
#include "platform/AsciiCase.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"

namespace vormi {

namespace {

/// Position 0 is a placeholder that is never tried.
constexpr std::array<std::string_view, NumPropertyIDs + 1> kPropertyIDs = {
    "NULL", "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0", "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

/// The lengths of the property IDs (position 0 aside), so that most headers
/// are told apart from them by length alone.
constexpr auto kPropertyIDLengths = [] {
  std::pair<size_t, size_t> range{kPropertyIDs[1].size(), kPropertyIDs[1].size()};
  for (size_t p = 1; p < kPropertyIDs.size(); ++p)
    range = {std::min(range.first, kPropertyIDs[p].size()),
             std::max(range.second, kPropertyIDs[p].size())};
  return range;
}();
constexpr size_t kShortestPropertyID = kPropertyIDLengths.first;
constexpr size_t kLongestPropertyID = kPropertyIDLengths.second;

constexpr size_t kMaxIDLength = 15;
constexpr int kNotANumberCode = 106; // the text file's error for a value that is not a number
constexpr std::string_view kCASHeaders[] = {"> <CAS_RN>", "> <CASREGNR>"};

/// The property ID whose header "> <ID>" the trimmed line is, ignoring ASCII
/// case; 0 when it is none.
int32_t PropertyHeader(std::string_view Line) {
  if (Line.size() < 6 || Line.substr(0, 3) != "> <" || Line.back() != '>') return 0;
  const std::string_view id = Line.substr(3, Line.size() - 4);
  if (id.size() < kShortestPropertyID || id.size() > kLongestPropertyID) return 0;
  for (int32_t p = 1; p <= NumPropertyIDs; ++p)
    if (text::EqualIgnoringAsciiCase(id, kPropertyIDs[static_cast<size_t>(p)])) return p;
  return 0;
}

/// An atom line whose values all stand on it as blank-separated values: x, y,
/// z, the three characters after z, mass difference and charge code, and the
/// valence field when the line holds it (the fourth value after the charge
/// code). False when the free-format reads must take it.
bool ScanAtomLine(std::string_view Line, io::AtomFields& F) {
  io::LineScan scan(Line);
  std::string_view t;
  for (double& c : F.XYZ)
    if (!scan.Token(t) || !text::ParseDecimal(t, c)) return false;
  if (!scan.Chars(3, t)) return false;
  F.Symbol = text::TrimBlanks(t);
  if (!(scan.Token(t) && text::ParseInteger(t, F.MassDiff) && scan.Token(t) &&
        text::ParseInteger(t, F.ChargeCode)))
    return false;
  F.Valence = 0;
  F.Tail = scan.Rest();
  F.TailInColumns = false;
  for (int field = 0; field < 4 && scan.Token(t); ++field)
    if (field == 3 && !text::ParseInteger(t, F.Valence)) F.Valence = 0;
  return true;
}

/// A bond line whose three values stand on it as blank-separated values; the
/// stereo field after them is taken when it is a number.
bool ScanBondLine(std::string_view Line, io::BondFields& F) {
  io::LineScan scan(Line);
  std::string_view t;
  if (!(scan.Token(t) && text::ParseInteger(t, F.At1) && scan.Token(t) &&
        text::ParseInteger(t, F.At2) && scan.Token(t) && text::ParseInteger(t, F.Type)))
    return false;
  if (!scan.Token(t) || !text::ParseInteger(t, F.Stereo)) F.Stereo = 0;
  F.Tail = scan.Rest();
  F.TailInColumns = false;
  return true;
}

bool CASHeader(std::string_view Line) {
  for (std::string_view header : kCASHeaders)
    if (text::EqualIgnoringAsciiCase(Line, header)) return true;
  return false;
}

/// The bytes of one SD record read so far, held to `MaxSDRecordBytes`.
class RecordSize {
public:
  explicit RecordSize(const TextFile& File) : FFile(File), FFirstLine(File.LineNumber() + 1) {}
  /// Counts a line read (with its line end); raises past the limit.
  void Add(std::string_view Line) {
    FBytes += Line.size() + 1;
    if (FBytes > MaxSDRecordBytes) [[unlikely]]
      TooLong();
  }
  /// The line of the record the file stands on (1 = the record's first line).
  int32_t LineInRecord() const {
    return static_cast<int32_t>(FFile.LineNumber() + 1 - FFirstLine + 1);
  }

private:
  [[noreturn, gnu::noinline]] void TooLong() const {
    const std::string& name = FFile.FileName();
    throw EInOutError("The SD record from line " + std::to_string(FFirstLine) + " of " +
                          (name.empty() ? std::string("text in memory") : "\"" + name + "\"") +
                          " is longer than " + std::to_string(MaxSDRecordBytes >> 20) +
                          " MiB, the longest SD record read",
                      kInputTooLargeCode);
  }

  const TextFile& FFile;
  int64_t FFirstLine;
  size_t FBytes = 0;
};

/// The lines of one SD record: a "$$$$" line ends it (and is consumed), atom
/// and bond lines are read as blank-separated values, falling back to the
/// file's free-format reads (which raise the numeric input error) when the
/// values do not all stand on the line.
class SDRecordLines {
public:
  SDRecordLines(TextFile& File, RecordSize& Size) : FFile(File), FSize(Size) {}

  bool Next(std::string_view& Line) { return Take(Line) && !EndsRecord(Line); }
  /// The next atom line's values (the symbol valid until the next read).
  bool Atom(io::AtomFields& F) {
    std::string_view line;
    if (!Take(line)) return false;
    // A line in the published columns holds digits and points where "$$$$"
    // cannot stand, so only the others are looked at for the end.
    if (io::ColumnAtomLine(line, F)) {
      F.CoordinatesFit = true;
      return true;
    }
    if (EndsRecord(line)) return false;
    F.CoordinatesFit = false;
    if (io::StandardLayoutAtomLine(line, F) || ScanAtomLine(line, F)) return true;
    FFile.UnreadLn();
    F.XYZ = {FFile.ReadFloat(), FFile.ReadFloat(), FFile.ReadFloat()};
    for (char& c : FSymbol)
      c = FFile.ReadChar();
    F.Symbol = text::TrimBlanks(std::string_view(FSymbol.data(), FSymbol.size()));
    F.MassDiff = FFile.ReadInteger();
    F.ChargeCode = FFile.ReadInteger();
    F.Valence = 0;
    F.Tail = {};
    FFile.SkipLn();
    return true;
  }
  bool Bond(io::BondFields& F) {
    std::string_view line;
    if (!Take(line)) return false;
    if (io::ColumnBondLine(line, F)) return true; // digits where "$$$$" would stand, as above
    if (EndsRecord(line)) return false;
    if (ScanBondLine(line, F)) return true;
    FFile.UnreadLn();
    F.At1 = FFile.ReadInteger();
    F.At2 = FFile.ReadInteger();
    F.Type = FFile.ReadInteger();
    F.Stereo = 0;
    F.Tail = {};
    FFile.SkipLn();
    return true;
  }
  int32_t LineNr() const { return FLineNr; }
  bool RecordEnded() const { return FEnded; }

private:
  /// The next line of the file, counted; false at the end of the file or once
  /// the record has ended.
  bool Take(std::string_view& Line) {
    if (FEnded || !FFile.NextLine(Line)) return false;
    FSize.Add(Line);
    ++FLineNr;
    return true;
  }
  /// True (and the record ended) for its "$$$$" line.
  bool EndsRecord(std::string_view Line) {
    FEnded = IsSDRecordEndLine(Line);
    return FEnded;
  }

  TextFile& FFile;
  RecordSize& FSize;
  int32_t FLineNr = 0;
  bool FEnded = false;
  std::array<char, 3> FSymbol{}; ///< a symbol read by the free-format reads
};

/// Splits a data header ("> <NAME> rest") into the name and the rest after it.
void SplitDataHeader(std::string_view Header, std::string_view& Name, std::string_view& Rest) {
  Header.remove_prefix(1); // the leading ">"
  const size_t open = Header.find('<');
  const size_t close = open == std::string_view::npos ? open : Header.find('>', open + 1);
  if (close == std::string_view::npos) {
    Name = {};
    Rest = Header;
    return;
  }
  Name = Header.substr(open + 1, close - open - 1);
  Rest = Header.substr(close + 1);
}

/// Stores a property value in the first free slot (dropped when all 20 are taken).
void StoreProperty(TProps& Props, int32_t Position, double Value) {
  for (TPropRec& prop : Props)
    if (prop.ID.empty()) {
      prop.ID = std::string(kPropertyIDs[static_cast<size_t>(Position)].substr(0, kMaxIDLength));
      prop.Par = Value;
      return;
    }
}

/// True when the line just read from `File` was the last of the file and had
/// no line end (`LineEnds` counted before it): a value cut short.
bool EndedWithoutLineEnd(const TextFile& File, int64_t LineEnds) {
  return File.LineNumber() == LineEnds;
}

/// The data section as the plain reader takes it: CAS and property items only,
/// a property value read with the free-format read (which raises for a value
/// that is not a number). True when the file ends without a line end inside a
/// value.
bool ReadKnownItems(TextFile& InFile, RecordSize& Size, TProps& Props,
                    std::optional<std::string>& Cas) {
  std::string_view raw;
  bool inItem = false;
  for (int64_t ends = InFile.LineNumber(); InFile.NextLine(raw); ends = InFile.LineNumber()) {
    Size.Add(raw);
    if (inItem && !raw.empty() && EndedWithoutLineEnd(InFile, ends)) return true;
    // Only a line that starts with ">", "$" or a blank can be a header or the end.
    if (!raw.empty() && raw.front() != '>' && raw.front() != '$' && !text::IsBlank(raw.front()))
      continue;
    const std::string_view line = text::TrimBlanks(raw);
    if (IsSDRecordEndLine(raw)) break;
    inItem = !line.empty() && line.front() == '>';
    if (!inItem) continue;
    const bool cas = CASHeader(line);
    const int32_t p = cas ? 0 : PropertyHeader(line);
    if ((!cas && p == 0) || InFile.Eof()) continue;
    ends = InFile.LineNumber();
    double value = 0.0;
    if (cas) {
      Cas = InFile.ReadLn();
      Size.Add(*Cas);
    } else {
      value = InFile.ReadFloat();
      InFile.SkipLn();
    }
    if (EndedWithoutLineEnd(InFile, ends)) return true;
    inItem = false; // the value's further lines are not looked at
    if (p != 0) StoreProperty(Props, p, value);
  }
  return false;
}

/// The data section kept in full: every item with its value lines (up to a
/// blank line); CAS and property items taken from their first value line (a
/// property value that is not a number is kept as an item only). True when the
/// file ends without a line end inside a value.
bool ReadAllItems(TextFile& InFile, RecordSize& Size, TProps& Props, TSDDataItems& Items,
                  std::optional<std::string>& Cas) {
  while (!InFile.Eof()) {
    const std::string_view raw = InFile.ReadLnView();
    Size.Add(raw);
    const std::string_view line = text::TrimBlanks(raw);
    if (IsSDRecordEndLine(raw)) break;
    if (line.empty() || line.front() != '>') continue;
    std::string_view name, rest;
    SplitDataHeader(line, name, rest);
    const bool cas = CASHeader(line);
    const int32_t p = PropertyHeader(line);
    Items.Add(name, rest, {});
    bool first = true;
    while (!InFile.Eof()) {
      const std::string_view value = InFile.PeekLnView();
      if (IsSDRecordEndLine(value)) break; // the outer loop ends the record
      Size.Add(value);
      if (text::TrimBlanks(value).empty()) {
        // A value of blanks alone, closed by an empty line, is the value.
        const std::string blanks(value);
        InFile.SkipLn();
        const auto closes = [&] {
          return InFile.Eof() || InFile.PeekLnView().empty() ||
                 IsSDRecordEndLine(InFile.PeekLnView());
        };
        if (first && !blanks.empty() && closes()) {
          Items.AddValueLine(blanks);
          if (!InFile.Eof() && InFile.PeekLnView().empty()) InFile.SkipLn();
        }
        break;
      }
      if (first && cas) Cas = value;
      if (first && p != 0) {
        io::LineScan scan(value);
        std::string_view token;
        double number = 0.0;
        if (scan.Token(token) && text::ParseDecimal(token, number)) StoreProperty(Props, p, number);
      }
      Items.AddValueLine(value);
      const int64_t ends = InFile.LineNumber();
      InFile.SkipLn();
      if (EndedWithoutLineEnd(InFile, ends)) return true;
      first = false;
    }
  }
  return false;
}

bool ReadSDRecord(TCTab& Tab, TextFile& InFile, TProps& Props, const TMDLReadOptions& Options,
                  TMDLRecordInfo* Info) {
  RecordSize size(InFile);
  SDRecordLines source(InFile, size);
  io::ReadOutcome outcome;
  std::string name;
  std::string_view line;
  bool blankOnly = true;
  int32_t headerLines = 0;
  for (; headerLines < 3 && source.Next(line); ++headerLines) {
    if (headerLines == 0) name = io::WithoutBOM(line);
    if (Info && headerLines == 1) Info->ProgramLine = line;
    if (Info && headerLines == 2) Info->CommentLine = line;
    blankOnly = blankOnly && text::TrimBlanks(line).empty();
  }
  io::MDLRecord record; // fixed storage, not initialised: filled as lines come
  if (headerLines < 3) {
    const bool nothing = blankOnly && !source.RecordEnded();
    outcome.Note(nothing ? TMDLReadCode::rcNoRecord : TMDLReadCode::rcEndInHeader, source.LineNr());
    outcome.RecordEnd = source.RecordEnded();
  } else if (Info) {
    // Hosts that ask are told about a value that is not a number; the record
    // is refused and its data items are still read.
    try {
      io::ReadMDLRecord(source, record, Options, outcome, Info, false);
    } catch (const EInOutError& e) {
      if (e.ErrorCode != kNotANumberCode) throw;
      outcome.Note(TMDLReadCode::rcBadNumber, source.LineNr());
    }
  } else {
    io::ReadMDLRecord(source, record, Options, outcome, Info, false);
  }

  // The data items come before the table is entered: a value cut short by the
  // end of the file refuses the record.
  for (TPropRec& prop : Props)
    prop.ID.clear();
  std::optional<std::string> cas;
  std::exception_ptr notANumber; // the plain reader's error, raised once the table is in
  if (!source.RecordEnded()) {
    bool cut = false;
    try {
      cut = Info ? ReadAllItems(InFile, size, Props, Info->DataItems, cas)
                 : ReadKnownItems(InFile, size, Props, cas);
    } catch (const EInOutError& e) {
      if (e.ErrorCode != kNotANumberCode) throw;
      notANumber = std::current_exception();
    }
    if (cut) outcome.Note(TMDLReadCode::rcCutValue, size.LineInRecord());
  }
  io::CommitRecord(Tab, record, Options, outcome, Info);
  if (!IsRefusal(outcome.Code)) io::SetNameAsRead(Tab, name);
  if (cas) Tab.SetCASNr(*cas);
  if (notANumber) std::rethrow_exception(notANumber);
  io::Report(outcome, Info);
  Tab.Changed();
  return outcome.Code == TMDLReadCode::rcOK;
}

} // namespace

std::string_view PropertyID(int32_t Position) {
  if (Position < 0 || Position > NumPropertyIDs) return {};
  return kPropertyIDs[static_cast<size_t>(Position)];
}

bool TCTab::ReadFromMDLSDFile(TextFile& InFile, TProps& Props) {
  return ReadSDRecord(*this, InFile, Props, {}, nullptr);
}

bool TCTab::ReadFromMDLSDFile(TextFile& InFile, TProps& Props, TMDLRecordInfo& Info,
                              const TMDLReadOptions& Options) {
  io::ResetInfo(Info);
  return ReadSDRecord(*this, InFile, Props, Options, &Info);
}

} // namespace vormi
