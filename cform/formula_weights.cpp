// The three molecular weights and the comparison of two compositions.
#include "cform/Vormi_cform.h"

#include <array>

#include "cdata/Vormi_cdata.h"

namespace vormi {

namespace {

// The heaviest elements' nominal weights do not fit the entry's byte: their low byte stands
// for the element's own isotope.
bool IsNominalEntry(int32_t AtNum, int32_t AtWgt) {
  return AtWgt == (IntAtWeight(AtNum) & 0xFF);
}

} // namespace

double EntryExactMass(int32_t AtNum, int32_t AtWgt) {
  return IsNominalEntry(AtNum, AtWgt) ? ExactAtWeight(AtNum) : IsotopeMass(AtNum, AtWgt);
}

double TMolForm::ChemMolWgt() const {
  double sum = 0.0;
  for (int32_t i = 1; i <= FBFLeng; ++i) {
    const double each = IsNominalEntry(FAtNum[i], FAtWgt[i]) ? ChemAtWeight(FAtNum[i])
                                                             : IsotopeMass(FAtNum[i], FAtWgt[i]);
    sum += each * FAtCnt[i];
  }
  return sum;
}

bool TMolForm::ChemMolWgtComplete() const {
  for (int32_t i = 1; i <= FBFLeng; ++i)
    if (FAtCnt[i] > 0 && IsNominalEntry(FAtNum[i], FAtWgt[i]) && ChemAtWeight(FAtNum[i]) <= 0)
      return false;
  return true;
}

double TMolForm::ExactMolWgt() const {
  double sum = 0.0;
  for (int32_t i = 1; i <= FBFLeng; ++i)
    sum += EntryExactMass(FAtNum[i], FAtWgt[i]) * FAtCnt[i];
  return sum;
}

Formula TMolForm::Value() const {
  TFormulaRec record{};
  record.FLeng = FBFLeng;
  record.AtNum = FAtNum;
  record.AtWgt = FAtWgt;
  record.AtCnt = FAtCnt;
  return Formula::FromRecord(record);
}

bool TMolForm::SetValue(const Formula& Value, std::string* Why) {
  TFormulaRec record{};
  if (!Value.ToRecord(record, Why)) return false;
  FBFLeng = record.FLeng;
  FAtNum = record.AtNum;
  FAtWgt = record.AtWgt;
  FAtCnt = record.AtCnt;
  RepaintStep();
  return true;
}

int32_t TMolForm::NominalMolWgt() const {
  int32_t sum = 0;
  for (int32_t i = 1; i <= FBFLeng; ++i)
    sum += FAtWgt[i] * FAtCnt[i];
  return sum;
}

namespace {

// One (atomic number, mass number) pair and how many more of it the first formula holds.
struct IsotopeBalance {
  int32_t AtNum;
  int32_t AtWgt;
  int32_t Balance;
};

// Room for every entry of both formulas, so that no pair is ever lost.
struct BalanceTable {
  std::array<IsotopeBalance, 2 * MaxFormulaEntries> Rows;
  size_t Count = 0;

  void Add(int32_t AtNum, int32_t AtWgt, int32_t Amount) {
    for (size_t r = 0; r < Count; ++r) {
      if (Rows[r].AtNum == AtNum && Rows[r].AtWgt == AtWgt) {
        Rows[r].Balance += Amount;
        return;
      }
    }
    Rows[Count++] = {AtNum, AtWgt, Amount};
  }
};

} // namespace

int32_t TMolForm::CompareTo(const TMolForm& OtherFormula) const {
  if (FBFLeng == 0 || OtherFormula.NumAtoms() == 0) return -2;
  BalanceTable table;
  for (int32_t i = 1; i <= FBFLeng; ++i)
    table.Add(FAtNum[i], FAtWgt[i], FAtCnt[i]);
  for (int32_t i = 1; i <= OtherFormula.NumAtoms(); ++i)
    table.Add(OtherFormula.GetAtNum(i), OtherFormula.GetAtWgt(i), -OtherFormula.GetAtCnt(i));
  bool anyPositive = false;
  bool anyNegative = false;
  for (size_t r = 0; r < table.Count; ++r) {
    anyPositive = anyPositive || table.Rows[r].Balance > 0;
    anyNegative = anyNegative || table.Rows[r].Balance < 0;
  }
  if (!anyPositive && !anyNegative) return 0;
  if (!anyPositive) return 2;
  if (!anyNegative) return 1;
  return -1;
}

} // namespace vormi
