#include "sibling/Vormi_stringl.h"

namespace vormi {

namespace {
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

std::string StripLTBlanks(std::string_view Text) {
  size_t first = 0;
  size_t last = Text.size();
  while (first < last && IsBlank(Text[first]))
    ++first;
  while (last > first && IsBlank(Text[last - 1]))
    --last;
  return std::string(Text.substr(first, last - first));
}

std::string BoolToStr(bool Value, int32_t Format) {
  if (Format == 1) return Value ? "True" : "False";
  return Value ? "1" : "0";
}

} // namespace vormi
