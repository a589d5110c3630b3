// The subcommands of `vormi`, one file each.
#pragma once

#include "cli.h"

namespace vormi::cli {

Command ElementCommand();
Command EdxCommand();
Command CasCommand();
Command NameCommand();
Command DemoCommand();
Command InfoCommand();
Command SdfCommand();
Command SearchCommand();
Command ConvertCommand();
Command FormulaCommand();
Command FindFormulaCommand();
Command IsotopesCommand();
Command DrawCommand();
/// The desktop viewer's name, usage and options. It runs in a program of its
/// own, `kViewerProgram` beside `vormi`, built where GTK 3 is found
/// (tools/view/): `vormi` runs it for `vormi view` and itself needs no GTK.
Command ViewCommandOptions();
/// `ViewCommandOptions` with the viewer itself (in the viewer program only).
Command ViewCommand();
inline constexpr const char* kViewerProgram = "vormi-view";

/// Every subcommand, in the order `vormi --help` lists them.
std::vector<Command> AllCommands();

} // namespace vormi::cli
