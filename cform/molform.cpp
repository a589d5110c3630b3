// TMolForm as an object and a control: construction, the entry accessors, the display
// properties with their repaint rules, and Assign.
#include "cform/Vormi_cform.h"

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cform/formula_search_block.h"

namespace vormi {

namespace {

constexpr int32_t kDefaultWidth = 120;
constexpr int32_t kDefaultHeight = 28;
constexpr double kDefaultTolerance = 0.05;

bool IsEntryIndex(int32_t idx, int32_t length) {
  return idx >= 1 && idx <= length;
}

} // namespace

TMolForm::TMolForm(TComponent* AOwner)
    : TGraphicControl(AOwner), FAlignment(TAlignment::taCenter), FColorBkg(clBtnFace),
      FColorTxt(clBlack), FBFLeng(2), FPermutCnt{}, FMassBForm(0.0), FTolBForm(kDefaultTolerance),
      FUseDeuterium(true), FShowAsText(false), FTransparent(false),
      FFormulStr("H2O"), FAtNum{}, FAtWgt{}, FAtCnt{},
      FIsotVis(TIsotVisib::ivSpecial), FLowBForm{}, FHighBForm{}, FSearchEnded(false) {
  SetBounds(Left(), Top(), kDefaultWidth, kDefaultHeight);
  // Water: H2 O.
  FAtNum[1] = elements::kHydrogen;
  FAtWgt[1] = 1;
  FAtCnt[1] = 2;
  FAtNum[2] = elements::kOxygen;
  FAtWgt[2] = 16;
  FAtCnt[2] = 1;
}

TMolForm::~TMolForm() = default;

// --- Entries ------------------------------------------------------------------------------

void TMolForm::SetNumAtoms(int32_t Value) {
  if (Value < 1 || Value > MaxFormulaEntries) return;
  FBFLeng = Value;
}

int32_t TMolForm::GetAtNum(int32_t idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtNum[idx] : 0;
}

int32_t TMolForm::GetAtWgt(int32_t idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtWgt[idx] : 0;
}

int32_t TMolForm::GetAtCnt(int32_t idx) const {
  return IsEntryIndex(idx, FBFLeng) ? FAtCnt[idx] : 0;
}

void TMolForm::SetAtNum(int32_t idx, int32_t value) {
  if (!IsEntryIndex(idx, FBFLeng) || value < 1 || value > MaxAtNum) return;
  FAtNum[idx] = static_cast<uint8_t>(value);
}

void TMolForm::SetAtWgt(int32_t idx, int32_t value) {
  if (!IsEntryIndex(idx, FBFLeng)) return;
  FAtWgt[idx] = static_cast<uint8_t>(value & 0xFF);
}

void TMolForm::SetAtCnt(int32_t idx, int32_t value) {
  if (!IsEntryIndex(idx, FBFLeng)) return;
  FAtCnt[idx] = static_cast<uint8_t>(value & 0xFF);
}

bool TMolForm::AppendEntry(int32_t AtNum, int32_t AtWgt, int32_t AtCnt) {
  if (FBFLeng >= MaxFormulaEntries) return false;
  ++FBFLeng;
  FAtNum[FBFLeng] = static_cast<uint8_t>(AtNum & 0xFF);
  FAtWgt[FBFLeng] = static_cast<uint8_t>(AtWgt & 0xFF);
  FAtCnt[FBFLeng] = static_cast<uint8_t>(AtCnt & 0xFF);
  return true;
}

void TMolForm::Clear() {
  FFormulStr.clear();
  FBFLeng = 0;
  FAtNum.Fill(0);
  FAtWgt.Fill(0);
  FAtCnt.Fill(0);
  RepaintStep();
}

// --- Display ------------------------------------------------------------------------------

void TMolForm::RepaintStep() {
  if (FTransparent)
    Invalidate();
  else
    Paint();
}

void TMolForm::ShowIt() {
  RepaintStep();
}

void TMolForm::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  RepaintStep();
}

// The colours paint at once even when transparent: the new text is drawn over the old one
// until the parent repaints.
void TMolForm::SetColorBkg(TColor Value) {
  if (Value == FColorBkg) return;
  FColorBkg = Value;
  Paint();
}

void TMolForm::SetColorTxt(TColor Value) {
  if (Value == FColorTxt) return;
  FColorTxt = Value;
  Paint();
}

void TMolForm::SetIsotVis(TIsotVisib Value) {
  if (Value == FIsotVis) return;
  FIsotVis = Value;
  RepaintStep();
}

void TMolForm::SetShowAsText(bool Value) {
  if (Value == FShowAsText) return;
  FShowAsText = Value;
  RepaintStep();
}

// Turning transparency on needs the parent to repaint the background first.
void TMolForm::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value)
    Invalidate();
  else
    Paint();
}

void TMolForm::SetUseDeuter(bool Value) {
  if (Value == FUseDeuterium) return;
  FUseDeuterium = Value;
  RepaintStep();
}

// --- Assign -------------------------------------------------------------------------------

void TMolForm::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TMolForm*>(Source);
  if (other == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  if (other != this) {
    FAlignment = other->FAlignment;
    FColorBkg = other->FColorBkg;
    FColorTxt = other->FColorTxt;
    FBFLeng = other->FBFLeng;
    FPermutCnt = other->FPermutCnt;
    FMassBForm = other->FMassBForm;
    FTolBForm = other->FTolBForm;
    FUseDeuterium = other->FUseDeuterium;
    FShowAsText = other->FShowAsText;
    FTransparent = other->FTransparent;
    FFormulStr = other->FFormulStr;
    FAtNum = other->FAtNum;
    FAtWgt = other->FAtWgt;
    FAtCnt = other->FAtCnt;
    FIsotVis = other->FIsotVis;
    FLowBForm = other->FLowBForm;
    FHighBForm = other->FHighBForm;
    FSearchEnded = other->FSearchEnded;
  }
  RepaintStep();
}

void TMolForm::AssignTo(TPersistent* Dest) const {
  if (auto* other = dynamic_cast<TMolForm*>(Dest)) {
    other->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

} // namespace vormi
