// Files the commands cannot open: the message names the file and the reason,
// and nothing is created or replaced by a failed check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(FileAccess, MissingPermissionIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes every file";
  TempDir dir;
  const std::string locked = dir.File("locked.sdf");
  std::ofstream(locked) << "x";
  chmod(locked.c_str(), 0);
  EXPECT_EQ(FailureOf([&] { ReadInputFile(locked); }),
            "cannot read '" + locked + "': permission denied");
  EXPECT_EQ(FailureOf([&] { CheckOutputPath(locked); }),
            "cannot write '" + locked + "': permission denied");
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
