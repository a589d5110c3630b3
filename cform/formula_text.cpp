// Formula text: the reader of one formula part (a small state machine), the two formula
// parsers built on it, and the printer.
#include "cform/Vormi_cform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cform/formula_parts.h"
#include "platform/Utf8.h"
#include "sibling/Vormi_math1.h"

namespace vormi {

using namespace formula_parts;

namespace {

// Reads the number at code point `pos` with the library's scanner and moves `pos` past it;
// -1 when no digit stands there.
int32_t ScanNumberAt(std::string_view text, const DecodedText& decoded, size_t& pos) {
  const std::string_view rest = text.substr(decoded.ByteOffsets[pos]);
  int32_t position = 1;
  const int32_t value = ScanDecimal(rest, position);
  if (position == 1) return -1;
  pos += static_cast<size_t>(position - 1); // digits are one code point each
  return value;
}

// Decimal text of an integer, cut to the ten characters an entry's pieces hold.
std::string DecimalPiece(int32_t value) {
  constexpr size_t kPieceLength = 10;
  std::string text = std::to_string(value);
  if (text.size() > kPieceLength) text.resize(kPieceLength);
  return text;
}

} // namespace

// --- Reading ------------------------------------------------------------------------------

bool TMolForm::ScanNextFormPart(std::string_view Instring, int32_t& index, int32_t& AtNr,
                                int32_t& AtWt, int32_t& AtNum) const {
  if (index < 1) index = 1;
  // Walk the text from the byte of `index` on, one code point at a time.
  size_t offset = Utf8Offset(Instring, index);
  PartReader reader;
  for (;;) {
    size_t next = offset;
    const char32_t c = offset < Instring.size() ? DecodeUtf8(Instring, next) : 0;
    if (reader.Feed(c)) break;
    offset = next;
    ++index;
  }
  int32_t z = 0, mass = 0, count = 0;
  const bool found = reader.Finish(z, mass, count);
  AtNr = z;
  if (!found) return false;
  AtWt = mass;
  AtNum = count;
  return true;
}

int32_t TMolForm::ScanMolFormula(std::string_view mform) {
  const DecodedText decoded(mform);
  const std::u32string_view text = decoded.Chars;
  FBFLeng = 0;
  int32_t multiplier = 1;
  // The group a "(" opens ends at the first ")" after it; remembered with its number, so that
  // a run of "(" does not search the rest of the text again for each of them.
  size_t groupEnd = 0;
  int32_t groupFactor = 1;
  bool groupKnown = false;
  size_t pos = 0;                                // 0-based code-point offset
  size_t unfaithful = std::u32string_view::npos; // first part not stored as written
  bool partRead = true;
  while (partRead && pos < text.size() && FBFLeng < MaxFormulaEntries) {
    if (text[pos] == U'(') {
      // Brackets do not nest. A missing or zero number behind the ")" multiplies by 1.
      if (!groupKnown || (groupEnd != std::u32string_view::npos && groupEnd < pos)) {
        groupEnd = text.find(U')', pos);
        groupKnown = true;
        if (groupEnd != std::u32string_view::npos) {
          size_t numberPos = groupEnd + 1;
          const int32_t factor = ScanNumberAt(mform, decoded, numberPos);
          groupFactor = factor > 0 ? factor : 1;
        }
      }
      if (groupEnd != std::u32string_view::npos) multiplier = groupFactor;
      ++pos;
    } else if (text[pos] == U')') {
      multiplier = 1;
      ++pos;
      ScanNumberAt(mform, decoded, pos); // the "(" already used this number
    } else {
      const size_t partStart = pos;
      int32_t z = 0, mass = 0, count = 0;
      partRead = ReadPart(text, pos, z, mass, count);
      const int64_t total = int64_t{count} * multiplier;
      if (partRead) AppendEntry(z, mass, static_cast<int32_t>(total & 0xFF));
      // The part as the reader would show it: from its first non-blank character. The heaviest
      // elements' own nominal weights do not fit a byte either; only a written one counts.
      const size_t shown = text.find_first_not_of(U' ', partStart);
      if (unfaithful == std::u32string_view::npos && shown != std::u32string_view::npos &&
          (!partRead || total > 0xFF || (mass > 0xFF && mass != IntAtWeight(z))))
        unfaithful = shown;
    }
  }
  // Entries ran out with something other than blanks left.
  if (unfaithful == std::u32string_view::npos && pos < text.size())
    unfaithful = text.find_first_not_of(U' ', pos);
  RepaintStep();
  return static_cast<int32_t>(unfaithful == std::u32string_view::npos ? text.size() : unfaithful) +
         1;
}

void TMolForm::ReadFromString(std::string_view Instring) {
  const DecodedText decoded(Instring);
  const std::u32string_view text = decoded.Chars;
  FBFLeng = 0;
  size_t pos = 0;
  int32_t z = 0, mass = 0, count = 0;
  while (FBFLeng < MaxFormulaEntries && ReadPart(text, pos, z, mass, count)) {
    if (count > 0) AppendEntry(z, mass, count);
  }
  RepaintStep();
}

std::string TMolForm::GetMolFormula() const {
  return AsString(1);
}

void TMolForm::SetMolFormula(const std::string& Value) {
  FFormulStr = Value;
  FBFLeng = 0;
  ScanMolFormula(Value);
  RepaintStep();
}

// --- Printing -----------------------------------------------------------------------------

std::string CompactFormula(const TFormulaRec& Formula) {
  std::string text;
  const int32_t entries = std::clamp(Formula.FLeng, 0, MaxFormulaEntries);
  for (int32_t i = 1; i <= entries; ++i) {
    const std::string symbol = CElemSymb(Formula.AtNum[i]);
    if (symbol.empty() || Formula.AtCnt[i] == 0) continue;
    if (Formula.AtWgt[i] != 0 && Formula.AtWgt[i] != (IntAtWeight(Formula.AtNum[i]) & 0xFF))
      text += "[" + std::to_string(Formula.AtWgt[i]) + symbol + "]";
    else
      text += symbol;
    if (Formula.AtCnt[i] > 1) text += std::to_string(Formula.AtCnt[i]);
  }
  return text;
}

std::string TMolForm::ChemElem(int32_t AtNum, int32_t AtWgt, int32_t AtCnt, uint8_t Fmt) const {
  if (AtNum < 1 || AtNum > MaxAtNum || AtCnt < 1) return {};
  const std::string symbol =
      (AtNum == elements::kHydrogen && AtWgt == 2) ? std::string("D") : CElemSymb(AtNum);
  const std::string count = AtCnt > 1 ? DecimalPiece(AtCnt) : std::string();
  if (Fmt == 1) return DecimalPiece(AtWgt) + symbol + count;
  return symbol + count;
}

std::string TMolForm::AsString(int32_t fmt) const {
  std::string text;
  if (FBFLeng < 1 || FBFLeng > MaxFormulaEntries) return text;
  // Only 1 selects the format with mass numbers; any other value, whatever its low byte, not.
  const uint8_t format = fmt == 1 ? 1 : 0;
  for (int32_t i = 1; i <= FBFLeng; ++i) {
    text += ChemElem(FAtNum[i], FAtWgt[i], FAtCnt[i], format);
    text += ' ';
  }
  return text;
}

} // namespace vormi
