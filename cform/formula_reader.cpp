// The one reader of formula text: standard chemical notation and the library's own notation.
// Both read a text in full or stop at the first character they cannot read, saying why.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cform/Vormi_cform.h"
#include "cform/formula_parts.h"

namespace vormi {

namespace {

using formula_parts::DecodedText;
using formula_parts::kMaxCount;
using formula_parts::Quoted;
using formula_parts::SignOf;

// Where a reading stopped and why; thrown inside the readers, caught by ReadFormula.
struct Stop {
  size_t At;
  std::string Why;
};

bool IsAsciiDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool IsUpper(char32_t c) {
  return c >= U'A' && c <= U'Z';
}
bool IsLower(char32_t c) {
  return c >= U'a' && c <= U'z';
}
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Value of a subscript digit ("₆"), or -1.
int32_t SubscriptDigit(char32_t c) {
  return c >= U'\u2080' && c <= U'\u2089' ? static_cast<int32_t>(c - U'\u2080') : -1;
}

// Value of a superscript digit ("¹³"), or -1.
int32_t SuperscriptDigit(char32_t c) {
  switch (c) {
  case U'\u2070':
    return 0;
  case U'\u00B9':
    return 1;
  case U'\u00B2':
    return 2;
  case U'\u00B3':
    return 3;
  default:
    return c >= U'\u2074' && c <= U'\u2079' ? static_cast<int32_t>(c - U'\u2070') : -1;
  }
}

// Hydrate and adduct separators: ".", "·", "*", "•", "∙", "⋅".
bool IsSeparator(char32_t c) {
  return c == U'.' || c == U'\u00B7' || c == U'*' || c == U'\u2022' || c == U'\u2219' ||
         c == U'\u22C5';
}

// Refuses an isotope the table lacks; the element's nominal weight is always known.
void CheckIsotope(int32_t z, int32_t mass, size_t at) {
  if (mass == IntAtWeight(z) || TabulatedIsotopeMass(z, mass)) return;
  throw Stop{at, "the isotope table has no " + std::to_string(mass) + CElemSymb(z)};
}

// --- Standard notation --------------------------------------------------------------------

class StandardReader {
public:
  StandardReader(std::u32string_view Text, bool ZeroCounts) : T(Text), FZeroCounts(ZeroCounts) {}

  void Read(Formula& Out) {
    SkipBlanks();
    FirstPart = Pos;
    if (Pos == T.size()) throw Stop{Pos, "the text is empty"};
    bool first = true;
    for (;;) {
      // After a separator, digits multiply what follows ("CuSO4·5H2O").
      int64_t multiplier = 1;
      if (!first && Pos < T.size() && IsAsciiDigit(T[Pos])) multiplier = ReadNumber(false);
      const size_t start = Pos;
      std::vector<FormulaEntry> entries;
      ReadSequence(entries, 0, true);
      if (entries.empty()) throw Stop{start, NothingReadWhy(start)};
      for (FormulaEntry& e : entries) {
        e.Count *= multiplier;
        Out.Add(e.AtNum, e.MassNumber, e.Count);
      }
      SkipBlanks();
      if (Pos < T.size() && IsSeparator(T[Pos])) {
        ++Pos;
        SkipBlanks();
        first = false;
        continue;
      }
      break;
    }
    SkipBlanks();
    const size_t chargeStart = Pos;
    Out.SetCharge(ReadCharge());
    SkipBlanks();
    if (Pos != T.size())
      throw Stop{Out.Charge() != 0 ? chargeStart : Pos,
                 Out.Charge() != 0 ? "a charge stands only at the end" : NothingReadWhy(Pos)};
  }

  size_t Pos = 0;

private:
  std::u32string_view T;
  bool FZeroCounts;
  size_t FirstPart = 0;       // where the text's first part starts
  bool FOneAtomSoFar = false; // the count being read is of the text's first and only atom

  char32_t At(size_t i) const { return i < T.size() ? T[i] : 0; }

  void SkipBlanks() {
    while (Pos < T.size() && IsBlank(T[Pos]))
      ++Pos;
  }

  // Digits (ASCII, or superscript when `Superscript`) from Pos on.
  int64_t ReadNumber(bool Superscript) {
    int64_t value = 0;
    const size_t start = Pos;
    for (;;) {
      const char32_t c = At(Pos);
      const int32_t digit =
          Superscript ? SuperscriptDigit(c) : (IsAsciiDigit(c) ? int32_t(c - U'0') : -1);
      if (digit < 0) break;
      value = value * 10 + digit;
      if (value > kMaxCount) throw Stop{start, "the number is too large"};
      ++Pos;
    }
    return value;
  }

