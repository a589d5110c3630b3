// vormi: the command line face of the vormitessan library.
#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "command_run.h"
#include "commands.h"

namespace vormi::cli {

std::vector<Command> AllCommands() {
  return {
      ElementCommand(),     EdxCommand(),         CasCommand(),      NameCommand(), DemoCommand(),
      FormulaCommand(),     FindFormulaCommand(), IsotopesCommand(), InfoCommand(), SdfCommand(),
      SearchCommand(),      ConvertCommand(),     DrawCommand(),
#ifdef VORMI_HAVE_VIEW
      ViewCommandOptions(),
#endif
  };
}

namespace {

void PrintMainHelp(std::ostream& Out) {
  Out << "usage: vormi COMMAND [ARGS...]\n\n"
         "vormi answers chemistry questions with the vormitessan library.\n\n"
         "commands:\n";
  TextTable table;
  for (const auto& c : AllCommands())
    table.AddRow({"  " + c.Name, c.Summary});
  table.Print(Out);
  Out << "\nRun 'vormi COMMAND --help' for the arguments of a command.\n";
}

/// `vormi view` runs the viewer program beside this one, so that `vormi` itself
/// needs no GTK (a cluster node has none) and starts without loading it.
int RunViewer(char** Argv) {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string viewer = kViewerProgram;
  if (length > 0) {
    const std::string path(self, static_cast<size_t>(length));
    viewer = path.substr(0, path.rfind('/') + 1) + kViewerProgram;
  }
  Argv[1] = viewer.data();
  ::execv(viewer.c_str(), Argv + 1);
  std::cerr << "vormi view: cannot start the viewer '" << viewer << "': " << std::strerror(errno)
            << "\n";
  return 1;
}

} // namespace
} // namespace vormi::cli

int main(int argc, char** argv) {
  using namespace vormi::cli;
  UseStandardOutputBuffer();
  if (argc < 2) {
    std::cerr << "vormi: missing command (try 'vormi --help')\n";
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintMainHelp(std::cout);
    return FinishOutput("vormi", 0);
  }
#ifdef VORMI_HAVE_VIEW
  if (name == "view") return RunViewer(argv);
#endif
  for (const auto& cmd : AllCommands())
    if (cmd.Name == name)
      return RunCommand(cmd, std::vector<std::string>(argv + 2, argv + argc), "vormi " + name);
  std::cerr << "vormi: unknown command '" << name << "' (try 'vormi --help')\n";
  return 2;
}
