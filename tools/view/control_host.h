// A GTK drawing area as the host of one of the library's light-weight controls:
// the control's repaint requests queue a redraw of the area, and the control paints
// on the Cairo context GTK hands to the area's draw callback. The library itself
// knows nothing of GTK.
#pragma once

#include <gtk/gtk.h>

#include "platform/Controls.h"

namespace vormi::cli {

/// Hosts `Control` on a new drawing area of the control's size. The host must
/// outlive neither the control nor the area; it disconnects nothing itself, so it
/// lives as long as the window.
class ControlHost {
public:
  explicit ControlHost(TGraphicControl& Control);
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  GtkWidget* Area() const { return FArea; }
  /// Gives the area the control's current size.
  void FitToControl();

private:
  static gboolean OnDraw(GtkWidget* Widget, cairo_t* Context, gpointer Self);

  TGraphicControl& FControl;
  GtkWidget* FArea;
};

} // namespace vormi::cli
