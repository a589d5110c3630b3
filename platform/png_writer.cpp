// The PNG encoder behind TBitmap::SaveToPNG. Most of the time of writing a
// structure picture went into zlib at its default level over filtered RGB rows
// (Cairo's own writer). A drawing has few colours and long even runs, so it is
// written as a palette image, unfiltered, with run-length compression: about ten
// times faster and no larger. The whole file is encoded in memory and written in
// one go, so a failed write leaves no half-written picture behind.
#include "platform/PngWriter.h"

#include <spng.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Classes.h"
#include "platform/whole_file.h"

namespace vormi {

namespace {

constexpr int kWriteErrorCode = 101;
constexpr size_t kMaxPaletteColours = 256;

/// The picture in memory, as failures name it.
constexpr std::string_view kInMemory = "the PNG picture";

/// `Target` is the quoted path of a file, or `kInMemory`.
[[noreturn]] void Fail(std::string_view Target, const std::string& Why) {
  throw EInOutError("Cannot write " + std::string(Target) + ": " + Why, kWriteErrorCode);
}

/// The colours of a picture in order of first appearance, and each pixel's
/// index into them, as long as there are at most 256.
class PaletteBuilder {
public:
  /// Maps `Width` pixels of one row into `Out`; false once a 257th colour turns up.
  bool MapRow(const uint32_t* Row, int32_t Width, uint8_t* Out) {
    for (int32_t x = 0; x < Width; ++x) {
      const uint32_t colour = Row[x] & 0xFFFFFFu;
      // Most pixels repeat their left neighbour: skip the table for them.
      if (colour != FLastColour) {
        const int index = IndexOf(colour);
        if (index < 0) return false;
        FLastColour = colour;
        FLastIndex = static_cast<uint8_t>(index);
      }
      Out[x] = FLastIndex;
    }
    return true;
  }

  const std::vector<uint32_t>& Colours() const { return FColours; }

private:
  static constexpr int kSlotBits = 10; // 1,024 slots for at most 256 colours
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

  /// Open addressing on a multiplicative hash; -1 when the palette is full.
  int IndexOf(uint32_t Colour) {
    uint32_t slot = (Colour * 2654435761u) >> (32 - kSlotBits);
    while (FSlotUsed[slot]) {
      if (FSlotColour[slot] == Colour) return FSlotIndex[slot];
      slot = (slot + 1) & kSlotMask;
    }
    if (FColours.size() == kMaxPaletteColours) return -1;
    FSlotUsed[slot] = true;
    FSlotColour[slot] = Colour;
    FSlotIndex[slot] = static_cast<uint8_t>(FColours.size());
    FColours.push_back(Colour);
    return FSlotIndex[slot];
  }

  std::array<bool, kSlotMask + 1> FSlotUsed{};
  std::array<uint32_t, kSlotMask + 1> FSlotColour{};
  std::array<uint8_t, kSlotMask + 1> FSlotIndex{};
  std::vector<uint32_t> FColours;
  uint32_t FLastColour = 0xFFFFFFFFu; // no 24-bit colour
  uint8_t FLastIndex = 0;
};

const uint32_t* RowAt(const uint8_t* Pixels, int32_t Stride, int32_t Y) {
  return reinterpret_cast<const uint32_t*>(Pixels + static_cast<ptrdiff_t>(Y) * Stride);
}

/// The picture as palette indices, row after row; false for more than 256 colours.
bool ToPalette(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
               PaletteBuilder& Palette, std::vector<uint8_t>& Indices) {
  const size_t width = static_cast<size_t>(Width);
  Indices.resize(width * static_cast<size_t>(Height));
  for (int32_t y = 0; y < Height; ++y) {
    uint8_t* out = Indices.data() + width * static_cast<size_t>(y);
    // Rows that repeat the one above (background, frame sides) are copied.
    if (y > 0 && std::memcmp(RowAt(Pixels, Stride, y), RowAt(Pixels, Stride, y - 1),
                             width * sizeof(uint32_t)) == 0) {
      std::memcpy(out, out - width, width);
      continue;
    }
    if (!Palette.MapRow(RowAt(Pixels, Stride, y), Width, out)) return false;
  }
  return true;
}

std::vector<uint8_t> ToRgb(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
  std::vector<uint8_t> rgb(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3);
  uint8_t* out = rgb.data();
  for (int32_t y = 0; y < Height; ++y) {
    const uint32_t* row = RowAt(Pixels, Stride, y);
    for (int32_t x = 0; x < Width; ++x) {
      *out++ = static_cast<uint8_t>(row[x] >> 16);
      *out++ = static_cast<uint8_t>(row[x] >> 8);
      *out++ = static_cast<uint8_t>(row[x]);
    }
  }
  return rgb;
}

struct ContextDeleter {
  void operator()(spng_ctx* Context) const { spng_ctx_free(Context); }
};
struct BufferDeleter {
  void operator()(void* Buffer) const { std::free(Buffer); }
};

/// The PNG file's bytes; raises `EInOutError` for a picture without pixels and when the
/// encoder refuses.
std::unique_ptr<void, BufferDeleter> Encode(std::string_view Target, const uint8_t* Pixels,
                                            int32_t Width, int32_t Height, int32_t Stride,
                                            size_t& Length) {
  if (Width <= 0 || Height <= 0) Fail(Target, "a picture needs at least one pixel");
  std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) Fail(Target, "out of memory");
  spng_ctx* ctx = context.get();
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);

  spng_ihdr header{};
  header.width = static_cast<uint32_t>(Width);
  header.height = static_cast<uint32_t>(Height);
  header.bit_depth = 8;

  PaletteBuilder palette;
  std::vector<uint8_t> image;
  int status = 0;
  if (ToPalette(Pixels, Width, Height, Stride, palette, image)) {
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte plte{};
    plte.n_entries = static_cast<uint32_t>(palette.Colours().size());
    for (size_t i = 0; i < palette.Colours().size(); ++i) {
      const uint32_t colour = palette.Colours()[i];
      plte.entries[i] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                         static_cast<uint8_t>(colour), 255};
    }
    status = spng_set_ihdr(ctx, &header);
    if (status == 0) status = spng_set_plte(ctx, &plte);
  } else {
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    image = ToRgb(Pixels, Width, Height, Stride);
    status = spng_set_ihdr(ctx, &header);
  }
  if (status == 0)
    status = spng_encode_image(ctx, image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (status != 0) Fail(Target, spng_strerror(status));

  std::unique_ptr<void, BufferDeleter> bytes(spng_get_png_buffer(ctx, &Length, &status));
  if (!bytes) Fail(Target, spng_strerror(status));
  return bytes;
}

} // namespace

void WritePngRgb24(const std::string& Path, const uint8_t* Pixels, int32_t Width, int32_t Height,
                   int32_t Stride) {
  const std::string target = "\"" + Path + "\"";
  size_t length = 0;
  const auto bytes = Encode(target, Pixels, Width, Height, Stride, length);

  WriteWholeFile(Path, std::string_view(static_cast<const char*>(bytes.get()), length));
}

std::string EncodePngRgb24(const uint8_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
  size_t length = 0;
  const auto bytes = Encode(kInMemory, Pixels, Width, Height, Stride, length);
  return std::string(static_cast<const char*>(bytes.get()), length);
}

} // namespace vormi
