// Pictures of connection tables for Python: PNG bytes, SVG text, and the PNG a notebook shows.
#include <algorithm>
#include <optional>
#include <string>

#include <pybind11/stl.h>

#include "bindings.h"
#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/CairoCanvas.h"
#include "platform/Streams.h"

namespace vormi::python {

namespace {

/// Largest picture side; larger pictures are refused rather than eating memory.
constexpr int32_t kMaxSide = 8000;
/// Space around the structure, in pixels.
constexpr int32_t kMargin = 10;

TCGDispMode DisplayModeByName(const std::string& Name) {
  if (Name == "skeleton") return TCGDispMode::dmSkeleton;
  if (Name == "hetero") return TCGDispMode::dmHeteroOnly;
  if (Name == "all") return TCGDispMode::dmAllAtoms;
  if (Name == "numbers") return TCGDispMode::dmNumbers;
  throw py::value_error("mode must be 'skeleton', 'hetero', 'all' or 'numbers', not '" + Name +
                        "'");
}

void CheckSize(int32_t Width, int32_t Height) {
  if (Width < 1 || Height < 1 || Width > kMaxSide || Height > kMaxSide)
    throw py::value_error("a picture is 1 to " + std::to_string(kMaxSide) +
                          " pixels wide and high, not " + std::to_string(Width) + " x " +
                          std::to_string(Height));
}

/// Draws the table on a white `Width` x `Height` canvas as `vormi draw` does: as a chemist's
/// picture, or without `Mode` in the structure view's classic labels, fitted with a margin,
/// bonds at most a fifth of the smaller side long. A table whose atoms share one point is
/// drawn from coordinates computed from its bonds (the table itself keeps its own).
void DrawTable(const TCTab& Tab, TCanvas& Canvas, std::optional<TCGDispMode> Mode, int32_t Width,
               int32_t Height) {
  Canvas.Brush().SetColor(clWhite);
  Canvas.Pen().SetColor(clWhite);
  Canvas.Rectangle(0, 0, Width, Height);
  if (Tab.NAtoms() == 0) return;
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  view.Structure->CopyFrom(Tab);
  if (view.Structure->NeedsLayout()) view.Structure->Compute2DCoords();
  view.Structure->MirrorY(); // shown as the file draws it, y upward
  if (!Mode) {
    view.DrawPicture(Canvas, 0, 0, Width, Height);
    return;
  }
  view.ShowMoleculeInABox(Canvas, *Mode, kMargin, kMargin, Width - kMargin, Height - kMargin,
                          std::max(15, std::min(Width, Height) / 5));
}

/// Where `to_png` draws each atom of `T` in a picture of `Width` x `Height`: pixel positions
/// from the transform of the drawing, made on a bitmap that is then dropped.
std::vector<std::pair<double, double>> PicturePositions(Table& T, int32_t Width, int32_t Height) {
  CheckSize(Width, Height);
  std::vector<std::pair<double, double>> positions;
  py::gil_scoped_release released;
  const std::lock_guard guard(T.Lock);
  if (T.Tab->NAtoms() == 0) return positions;
  TBitmap picture;
  picture.SetSize(Width, Height);
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  view.Structure->CopyFrom(*T.Tab);
  if (view.Structure->NeedsLayout()) view.Structure->Compute2DCoords();
  view.Structure->MirrorY();
  view.DrawPicture(picture.Canvas(), 0, 0, Width, Height);
  const TTransForm& t = view.TransForm();
  for (int32_t i = 1; i <= view.Structure->NAtoms(); ++i)
    positions.emplace_back(view.Structure->GetCoords(i, 1) * t.Scale + t.XOffs,
                           view.Structure->GetCoords(i, 2) * t.Scale + t.YOffs);
  return positions;
}

/// Draws `T` as `Encode(mode)` encodes it, without the GIL, and returns the encoded picture.
/// A picture that cannot be written raises `EInOutError`, which leaves as `OSError`.
template <typename EncodeFn>
std::string Render(Table& T, int32_t Width, int32_t Height, const std::optional<std::string>& Mode,
                   EncodeFn Encode) {
  CheckSize(Width, Height);
  std::optional<TCGDispMode> mode;
  if (Mode) mode = DisplayModeByName(*Mode);
  py::gil_scoped_release released;
  const std::lock_guard guard(T.Lock);
  return Encode(mode);
}

py::bytes ToPng(Table& T, int32_t Width, int32_t Height, const std::optional<std::string>& Mode) {
  return py::bytes(Render(T, Width, Height, Mode, [&](std::optional<TCGDispMode> mode) {
    TBitmap picture;
    picture.SetSize(Width, Height);
    DrawTable(*T.Tab, picture.Canvas(), mode, Width, Height);
    TStringStream png;
    picture.SaveToPNG(png);
    return png.DataString();
  }));
}

std::string ToSvg(Table& T, int32_t Width, int32_t Height, const std::optional<std::string>& Mode) {
  return Render(T, Width, Height, Mode, [&](std::optional<TCGDispMode> mode) {
    TStringStream svg;
    const auto page = TCairoCanvas::CreateSvg(svg, Width, Height);
    DrawTable(*T.Tab, *page, mode, Width, Height);
    page->Finish();
    return svg.DataString();
  });
}

} // namespace

void BindDrawing(py::class_<Table, std::shared_ptr<Table>>& cls) {
  cls.def("to_png", &ToPng, py::arg("width") = 300, py::arg("height") = 200,
          py::arg("mode") = py::none(), docs::CTab::to_png);
  cls.def("to_svg", &ToSvg, py::arg("width") = 300, py::arg("height") = 200,
          py::arg("mode") = py::none(), docs::CTab::to_svg);
  cls.def("picture_positions", &PicturePositions, py::arg("width") = 300, py::arg("height") = 200,
          docs::CTab::picture_positions);
  cls.def(
      "_repr_png_", [](Table& t) { return ToPng(t, 300, 200, std::nullopt); },
      docs::CTab::_repr_png_);
}

} // namespace vormi::python
