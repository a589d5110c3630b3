#include "pictures.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli.h"
#include "file_access.h"
#include "platform/AsciiCase.h"
#include "platform/CairoCanvas.h"
#include "record_notes.h"
#include "record_reading.h"
#include "structure_input.h"

namespace vormi::cli {

namespace {

void Save(const TBitmap& Picture, const std::string& Path) {
  try {
    Picture.SaveToPNG(Path);
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
}

/// Shortens a text with "..." until it fits `Width` pixels on the canvas.
std::string Fit(TCanvas& Canvas, std::string Text, int32_t Width) {
  if (Canvas.TextWidth(Text) <= Width) return Text;
  while (!Text.empty() && Canvas.TextWidth(Text + "...") > Width) {
    Text.pop_back();
    // Do not leave half of a UTF-8 sequence behind.
    while (!Text.empty() && (static_cast<unsigned char>(Text.back()) & 0xC0) == 0x80)
      Text.pop_back();
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) >= 0xC0) Text.pop_back();
  }
  return Text + "...";
}

} // namespace

PictureKind PictureKindOf(const std::string& Path) {
  const auto dot = Path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : Path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), text::AsciiLower);
  if (ext == "png") return PictureKind::Png;
  if (ext == "svg") return PictureKind::Svg;
  if (ext == "pdf") return PictureKind::Pdf;
  throw UsageError("the output '" + Path + "' must end in .png, .svg or .pdf");
}

PictureFile::PictureFile(const std::string& Path, int32_t Width, int32_t Height)
    : FPath(Path), FKind(PictureKindOf(Path)) {
  CheckOutputPath(Path);
  try {
    if (FKind == PictureKind::Png) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->SetSize(Width, Height);
    } else {
      FPage = FKind == PictureKind::Svg ? TCairoCanvas::CreateSvg(Path, Width, Height)
                                        : TCairoCanvas::CreatePdf(Path, Width, Height);
    }
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
}

PictureFile::~PictureFile() = default;

TCanvas& PictureFile::Canvas() {
  return FBitmap ? FBitmap->Canvas() : *FPage;
}

void PictureFile::Save() {
  try {
    if (FBitmap)
      FBitmap->SaveToPNG(FPath);
    else
      FPage->Finish();
  } catch (const EInOutError& e) {
    throw DataError(e.what());
  }
}

TCGDispMode ParseDisplayMode(const std::string& Name, const std::string& What) {
  if (Name == "skeleton") return TCGDispMode::dmSkeleton;
  if (Name == "hetero") return TCGDispMode::dmHeteroOnly;
  if (Name == "all") return TCGDispMode::dmAllAtoms;
  if (Name == "numbers") return TCGDispMode::dmNumbers;
  throw UsageError(What + " must be skeleton, hetero, all or numbers, not '" + Name + "'");
}

void PaintStructurePng(const TCTab& Source, TCGDispMode Mode, int32_t Width, int32_t Height,
                       const std::string& Path) {
  CheckOutputPath(Path);
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  view.Structure->CopyFrom(Source);
  view.Structure->MirrorY(); // shown as the file draws it, y upward
  view.SetDispMode(Mode);
  TBitmap picture;
  picture.SetSize(Width, Height);
  view.SetBounds(0, 0, Width, Height);
  view.SetCanvas(&picture.Canvas());
  view.SetSuppressPaint(false); // paints once
  Save(picture, Path);
}

GridResult WriteStructureGrid(StructureInput& Input, const std::string& Path,
                              const GridOptions& Options, std::ostream& Err) {
  PictureKindOf(Path); // refuses another extension before the input is read
  CheckOutputPath(Path);
  constexpr int32_t kMargin = 12;  // around each structure
  constexpr int32_t kNameSize = 9; // points
  constexpr TColor kGridLine = 0xC8C8C8;
  constexpr TColor kNameColor = 0x404040;

  // Read the records first, so the picture has as many rows as it needs.
  GridResult result;
  std::vector<std::unique_ptr<TCTab>> tables;
  SdRecordText record;
  TProps props{};
  TMDLRecordInfo info;
  const std::string prefix = "vormi sdf: " + Input.Path();
  while (static_cast<int32_t>(tables.size()) < Options.MaxRecords && Input.NextRecord(record)) {
    auto tab = std::make_unique<TCTab>(nullptr);
    const bool read = ReadRecord(Input.Format(), record, *tab, props, info, Options.Read);
    WriteMessages(Err, RecordNotes(prefix, record, info));
    if (!read) {
      ++result.Skipped;
      continue;
    }
    if (tab->StrucName().empty()) tab->SetStrucName("record " + std::to_string(record.Number));
    tables.push_back(std::move(tab));
  }
  const int32_t count = static_cast<int32_t>(tables.size());
  result.Drawn = count;
  const int32_t columns = std::max(1, std::min(Options.Columns, std::max(count, 1)));
  const int32_t rows = std::max(1, (count + columns - 1) / columns);
  CheckPictureSize(int64_t{columns} * Options.CellWidth, int64_t{rows} * Options.CellHeight,
                   "the grid");
  const int32_t width = columns * Options.CellWidth, height = rows * Options.CellHeight;

  PictureFile picture(Path, width, height);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clWhite);
  canvas.Rectangle(0, 0, width, height);

  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t left = (i % columns) * Options.CellWidth;
    const int32_t top = (i / columns) * Options.CellHeight;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(kGridLine);
    canvas.Rectangle(left, top, left + Options.CellWidth + 1, top + Options.CellHeight + 1);

    canvas.Font().SetName("DejaVu Sans");
    canvas.Font().SetStyle(0);
    canvas.Font().SetSize(kNameSize);
    const int32_t nameHeight = canvas.TextHeight("M");
    view.Structure->CopyFrom(*tables[static_cast<size_t>(i)]);
    if (view.Structure->NeedsLayout()) view.Structure->Compute2DCoords();
    view.Structure->MirrorY();
    if (Options.Mode) {
      view.ShowMoleculeInABox(canvas, *Options.Mode, left + kMargin, top + kMargin,
                              left + Options.CellWidth - kMargin,
                              top + Options.CellHeight - kMargin - nameHeight, 30);
    } else {
      TPictureStyle style;
      style.Transparent = true; // the cell is white already, its outline stays
      view.DrawPicture(canvas, left + 1, top + 1, Options.CellWidth - 1,
                       Options.CellHeight - kMargin / 2 - nameHeight - 1, style);
    }

    canvas.Font().SetName("DejaVu Sans");
    canvas.Font().SetStyle(0);
    canvas.Font().SetSize(kNameSize);
    canvas.Font().SetColor(kNameColor);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const std::string name = Fit(canvas, view.Structure->StrucName(), Options.CellWidth - kMargin);
    canvas.TextOut(left + (Options.CellWidth - canvas.TextWidth(name)) / 2,
                   top + Options.CellHeight - kMargin / 2 - nameHeight, name);
  }
  picture.Save();
  return result;
}

} // namespace vormi::cli
