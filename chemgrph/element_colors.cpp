// The colours of element labels in pictures.
#include <array>

#include "chemgrph/Vormi_ChemGrph.h"

namespace vormi {

namespace {

struct ElementColour {
  uint8_t AtNum;
  uint8_t R, G, B;
};

// The colours chemists know from the usual drawing programs (CPK-like, darkened
// where the light original would not read on white).
constexpr std::array<ElementColour, 22> kColours{{
    {1, 0x55, 0x55, 0x55},  // H  grey
    {5, 0xCC, 0x66, 0x00},  // B  orange-brown
    {7, 0x22, 0x33, 0xCC},  // N  blue
    {8, 0xDD, 0x11, 0x11},  // O  red
    {9, 0x22, 0x99, 0x22},  // F  green
    {11, 0x77, 0x33, 0xCC}, // Na violet
    {12, 0x22, 0x88, 0x22}, // Mg dark green
    {14, 0x99, 0x77, 0x33}, // Si ochre
    {15, 0xEE, 0x77, 0x00}, // P  orange
    {16, 0xAA, 0x88, 0x00}, // S  yellow-brown
    {17, 0x11, 0x99, 0x11}, // Cl green
    {19, 0x77, 0x33, 0xCC}, // K  violet
    {20, 0x22, 0x88, 0x22}, // Ca dark green
    {26, 0xCC, 0x55, 0x11}, // Fe rust
    {29, 0xBB, 0x66, 0x22}, // Cu copper
    {30, 0x66, 0x66, 0x99}, // Zn slate
    {34, 0xCC, 0x77, 0x00}, // Se orange
    {35, 0x99, 0x33, 0x11}, // Br dark red
    {53, 0x88, 0x11, 0x99}, // I  purple
    {78, 0x66, 0x66, 0x77}, // Pt grey-blue
    {79, 0xBB, 0x99, 0x00}, // Au gold
    {80, 0x66, 0x66, 0x77}, // Hg grey-blue
}};

} // namespace

TColor ElementColor(int32_t AtNum) {
  for (const ElementColour& c : kColours)
    if (c.AtNum == AtNum) return RGBToColor(c.R, c.G, c.B);
  return RGBToColor(0, 0, 0);
}

} // namespace vormi
