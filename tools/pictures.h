// Pictures of structures for the command line: one structure in a PNG through
// the structure view, and a grid of the records of an SD file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/CairoCanvas.h"

namespace vormi::cli {

class StructureInput;

/// What a picture file holds, told by its extension (any case).
enum class PictureKind { Png, Svg, Pdf };
/// The kind of `Path`; `UsageError` unless it ends in .png, .svg or .pdf.
PictureKind PictureKindOf(const std::string& Path);

/// A picture file being drawn, of the kind its path names: a white bitmap written
/// as PNG, or an SVG or PDF page. `DataError` when the file cannot be created or
/// written (`Save`).
class PictureFile {
public:
  PictureFile(const std::string& Path, int32_t Width, int32_t Height);
  ~PictureFile();
  PictureKind Kind() const { return FKind; }
  TCanvas& Canvas();
  /// Writes the PNG file or completes the page.
  void Save();

private:
  std::string FPath;
  PictureKind FKind;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TCairoCanvas> FPage;
};

/// A display mode by name: "skeleton", "hetero", "all" or "numbers"; `UsageError`
/// naming `What` otherwise.
TCGDispMode ParseDisplayMode(const std::string& Name, const std::string& What);

/// Paints `Source` through a structure view of `Width` x `Height` pixels (raised
/// frame, button-face background) in `Mode`, y upward as its file draws it
/// (`TCTab::MirrorY` on the view's copy), and writes the PNG `Path`.
/// `DataError` when the file cannot be written.
void PaintStructurePng(const TCTab& Source, TCGDispMode Mode, int32_t Width, int32_t Height,
                       const std::string& Path);

struct GridOptions {
  int32_t MaxRecords = 24; ///< records drawn at most (readable ones)
  int32_t Columns = 4;
  int32_t CellWidth = 240;
  int32_t CellHeight = 200;
  /// The structure view's classic labels in this mode instead of a chemist's picture.
  std::optional<TCGDispMode> Mode;
  TMDLReadOptions Read;
};

struct GridResult {
  int32_t Drawn = 0;
  int32_t Skipped = 0; ///< refused records among those read
};

/// Draws the first readable records of an SD input, each as a chemist's picture
/// (`TChemGraph::DrawPicture`) fitted into its cell with its name (or "record N")
/// below it, y upward as the file draws it (laid out from its bonds when its atoms
/// share one point), and
/// writes the picture `Path` as its extension says (PNG, SVG or PDF page).
/// Reading stops once the grid is full. Refused records are reported on `Err`
/// with the library's reason and skipped.
GridResult WriteStructureGrid(StructureInput& Input, const std::string& Path,
                              const GridOptions& Options, std::ostream& Err);

} // namespace vormi::cli
