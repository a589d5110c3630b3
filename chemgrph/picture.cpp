// The picture-file look of a structure: antialiased bonds and labels scaled with
// the picture, element colours, wedge, hash and wavy bonds from the kept stereo
// marks, isotopes as superscript mass numbers, hydrogens on the free side of
// their atom, charges and radicals at the atom, the molecule filling the picture.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "chemgrph/Vormi_ChemGrph.h"
#include "cstruct/mass_numbers.h"
#include "cstruct/stereo_drawing.h"
#include "platform/CairoCanvas.h"

namespace vormi {

namespace {

constexpr double kPi = 3.14159265358979323846;
/// Font size (pixels) per pixel of bond length: text at least half a bond high.
constexpr double kFontPerBond = 0.56;
/// Line width per pixel of bond length, and its bounds in pixels.
constexpr double kLinePerBond = 0.065;
constexpr double kMinLine = 1.0;
/// Distance of the second line of a double bond, per pixel of bond length.
constexpr double kDoubleGapPerBond = 0.18;
/// Half width of the broad end of a wedge, per pixel of bond length.
constexpr double kWedgePerBond = 0.12;
/// Size of sub- and superscripts relative to the label font.
constexpr double kScriptSize = 0.7;
/// Font size at which labels are measured before the scale is known.
constexpr double kMeasureSize = 100.0;
constexpr const char* kLabelFont = "DejaVu Sans";

struct Pt {
  double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) {
  return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b) {
  return {a.x - b.x, a.y - b.y};
}
Pt operator*(Pt a, double f) {
  return {a.x * f, a.y * f};
}
double Len(Pt a) {
  return std::hypot(a.x, a.y);
}

/// A box relative to its atom's point, in pixels once scaled.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Box Shifted(Pt p) const { return {x0 + p.x, y0 + p.y, x1 + p.x, y1 + p.y}; }
  Box Scaled(double f) const { return {x0 * f, y0 * f, x1 * f, y1 * f}; }
  bool Overlaps(const Box& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

/// One run of label text: normal, subscript (hydrogen counts) or superscript
/// (mass numbers, charges), placed at `dx` from the atom point (at the measuring size).
struct Run {
  std::string text;
  int kind = 0; // 0 normal, 1 subscript, 2 superscript
  double dx = 0;
};

struct Label {
  bool shown = false;
  std::vector<Run> runs;
  Box box; // at the measuring size, relative to the atom point
  TColor color = 0;
  bool hLeft = false;
};

double TextAdvance(cairo_t* cr, const std::string& text, double size) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

std::string ChargeText(int charge) {
  if (charge == 0) return "";
  const std::string sign = charge > 0 ? "+" : "\xE2\x88\x92"; // U+2212 minus
  const int size = std::abs(charge);
  return size == 1 ? sign : std::to_string(size) + sign;
}

bool IsCumuleneCentre(const TCTab& t, int32_t a) {
  if (t.GetAtNum(a) != elements::kCarbon || t.GetNBonds(a) != 2) return false;
  int doubles = 0;
  t.ForEachNeighbor(a, [&](int32_t, uint8_t type) { doubles += type == 2; });
  return doubles == 2;
}

/// Builds the label of atom `a` at the measuring size; `hLeft` puts the hydrogens
/// before the symbol.
Label BuildLabel(cairo_t* cr, const TCTab& t, int32_t a, bool hLeft, bool colours, TColor plain) {
  Label label;
  const int32_t atNum = t.GetAtNum(a);
  const int32_t nBonds = t.GetNBonds(a);
  const bool isotope = IsLabelled(t.GetAtomEntries(a));
  label.shown = atNum != elements::kCarbon || nBonds == 0 || t.GetCharge(a) != 0 || isotope ||
                t.GetRadical(a) != 0 || IsCumuleneCentre(t, a);
  if (!label.shown) return label;
  label.color = colours ? ElementColor(atNum) : plain;
  int explicitH = 0;
  t.ForEachNeighbor(a,
                    [&](int32_t p, uint8_t) { explicitH += t.GetAtNum(p) == elements::kHydrogen; });
  const int hCount = std::max(0, t.NrHAtoms(a) - explicitH);
  const std::string symbol = atNum >= 1 ? CElemSymb(atNum) : "?";
  const double big = kMeasureSize, small = kMeasureSize * kScriptSize;
  const double symbolW = TextAdvance(cr, symbol, big);
  const double ascent = 0.72 * big; // cap height of the label font
  label.box = {-symbolW / 2, -ascent / 2 - 0.08 * big, symbolW / 2, ascent / 2 + 0.08 * big};
  double left = -symbolW / 2, right = symbolW / 2;
  label.runs.push_back({symbol, 0, left});
  auto hRuns = [&](double at, bool before) {
    const double hW = TextAdvance(cr, "H", big);
    const std::string count = hCount > 1 ? std::to_string(hCount) : "";
    const double cW = count.empty() ? 0 : TextAdvance(cr, count, small);
    const double x = before ? at - hW - cW : at;
    label.runs.push_back({"H", 0, x});
    if (!count.empty()) label.runs.push_back({count, 1, x + hW});
    return hW + cW;
  };
  if (isotope) { // the mass number right before the symbol: 13CH3, H3 13C
    const std::string mass = std::to_string(t.GetAtWeight(a));
    left -= TextAdvance(cr, mass, small);
    label.runs.push_back({mass, 2, left});
  }
  if (hCount > 0) {
    if (hLeft)
      left -= hRuns(left, true);
    else
      right += hRuns(right, false);
  }
  std::string charge = ChargeText(t.GetCharge(a));
  if (t.GetRadical(a) == 2)
    charge += "\xE2\x80\xA2"; // bullet: one unpaired electron
  else if (t.GetRadical(a) != 0)
    charge += "\xE2\x80\xA2\xE2\x80\xA2";
  if (!charge.empty()) {
    const double w = TextAdvance(cr, charge, small);
    label.runs.push_back({charge, 2, right});
    right += w;
  }
  label.box.x0 = left - 0.05 * big;
  label.box.x1 = right + 0.05 * big;
  if (!charge.empty() || isotope) label.box.y0 -= 0.3 * big;
  if (hCount > 1) label.box.y1 += 0.2 * big;
  return label;
}

/// The fraction of the way from `from` toward `to` at which the segment leaves the
/// box `b` (given around `from`): 0 when `from` is outside the box.
double ExitFraction(Pt from, Pt to, const Box& b) {
  if (b.Empty()) return 0;
  const Pt d = to - from;
  double t = 1;
  if (d.x > 1e-12) t = std::min(t, (b.x1 - from.x) / d.x);
  if (d.x < -1e-12) t = std::min(t, (b.x0 - from.x) / d.x);
  if (d.y > 1e-12) t = std::min(t, (b.y1 - from.y) / d.y);
  if (d.y < -1e-12) t = std::min(t, (b.y0 - from.y) / d.y);
  return std::clamp(t, 0.0, 1.0);
}

bool SegmentHitsBox(Pt a, Pt b, const Box& box) {
  // Sampled: bond segments and label boxes are both a few pixels to a few
  // hundred; twenty samples find any real overlap.
  for (int i = 0; i <= 20; ++i) {
    const Pt p = a + (b - a) * (i / 20.0);
    if (p.x > box.x0 && p.x < box.x1 && p.y > box.y0 && p.y < box.y1) return true;
  }
  return false;
}

/// Wedges for the stereocentres that have a tetrahedral parity but no stereo mark on any
/// bond (a table built by a host, or laid out by hand): for each, the mark the library's
/// `ChooseWedge` gives. Entries (centre, neighbour, 1 wedge or 6 hash).
struct ParityWedge {
  int32_t Centre, Partner;
  uint8_t Mark;
};

std::vector<ParityWedge> WedgesFromParities(const TCTab& t) {
  std::vector<ParityWedge> out;
  const int32_t n = t.NAtoms();
  for (int32_t c = 1; c <= n; ++c) {
    bool marked = false;
    t.ForEachNeighbor(c, [&](int32_t p, uint8_t) {
      marked = marked || t.GetBondStereo(c, p) != 0 || t.GetBondStereo(p, c) != 0;
    });
    int32_t partner = 0;
    uint8_t mark = 0;
    if (!marked && stereo_drawing::ChooseWedge(t, c, partner, mark))
      out.push_back({c, partner, mark});
  }
  return out;
}

/// The 16 levels a colour channel is snapped to: 0, 17, 34, ... 255.
constexpr std::array<unsigned char, 256> kChannelLevels = [] {
  std::array<unsigned char, 256> levels{};
  for (int v = 0; v < 256; ++v)
    levels[static_cast<size_t>(v)] = static_cast<unsigned char>((v + 8) / 17 * 17);
  return levels;
}();

/// Snaps every channel of the pixels of the box to 16 levels on an image surface:
/// the antialiasing ramps keep their look, and a picture keeps to a few dozen
/// colours, which the PNG writer stores as a small palette image.
void QuantizeBox(cairo_t* cr, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  if (data == nullptr) return;
  const int32_t w = cairo_image_surface_get_width(target);
  const int32_t h = cairo_image_surface_get_height(target);
  const int32_t stride = cairo_image_surface_get_stride(target);
  const int32_t x0 = std::max(0, Left), y0 = std::max(0, Top);
  const int32_t x1 = std::min(w, Left + Width), y1 = std::min(h, Top + Height);
  for (int32_t y = y0; y < y1; ++y) {
    unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
    uint32_t previous = 0, snapped = 0;
    bool havePrevious = false;
    for (int32_t x = x0; x < x1; ++x) {
      // Most pixels are background or ink and repeat their left neighbour.
      uint32_t pixel;
      std::memcpy(&pixel, row + 4 * x, sizeof pixel);
      if (!havePrevious || pixel != previous) {
        previous = pixel;
        havePrevious = true;
        unsigned char bytes[4];
        std::memcpy(bytes, &pixel, sizeof bytes);
        // The fourth byte of a pixel (alpha on the little-endian machines drawn on) stays.
        for (int i = 0; i < 3; ++i)
          bytes[i] = kChannelLevels[bytes[i]];
        std::memcpy(&snapped, bytes, sizeof snapped);
      }
      std::memcpy(row + 4 * x, &snapped, sizeof snapped);
    }
  }
  cairo_surface_mark_dirty(target);
}

void SetColour(cairo_t* cr, TColor c) {
  const TRGB rgb = ColorToRGB(c);
  cairo_set_source_rgb(cr, rgb.R / 255.0, rgb.G / 255.0, rgb.B / 255.0);
}

void StrokeLine(cairo_t* cr, Pt a, Pt b) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

} // namespace

void TChemGraph::DrawPicture(TCanvas& Canvas, int32_t Left, int32_t Top, int32_t Width,
                             int32_t Height, const TPictureStyle& Style) {
  auto* cairoCanvas = dynamic_cast<TCairoCanvas*>(&Canvas);
  if (cairoCanvas == nullptr || Width <= 0 || Height <= 0) {
    // A canvas without Cairo (a recording, say) gets the classic drawing.
    ShowMoleculeInABox(Canvas, TCGDispMode::dmHeteroOnly, Left, Top, Left + Width, Top + Height, 0);
    return;
  }
  cairo_t* cr = cairoCanvas->Context();
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  if (!Style.Transparent) {
    SetColour(cr, Style.Background);
    cairo_rectangle(cr, Left, Top, Width, Height);
    cairo_fill(cr);
  }
  const TCTab& t = *Structure;
  const int32_t n = t.NAtoms();
  FLabelBoxes.clear();
  if (n == 0) {
    FTransForm = {0.0, static_cast<double>(Left) + Width / 2.0,
                  static_cast<double>(Top) + Height / 2.0};
    cairo_restore(cr);
    return;
  }
  cairo_select_font_face(cr, kLabelFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  std::vector<Pt> at(n + 1);
  for (int32_t i = 1; i <= n; ++i) {
    at[i] = {t.GetCoords(i, 1), t.GetCoords(i, 2)};
    if (!std::isfinite(at[i].x) || !std::isfinite(at[i].y)) at[i] = {0, 0};
  }
  const std::vector<TBond> bonds = t.Bonds();
  std::vector<double> lengths;
  for (const TBond& b : bonds) {
    const double l = Len(at[b.At1] - at[b.At2]);
    if (l > 0) lengths.push_back(l);
  }
  double bond = 1.5;
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    bond = lengths[lengths.size() / 2];
  }

  // Labels, hydrogens on the side away from the bonds.
  std::vector<Label> labels(n + 1);
  for (int32_t i = 1; i <= n; ++i) {
    double pull = 0;
    int partners = 0;
    t.ForEachNeighbor(i, [&](int32_t p, uint8_t) {
      const Pt d = at[p] - at[i];
      if (Len(d) > 0) pull += d.x / Len(d);
      ++partners;
    });
    const int32_t atNum = t.GetAtNum(i);
    const bool hLeft = partners == 0 ? (atNum == elements::kOxygen || atNum == elements::kSulfur ||
                                        atNum == 9 || atNum == elements::kChlorine ||
                                        atNum == elements::kBromine || atNum == elements::kIodine)
                                     : pull > 0.3;
    labels[i] = BuildLabel(cr, t, i, hLeft, Style.ElementColors, Style.BondColor);
    labels[i].hLeft = hLeft;
  }

  // Scale: the atoms and their labels (whose size follows the bond) fill the
  // picture less the margin.
  const double margin = std::max(4.0, 0.04 * std::min(Width, Height));
  const double unitPerMeasure = kFontPerBond * bond / kMeasureSize; // structure units
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int32_t i = 1; i <= n; ++i) {
    Box b{0, 0, 0, 0};
    if (labels[i].shown) b = labels[i].box.Scaled(unitPerMeasure);
    minX = std::min(minX, at[i].x + b.x0);
    maxX = std::max(maxX, at[i].x + b.x1);
    minY = std::min(minY, at[i].y + b.y0);
    maxY = std::max(maxY, at[i].y + b.y1);
  }
  const double boxW = std::max(1.0, Width - 2 * margin), boxH = std::max(1.0, Height - 2 * margin);
  double scale = std::min(maxX > minX ? boxW / (maxX - minX) : 1e300,
                          maxY > minY ? boxH / (maxY - minY) : 1e300);
  // One bond at most half the smaller side: a lone bond is not a wall of ink.
  scale = std::min(scale, 0.5 * std::min(Width, Height) / bond);
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  const double xOffs = Left + Width / 2.0 - scale * (minX + maxX) / 2;
  const double yOffs = Top + Height / 2.0 - scale * (minY + maxY) / 2;
  FTransForm = {scale, xOffs, yOffs};

