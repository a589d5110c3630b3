// Running one command of the command line: its help, its usage errors and the
// exit codes, and standard output through a buffer that names a failed write.
// Shared by `vormi` and `vormi-view`.
#pragma once

#include <string>
#include <vector>

#include "cli.h"

namespace vormi::cli {

/// Sends std::cout through the buffer that remembers why a write failed; once,
/// before any output.
void UseStandardOutputBuffer();

/// Runs `Cmd` on the words after its name: prints its help for "--help", or runs
/// it. Returns the exit code: the command's, 2 for a usage error, 1 for input
/// that could not be used or output that could not be written (with a message
/// on standard error that starts with `Prefix`).
int RunCommand(const Command& Cmd, const std::vector<std::string>& Words,
               const std::string& Prefix);

/// Flushes standard output and error; a failed write turns `Code` 0 into 1,
/// with a message naming the reason.
int FinishOutput(const std::string& Prefix, int Code);

} // namespace vormi::cli
