/*
 * Trimming is left to text::TrimBlanks and copied into an owned string; BoolToStr picks its word
 * by Format.
 */
#include "sibling/Vormi_stringl.h"

#include "platform/TextNumbers.h"

namespace vormi {

std::string StripLTBlanks(std::string_view Text) {
  return std::string(text::TrimBlanks(Text));
}

std::string BoolToStr(bool Value, int32_t Format) {
  if (Format == 1) return Value ? "True" : "False";
  return Value ? "1" : "0";
}

} // namespace vormi
