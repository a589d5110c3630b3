#include "view/structure_view.h"

namespace vormi::cli {

void StructureView::SetClassicMode(std::optional<TCGDispMode> Mode) {
  FClassicMode = Mode;
  SetSuppressPaint(true); // one repaint below, not one for the mode and another for the look
  if (Mode) SetDispMode(*Mode);
  SetSuppressPaint(false);
}

void StructureView::Paint() {
  if (FClassicMode) {
    TChemGraph::Paint();
    return;
  }
  if (SuppressPaint() || (!Visible() && !Designing())) return;
  if (!ReadyToPaint()) return; // no canvas yet: the request goes to the host
  DrawPicture(Canvas(), 0, 0, Width(), Height());
}

} // namespace vormi::cli
