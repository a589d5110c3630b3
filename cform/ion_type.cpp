// Ion types: the reader of "[nM+X-Y]z" and the conversions between m/z and neutral mass.
//
// The reader walks the decoded text by index with every access through `At`, which reads 0
// past the end, so no input reads out of bounds. The formulas added and removed are handed to
// `ReadFormula` (standard notation) after their leading count is taken off here: inside an ion
// type "2H" means two hydrogens, where the formula reader would read hydrogen 2.
#include "cform/Vormi_ion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "cform/formula_parts.h"

namespace vormi {

namespace {

using formula_parts::DecodedText;
using formula_parts::kMaxCount;
using formula_parts::Quoted;
using formula_parts::SignOf;

// The largest charge, as the formula reader allows.
constexpr int64_t kMaxCharge = 1000;

// Where the reading stopped (0-based code point) and why.
struct Stop {
  size_t At;
  std::string Why;
};

bool IsAsciiDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

class IonReader {
public:
  explicit IonReader(std::string_view Text) : FText(Text), FDecoded(Text), T(FDecoded.Chars) {}

  void Read() {
    if (T.empty()) throw Stop{0, "the text is empty"};
    for (size_t i = 0; i < T.size(); ++i)
      if (T[i] == U' ' || T[i] == U'\t')
        throw Stop{i, "a blank: an ion type is written without blanks (\"[M+H]+\")"};
    if (At(0) != U'[') throw Stop{0, "an ion type starts with '[' (\"[M+H]+\")"};
    Pos = 1;
    ReadMultiplier();
    if (At(Pos) != U'M') throw Stop{Pos, Expected("'M' (the molecule)")};
    ++Pos;
    while (At(Pos) != U']') {
      const int32_t sign = SignOf(At(Pos));
      if (sign == 0) {
        if (Pos >= T.size()) throw Stop{0, "'[' is not closed"};
        throw Stop{Pos, Quoted(At(Pos)) + " cannot follow here: each formula after M starts "
                                          "with '+' or '-'"};
      }
      ++Pos;
      ReadTerm(sign > 0 ? Added : Removed);
    }
    ++Pos; // the "]"
    ReadCharge();
  }

  int64_t Multiplier = 1;
  Formula Added;
  Formula Removed;
  int32_t Charge = 0;
  size_t Pos = 0;
  size_t Length() const { return T.size(); }

private:
  // The character at `i`, 0 past the end.
  char32_t At(size_t i) const { return i < T.size() ? T[i] : 0; }

  std::string Expected(const std::string& What) const {
    if (Pos >= T.size()) return "the text ends where " + What + " should follow";
    return Quoted(T[Pos]) + " where " + What + " should follow";
  }

  // Digits at `Pos`: none gives -1; a value above `Limit` is refused.
  int64_t ReadDigits(int64_t Limit, const char* TooLarge) {
    if (!IsAsciiDigit(At(Pos))) return -1;
    const size_t start = Pos;
    int64_t value = 0;
    while (IsAsciiDigit(At(Pos))) {
      value = value * 10 + (At(Pos) - U'0');
      if (value > Limit) throw Stop{start, TooLarge};
      ++Pos;
    }
    return value;
  }

  void ReadMultiplier() {
    const size_t start = Pos;
    const int64_t n = ReadDigits(kMaxCount, "the multiplier is too large");
    if (n == 0) throw Stop{start, "a multiplier of 0"};
    if (n > 0) Multiplier = n;
  }

