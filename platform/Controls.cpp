#include "platform/Controls.h"

#include <algorithm>

namespace vormi {

TGraphicControl::TGraphicControl(TComponent* AOwner) : TComponent(AOwner) {}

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
  if (FOnInvalidate) {
    FOnInvalidate(this);
    return;
  }
  FPaintPending = true;
}

} // namespace vormi
