#include "platform/Controls.h"

#include <algorithm>

#include "platform/CairoCanvas.h"

namespace vormi {

TGraphicControl::TGraphicControl(TComponent* AOwner) : TComponent(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  if (FHostCanvas != nullptr) return *FHostCanvas;
  if (!FMeasure) {
    FMeasure = std::make_unique<TBitmap>();
    FMeasure->SetSize(1, 1);
  }
  return FMeasure->Canvas();
}

void TGraphicControl::PointerMove(uint32_t Keys, int16_t XPos, int16_t YPos) {
  if (FOnMouseMove) FOnMouseMove(this, KeysToShiftState(Keys), XPos, YPos);
}

void TGraphicControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
}

void TGraphicControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

void TGraphicControl::Invalidate() {
  RequestRepaint();
}

void TGraphicControl::RequestRepaint() {
  if (FOnInvalidate) {
    FOnInvalidate(this);
    return;
  }
  FPaintPending = true;
}

bool TGraphicControl::ReadyToPaint() {
  if (FHostCanvas == nullptr) {
    RequestRepaint();
    return false;
  }
  FPaintPending = false;
  return true;
}

} // namespace vormi
