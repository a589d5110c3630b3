#include "file_access.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "cli.h"

namespace vormi::cli {

namespace {

namespace fs = std::filesystem;

enum class Access { Read, Write };

/// The reason of a failed open, from its error number, in the words of the
/// messages above.
std::string Reason(int Error, Access Mode) {
  switch (Error) {
  case ENOENT:
    return Mode == Access::Read ? "no such file" : "its folder does not exist";
  case EISDIR:
    return "it is a folder";
  case ENOTDIR:
    return "a part of its path is not a folder";
  case EACCES:
  case EPERM:
    return "permission denied";
  case ENOSPC:
    return "no space left on the device";
  case EROFS:
    return "the file system is read-only";
  case 0:
    return "unknown reason";
  default:
    return std::strerror(Error);
  }
}

DataError Failure(const std::string& Path, int Error, Access Mode) {
  return DataError(std::string(Mode == Access::Read ? "cannot read '" : "cannot write '") + Path +
                   "': " + Reason(Error, Mode));
}

/// A folder opens for reading on Linux and fails only at the first read, so
/// it is told apart before the open.
void RefuseFolder(const std::string& Path, Access Mode) {
  std::error_code ec;
  if (fs::is_directory(Path, ec)) throw Failure(Path, EISDIR, Mode);
}

} // namespace

std::ifstream OpenInputFile(const std::string& Path) {
  RefuseFolder(Path, Access::Read);
  errno = 0;
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw Failure(Path, errno, Access::Read);
  return in;
}

std::string ReadInputFile(const std::string& Path) {
  if (Path == "-") {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    if (std::cin.bad()) throw DataError("cannot read the standard input");
    return buffer.str();
  }
  std::ifstream in = OpenInputFile(Path);
  errno = 0;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure(Path, errno, Access::Read);
  return text;
}

std::ofstream OpenOutputFile(const std::string& Path) {
  RefuseFolder(Path, Access::Write);
  errno = 0;
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  if (!out) throw Failure(Path, errno, Access::Write);
  return out;
}

void CheckAppendPath(const std::string& Path) {
  RefuseFolder(Path, Access::Write);
  errno = 0;
  std::ofstream out(Path, std::ios::binary | std::ios::app);
  if (!out) throw Failure(Path, errno, Access::Write);
}

void CloseOutputFile(std::ofstream& File, const std::string& Path) {
  errno = 0;
  File.close();
  if (!File) throw Failure(Path, errno, Access::Write);
}

void CheckOutputPath(const std::string& Path) {
  RefuseFolder(Path, Access::Write);
  std::error_code ec;
  if (fs::exists(Path, ec)) {
    if (::access(Path.c_str(), W_OK) != 0) throw Failure(Path, errno, Access::Write);
    return;
  }
  const fs::path folder = fs::path(Path).parent_path();
  const std::string where = folder.empty() ? "." : folder.string();
  if (::access(where.c_str(), F_OK) != 0) throw Failure(Path, errno, Access::Write);
  if (!fs::is_directory(where, ec)) throw Failure(Path, ENOTDIR, Access::Write);
  if (::access(where.c_str(), W_OK | X_OK) != 0) throw Failure(Path, errno, Access::Write);
}

} // namespace vormi::cli
