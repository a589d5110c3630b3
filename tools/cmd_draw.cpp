// vormi draw FILE -o OUT: a structure diagram as a PNG picture (the structure
// view painting onto a bitmap, with its background and frame) or as an SVG or PDF
// page (the structure fitted into the page).
#include <algorithm>
#include <memory>

#include "chemgrph/Vormi_ChemGrph.h"
#include "commands.h"
#include "file_access.h"
#include "pictures.h"
#include "platform/CairoCanvas.h"
#include "platform/SysUtils.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

/// Largest picture side: Cairo's limit for image surfaces.
constexpr long kMaxSide = 32767;
/// Space left around the structure on SVG and PDF pages, for the labels.
constexpr int32_t kPageMargin = 20;

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "structure file (- for standard input)");
  const auto outPath = args.Value("o");
  if (!outPath) throw UsageError("missing -o OUT.png|svg|pdf");
  PictureKindOf(*outPath); // refuses another extension before the input is read
  CheckOutputPath(*outPath);
  const TCGDispMode mode = ParseDisplayMode(args.Value("mode").value_or("skeleton"), "--mode");
  const auto [width, height] =
      ParseSize(args.Value("size").value_or("300x200"), "--size", 1, kMaxSide);
  const int32_t frame = IntOption(args, "frame", 0, 255, 3);
  const int32_t maxBond = IntOption(args, "bond", 0, 100000, 30);
  if (args.Has("seed") && !args.Has("optimize")) throw UsageError("--seed goes with --optimize");

  const std::string path = args.Positional()[0];
  const std::string text = ReadWholeInput(path);
  const StructFormat format =
      args.Value("format") ? ParseFormatName(*args.Value("format")) : SniffFormat(text, path);

  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  ReadStructure(text, format, path, *view.Structure);
  view.SetDispMode(mode);
  view.SetFrameStyle(static_cast<TFrameStyle>(frame));
  view.SetMaxbondleng(maxBond);
  if (const auto c = args.Value("color")) view.SetMolColor(ParseColor(*c, "--color"));
  if (const auto c = args.Value("background")) view.SetColorBakG(ParseColor(*c, "--background"));
  if (args.Has("optimize")) {
    const int32_t ideal = IntOption(args, "optimize", 1, 1000000, 0);
    RandSeed = static_cast<uint32_t>(IntOption(args, "seed", 0, 2147483647, 1));
    view.OptimizeMolShape(ideal);
  }
  view.Structure->MirrorY(); // shown as the file draws it, y upward

  PictureFile picture(*outPath, width, height);
  if (picture.Kind() == PictureKind::Png) {
    view.SetBounds(0, 0, width, height);
    view.SetCanvas(&picture.Canvas());
    view.SetSuppressPaint(false); // paints once
    view.SetCanvas(nullptr);
  } else {
    const int32_t margin = std::min({kPageMargin, width / 4, height / 4});
    view.ShowMoleculeInABox(picture.Canvas(), mode, margin, margin, width - margin, height - margin,
                            maxBond);
  }
  picture.Save();
  out << *outPath << ": " << width << " x " << height << ", " << view.Structure->NAtoms()
      << " atoms\n";
  return 0;
}

} // namespace

Command DrawCommand() {
  return {"draw",
          "draw FILE -o OUT.png|OUT.svg|OUT.pdf [--mode MODE] [--size WxH] [--frame N] "
          "[--bond N] [--color #RRGGBB] [--background #RRGGBB] [--optimize L [--seed S]]",
          "Draws a structure as a PNG picture or an SVG or PDF page.",
          {{"o", true, "output picture: .png (with background and frame), .svg or .pdf", "OUT"},
           {"mode", true, "labels: skeleton (default), hetero, all or numbers", "MODE"},
           {"size", true, "picture or page size in pixels (default 300x200)", "WxH"},
           {"frame", true,
            "frame of a PNG picture: 0 none, 1 outline, 2 sunken, 3 raised "
            "(default), 4 and 5 double",
            "N"},
           {"bond", true, "longest mean bond in pixels, 0 for no limit (default 30)", "N"},
           {"color", true, "colour of the structure (default #800000)", "#RRGGBB"},
           {"background", true, "background of a PNG picture (default the button face)", "#RRGGBB"},
           {"optimize", true,
            "relax the drawing first toward bond length L (in the units of the structure as "
            "read, which fills an 800 x 600 frame)",
            "L"},
           {"seed", true, "seed of the random layout search (default 1)", "S"},
           {"format", true, "input format (default: from the content)", "FORMAT"}},
          Run};
}

} // namespace vormi::cli
