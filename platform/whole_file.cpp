#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Classes.h"

namespace vormi {

void WriteWholeFile(const std::string& Path, std::string_view Bytes) {
  const auto fail = [&](int Error) {
    throw EInOutError("Cannot write \"" + Path + "\": " + std::strerror(Error), 101);
  };
  std::FILE* file = std::fopen(Path.c_str(), "wb");
  if (file == nullptr) fail(errno);
  int error = std::fwrite(Bytes.data(), 1, Bytes.size(), file) == Bytes.size() ? 0 : errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error == 0) return;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(Path, ignored)) std::filesystem::remove(Path, ignored);
  fail(error);
}

} // namespace vormi
