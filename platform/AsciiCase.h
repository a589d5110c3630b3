// Case of ASCII letters, for names and keywords that files and users write in any case
// ("$$$$", "M  END", data item names, file extensions): only A to Z and a to z change, every
// other byte (UTF-8 included) stays as it is, whatever the locale.
#pragma once

#include <cstddef>
#include <string_view>

namespace vormi::text {

constexpr char AsciiLower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

constexpr char AsciiUpper(char C) {
  return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

/// True when `A` and `B` are the same text but for the case of ASCII letters.
constexpr bool EqualIgnoringAsciiCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (AsciiLower(A[i]) != AsciiLower(B[i])) return false;
  return true;
}

} // namespace vormi::text
