// Lookups in the element table by atomic number, and the reverse lookup by symbol.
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
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    if (Row(AtNum).Symbol == Symbol) return AtNum;
  }
  return 0;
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
