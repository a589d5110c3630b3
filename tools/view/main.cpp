// vormi-view: the desktop viewer, the program `vormi view` runs. It takes the
// arguments of `vormi view`.
#include "command_run.h"
#include "commands.h"

int main(int argc, char** argv) {
  using namespace vormi::cli;
  UseStandardOutputBuffer();
  return RunCommand(ViewCommand(), std::vector<std::string>(argv + 1, argv + argc), "vormi view");
}
