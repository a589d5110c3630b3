// Light-weight visual controls: no window of their own, they paint on a surface
// their host gives them.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Classes.h"
#include "platform/Graphics.h"

namespace vormi {

/// Base of the library's visual components. It keeps its position, size,
/// visibility and font; `Paint` draws it. A host shows the control by handing it a
/// surface to paint on, asks for a repaint through `Invalidate` and forwards
/// pointer moves.
class TGraphicControl : public TComponent {
public:
  explicit TGraphicControl(TComponent* AOwner);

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

  /// Asks for a repaint: the host's invalidate handler is called (it repaints the
  /// parent's area and then the control). Without a handler, the request is
  /// remembered in `PaintPending`.
  virtual void Invalidate();
  /// Draws the control. The base draws nothing.
  virtual void Paint() {}

  /// Handler a host sets to learn that the control wants a repaint.
  using TInvalidateEvent = std::function<void(TGraphicControl* Sender)>;
  void SetOnInvalidate(TInvalidateEvent Handler) { FOnInvalidate = std::move(Handler); }
  /// True after `Invalidate` while no host handler took the request.
  bool PaintPending() const { return FPaintPending; }
  void ClearPaintPending() { FPaintPending = false; }

  std::string ClassName() const override { return "TGraphicControl"; }

private:
  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FVisible = true;
  bool FPaintPending = false;
  TFont FFont;
  TInvalidateEvent FOnInvalidate;
};

} // namespace vormi
