// An isotope pattern drawn as a stick spectrum with the canvas's own lines and texts, so it
// goes onto a bitmap, a page or a window alike.
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

#include "cform/Vormi_isotopes.h"
#include "platform/Canvas.h"

namespace vormi {

namespace {

constexpr TColor kStickColor = RGBToColor(0x11, 0x33, 0x99);
constexpr TColor kAxisColor = RGBToColor(0x44, 0x44, 0x44);
constexpr TColor kTextColor = RGBToColor(0x22, 0x22, 0x22);
/// Peaks at least this share of the highest get their m/z written above them.
constexpr double kLabelledShare = 0.05;
constexpr int32_t kTickLength = 4;

/// A step of 1, 2 or 5 times a power of ten that cuts `Span` into at most `MaxTicks` pieces.
double TickStep(double Span, int32_t MaxTicks) {
  const double rough = Span / std::max(1, MaxTicks);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= rough) return factor * power;
  return 10.0 * power;
}

/// Decimals that show a step: none for whole steps, one for tenths, and so on.
int32_t DecimalsOf(double Step) {
  return Step >= 1.0 ? 0 : static_cast<int32_t>(std::ceil(-std::log10(Step) - 1e-9));
}

bool Overlaps(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

void DrawIsotopePattern(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                        const std::vector<IsotopePeak>& Peaks, const std::string& Title) {
  if (Width <= 0 || Height <= 0) return;
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  Canvas.Brush().SetColor(clWhite);
  Canvas.Pen().SetColor(clWhite);
  Canvas.Pen().SetWidth(1);
  Canvas.Rectangle(Left, Top, Left + Width, Top + Height);

  Canvas.Font().SetName("DejaVu Sans");
  Canvas.Font().SetStyle(0);
  Canvas.Font().SetColor(kTextColor);
  Canvas.Font().SetSize(std::clamp(std::min(Width / 45, Height / 22), 6, 14));
  Canvas.Brush().SetStyle(TBrushStyle::bsClear);
  const int32_t textHeight = Canvas.TextHeight("0123456789");
  const int32_t yLabelWidth = Canvas.TextWidth("100");

  // The plot area: room for the percentages at the left, the m/z numbers below, the title and
  // the peak labels above.
  const int32_t x0 = Left + yLabelWidth + kTickLength + 8;
  const int32_t x1 = Left + Width - 12;
  const int32_t y0 = Top + textHeight * (Title.empty() ? 1 : 2) + 8;
  const int32_t y1 = Top + Height - textHeight - kTickLength - 6;
  if (!Title.empty()) Canvas.TextOut(Left + 6, Top + 4, Title);
  if (x1 - x0 < 20 || y1 - y0 < 20) return;

  double low = 0.0, high = 1.0, highest = 0.0;
  std::vector<IsotopePeak> shown;
  for (const IsotopePeak& peak : Peaks)
    if (std::isfinite(peak.MassToCharge) && std::isfinite(peak.Probability) &&
        peak.Probability > 0.0)
      shown.push_back(peak);
  if (!shown.empty()) {
    const auto [lowest, greatest] = std::minmax_element(
        shown.begin(), shown.end(),
        [](const IsotopePeak& a, const IsotopePeak& b) { return a.MassToCharge < b.MassToCharge; });
    const double pad = std::max(0.5, (greatest->MassToCharge - lowest->MassToCharge) * 0.08);
    low = lowest->MassToCharge - pad;
    high = greatest->MassToCharge + pad;
    for (const IsotopePeak& peak : shown)
      highest = std::max(highest, peak.Probability);
  }
  const auto xOf = [&](double Mz) {
    return x0 + static_cast<int32_t>(std::lround((Mz - low) / (high - low) * (x1 - x0)));
  };

  // Axes, the m/z ticks and the percentages 0, 50 and 100 of the highest peak.
  Canvas.Pen().SetColor(kAxisColor);
  Canvas.MoveTo(x0, y1);
  Canvas.LineTo(x1, y1);
  Canvas.MoveTo(x0, y1);
  Canvas.LineTo(x0, y0);
  const int32_t maxTicks = std::max(2, (x1 - x0) / std::max(1, Canvas.TextWidth("0000.00  ")));
  const double step = TickStep(high - low, maxTicks);
  const int32_t decimals = DecimalsOf(step);
  // Ticks counted, not summed: far from 0 a small step may not change a sum of doubles.
  const double firstTick = std::ceil(low / step);
  for (int32_t k = 0; k <= maxTicks + 1; ++k) {
    const double tick = (firstTick + k) * step;
    if (tick > high) break;
    const int32_t x = xOf(tick);
    Canvas.MoveTo(x, y1);
    Canvas.LineTo(x, y1 + kTickLength);
    const std::string text = fmt::format("{:.{}f}", tick, decimals);
    Canvas.TextOut(x - Canvas.TextWidth(text) / 2, y1 + kTickLength + 2, text);
  }
  for (const int32_t percent : {0, 50, 100}) {
    const int32_t y = y1 - (y1 - y0) * percent / 100;
    Canvas.MoveTo(x0 - kTickLength, y);
    Canvas.LineTo(x0, y);
    const std::string text = std::to_string(percent);
    Canvas.TextOut(x0 - kTickLength - 3 - Canvas.TextWidth(text), y - textHeight / 2, text);
  }
  if (shown.empty()) return;

  // The sticks, then the labels of the larger peaks, the highest first, where they fit.
  Canvas.Pen().SetColor(kStickColor);
  Canvas.Pen().SetWidth(std::max(1, Width / 300));
  const auto heightOf = [&](const IsotopePeak& Peak) {
    return static_cast<int32_t>(std::lround(Peak.Probability / highest * (y1 - y0)));
  };
  for (const IsotopePeak& peak : shown) {
    const int32_t x = xOf(peak.MassToCharge);
    Canvas.MoveTo(x, y1);
    Canvas.LineTo(x, y1 - heightOf(peak));
  }
  Canvas.Pen().SetWidth(1);
  std::vector<IsotopePeak> labelled;
  for (const IsotopePeak& peak : shown)
    if (peak.Probability >= kLabelledShare * highest) labelled.push_back(peak);
  std::stable_sort(
      labelled.begin(), labelled.end(),
      [](const IsotopePeak& a, const IsotopePeak& b) { return a.Probability > b.Probability; });
  std::vector<TRect> taken;
  if (!Title.empty())
    taken.push_back({Left + 6, Top + 4, Left + 6 + Canvas.TextWidth(Title), Top + 4 + textHeight});
  for (const IsotopePeak& peak : labelled) {
    const std::string text = fmt::format("{:.4f}", peak.MassToCharge);
    const int32_t w = Canvas.TextWidth(text);
    const int32_t x = xOf(peak.MassToCharge) - w / 2;
    const int32_t y = y1 - heightOf(peak) - textHeight - 2;
    const TRect box{x, y, x + w, y + textHeight};
    if (box.Left < Left || box.Right > Left + Width || box.Top < Top) continue;
    if (std::any_of(taken.begin(), taken.end(), [&](const TRect& r) { return Overlaps(r, box); }))
      continue;
    taken.push_back(box);
    Canvas.TextOut(x, y, text);
  }
}

} // namespace vormi
