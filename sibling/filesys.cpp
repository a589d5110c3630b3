/*
 * Appends text through POSIX open, write and close. AppendToTextFile adds one LF and hands over to
 * AppendTextToFile, which opens in append mode, creating the file with mode 0644, and reports any
 * failed open, write or close as false.
 */
#include "sibling/Vormi_filesys.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vormi {

bool AppendTextToFile(const std::string& FileName, std::string_view Text) {
  const int fd = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (done < Text.size()) {
    // write may take fewer bytes than asked, so the loop resumes at done; a call cut short by a
    // signal (EINTR) is retried.
    const ssize_t n = ::write(fd, Text.data() + done, Text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool AppendToTextFile(const std::string& FileName, std::string_view Line) {
  std::string text;
  text.reserve(Line.size() + 1);
  text.append(Line);
  text.push_back('\n');
  return AppendTextToFile(FileName, text);
}

} // namespace vormi
