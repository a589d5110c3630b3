#include "platform/RecordingCanvas.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "platform/Utf8.h"

namespace vormi {

std::string TCanvasCall::ToString() const {
  std::string s = Op + "(";
  for (size_t i = 0; i < Args.size(); ++i)
    s += (i ? "," : "") + std::to_string(Args[i]);
  if (!Text.empty()) s += ",\"" + Text + "\"";
  return s + ")";
}

TCanvasCall TRecordingCanvas::Record(std::string Op, std::vector<int32_t> Args) const {
  TCanvasCall c;
  c.Op = std::move(Op);
  c.Args = std::move(Args);
  c.PenColor = Pen().Color();
  c.PenStyle = Pen().Style();
  c.PenWidth = Pen().Width();
  c.PenMode = Pen().Mode();
  c.BrushColor = Brush().Color();
  c.BrushStyle = Brush().Style();
  c.FontColor = Font().Color();
  c.FontSize = Font().Size();
  c.FontStyle = Font().Style();
  c.FontName = Font().Name();
  c.CopyMode = CopyMode();
  return c;
}

void TRecordingCanvas::LineTo(int32_t X, int32_t Y) {
  FCalls.push_back(Record("LineTo", {FPenPos.X, FPenPos.Y, X, Y}));
  FPenPos = {X, Y};
}

void TRecordingCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  FCalls.push_back(Record("Rectangle", {X1, Y1, X2, Y2}));
}

void TRecordingCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
  TCanvasCall c = Record("TextOut", {X, Y});
  c.Text = std::string(Text);
  FCalls.push_back(std::move(c));
  FPenPos = {X + TextWidth(Text), Y};
}

int32_t TRecordingCanvas::TextWidth(std::string_view Text) {
  const int64_t perChar = std::max<int64_t>(1, Round(Font().Size() * 0.6) + 1);
  return static_cast<int32_t>(perChar * static_cast<int64_t>(Utf8Length(Text)));
}

int32_t TRecordingCanvas::TextHeight(std::string_view) {
  return static_cast<int32_t>(std::max<int64_t>(1, Round(Font().Size() * 1.5)));
}

void TRecordingCanvas::CopyRect(const TRect& Dest, TCanvas&, const TRect& Src) {
  FCalls.push_back(Record("CopyRect", {Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, Src.Left,
                                       Src.Top, Src.Right, Src.Bottom}));
}

std::vector<TCanvasCall> TRecordingCanvas::CallsOf(const std::string& Op) const {
  std::vector<TCanvasCall> out;
  for (const auto& c : FCalls)
    if (c.Op == Op) out.push_back(c);
  return out;
}

} // namespace vormi
