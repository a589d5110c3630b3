// vormi draw FILE -o OUT: a structure diagram as a PNG picture or an SVG or PDF
// page: by default as chemists draw it (white, heteroatom labels in element
// colours, stereo bonds, scaled to the picture); the display-mode, frame, colour
// and bond options give the structure view's classic look instead.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>

#include "chemgrph/Vormi_ChemGrph.h"
#include "commands.h"
#include "file_access.h"
#include "pictures.h"
#include "platform/CairoCanvas.h"
#include "platform/SysUtils.h"
#include "read_options.h"
#include "record_notes.h"
#include "record_reading.h"
#include "structure_input.h"
#include "structure_reading.h"

namespace vormi::cli {

namespace {

/// Largest picture side: Cairo's limit for image surfaces.
constexpr long kMaxSide = 32767;
/// Space left around the structure on SVG and PDF pages, for the labels.
constexpr int32_t kPageMargin = 20;

/// How every picture of one run is drawn.
struct DrawSettings {
  bool Classic = false; ///< the structure view's look (a mode, frame, colour or bond option)
  bool Layout = false;  ///< coordinates computed from the bonds whatever the file gives
  TCGDispMode Mode = TCGDispMode::dmSkeleton;
  int32_t Width = 300, Height = 200, Frame = 3, MaxBond = 30;
  std::optional<TColor> Color, Background;
  std::optional<int32_t> Optimize;
  uint32_t Seed = 1;
};

/// Draws the view's structure into the picture file `Path`.
void DrawPicture(TChemGraph& View, const DrawSettings& S, const std::string& Path) {
  View.SetSuppressPaint(true);
  // A table without usable coordinates (all atoms at one point, or two atoms at
  // one point) is laid out from its bonds; a 3-D one is drawn as projected.
  if (S.Layout || View.Structure->NeedsLayout()) View.Structure->Compute2DCoords();
  if (S.Optimize) {
    RandSeed = S.Seed; // each picture from the same seed, whatever came before
    View.OptimizeMolShape(*S.Optimize);
  }
  View.Structure->MirrorY(); // shown as the file draws it, y upward

  PictureFile picture(Path, S.Width, S.Height);
  if (!S.Classic) {
    View.DrawPicture(picture.Canvas(), 0, 0, S.Width, S.Height);
  } else {
    View.SetDispMode(S.Mode);
    View.SetFrameStyle(static_cast<TFrameStyle>(S.Frame));
    View.SetMaxbondleng(S.MaxBond);
    if (S.Color) View.SetMolColor(*S.Color);
    if (S.Background) View.SetColorBakG(*S.Background);
    if (picture.Kind() == PictureKind::Png) {
      View.SetBounds(0, 0, S.Width, S.Height);
      View.SetCanvas(&picture.Canvas());
      View.SetSuppressPaint(false); // paints once
      View.SetCanvas(nullptr);
    } else {
      const int32_t margin = std::min({kPageMargin, S.Width / 4, S.Height / 4});
      View.ShowMoleculeInABox(picture.Canvas(), S.Mode, margin, margin, S.Width - margin,
                              S.Height - margin, S.MaxBond);
    }
  }
  picture.Save();
}

/// True for an output that names a folder: it ends in "/" or is one.
bool IsFolderOutput(const std::string& Path) {
  std::error_code ec;
  return Path.ends_with('/') || std::filesystem::is_directory(Path, ec);
}

/// One picture per record of an SD input into the folder `Dir`, named
/// record-N.EXT; refused records are reported and skipped.
int DrawEveryRecord(StructureInput& Input, const DrawSettings& S, const TMDLReadOptions& Read,
                    const std::string& Dir, const std::string& Ext, std::ostream& out) {
  std::error_code ec;
  std::filesystem::create_directories(Dir, ec);
  if (ec) throw DataError("cannot create the folder '" + Dir + "': " + ec.message());
  TChemGraph view(nullptr);
  SdRecordText record;
  TProps props{};
  TMDLRecordInfo info;
  int64_t drawn = 0, skipped = 0;
  while (Input.NextRecord(record)) {
    view.SetSuppressPaint(true);
    const bool read = ReadRecord(Input.Format(), record, *view.Structure, props, info, Read);
    WriteMessages(std::cerr, RecordNotes("vormi draw: " + Input.Path(), record, info));
    if (!read) {
      ++skipped;
      continue;
    }
    const std::string file =
        (std::filesystem::path(Dir) / ("record-" + std::to_string(record.Number) + "." + Ext))
            .string();
    DrawPicture(view, S, file);
    ++drawn;
  }
  out << Dir << ": " << drawn << (drawn == 1 ? " picture" : " pictures") << " of " << S.Width
      << " x " << S.Height;
  if (skipped > 0) out << " (" << skipped << (skipped == 1 ? " record" : " records") << " skipped)";
  out << "\n";
  return skipped > 0 ? 1 : 0;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "structure file (- for standard input)");
  const auto outPath = args.Value("o");
  if (!outPath) throw UsageError("missing -o OUT.png|svg|pdf or -o FOLDER/");
  const bool perRecord = IsFolderOutput(*outPath);
  const std::string ext = args.Value("type").value_or("png");
  if (args.Has("type") && !perRecord) throw UsageError("--type goes with -o FOLDER/");
  DrawSettings s;
  PictureKindOf(perRecord ? "x." + ext : *outPath); // before the input is read
  if (!perRecord) CheckOutputPath(*outPath);
  s.Classic = args.Has("mode") || args.Has("frame") || args.Has("bond") || args.Has("color") ||
              args.Has("background");
  s.Layout = args.Has("layout");
  s.Mode = ParseDisplayMode(args.Value("mode").value_or("skeleton"), "--mode");
  std::tie(s.Width, s.Height) =
      ParseSize(args.Value("size").value_or("300x200"), "--size", 1, kMaxSide);
  s.Frame = IntOption(args, "frame", 0, 5, 3);
  s.MaxBond = IntOption(args, "bond", 0, 100000, 30);
  if (const auto c = args.Value("color")) s.Color = ParseColor(*c, "--color");
  if (const auto c = args.Value("background")) s.Background = ParseColor(*c, "--background");
  if (args.Has("seed") && !args.Has("optimize")) throw UsageError("--seed goes with --optimize");
  if (args.Has("optimize")) {
    s.Optimize = IntOption(args, "optimize", 1, 1000000, 0);
    s.Seed = static_cast<uint32_t>(IntOption(args, "seed", 0, 2147483647, 1));
  }
  const TMDLReadOptions read = ReadOptionsOf(args);

