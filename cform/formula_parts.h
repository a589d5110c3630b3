// Internal to the formula readers: the reader of one part of the library's own formula
// notation (optional mass number, element symbol read without regard to case, optional count),
// shared by TMolForm's parsers and the library notation of ReadFormula, and the small pieces
// that ReadFormula and the ion type reader share (signs, limits, decoding). Not public API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "platform/Utf8.h"

namespace vormi::formula_parts {

// --- One formula part ---------------------------------------------------------------------
// A part is an optional mass number, an element symbol and an optional count. Each character
// is upper-cased by the ASCII rule and falls into one of five classes; a stop ends the part in
// every state, the other classes act by the transition table below.

enum class CharClass : uint8_t { Letter, Digit, Separator, Other, Stop };
enum class PartState : uint8_t { Start, Mass, AfterMass, Symbol, AfterSymbol, Count };
enum class PartAction : uint8_t { Ignore, AppendLetter, MassDigit, CountDigit, EndPart };

struct Transition {
  PartAction Action;
  PartState Next;
};

constexpr int kClassesInTable = 4; // letter, digit, separator, other

using enum PartAction;
using enum PartState;

// Rows by state; columns letter, digit, separator, other.
// clang-format off
constexpr Transition kPartTable[6][kClassesInTable] = {
  /* Start       */ {{AppendLetter, Symbol}, {MassDigit, Mass},       {Ignore, Start},       {Ignore, Start}},
  /* Mass        */ {{AppendLetter, Symbol}, {MassDigit, Mass},       {Ignore, AfterMass},   {Ignore, Mass}},
  /* AfterMass   */ {{AppendLetter, Symbol}, {EndPart, AfterMass},    {Ignore, AfterMass},   {Ignore, AfterMass}},
  /* Symbol      */ {{AppendLetter, Symbol}, {CountDigit, Count},     {Ignore, AfterSymbol}, {Ignore, Symbol}},
  /* AfterSymbol */ {{EndPart, AfterSymbol}, {EndPart, AfterSymbol},  {Ignore, AfterSymbol}, {Ignore, AfterSymbol}},
  /* Count       */ {{EndPart, Count},       {CountDigit, Count},     {EndPart, Count},      {Ignore, Count}},
};
// clang-format on

inline char32_t AsciiUpper(char32_t c) {
  return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

inline CharClass Classify(char32_t upper) {
  if (upper >= U'A' && upper <= U'Z') return CharClass::Letter;
  if (upper >= U'0' && upper <= U'9') return CharClass::Digit;
  if (upper == U' ' || upper == U',' || upper == U'.') return CharClass::Separator;
  if (upper == U'(' || upper == U')' || upper == 0) return CharClass::Stop;
  return CharClass::Other;
}

// Appends a decimal digit; saturates like the library's number scanner, so that any run of
// digits stays a defined, non-negative value.
inline int32_t AppendDigit(int32_t value, char32_t digit) {
  const int64_t next = int64_t{value} * 10 + (digit - U'0');
  return next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

// The longest symbol worth keeping: element symbols have one or two letters; a longer run of
// letters only needs to be known as "no element".
constexpr size_t kMaxSymbolLetters = 2;

// Collects one part from characters fed in order.
class PartReader {
public:
  // Feeds the next character (0 for the end of the text); true when it ended the part, in
  // which case it was not consumed.
  bool Feed(char32_t c) {
    const char32_t upper = AsciiUpper(c);
    const CharClass cls = Classify(upper);
    if (cls == CharClass::Stop) return true;
    const Transition t = kPartTable[static_cast<int>(FState)][static_cast<int>(cls)];
    switch (t.Action) {
    case Ignore:
      break;
    case AppendLetter:
      if (FSymbolLength < kMaxSymbolLetters) FSymbol += static_cast<char>(upper);
      ++FSymbolLength;
      break;
    case MassDigit:
      FMass = AppendDigit(FMass, upper);
      break;
    case CountDigit:
      FCount = AppendDigit(FCount, upper);
      FCountWritten = true;
      break;
    case EndPart:
      return true;
    }
    FState = t.Next;
    return false;
  }

  // Resolves the symbol: false when it is empty or no element.
  bool Finish(int32_t& AtNr, int32_t& AtWt, int32_t& AtCnt) const {
    AtNr = 0;
    if (FSymbolLength == 0 || FSymbolLength > kMaxSymbolLetters) return false;
    const bool deuterium = FSymbol == "D";
    int32_t z = 1;
    if (!deuterium) {
      // Symbols are unique regardless of case, so the upper-cased text names at most one
      // element: write it in the table's spelling and look it up.
      std::string spelled = FSymbol;
      for (size_t i = 1; i < spelled.size(); ++i)
        spelled[i] = static_cast<char>(spelled[i] - 'A' + 'a');
      z = AtomicNumber(spelled);
      if (z == 0) return false;
    }
    AtNr = z;
    AtWt = FMass != 0 ? FMass : (deuterium ? 2 : IntAtWeight(z));
    AtCnt = FCount != 0 ? FCount : 1;
    return true;
  }

  /// True when the part's count was written as 0 (which `Finish` reads as 1).
  bool ZeroCountWritten() const { return FCountWritten && FCount == 0; }

private:
  PartState FState = Start;
  bool FCountWritten = false;
  std::string FSymbol;
  size_t FSymbolLength = 0;
  int32_t FMass = 0;
  int32_t FCount = 0;
};

// Reads one part of `text` (code points) from the 0-based offset `pos`, leaving `pos` on the
// character that ended it (the text's length at the end).
inline bool ReadPart(std::u32string_view text, size_t& pos, int32_t& AtNr, int32_t& AtWt,
                     int32_t& AtCnt) {
  PartReader reader;
  while (!reader.Feed(pos < text.size() ? text[pos] : 0))
    ++pos;
  return reader.Finish(AtNr, AtWt, AtCnt);
}

// Counts and multipliers above this are refused: no molecule comes near it, and products of
// nested counts stay far inside 64 bits.
constexpr int64_t kMaxCount = 1'000'000'000;

// +1 for a plus sign, -1 for a minus sign (ASCII, superscript or U+2212), 0 otherwise: the
// signs of a charge, in formula text and in ion types alike.
inline int32_t SignOf(char32_t c) {
  if (c == U'+' || c == U'\u207A') return 1;
  if (c == U'-' || c == U'\u207B' || c == U'\u2212') return -1;
  return 0;
}

// A character in single quotes, for the reasons of a refusal.
inline std::string Quoted(char32_t c) {
  std::string text = "'";
  AppendUtf8(text, c);
  return text + "'";
}

// A text decoded once into code points, with the byte offset where each one starts (and the
// text's length after the last), so that positions can be handed to byte-based scanners.
struct DecodedText {
  std::u32string Chars;
  std::vector<size_t> ByteOffsets;

  explicit DecodedText(std::string_view text) {
    Chars.reserve(text.size());
    ByteOffsets.reserve(text.size() + 1);
    size_t offset = 0;
    while (offset < text.size()) {
      ByteOffsets.push_back(offset);
      Chars.push_back(DecodeUtf8(text, offset));
    }
    ByteOffsets.push_back(text.size());
  }
};

} // namespace vormi::formula_parts
