// A canvas that records every drawing call with its arguments and the pen,
// brush and font state at the time, so tests can check exact coordinates and
// colours without comparing images.
#pragma once

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Export.h"

namespace vormi {

/// One recorded drawing call.
struct VORMI_API TCanvasCall {
  std::string Op;            ///< "LineTo", "Rectangle", "TextOut" or "CopyRect"
  std::vector<int32_t> Args; ///< LineTo: x1 y1 x2 y2; Rectangle: x1 y1 x2 y2; TextOut: x y;
                             ///< CopyRect: dest l t r b, src l t r b
  std::string Text;          ///< TextOut's text
  TColor PenColor;
  TPenStyle PenStyle;
  int32_t PenWidth;
  TPenMode PenMode;
  TColor BrushColor;
  TBrushStyle BrushStyle;
  TColor FontColor;
  int32_t FontSize;
  TFontStyles FontStyle;
  std::string FontName;
  TCopyMode CopyMode;

  /// "LineTo(1,2,3,4)" and so on, for messages.
  std::string ToString() const;
};

/// A canvas that draws nothing and records every call. Text metrics follow a
/// fixed model so results do not depend on installed fonts: a character is
/// Round(size x 0.6) + 1 pixels wide for a font of `size` points (at least 1),
/// and a line of text Round(size x 1.5) pixels high.
class VORMI_API TRecordingCanvas : public TCanvas {
public:
  void LineTo(int32_t X, int32_t Y) override;
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void TextOut(int32_t X, int32_t Y, std::string_view Text) override;
  int32_t TextWidth(std::string_view Text) override;
  int32_t TextHeight(std::string_view Text) override;
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) override;

  const std::vector<TCanvasCall>& Calls() const { return FCalls; }
  /// The recorded calls of one kind, in order.
  std::vector<TCanvasCall> CallsOf(const std::string& Op) const;
  void ClearCalls() { FCalls.clear(); }
  std::string ClassName() const override { return "TRecordingCanvas"; }

private:
  TCanvasCall Record(std::string Op, std::vector<int32_t> Args) const;
  std::vector<TCanvasCall> FCalls;
};

} // namespace vormi
