// The drawing surface of the visual components: pens, brushes, the abstract
// canvas with its drawing operations, and the raster copy modes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Classes.h"
#include "platform/Export.h"
#include "platform/Graphics.h"

namespace vormi {

enum class TPenMode : uint8_t { pmCopy };
enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psClear };
enum class TBrushStyle : uint8_t { bsSolid, bsClear };

/// Raster operations of `CopyRect` and `Draw`, per colour channel (0 to 255). AND
/// and OR are the bitwise operations wherever either side's channel is 0 or 255
/// (black-and-white masks, black backgrounds); in between they multiply (x * y /
/// 255) and add (up to 255), so the grey edges of antialiased text blend as their
/// coverage says instead of taking colour fringes. Any other value copies.
using TCopyMode = uint32_t;
constexpr TCopyMode cmSrcCopy = 0xCC0020;  ///< destination := source
constexpr TCopyMode cmSrcAnd = 0x8800C6;   ///< destination := destination AND source
constexpr TCopyMode cmSrcPaint = 0xEE0086; ///< destination := destination OR source

struct TPoint {
  int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A rectangle; `Right` and `Bottom` lie just outside it.
struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// The pen lines and outlines are drawn with.
class VORMI_API TPen : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value) { FMode = Value; }
  int32_t Width() const { return FWidth; }
  /// Widths below 1 count as 1.
  void SetWidth(int32_t Value) { FWidth = Value < 1 ? 1 : Value; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;
  std::string ClassName() const override { return "TPen"; }

private:
  TColor FColor = clBlack;
  TPenMode FMode = TPenMode::pmCopy;
  int32_t FWidth = 1;
  TPenStyle FStyle = TPenStyle::psSolid;
};

/// The brush areas are filled with.
class VORMI_API TBrush : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;
  std::string ClassName() const override { return "TBrush"; }

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

/// Red, green and blue (0 to 255) of a colour; system colours (high byte 0xFF)
/// resolve to fixed values: 5 window white, 8 window text black, 15 button face
/// (240, 240, 240), 16 button shadow (160, 160, 160), 20 button highlight white,
/// any other index light gray (192, 192, 192). Bits 24 to 31 of other colours are
/// ignored.
struct TRGB {
  uint8_t R, G, B;
  friend bool operator==(const TRGB&, const TRGB&) = default;
};
VORMI_API TRGB ColorToRGB(TColor Color);
/// The colour value (red in the low byte) of red, green and blue.
constexpr TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B) {
  return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16);
}

class TBitmap;

/// A surface to draw on, with the current pen, brush and font. Coordinates are
/// whole pixels, (0, 0) at the top left, y growing downwards.
///
/// Lines are one pixel wide and run through pixel centres, from the start pixel
/// to the end pixel inclusive. `Rectangle(x1, y1, x2, y2)` covers the pixels x1 to
/// x2 - 1 and y1 to y2 - 1: its outline in the pen, its inside in the brush (when
/// the brush is solid). `TextOut(x, y, text)` puts the top-left corner of the text
/// cell at (x, y) and fills the cell with the brush when the brush is solid.
/// Font sizes are points at 96 pixels per inch.
class VORMI_API TCanvas : public TPersistent {
public:
  TCanvas() = default;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  const TFont& Font() const { return FFont; }
  /// Copies face, size, style and colour of a font into the canvas's font.
  void SetFont(const TFont& Value) { FFont.Assign(&Value); }

  TPoint PenPos() const { return FPenPos; }
  void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
  /// A line in the pen from the pen position to (X, Y), which becomes the pen position.
  virtual void LineTo(int32_t X, int32_t Y) = 0;
  virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
  virtual void TextOut(int32_t X, int32_t Y, std::string_view Text) = 0;
  /// Width and height of a text in the current font, in whole pixels.
  virtual int32_t TextWidth(std::string_view Text) = 0;
  virtual int32_t TextHeight(std::string_view Text) = 0;

  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  /// Copies rectangle `Src` of `Source` onto rectangle `Dest` of this canvas,
  /// stretching (nearest pixel) when the sizes differ, combined by `CopyMode`.
  virtual void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) = 0;
  /// Copies a whole bitmap with its top-left corner at (X, Y), combined by `CopyMode`.
  void Draw(int32_t X, int32_t Y, TBitmap& Bitmap);

  std::string ClassName() const override { return "TCanvas"; }

protected:
  TPoint FPenPos;

private:
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TCopyMode FCopyMode = cmSrcCopy;
};

/// Keys and buttons held during a pointer event, as bits.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;
/// Key flags of a pointer message (1 left button, 2 right button, 4 shift,
/// 8 control, 0x10 middle button) as a shift state.
VORMI_API TShiftState KeysToShiftState(uint32_t Keys);

} // namespace vormi
