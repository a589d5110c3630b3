// A TMolForm that counts its repaints and opens the protected operations to the tests.
#pragma once

#include "cform/Vormi_cform.h"

#include <ostream>
#include <string>
#include <vector>

namespace vormi::testing {

class ProbeMolForm : public TMolForm {
public:
  ProbeMolForm() : TMolForm(nullptr) { ClearPaintPending(); }

  void Paint() override {
    ++Paints;
    TMolForm::Paint();
  }
  void Invalidate() override {
    ++Invalidates;
    TMolForm::Invalidate();
  }
  void ResetCounts() { Paints = Invalidates = 0; }

  using TMolForm::AssignTo;
  using TMolForm::ChemElem;
  using TMolForm::FindFormulaIntern;
  using TMolForm::LimitSearchBlock;
  using TMolForm::PermutCnt;

  int Paints = 0;
  int Invalidates = 0;
};

/// One formula entry, for comparing formulas as a whole.
struct Entry {
  int AtNum;
  int AtWgt;
  int AtCnt;
  friend bool operator==(const Entry&, const Entry&) = default;
};

inline std::vector<Entry> EntriesOf(const TMolForm& f) {
  std::vector<Entry> out;
  for (int32_t i = 1; i <= f.NumAtoms(); ++i)
    out.push_back({f.GetAtNum(i), f.GetAtWgt(i), f.GetAtCnt(i)});
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.AtNum << ", " << e.AtWgt << ", " << e.AtCnt << ")";
}

/// A formula record from (atomic number, mass number, count) triples.
inline TFormulaRec MakeRec(const std::vector<Entry>& entries) {
  TFormulaRec rec{};
  rec.FLeng = static_cast<int32_t>(entries.size());
  for (size_t i = 0; i < entries.size() && i < 20; ++i) {
    rec.AtNum[i + 1] = static_cast<uint8_t>(entries[i].AtNum);
    rec.AtWgt[i + 1] = static_cast<uint8_t>(entries[i].AtWgt);
    rec.AtCnt[i + 1] = static_cast<uint8_t>(entries[i].AtCnt);
  }
  return rec;
}

} // namespace vormi::testing