  // One formula after its sign: an optional count, then the formula up to the next sign or
  // the closing bracket outside any bracket of the formula itself ("[M+[13C]H3]+").
  void ReadTerm(Formula& Into) {
    const size_t countStart = Pos;
    const int64_t count = ReadDigits(kMaxCount, "the count is too large");
    if (count == 0) throw Stop{countStart, "a count of 0"};
    const size_t start = Pos;
    int32_t depth = 0;
    while (Pos < T.size()) {
      const char32_t c = T[Pos];
      if (depth == 0 && (c == U']' || SignOf(c) != 0)) break;
      if (c == U'[') ++depth;
      if (c == U']') --depth;
      ++Pos;
    }
    if (Pos >= T.size()) throw Stop{0, "'[' is not closed"};
    if (Pos == start)
      throw Stop{Pos,
                 count > 0 ? Expected("the formula the count multiplies") : Expected("a formula")};
    const std::string_view text(FText.data() + FDecoded.ByteOffsets[start],
                                FDecoded.ByteOffsets[Pos] - FDecoded.ByteOffsets[start]);
    const FormulaReading reading = ReadFormula(text, FormulaNotation::Standard);
    if (!reading.Ok) {
      const size_t at = start + static_cast<size_t>(std::max(reading.StopPosition, 1)) - 1;
      throw Stop{std::min(at, Pos), reading.Why};
    }
    if (reading.Value.Charge() != 0)
      throw Stop{start, "a formula added or removed carries no charge: the charge follows ']'"};
    const int64_t times = count > 0 ? count : 1;
    for (const FormulaEntry& e : reading.Value.Entries()) {
      if (e.Count > std::numeric_limits<int64_t>::max() / times)
        throw Stop{countStart, "the count is too large"};
      Into.Add(e.AtNum, e.MassNumber, e.Count * times);
    }
  }

  // "+", "-", "2+", "2-", "++", "---": a size and a sign, or the sign repeated.
  void ReadCharge() {
    const size_t start = Pos;
    if (Pos >= T.size()) throw Stop{Pos, "the charge is missing after ']' (\"+\", \"2-\")"};
    const int64_t size = ReadDigits(kMaxCharge, "the charge is too large");
    if (size == 0) throw Stop{start, "a charge of 0: an ion has a charge"};
    const int32_t sign = SignOf(At(Pos));
    if (sign == 0) throw Stop{Pos, Expected("the sign of the charge ('+' or '-')")};
    int64_t signs = 0;
    while (SignOf(At(Pos)) == sign) {
      ++signs;
      ++Pos;
    }
    if (size > 0 && signs > 1) throw Stop{start, "a charge is '2+' or '++', not both"};
    if (IsAsciiDigit(At(Pos)))
      throw Stop{start, "the size of the charge goes before its sign (\"2+\")"};
    if (Pos < T.size()) throw Stop{Pos, "nothing may follow the charge"};
    const int64_t magnitude = size > 0 ? size : signs;
    if (magnitude > kMaxCharge) throw Stop{start, "the charge is too large"};
    Charge = static_cast<int32_t>(sign * magnitude);
  }

  std::string_view FText;
  DecodedText FDecoded;
  std::u32string_view T;
};

} // namespace

IonTypeReading ReadIonType(std::string_view Text) {
  IonTypeReading reading;
  IonReader reader(Text);
  try {
    reader.Read();
  } catch (const Stop& stop) {
    reading.StopPosition = static_cast<int32_t>(stop.At) + 1;
    reading.Why = stop.Why;
    return reading;
  }
  reading.Ok = true;
  reading.StopPosition = static_cast<int32_t>(reader.Length()) + 1;
  reading.Value.FMultiplier = static_cast<int32_t>(reader.Multiplier);
  reading.Value.FAdded = std::move(reader.Added);
  reading.Value.FRemoved = std::move(reader.Removed);
  reading.Value.FCharge = reader.Charge;
  return reading;
}

double IonType::MzOf(double NeutralMass) const {
  const double ion = FMultiplier * NeutralMass + FAdded.ExactMass() - FRemoved.ExactMass() -
                     FCharge * ElectronMass;
  return ion / std::abs(FCharge);
}

double IonType::NeutralMassOf(double Mz) const {
  const double ion = Mz * std::abs(FCharge);
  return (ion + FCharge * ElectronMass - FAdded.ExactMass() + FRemoved.ExactMass()) / FMultiplier;
}

double IonType::NeutralTolerance(double MzTolerance) const {
  return MzTolerance * std::abs(FCharge) / FMultiplier;
}

double PpmTolerance(double Mass, double Ppm) {
  return Mass * Ppm / 1e6;
}

double PpmError(double Candidate, double Measured) {
  return (Candidate - Measured) / Measured * 1e6;
}

} // namespace vormi
