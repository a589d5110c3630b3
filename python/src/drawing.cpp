// Pictures of connection tables for Python: PNG bytes, SVG text, and the PNG a notebook shows.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <string>

#include "bindings.h"
#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/CairoCanvas.h"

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

/// Draws the table on a white `Width` x `Height` canvas through the structure view, fitted
/// with a margin, bonds at most a fifth of the smaller side long, as `vormi draw` shows it.
void DrawTable(const TCTab& Tab, TCanvas& Canvas, TCGDispMode Mode, int32_t Width, int32_t Height) {
  Canvas.Brush().SetColor(clWhite);
  Canvas.Pen().SetColor(clWhite);
  Canvas.Rectangle(0, 0, Width, Height);
  if (Tab.NAtoms() == 0) return;
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  view.Structure->CopyFrom(Tab);
  view.Structure->MirrorY(); // shown as the file draws it, y upward
  view.ShowMoleculeInABox(Canvas, Mode, kMargin, kMargin, Width - kMargin, Height - kMargin,
                          std::max(15, std::min(Width, Height) / 5));
}

cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
  static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
  return CAIRO_STATUS_SUCCESS;
}

/// Draws `T` onto the target `Encode` makes, without the GIL, and returns what it encoded.
/// `Encode(mode, out)` draws through `DrawTable` and appends the encoded picture to `out`,
/// returning Cairo's status; a failure is a `RuntimeError`.
template <typename EncodeFn>
std::string Render(Table& T, int32_t Width, int32_t Height, const std::string& Mode,
                   EncodeFn Encode) {
  CheckSize(Width, Height);
  const TCGDispMode mode = DisplayModeByName(Mode);
  std::string encoded;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  {
    py::gil_scoped_release released;
    const std::lock_guard guard(T.Lock);
    status = Encode(mode, encoded);
  }
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("the picture could not be written: ") +
                             cairo_status_to_string(status));
  return encoded;
}

py::bytes ToPng(Table& T, int32_t Width, int32_t Height, const std::string& Mode) {
  return py::bytes(Render(T, Width, Height, Mode, [&](TCGDispMode mode, std::string& png) {
    TBitmap picture;
    picture.SetSize(Width, Height);
    DrawTable(*T.Tab, picture.Canvas(), mode, Width, Height);
    cairo_surface_flush(picture.Surface());
    return cairo_surface_write_to_png_stream(picture.Surface(), &AppendBytes, &png);
  }));
}

std::string ToSvg(Table& T, int32_t Width, int32_t Height, const std::string& Mode) {
  return Render(T, Width, Height, Mode, [&](TCGDispMode mode, std::string& svg) {
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(&AppendBytes, &svg, Width, Height);
    cairo_t* context = cairo_create(surface);
    {
      TCairoCanvas canvas(context);
      DrawTable(*T.Tab, canvas, mode, Width, Height);
    }
    cairo_destroy(context);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status;
  });
}

} // namespace

void BindDrawing(py::class_<Table, std::shared_ptr<Table>>& cls) {
  cls.def("to_png", &ToPng, py::arg("width") = 300, py::arg("height") = 200,
          py::arg("mode") = "hetero",
          "The structure drawn on a white picture, as PNG bytes. `mode`: 'skeleton', 'hetero' "
          "(labels on atoms other than carbon), 'all' or 'numbers'.");
  cls.def("to_svg", &ToSvg, py::arg("width") = 300, py::arg("height") = 200,
          py::arg("mode") = "hetero", "The structure drawn as an SVG document (text).");
  cls.def(
      "_repr_png_", [](Table& t) { return ToPng(t, 300, 200, "hetero"); },
      "The picture a notebook shows.");
}

} // namespace vormi::python