  const double bondPx = bond * scale;
  double font = kFontPerBond * bondPx;
  double pxPerMeasure = font / kMeasureSize;
  const double lineW = std::max(kMinLine, kLinePerBond * bondPx);
  std::vector<Pt> px(n + 1);
  for (int32_t i = 1; i <= n; ++i)
    px[i] = {at[i].x * scale + xOffs, at[i].y * scale + yOffs};

  // Hydrogens move to the other side when their side runs into another label or
  // a bond of another atom.
  std::vector<Box> boxes(n + 1);
  auto placeBox = [&](int32_t i) {
    boxes[i] = labels[i].shown ? labels[i].box.Scaled(pxPerMeasure).Shifted(px[i]) : Box{};
  };
  for (int32_t i = 1; i <= n; ++i)
    placeBox(i);
  auto clashes = [&](int32_t i) {
    const Box& b = boxes[i];
    int count = (b.x0 < Left || b.y0 < Top || b.x1 > Left + Width || b.y1 > Top + Height) ? 10 : 0;
    for (int32_t j = 1; j <= n; ++j)
      if (j != i && boxes[i].Overlaps(boxes[j])) ++count;
    for (const TBond& b : bonds)
      if (b.At1 != i && b.At2 != i && SegmentHitsBox(px[b.At1], px[b.At2], boxes[i])) ++count;
    return count;
  };
  for (int32_t i = 1; i <= n; ++i) {
    if (!labels[i].shown || labels[i].runs.size() < 2) continue;
    const int before = clashes(i);
    if (before == 0) continue;
    const Label saved = labels[i];
    labels[i] = BuildLabel(cr, t, i, !saved.hLeft, Style.ElementColors, Style.BondColor);
    labels[i].hLeft = !saved.hLeft;
    placeBox(i);
    if (clashes(i) >= before) {
      labels[i] = saved;
      placeBox(i);
    }
  }