  // The rest from `i` is a charge alone: one or more signs, a sign and digits, or "^...".
  bool OnlyChargeFrom(size_t i) const {
    if (i >= T.size()) return false;
    if (T[i] == U'^') return true;
    if (SignOf(T[i]) == 0) return false;
    const int32_t sign = SignOf(T[i]);
    size_t j = i;
    while (j < T.size() && SignOf(T[j]) == sign)
      ++j;
    if (j == i + 1)
      while (j < T.size() && IsAsciiDigit(T[j]))
        ++j;
    while (j < T.size() && IsBlank(T[j]))
      ++j;
    return j == T.size();
  }

  // A count behind a symbol or bracket: ASCII or subscript digits; 1 when none. A run of
  // digits right before a lone trailing sign is the count unless its last digit may as well
  // be the charge ("SO42-").
  int64_t ReadCount(bool AfterSquareBracket) {
    const size_t start = Pos;
    if (SubscriptDigit(At(Pos)) >= 0) {
      int64_t value = 0;
      while (SubscriptDigit(At(Pos)) >= 0) {
        value = value * 10 + SubscriptDigit(At(Pos++));
        if (value > kMaxCount) throw Stop{start, "the count is too large"};
      }
      return CheckCount(value, start);
    }
    if (!IsAsciiDigit(At(Pos))) return 1;
    size_t end = Pos;
    while (IsAsciiDigit(At(end)))
      ++end;
    const bool loneSign = SignOf(At(end)) != 0 && OnlyChargeFrom(end) &&
                          (end + 1 == T.size() || IsBlank(At(end + 1))) && SignOf(At(end + 1)) == 0;
    // "[Fe(CN)6]4-" and a lone element "Fe2+", "O2-": the digits are the charge.
    if (loneSign && (AfterSquareBracket || FOneAtomSoFar)) return 1;
    if (loneSign && end - Pos >= 2 && At(end - 1) >= U'2' && At(end - 1) <= U'9')
      throw Stop{Pos, "ambiguous charge: '" + Narrow(Pos, end + 1) +
                          "' may be a count and a charge or a charge alone; write the charge "
                          "as '^2-' or '-2' (\"SO4^2-\", \"SO4-2\")"};
    return CheckCount(ReadNumber(false), start);
  }

  int64_t CheckCount(int64_t value, size_t start) const {
    if (value == 0 && !FZeroCounts) throw Stop{start, "a count of 0"};
    return value;
  }

  std::string Narrow(size_t from, size_t to) const {
    std::string text;
    for (size_t i = from; i < to && i < T.size(); ++i)
      AppendUtf8(text, T[i]);
    return text;
  }

  // The element symbol at Pos, case-sensitive: a capital and an optional small letter; "D"
  // and "T" are hydrogen 2 and 3. Sets the mass number for D and T.
  int32_t ReadSymbol(int32_t& Mass) {
    const size_t start = Pos;
    const char32_t c = At(Pos);
    if (!IsUpper(c)) {
      if (IsLower(c))
        throw Stop{start, Quoted(c) +
                              " starts no element symbol (symbols start with a capital letter; "
                              "the library's own notation reads symbols in any case)"};
      throw Stop{start, NothingReadWhy(start)};
    }
    std::string symbol(1, static_cast<char>(c));
    if (IsLower(At(Pos + 1))) {
      const std::string two = symbol + static_cast<char>(At(Pos + 1));
      if (const int32_t z = AtomicNumber(two)) {
        Pos += 2;
        return z;
      }
    }
    ++Pos;
    if (c == U'D' || c == U'T') {
      Mass = c == U'D' ? 2 : 3;
      return elements::kHydrogen;
    }
    if (const int32_t z = AtomicNumber(symbol)) return z;
    if (IsLower(At(Pos)))
      throw Stop{start, "'" + symbol + static_cast<char>(At(Pos)) + "' is no element symbol"};
    throw Stop{start, "'" + symbol + "' is no element symbol"};
  }

  // One atom: optional mass number, symbol, count.
  void ReadAtom(std::vector<FormulaEntry>& Out, bool MassAllowed) {
    const size_t start = Pos;
    int32_t mass = 0;
    if (SuperscriptDigit(At(Pos)) >= 0)
      mass = static_cast<int32_t>(ReadNumber(true));
    else if (MassAllowed && IsAsciiDigit(At(Pos)))
      mass = static_cast<int32_t>(ReadNumber(false));
    if (mass == 0 && Pos != start) throw Stop{start, "a mass number of 0"};
    int32_t symbolMass = 0;
    const int32_t z = ReadSymbol(symbolMass);
    if (symbolMass != 0 && mass != 0 && mass != symbolMass)
      throw Stop{start, "a mass number before D or T"};
    if (mass == 0) mass = symbolMass != 0 ? symbolMass : IntAtWeight(z);
    CheckIsotope(z, mass, start);
    FOneAtomSoFar = start == FirstPart;
    Out.push_back({z, mass, ReadCount(false)});
    FOneAtomSoFar = false;
  }

