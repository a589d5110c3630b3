#include "view/control_host.h"

#include "platform/CairoCanvas.h"

namespace vormi::cli {

ControlHost::ControlHost(TGraphicControl& Control)
    : FControl(Control), FArea(gtk_drawing_area_new()) {
  FitToControl();
  g_signal_connect(FArea, "draw", G_CALLBACK(OnDraw), this);
  // A repaint request goes through the toolkit's draw cycle.
  FControl.SetOnInvalidate([this](TGraphicControl*) { gtk_widget_queue_draw(FArea); });
  FControl.ClearPaintPending();
}

void ControlHost::FitToControl() {
  gtk_widget_set_size_request(FArea, FControl.Width(), FControl.Height());
}

gboolean ControlHost::OnDraw(GtkWidget*, cairo_t* Context, gpointer Self) {
  auto* host = static_cast<ControlHost*>(Self);
  TCairoCanvas canvas(Context);
  host->FControl.SetCanvas(&canvas);
  host->FControl.Paint();
  host->FControl.SetCanvas(nullptr);
  return TRUE;
}

} // namespace vormi::cli
