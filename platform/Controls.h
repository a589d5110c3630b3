// Light-weight visual controls: no window of their own, they paint on a surface
// their host gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Export.h"
#include "platform/Graphics.h"

namespace vormi {

class TBitmap;

/// Pointer-move event: sender, keys held, position in pixels.
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

/// Base of the library's visual components. It keeps its position, size,
/// visibility and font; `Paint` draws it onto `Canvas()`. A host forwards pointer
/// moves with `PointerMove` and shows the control in one of two ways:
///
/// - It gives the control a canvas it may paint on at any time (`SetCanvas`: a
///   bitmap, an SVG or PDF page). Every `Paint` then draws at once.
/// - It registers for repaint requests (`SetOnInvalidate`: a window). A `Paint` or
///   `Invalidate` while no canvas is given calls the handler, which queues a redraw;
///   in its draw callback the host gives the control the canvas the toolkit hands
///   out (top-left corner of the control at (0, 0)), calls `Paint`, and takes the
///   canvas back (`SetCanvas(nullptr)`).
///
/// A control with neither does no drawing work: a `Paint` only remembers the
/// request in `PaintPending`, and what painting sets (such as a control's own
/// height) is set when it first paints on a canvas.
class VORMI_API TGraphicControl : public TComponent {
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  /// Moves and sizes the control; a change invalidates it. Negative sizes become 0.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

  bool Visible() const { return FVisible; }
  /// Shows or hides the control; a change invalidates it.
  void SetVisible(bool Value);

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }

  /// The surface the control paints on: the host's canvas, or, while the host has
  /// given none, a canvas of the control's own that measures text with the real
  /// fonts and shows nothing.
  TCanvas& Canvas();
  /// Gives the control the host's canvas (not owned; `nullptr` takes it away). Does
  /// not paint: a host that finds `PaintPending` set paints when it is ready.
  void SetCanvas(TCanvas* HostCanvas) { FHostCanvas = HostCanvas; }

  /// A pointer move over the control, as the host's window system reports it:
  /// key flags (1 left, 2 right, 4 shift, 8 control, 0x10 middle button) and the
  /// position in pixels relative to the control. The base raises `OnMouseMove`.
  virtual void PointerMove(uint32_t Keys, int16_t XPos, int16_t YPos);
  void SetOnMouseMove(TMouseMoveEvent Handler) { FOnMouseMove = std::move(Handler); }

  /// Asks for a repaint: the host's invalidate handler is called (it repaints the
  /// parent's area and then the control). Without a handler, the request is
  /// remembered in `PaintPending`.
  virtual void Invalidate();
  /// Draws the control onto the host's canvas; without one, passes the request on
  /// as the class comment says. The base draws nothing.
  virtual void Paint() {}

  /// Handler a host sets to learn that the control wants a repaint.
  using TInvalidateEvent = std::function<void(TGraphicControl* Sender)>;
  void SetOnInvalidate(TInvalidateEvent Handler) { FOnInvalidate = std::move(Handler); }
  /// True after a repaint request that no host handler took, until the control
  /// paints on a canvas or the host clears it.
  bool PaintPending() const { return FPaintPending; }
  void ClearPaintPending() { FPaintPending = false; }

  std::string ClassName() const override { return "TGraphicControl"; }

protected:
  /// The first step of every `Paint`: true when the host has given a canvas, which
  /// the paint then draws on at once (a remembered request counts as served).
  /// Otherwise the paint becomes a repaint request, to the host's handler or into
  /// `PaintPending`, and false tells `Paint` to draw nothing.
  bool ReadyToPaint();

  /// Sets the height without asking for a repaint: for a control that sizes itself while it
  /// paints, where the paint under way already covers the new size (a repaint request from
  /// inside `Paint` would make a host that repaints at once paint twice). Negative values
  /// become 0.
  void SetHeightWhilePainting(int32_t Value) { FHeight = Value < 0 ? 0 : Value; }

private:
  /// The host's handler when there is one, else `PaintPending`.
  void RequestRepaint();

  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FVisible = true;
  bool FPaintPending = false;
  TFont FFont;
  TInvalidateEvent FOnInvalidate;
  TMouseMoveEvent FOnMouseMove;
  TCanvas* FHostCanvas = nullptr;
  std::unique_ptr<TBitmap> FMeasure; // 1 x 1 bitmap whose canvas stands in for the host's
};

} // namespace vormi
