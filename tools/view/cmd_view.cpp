// vormi view FILE: the structures of a file in a desktop window.
#include <iostream>

#include "commands.h"
#include "pictures.h"
#include "structure_formats.h"
#include "view/viewer.h"

namespace vormi::cli {

namespace {

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "structure file (- for standard input)");
  ViewerOptions options;
  options.Path = args.Positional()[0];
  const auto [width, height] = ParseSize(args.Value("size").value_or("500x400"), "--size", 1, 4096);
  options.Width = width;
  options.Height = height;
  if (const auto mode = args.Value("mode")) options.Mode = ParseDisplayMode(*mode, "--mode");
  options.ReportPointer = args.Has("report-pointer");
  if (const auto format = args.Value("format")) options.Format = ParseFormatName(*format);
  return RunViewer(options, out, std::cerr);
}

} // namespace

Command ViewCommand() {
  Command view = ViewCommandOptions();
  view.Run = Run;
  return view;
}

} // namespace vormi::cli
