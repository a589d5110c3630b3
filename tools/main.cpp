// vormi: the command line face of the vormitessan library.
#include <iostream>

#include "commands.h"

namespace vormi::cli {

std::vector<Command> AllCommands() {
  return {ElementCommand(), EdxCommand(),     CasCommand(),         NameCommand(),
          DemoCommand(),    FormulaCommand(), FindFormulaCommand(), InfoCommand(),
          SdfCommand(),     SearchCommand(),  ConvertCommand(),     DrawCommand()};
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

} // namespace
} // namespace vormi::cli

int main(int argc, char** argv) {
  using namespace vormi::cli;
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    std::cerr << "vormi: missing command (try 'vormi --help')\n";
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintMainHelp(std::cout);
    return 0;
  }
  for (const auto& cmd : AllCommands()) {
    if (cmd.Name != name) continue;
    try {
      Args args(std::vector<std::string>(argv + 2, argv + argc), cmd.Options);
      if (args.Help()) {
        PrintCommandHelp(cmd, std::cout);
        return 0;
      }
      const int rc = cmd.Run(args, std::cout);
      std::cout.flush();
      return rc;
    } catch (const UsageError& e) {
      std::cerr << "vormi " << name << ": " << e.what() << "\n";
      return 2;
    } catch (const DataError& e) {
      std::cerr << "vormi " << name << ": " << e.what() << "\n";
      return 1;
    } catch (const std::exception& e) {
      std::cerr << "vormi " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "vormi: unknown command '" << name << "' (try 'vormi --help')\n";
  return 2;
}
