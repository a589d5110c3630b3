#include "platform/Utf8.h"

namespace vormi {

char32_t DecodeUtf8(std::string_view Text, size_t& Offset) {
  if (Offset >= Text.size()) {
    Offset = Text.size();
    return 0;
  }
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(Text[i]); };
  const unsigned char lead = byte(Offset);
  if (lead < 0x80) {
    ++Offset;
    return lead;
  }
  size_t extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++Offset;
    return lead;
  }
  if (Offset + extra >= Text.size()) { // truncated sequence
    ++Offset;
    return lead;
  }
  for (size_t i = 1; i <= extra; ++i) {
    const unsigned char c = byte(Offset + i);
    if ((c & 0xC0) != 0x80) {
      ++Offset;
      return lead;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++Offset;
    return lead;
  }
  Offset += extra + 1;
  return cp;
}

void AppendUtf8(std::string& Out, char32_t CodePoint) {
  if (CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)) CodePoint = 0xFFFD;
  if (CodePoint < 0x80) {
    Out.push_back(static_cast<char>(CodePoint));
  } else if (CodePoint < 0x800) {
    Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
    Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
  } else if (CodePoint < 0x10000) {
    Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
    Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
  } else {
    Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
    Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
  }
}

size_t Utf8Length(std::string_view Text) {
  size_t count = 0;
  for (size_t offset = 0; offset < Text.size();) {
    DecodeUtf8(Text, offset);
    ++count;
  }
  return count;
}

size_t Utf8Offset(std::string_view Text, int64_t Position) {
  if (Position < 1) return 0;
  size_t offset = 0;
  for (int64_t i = 1; i < Position && offset < Text.size(); ++i)
    DecodeUtf8(Text, offset);
  return offset;
}

} // namespace vormi
