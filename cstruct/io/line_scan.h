// Blank-separated values taken from one line held as a view: tokens split at
// blanks as the text file's free-format reads split them, so that a token read
// through `text::ParseInteger` or `text::ParseDecimal` gives what the
// free-format read gives when the values stand on that line. A reader tries a
// line this way first and falls back to the free-format reads (which also
// report the errors) whenever a value is missing or not a number.
#pragma once

#include <string_view>

#include "platform/TextNumbers.h"

namespace vormi::io {

/// The rest of a line, consumed from the front.
class LineScan {
public:
  explicit LineScan(std::string_view Line) : FRest(Line) {}

  /// The next run of non-blank characters after any blanks; false when the line
  /// has none left.
  bool Token(std::string_view& Out) {
    size_t i = 0;
    while (i < FRest.size() && text::IsBlank(FRest[i]))
      ++i;
    size_t j = i;
    while (j < FRest.size() && !text::IsBlank(FRest[j]))
      ++j;
    if (j == i) return false;
    Out = FRest.substr(i, j - i);
    FRest.remove_prefix(j);
    return true;
  }
  /// The next `Count` characters as they stand; false when the line is shorter.
  bool Chars(size_t Count, std::string_view& Out) {
    if (FRest.size() < Count) return false;
    Out = FRest.substr(0, Count);
    FRest.remove_prefix(Count);
    return true;
  }

  /// What is left of the line.
  std::string_view Rest() const { return FRest; }

private:
  std::string_view FRest;
};

} // namespace vormi::io
