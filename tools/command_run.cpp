#include "command_run.h"

#include <cstring>
#include <iostream>

#include "standard_output.h"

namespace vormi::cli {

namespace {

/// The buffer behind std::cout. It is never destroyed: the runtime flushes
/// std::cout once more after every static object is gone.
StandardOutputBuffer& StandardOutput() {
  static auto* buffer = new StandardOutputBuffer(1);
  return *buffer;
}

} // namespace

void UseStandardOutputBuffer() {
  std::ios::sync_with_stdio(false);
  std::cout.rdbuf(&StandardOutput());
}

int FinishOutput(const std::string& Prefix, int Code) {
  // A failed write (a full disk, /dev/full, a pipe whose reader left while
  // SIGPIPE is ignored) is never reported as success. A reader that leaves a
  // pipe early ends the program through SIGPIPE, as with other tools.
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

int RunCommand(const Command& Cmd, const std::vector<std::string>& Words,
               const std::string& Prefix) {
  try {
    Args args(Words, Cmd.Options);
    if (args.Help()) {
      PrintCommandHelp(Cmd, std::cout);
      return FinishOutput(Prefix, 0);
    }
    return FinishOutput(Prefix, Cmd.Run(args, std::cout));
  } catch (const UsageError& e) {
    std::cerr << Prefix << ": " << ValidUtf8(e.what()) << "\n";
    return FinishOutput(Prefix, 2);
  } catch (const std::exception& e) {
    // DataError and anything else the libraries raise: the input could not be used.
    std::cerr << Prefix << ": " << ValidUtf8(e.what()) << "\n";
    return FinishOutput(Prefix, 1);
  }
}

} // namespace vormi::cli