  // "[13C]": a square bracket holding one isotope.
  bool IsotopeBracketAhead() const {
    size_t i = Pos + 1;
    if (!IsAsciiDigit(At(i))) return false;
    while (IsAsciiDigit(At(i)))
      ++i;
    if (!IsUpper(At(i)) && At(i) != 0) return false;
    ++i;
    if (IsLower(At(i))) ++i;
    return At(i) == U']';
  }

  // Parts up to the closing bracket `Closer` (0 at the top level, where it ends before a
  // separator, a charge or anything it cannot read).
  void ReadSequence(std::vector<FormulaEntry>& Out, char32_t Closer, bool AtStart) {
    bool massAllowed = AtStart;
    for (;;) {
      if (IsBlank(At(Pos))) {
        SkipBlanks();
        massAllowed = true;
      }
      const char32_t c = At(Pos);
      if (c == U'[' && IsotopeBracketAhead()) {
        ++Pos;
        const size_t start = Pos;
        const auto mass = static_cast<int32_t>(ReadNumber(false));
        if (mass == 0) throw Stop{start, "a mass number of 0"};
        int32_t symbolMass = 0;
        const int32_t z = ReadSymbol(symbolMass);
        if (symbolMass != 0) throw Stop{start, "a mass number before D or T"};
        CheckIsotope(z, mass, start);
        ++Pos; // the ']'
        Out.push_back({z, mass, ReadCount(false)});
      } else if (c == U'(' || c == U'[') {
        const size_t open = Pos++;
        const char32_t closer = c == U'(' ? U')' : U']';
        std::vector<FormulaEntry> inner;
        ReadSequence(inner, closer, true);
        if (At(Pos) != closer)
          throw Stop{open, Quoted(c) + " is not closed" +
                               (Pos < T.size() ? " (" + Quoted(At(Pos)) + " found)" : "")};
        if (inner.empty()) throw Stop{open, "empty brackets"};
        ++Pos;
        const int64_t factor = ReadCount(closer == U']');
        for (FormulaEntry& e : inner) {
          e.Count *= factor;
          if (e.Count > kMaxCount) throw Stop{open, "the count is too large"};
          Out.push_back(e);
        }
      } else if (c == U')' || c == U']') {
        if (c == Closer) return;
        throw Stop{Pos, Quoted(c) + " closes no bracket"};
      } else if (IsUpper(c) || SuperscriptMassAhead() ||
                 (massAllowed && IsAsciiDigit(c) && !OnlyChargeFrom(DigitsEnd(Pos)))) {
        ReadAtom(Out, massAllowed);
      } else if (IsLower(c)) {
        int32_t unused = 0;
        ReadSymbol(unused); // refuses the small letter with the reason
      } else {
        return;
      }
      massAllowed = false;
    }
  }

  // Superscript digits before a symbol are a mass number ("¹³C"); before a sign, a charge.
  bool SuperscriptMassAhead() const {
    size_t i = Pos;
    while (SuperscriptDigit(At(i)) >= 0)
      ++i;
    return i > Pos && IsUpper(At(i));
  }

  size_t DigitsEnd(size_t i) const {
    while (IsAsciiDigit(At(i)))
      ++i;
    return i;
  }

  // A trailing charge: "+", "++", "-2", "2-", "^2-", "^+", "²⁻".
  int32_t ReadCharge() {
    SkipBlanks();
    const size_t start = Pos;
    if (At(Pos) == U'^') ++Pos;
    int64_t size = 0;
    if (IsAsciiDigit(At(Pos)))
      size = ReadNumber(false);
    else if (SuperscriptDigit(At(Pos)) >= 0)
      size = ReadNumber(true);
    const int32_t sign = SignOf(At(Pos));
    if (sign == 0) {
      if (Pos != start) throw Stop{start, "a charge needs a sign: '2-', '+2', '^2-'"};
      return 0;
    }
    int64_t signs = 0;
    while (SignOf(At(Pos)) == sign) {
      ++signs;
      ++Pos;
    }
    if (signs > 1 && size != 0) throw Stop{start, "a charge is '2+' or '++', not both"};
    if (size == 0 && signs == 1 && IsAsciiDigit(At(Pos))) size = ReadNumber(false);
    if (size == 0) size = signs;
    if (size > 1000) throw Stop{start, "the charge is too large"};
    return static_cast<int32_t>(sign * size);
  }

