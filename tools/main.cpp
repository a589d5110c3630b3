// vormi: the command line face of the vormitessan library.
#include <cstring>
#include <iostream>

#include "commands.h"
#include "standard_output.h"

namespace vormi::cli {

std::vector<Command> AllCommands() {
  return {
      ElementCommand(), EdxCommand(),     CasCommand(),         NameCommand(),
      DemoCommand(),    FormulaCommand(), FindFormulaCommand(), InfoCommand(),
      SdfCommand(),     SearchCommand(),  ConvertCommand(),     DrawCommand(),
#ifdef VORMI_HAVE_VIEW
      ViewCommand(),
#endif
  };
}

namespace {

/// The buffer behind std::cout. It is never destroyed: the runtime flushes
/// std::cout once more after every static object is gone.
StandardOutputBuffer& StandardOutput() {
  static auto* buffer = new StandardOutputBuffer(1);
  return *buffer;
}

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

/// Flushes standard output and error and turns a failed write (a full disk,
/// /dev/full, a pipe whose reader left while SIGPIPE is ignored) into exit
/// code 1, so that lost output is never reported as success. A reader that
/// leaves a pipe early ends the program through SIGPIPE, as with other tools.
int FinishOutput(const std::string& Prefix, int Code) {
  std::cout.flush();
  if (const int error = StandardOutput().Error(); error != 0 || !std::cout) {
    std::cerr << Prefix << ": cannot write the output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    std::cerr.flush();
    return Code == 0 ? 1 : Code;
  }
  if (!std::cerr.flush()) return Code == 0 ? 1 : Code;
  return Code;
}

} // namespace
} // namespace vormi::cli

int main(int argc, char** argv) {
  using namespace vormi::cli;
  std::ios::sync_with_stdio(false);
  std::cout.rdbuf(&StandardOutput());
  if (argc < 2) {
    std::cerr << "vormi: missing command (try 'vormi --help')\n";
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintMainHelp(std::cout);
    return FinishOutput("vormi", 0);
  }
  for (const auto& cmd : AllCommands()) {
    if (cmd.Name != name) continue;
    try {
      Args args(std::vector<std::string>(argv + 2, argv + argc), cmd.Options);
      if (args.Help()) {
        PrintCommandHelp(cmd, std::cout);
        return FinishOutput("vormi " + name, 0);
      }
      return FinishOutput("vormi " + name, cmd.Run(args, std::cout));
    } catch (const UsageError& e) {
      std::cerr << "vormi " << name << ": " << ValidUtf8(e.what()) << "\n";
      return FinishOutput("vormi " + name, 2);
    } catch (const std::exception& e) {
      // DataError and anything else the libraries raise: the input could not be used.
      std::cerr << "vormi " << name << ": " << ValidUtf8(e.what()) << "\n";
      return FinishOutput("vormi " + name, 1);
    }
  }
  std::cerr << "vormi: unknown command '" << name << "' (try 'vormi --help')\n";
  return 2;
}
