// PNG files from 24-bit pixels, written for speed without changing a pixel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace vormi {

/// Writes a `Width` x `Height` picture as a PNG file at `Path`. `Pixels` holds
/// `Height` rows, `Stride` bytes apart; each pixel is one native-endian 32-bit
/// word 0x--RRGGBB (Cairo's RGB24 layout; the top byte is ignored).
///
/// A picture of at most 256 colours (a line drawing with antialiased text has a
/// few dozen) is written as an 8-bit palette image, any other as 8-bit RGB;
/// either decodes to exactly the given pixels. Rows are not filtered and the
/// data is compressed as runs, which suits drawings with large even areas.
///
/// Raises `EInOutError` (code 101) when a side is not positive or the file
/// cannot be written; a file left incomplete is removed.
VORMI_API void WritePngRgb24(const std::string& Path, const uint8_t* Pixels, int32_t Width,
                             int32_t Height, int32_t Stride);

/// The PNG file `WritePngRgb24` writes for the same picture, as bytes in memory. Raises
/// `EInOutError` (code 101) when a side is not positive.
VORMI_API std::string EncodePngRgb24(const uint8_t* Pixels, int32_t Width, int32_t Height,
                                     int32_t Stride);

} // namespace vormi