  // Why nothing could be read at `i`.
  std::string NothingReadWhy(size_t i) const {
    if (i >= T.size()) return "the text ends where a formula part should follow";
    const char32_t c = T[i];
    if (IsSeparator(c)) return "a separator with nothing before it";
    if (SignOf(c) != 0) return "a charge stands only at the end";
    if (IsAsciiDigit(c)) return "a number where no count, mass number or charge goes";
    return Quoted(c) + " is no part of a formula";
  }
};

// --- The library's own notation -----------------------------------------------------------

// A charge that ends a text of the library's notation after a blank: "+", "2-". Returns
// where it starts (the text's length when there is none) and sets `Charge`.
size_t TrailingCharge(std::u32string_view T, int32_t& Charge) {
  size_t end = T.size();
  while (end > 0 && IsBlank(T[end - 1]))
    --end;
  if (end == 0 || SignOf(T[end - 1]) == 0) return T.size();
  size_t start = end - 1;
  while (start > 0 && IsAsciiDigit(T[start - 1]))
    --start;
  if (start > 0 && !IsBlank(T[start - 1])) return T.size();
  int64_t size = 0;
  for (size_t k = start; k + 1 < end; ++k)
    size = std::min<int64_t>(size * 10 + (T[k] - U'0'), 1001);
  if (size > 1000) return T.size();
  Charge = static_cast<int32_t>(SignOf(T[end - 1]) * (size == 0 ? 1 : size));
  return start;
}

void ReadLibrary(std::u32string_view Whole, bool ZeroCounts, Formula& Out, size_t& Pos) {
  int32_t charge = 0;
  const std::u32string_view T = Whole.substr(0, TrailingCharge(Whole, charge));
  Out.SetCharge(charge);
  int64_t multiplier = 1;
  bool inGroup = false;
  size_t groupStart = 0;
  std::vector<FormulaEntry> group;
  const auto skipBlanks = [&] {
    while (Pos < T.size() && IsBlank(T[Pos]))
      ++Pos;
  };
  skipBlanks();
  if (Pos == T.size()) throw Stop{Pos, "the text is empty"};
  for (;;) {
    skipBlanks();
    if (Pos == T.size()) break;
    const char32_t c = T[Pos];
    if (c == U'(') {
      if (inGroup) throw Stop{Pos, "brackets do not nest in the library's notation"};
      inGroup = true;
      groupStart = Pos++;
      continue;
    }
    if (c == U')') {
      if (!inGroup) throw Stop{Pos, "')' closes no bracket"};
      ++Pos;
      multiplier = 0;
      bool written = false;
      while (Pos < T.size() && IsAsciiDigit(T[Pos])) {
        multiplier = std::min<int64_t>(multiplier * 10 + (T[Pos++] - U'0'), kMaxCount);
        written = true;
      }
      if (!written || multiplier == 0) multiplier = 1; // the notation's rule
      for (const FormulaEntry& e : group)
        Out.Add(e.AtNum, e.MassNumber, e.Count * multiplier);
      group.clear();
      inGroup = false;
      continue;
    }
    const size_t start = Pos;
    formula_parts::PartReader reader;
    while (!reader.Feed(Pos < T.size() ? T[Pos] : 0))
      ++Pos;
    int32_t z = 0, mass = 0, count = 0;
    if (!reader.Finish(z, mass, count)) {
      Pos = start;
      throw Stop{start, "no element symbol here"};
    }
    CheckIsotope(z, mass, start);
    int64_t n = count;
    if (reader.ZeroCountWritten()) {
      if (!ZeroCounts) throw Stop{start, "a count of 0"};
      n = 0;
    }
    if (inGroup)
      group.push_back({z, mass, n});
    else
      Out.Add(z, mass, n);
  }
  if (inGroup) throw Stop{groupStart, "'(' is not closed"};
}

} // namespace

FormulaReading ReadFormula(std::string_view Text, FormulaNotation Notation, bool ZeroCounts) {
  const DecodedText decoded(Text);
  const std::u32string_view text = decoded.Chars;
  FormulaReading reading;
  size_t pos = 0;
  try {
    if (Notation == FormulaNotation::Standard) {
      StandardReader reader(text, ZeroCounts);
      reader.Read(reading.Value);
      pos = reader.Pos;
    } else {
      ReadLibrary(text, ZeroCounts, reading.Value, pos);
    }
    if (reading.Value.Empty() && !ZeroCounts) throw Stop{0, "the formula has no atoms"};
    reading.Ok = true;
    reading.StopPosition = static_cast<int32_t>(text.size()) + 1;
  } catch (const Stop& stop) {
    reading.Ok = false;
    reading.StopPosition = static_cast<int32_t>(stop.At) + 1;
    reading.Why = stop.Why;
  }
  return reading;
}

} // namespace vormi
