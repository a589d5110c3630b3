// Files the commands cannot open: the message names the file and the reason,
// and nothing is created or replaced by a failed check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "cli.h"
#include "file_access.h"
#include "temp_dir.h"
#include "vormi_cli.h"

using namespace vormi::cli;
using vormi::testing::TempDir;

namespace {

/// The message of the `DataError` that `Open` raises; "" when it raises none.
template <typename F>
std::string FailureOf(F Open) {
  try {
    Open();
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

} // namespace

TEST(FileAccess, MessagesNameTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  std::ofstream(dir.File("file")) << "x";
  const std::string folder = dir.File("folder"), file = dir.File("file");
  const std::string missing = dir.File("missing");
  EXPECT_EQ(FailureOf([&] { ReadInputFile(folder); }),
            "cannot read '" + folder + "': it is a folder");
  EXPECT_EQ(FailureOf([&] { ReadInputFile(missing); }),
            "cannot read '" + missing + "': no such file");
  EXPECT_EQ(FailureOf([&] { OpenOutputFile(folder); }),
            "cannot write '" + folder + "': it is a folder");
  EXPECT_EQ(FailureOf([&] { OpenOutputFile(missing + "/out.sdf"); }),
            "cannot write '" + missing + "/out.sdf': its folder does not exist");
  EXPECT_EQ(FailureOf([&] { CheckOutputPath(missing + "/out.png"); }),
            "cannot write '" + missing + "/out.png': its folder does not exist");
  EXPECT_EQ(FailureOf([&] { CheckOutputPath(file + "/out.png"); }),
            "cannot write '" + file + "/out.png': a part of its path is not a folder");
  EXPECT_EQ(FailureOf([&] { CheckOutputPath(folder); }),
            "cannot write '" + folder + "': it is a folder");
  // A path that can be written passes the check without being created.
  EXPECT_EQ(FailureOf([&] { CheckOutputPath(dir.File("new.png")); }), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.png")));
  EXPECT_EQ(ReadInputFile(file), "x");
}

// Root opens every file, so as root the commands run as the user nobody.
TEST(FileAccess, MissingPermissionIsNamed) {
  TempDir dir;
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
  std::ofstream(dir.File("locked.sdf")) << "x";
  chmod(dir.File("locked.sdf").c_str(), 0);
  std::filesystem::create_directory(dir.File("shut"));
  chmod(dir.File("shut").c_str(), 0555);
  const std::string runAs =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const auto run = [&](const std::string& args) {
    const std::string command = "cd '" + dir.Path().string() + "' && " + runAs + "'" + VORMI_EXE +
                                "' " + args + " 2>'" + dir.File("err") + "' >/dev/null";
    const int status = std::system(command.c_str());
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          vormi::testing::Slurp(dir.File("err")));
  };
  if (run("--help").first != 0) GTEST_SKIP() << "the program cannot run as the user nobody";
  EXPECT_EQ(
      run("info locked.sdf"),
      std::make_pair(1, std::string("vormi info: cannot read 'locked.sdf': permission denied\n")));
  EXPECT_EQ(
      run("draw " + vormi::testing::SamplePath("ethanol.mol") + " -o shut/x.png"),
      std::make_pair(1, std::string("vormi draw: cannot write 'shut/x.png': permission denied\n")));
}

TEST(FileAccess, CommandsNameTheReasonOfAFailedOpen) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const std::string ethanol = vormi::testing::SamplePath("ethanol.mol");
  const struct {
    std::string Args;
    std::string Message;
  } cases[] = {
      {"info folder", "vormi info: cannot read 'folder': it is a folder\n"},
      {"sdf missing.sdf", "vormi sdf: cannot read 'missing.sdf': no such file\n"},
      {"convert " + ethanol + " folder/none/x.sdf",
       "vormi convert: cannot write 'folder/none/x.sdf': its folder does not exist\n"},
      {"draw " + ethanol + " -o none/x.svg",
       "vormi draw: cannot write 'none/x.svg': its folder does not exist\n"},
  };
  for (const auto& c : cases) {
    const auto o = vormi::testing::RunVormiIn(dir, c.Args);
    EXPECT_EQ(o.code, 1) << c.Args;
    EXPECT_EQ(o.err, c.Message) << c.Args;
  }
}
