// Lookups in the element table by atomic number, and the reverse lookup by symbol.
#include <array>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_table.h"

namespace vormi {

namespace {

using cdata_tables::kElements;

static_assert(kElements.size() == static_cast<size_t>(MaxAtNum));
static_assert(cdata_tables::kPerSysRows == PerSysRowCount);
static_assert(cdata_tables::kPerSysCols == PerSysColCount);

bool IsElement(int32_t AtNum) {
  return AtNum >= 1 && AtNum <= MaxAtNum;
}

const cdata_tables::ElementRow& Row(int32_t AtNum) {
  return kElements[static_cast<size_t>(AtNum - 1)];
}

/// Atomic numbers by symbol, built from the element table at compile time: row
/// the capital (A to Z), column 0 for a one-letter symbol or 1 to 26 for the
/// small second letter; 0 where no element has that symbol.
constexpr auto kBySymbol = [] {
  std::array<std::array<uint8_t, 27>, 26> table{};
  for (size_t i = 0; i < kElements.size(); ++i) {
    const std::string_view symbol = kElements[i].Symbol;
    const size_t column = symbol.size() == 1 ? 0 : static_cast<size_t>(symbol[1] - 'a' + 1);
    uint8_t& cell = table[static_cast<size_t>(symbol[0] - 'A')][column];
    if (cell == 0) cell = static_cast<uint8_t>(i + 1); // the first of a symbol, as a scan finds
  }
  return table;
}();

// Every symbol is a capital with perhaps one small letter, so the table holds them all.
static_assert([] {
  for (const auto& row : kElements) {
    const std::string_view s = row.Symbol;
    if (s.empty() || s.size() > 2 || s[0] < 'A' || s[0] > 'Z') return false;
    if (s.size() == 2 && (s[1] < 'a' || s[1] > 'z')) return false;
  }
  return true;
}());

} // namespace

std::string CElemSymb(int32_t AtNum) {
  if (!IsElement(AtNum)) return {};
  return std::string(Row(AtNum).Symbol);
}

std::string CElemName(int32_t AtNum) {
  if (!IsElement(AtNum)) return {};
  return std::string(Row(AtNum).Name);
}

int32_t AtomicNumber(std::string_view Symbol) {
  if (Symbol.empty() || Symbol.size() > 2 || Symbol[0] < 'A' || Symbol[0] > 'Z') return 0;
  size_t column = 0;
  if (Symbol.size() == 2) {
    if (Symbol[1] < 'a' || Symbol[1] > 'z') return 0;
    column = static_cast<size_t>(Symbol[1] - 'a' + 1);
  }
  return kBySymbol[static_cast<size_t>(Symbol[0] - 'A')][column];
}

int32_t AtomicNumberAnyCase(std::string_view Symbol) {
  // The position of a letter in the alphabet, in either case; -1 for any other byte.
  const auto letter = [](char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return -1;
  };
  if (Symbol.empty() || Symbol.size() > 2) return 0;
  const int first = letter(Symbol[0]);
  const int second = Symbol.size() == 2 ? letter(Symbol[1]) : -1;
  if (first < 0 || (Symbol.size() == 2 && second < 0)) return 0;
  return kBySymbol[static_cast<size_t>(first)][static_cast<size_t>(second + 1)];
}

int32_t IntAtWeight(int32_t AtNum) {
  return IsElement(AtNum) ? Row(AtNum).NominalWeight : 0;
}

double ExactAtWeight(int32_t AtNum) {
  return IsElement(AtNum) ? Row(AtNum).ExactWeight : 0.0;
}

double ChemAtWeight(int32_t AtNum) {
  return IsElement(AtNum) ? Row(AtNum).AverageWeight : 0.0;
}

double VDWRadius(int32_t AtNum) {
  const auto& radii = cdata_tables::kVdWRadiusHundredths;
  if (AtNum < 1 || AtNum > static_cast<int32_t>(radii.size())) return 0.0;
  // A true division gives the double nearest to the quotient; multiplying by 0.01 may not.
  return radii[static_cast<size_t>(AtNum - 1)] / 100.0;
}

void PerSysCoord(int32_t AtNum, int32_t& Col, int32_t& Row) {
  Col = 0;
  Row = 0;
  if (!IsElement(AtNum)) return;
  for (int32_t r = 0; r < PerSysRowCount; ++r) {
    for (int32_t c = 0; c < PerSysColCount; ++c) {
      if (cdata_tables::kPerSysGrid[static_cast<size_t>(r)][static_cast<size_t>(c)] == AtNum) {
        Col = c;
        Row = r;
        return;
      }
    }
  }
}

int32_t PerSysCellAtNum(int32_t Col, int32_t Row) {
  if (Col < 0 || Col >= PerSysColCount || Row < 0 || Row >= PerSysRowCount) return 0;
  return cdata_tables::kPerSysGrid[static_cast<size_t>(Row)][static_cast<size_t>(Col)];
}

int32_t NumOuterElectrons(int32_t AtNum) {
  return IsElement(AtNum) ? Row(AtNum).OuterElectrons : 0;
}

} // namespace vormi
