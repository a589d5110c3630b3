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
Command DrawCommand();
/// The desktop viewer, in the program where GTK 3 is found (tools/view/).
Command ViewCommand();

/// Every subcommand, in the order `vormi --help` lists them.
std::vector<Command> AllCommands();

} // namespace vormi::cli
