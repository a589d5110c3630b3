// Reading PNG pictures back in tests, with libpng (apart from the encoder that wrote
// them): every pixel as a colour, for checking what a picture shows.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace vormi::testing {

/// A decoded picture, row by row from the top; empty when the file could not be read.
struct PngPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TColor> Pixels;

  TColor At(int32_t X, int32_t Y) const {
    return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)];
  }
  /// How many pixels satisfy `Test`.
  template <typename Predicate>
  int32_t Count(Predicate Test) const {
    int32_t n = 0;
    for (TColor c : Pixels)
      n += Test(c) ? 1 : 0;
    return n;
  }
};

/// The picture at `Path`, alpha dropped.
inline PngPixels ReadPngPixels(const std::string& Path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, Path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  PngPixels out;
  out.Width = static_cast<int32_t>(image.width);
  out.Height = static_cast<int32_t>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.Pixels.push_back(RGBToColor(rgb[i], rgb[i + 1], rgb[i + 2]));
  return out;
}

/// True when every channel of `A` lies within `Tolerance` of `B`'s.
inline bool Near(TColor A, TColor B, int Tolerance) {
  const TRGB a = ColorToRGB(A), b = ColorToRGB(B);
  const auto close = [&](uint8_t x, uint8_t y) { return x - y <= Tolerance && y - x <= Tolerance; };
  return close(a.R, b.R) && close(a.G, b.G) && close(a.B, b.B);
}

} // namespace vormi::testing