  StructureInput input(args.Positional()[0], ForcedFormat(args.Value("format")));
  if (perRecord) {
    if (args.Has("record")) throw UsageError("--record goes with -o OUT, not with -o FOLDER/");
    if (HoldsOneStructure(input.Format()))
      throw UsageError(
          "-o FOLDER/ draws the records of an SD or SMILES file; give -o OUT.png for '" +
          input.Path() + "'");
    return DrawEveryRecord(input, s, read, *outPath, ext, out);
  }
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  TMDLRecordInfo info;
  ReadShownStructure(input, "vormi draw", RecordOption(args), *view.Structure, info, read);
  DrawPicture(view, s, *outPath);
  out << *outPath << ": " << s.Width << " x " << s.Height << ", " << view.Structure->NAtoms()
      << " atoms\n";
  return 0;
}

} // namespace

Command DrawCommand() {
  return {"draw",
          "draw FILE -o OUT.png|OUT.svg|OUT.pdf|FOLDER/ [--record N] [--type png|svg|pdf] [--mode "
          "MODE] "
          "[--size WxH] [--layout] [--frame N] "
          "[--bond N] [--color #RRGGBB] [--background #RRGGBB] [--optimize L [--seed S]]",
          "Draws a structure as a PNG picture or an SVG or PDF page; with -o FOLDER/, every "
          "record of an SD file, one picture each (record-N.png).",
          {{"o", true,
            "output picture: .png, .svg or .pdf; a folder (ending in /) for one picture per "
            "SD record",
            "OUT"},
           {"type", true, "pictures written into a folder: png (default), svg or pdf", "TYPE"},
           {"record", true, "the record of an SD file to draw (default 1)", "N"},
           FoldHydrogensOption(),
           {"layout", false,
            "draw coordinates computed from the bonds (also done, without the option, for a "
            "structure whose atoms share one point)"},
           {"mode", true,
            "the structure view's classic look, with labels: skeleton, hetero, all or numbers "
            "(without this and the frame, bond and colour options: a chemist's picture, white, "
            "heteroatom labels in element colours, wedges and hashes, scaled to the size)",
            "MODE"},
           {"size", true, "picture or page size in pixels (default 300x200)", "WxH"},
           {"frame", true,
            "classic look: frame of a PNG picture: 0 none, 1 outline, 2 sunken, 3 raised "
            "(the classic default), 4 and 5 double",
            "N"},
           {"bond", true, "classic look: longest mean bond in pixels, 0 for no limit (default 30)",
            "N"},
           {"color", true, "classic look: colour of the structure (default #800000)", "#RRGGBB"},
           {"background", true,
            "classic look: background of a PNG picture (default the button face)", "#RRGGBB"},
           {"optimize", true,
            "relax the drawing first toward bond length L (in the units of the structure as "
            "read, which fills an 800 x 600 frame)",
            "L"},
           {"seed", true, "seed of the random layout search (default 1)", "S"},
           {"format", true, "input format (default: from the content)", "FORMAT"}},
          Run};
}

} // namespace vormi::cli
