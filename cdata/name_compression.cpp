// Compression of chemical names by a fixed dictionary of nomenclature fragments.
//
// Code points U+0080 to U+00FF stand for the fragments. In UTF-8 each is the two bytes
// C2 80 to C3 BF, while every fragment is plain ASCII; so fragments are searched and
// replaced bytewise, and a replacement can never form or split a match for a later fragment.
#include "cdata/Vormi_cdata.h"
#include "cdata/name_fragments.h"
#include "platform/AsciiCase.h"

namespace vormi {

namespace {

using cdata_tables::kFirstFragmentCode;
using cdata_tables::kNameFragments;

static_assert(kNameFragments.size() == 128);

// UTF-8 of the code point that stands for fragment `index` (0-based).
std::string EncodeFragmentCode(size_t index) {
  const auto code = static_cast<uint32_t>(kFirstFragmentCode + index); // 0x80 to 0xFF
  return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Index of the fragment whose code is encoded at text[pos], or -1 when the bytes there are not
// a code. Only a complete two-byte sequence with lead byte C2 or C3 encodes U+0080 to U+00FF;
// lone continuation bytes, truncated sequences and other stray bytes are not codes.
int FragmentIndexAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if ((lead != 0xC2 && lead != 0xC3) || pos + 1 >= text.size()) return -1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (!IsContinuationByte(trail)) return -1;
  const uint32_t code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
  return static_cast<int>(code - kFirstFragmentCode);
}

} // namespace

std::string CompressChemName(std::string_view Name) {
  std::string text;
  text.reserve(Name.size());
  for (const char c : Name)
    text.push_back(vormi::text::AsciiLower(c));

  for (size_t index = 0; index < kNameFragments.size(); ++index) {
    const std::string_view fragment = kNameFragments[index];
    size_t pos = text.find(fragment);
    if (pos == std::string::npos) continue;
    const std::string code = EncodeFragmentCode(index);
    while (pos != std::string::npos) {
      text.replace(pos, fragment.size(), code);
      // Nothing before the replaced occurrence matched, and no match can span the code.
      pos = text.find(fragment, pos + code.size());
    }
  }
  return text;
}

bool CanCompressChemName(std::string_view Name) {
  for (size_t pos = 0; pos < Name.size(); ++pos)
    if (FragmentIndexAt(Name, pos) >= 0) return false;
  return true;
}

std::string DeCompressChemName(std::string_view Compressed) {
  // Fragments are ASCII and never contain codes, so one pass from the left expands the same
  // codes, in the same order, as expanding the first remaining code over and over.
  std::string text;
  text.reserve(Compressed.size() * 3);
  size_t pos = 0;
  while (pos < Compressed.size()) {
    const int index = FragmentIndexAt(Compressed, pos);
    if (index < 0) {
      text.push_back(Compressed[pos]);
      ++pos;
      continue;
    }
    text.append(kNameFragments[static_cast<size_t>(index)]);
    pos += 2;
  }
  return text;
}

} // namespace vormi