  // Labels still overlapping (atoms closer than their labels are wide) shrink
  // together until no two boxes meet.
  double shrink = 1;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      if (!boxes[i].Overlaps(boxes[j])) continue;
      const Box bi = labels[i].box.Scaled(pxPerMeasure), bj = labels[j].box.Scaled(pxPerMeasure);
      const double dx = px[j].x - px[i].x, dy = px[j].y - px[i].y;
      const double needX = dx >= 0 ? bi.x1 - bj.x0 : bj.x1 - bi.x0;
      const double needY = dy >= 0 ? bi.y1 - bj.y0 : bj.y1 - bi.y0;
      const double fit = std::max(needX > 0 ? std::fabs(dx) / needX : 1.0,
                                  needY > 0 ? std::fabs(dy) / needY : 1.0);
      shrink = std::min(shrink, 0.97 * fit);
    }
  shrink = std::max(shrink, 0.25); // atoms at one point keep readable labels
  if (shrink < 1) {
    font *= shrink;
    pxPerMeasure *= shrink;
    for (int32_t i = 1; i <= n; ++i)
      placeBox(i);
  }

  // Bonds.
  cairo_set_line_width(cr, lineW);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, Style.BondColor);
  const double pad = 0.08 * font;
  auto padded = [&](int32_t i) {
    const Box& b = boxes[i];
    return b.Empty() ? b : Box{b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
  };
  // The side (+1 or -1 of the left normal of a->b; 0 for none) on which a double
  // bond's second line goes: inside the smallest ring through the bond, else
  // toward the bond's other neighbours when they lie on one side.
  auto secondLineSide = [&](int32_t a, int32_t b, bool& inRing) -> int {
    const Pt d = px[b] - px[a];
    auto sideOf = [&](Pt p) { return d.x * (p.y - px[a].y) - d.y * (p.x - px[a].x); };
    // The shortest path from a to b without the bond itself closes the smallest ring.
    std::vector<int32_t> from(n + 1, 0);
    std::vector<int32_t> queue{a};
    from[a] = a;
    for (size_t q = 0; q < queue.size() && from[b] == 0; ++q) {
      const int32_t atom = queue[q];
      t.ForEachNeighbor(atom, [&](int32_t p, uint8_t) {
        if (from[p] != 0 || (atom == a && p == b)) return;
        from[p] = atom;
        queue.push_back(p);
      });
    }
    inRing = from[b] != 0;
    double sum = 0;
    if (inRing) {
      Pt centre;
      int count = 0;
      for (int32_t p = b; p != a; p = from[p]) {
        centre = centre + px[p];
        ++count;
      }
      centre = (centre + px[a]) * (1.0 / (count + 1));
      sum = sideOf(centre);
    } else {
      for (const int32_t e : {a, b})
        t.ForEachNeighbor(e, [&](int32_t p, uint8_t) {
          if (p != a && p != b) sum += sideOf(px[p]) > 0 ? 1 : -1;
        });
    }
    return sum > 0 ? 1 : sum < 0 ? -1 : 0;
  };
  const std::vector<ParityWedge> parityWedges = WedgesFromParities(t);
  for (const TBond& bnd : bonds) {
    int32_t a = bnd.At1, b = bnd.At2;
    uint8_t stereo = t.GetBondStereo(a, b);
    if (stereo == 0 && (stereo = t.GetBondStereo(b, a)) != 0) std::swap(a, b);
    for (const ParityWedge& w : parityWedges)
      if (stereo == 0 && ((w.Centre == a && w.Partner == b) || (w.Centre == b && w.Partner == a))) {
        stereo = w.Mark;
        a = w.Centre;
        b = w.Partner;
      }
    Pt p1 = px[a], p2 = px[b];
    if (Len(p2 - p1) < 1e-9) continue;
    const double t1 = ExitFraction(p1, p2, padded(a));
    const double t2 = ExitFraction(p2, p1, padded(b));
    if (t1 + t2 >= 1) continue; // the labels cover the whole bond
    const Pt q1 = p1 + (p2 - p1) * t1, q2 = p2 + (p1 - p2) * t2;
    const Pt dir = (q2 - q1) * (1.0 / Len(q2 - q1));
    const Pt normal{-dir.y, dir.x};
    const double gap = kDoubleGapPerBond * bondPx;
    if (bnd.Type == 1 && (stereo == 1 || stereo == 6)) {
      const double wide = kWedgePerBond * bondPx;
      if (stereo == 1) { // a filled wedge, narrow at the stereocentre
        cairo_move_to(cr, q1.x, q1.y);
        cairo_line_to(cr, q2.x + normal.x * wide, q2.y + normal.y * wide);
        cairo_line_to(cr, q2.x - normal.x * wide, q2.y - normal.y * wide);
        cairo_close_path(cr);
        cairo_fill(cr);
      } else { // a hash: lines across, widening toward the substituent
        const int strokes = std::max(4, static_cast<int>(Len(q2 - q1) / (3 * lineW)));
        cairo_save(cr);
        cairo_set_line_width(cr, std::max(1.0, 0.8 * lineW));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (int s = 0; s <= strokes; ++s) {
          const double f = static_cast<double>(s) / strokes;
          const Pt c = q1 + (q2 - q1) * f;
          const double w = std::max(lineW / 2, wide * f);
          StrokeLine(cr, c + normal * w, c - normal * w);
        }
        cairo_restore(cr);
      }
      continue;
    }
    if (bnd.Type == 1 && stereo == 4) { // either: a wavy line
      const double len = Len(q2 - q1);
      const int waves = std::max(2, static_cast<int>(len / (0.12 * bondPx)));
      const double amp = 0.06 * bondPx;
      cairo_move_to(cr, q1.x, q1.y);
      for (int s = 0; s < waves; ++s) {
        const Pt s0 = q1 + dir * (len * s / waves), s1 = q1 + dir * (len * (s + 1) / waves);
        const double side = (s % 2 == 0) ? amp : -amp;
        const Pt c1 = s0 + dir * (len / waves / 3) + normal * (2 * side);
        const Pt c2 = s0 + dir * (2 * len / waves / 3) + normal * (2 * side);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, s1.x, s1.y);
      }
      cairo_stroke(cr);
      continue;
    }
    switch (bnd.Type) {
    case 2:
    case 4: {
      bool inRing = false;
      int side = secondLineSide(a, b, inRing);
      if (!inRing && labels[a].shown && labels[b].shown) side = 0;
      const bool crossed = stereo == 3 && !inRing; // a ring fixes the geometry
      const bool centred = !inRing && (t.GetNBonds(a) == 1 || t.GetNBonds(b) == 1 || side == 0);
      if (bnd.Type == 2 && (crossed || centred)) {
        // Centred pair; crossed when the double bond's geometry is unknown.
        if (crossed) {
          StrokeLine(cr, q1 + normal * (gap / 2), q2 - normal * (gap / 2));
          StrokeLine(cr, q1 - normal * (gap / 2), q2 + normal * (gap / 2));
        } else {
          StrokeLine(cr, q1 + normal * (gap / 2), q2 + normal * (gap / 2));
          StrokeLine(cr, q1 - normal * (gap / 2), q2 - normal * (gap / 2));
        }
        break;
      }
      StrokeLine(cr, q1, q2);
      const double inset = 0.15 * Len(q2 - q1);
      const Pt o = normal * (gap * (side == 0 ? 1 : side));
      const Pt r1 = q1 + dir * (labels[a].shown ? 0 : inset) + o;
      const Pt r2 = q2 - dir * (labels[b].shown ? 0 : inset) + o;
      if (bnd.Type == 4) {
        const double dash[] = {2 * lineW, 2 * lineW};
        cairo_set_dash(cr, dash, 2, 0);
        StrokeLine(cr, r1, r2);
        cairo_set_dash(cr, nullptr, 0, 0);
      } else {
        StrokeLine(cr, r1, r2);
      }
      break;
    }
    case 3:
      StrokeLine(cr, q1, q2);
      StrokeLine(cr, q1 + normal * gap, q2 + normal * gap);
      StrokeLine(cr, q1 - normal * gap, q2 - normal * gap);
      break;
    default:
      StrokeLine(cr, q1, q2);
      break;
    }
  }

  // Labels over the bond ends.
  FLabelBoxes.assign(static_cast<size_t>(n), TRect{0, 0, 0, 0});
  for (int32_t i = 1; i <= n; ++i) {
    if (labels[i].shown)
      FLabelBoxes[static_cast<size_t>(i - 1)] = {static_cast<int32_t>(std::floor(boxes[i].x0)),
                                                 static_cast<int32_t>(std::floor(boxes[i].y0)),
                                                 static_cast<int32_t>(std::ceil(boxes[i].x1)),
                                                 static_cast<int32_t>(std::ceil(boxes[i].y1))};
  }
  for (int32_t i = 1; i <= n; ++i) {
    const Label& label = labels[i];
    if (!label.shown) continue;
    SetColour(cr, label.color);
    for (const Run& run : label.runs) {
      const double size = run.kind == 0 ? font : font * kScriptSize;
      cairo_set_font_size(cr, size);
      const double baseline = px[i].y + 0.36 * font + (run.kind == 1 ? 0.25 * font : 0) -
                              (run.kind == 2 ? 0.45 * font : 0);
      cairo_move_to(cr, px[i].x + run.dx * pxPerMeasure, baseline);
      cairo_show_text(cr, run.text.c_str());
    }
  }
  cairo_restore(cr);
  QuantizeBox(cr, Left, Top, Width, Height);
}

} // namespace vormi
