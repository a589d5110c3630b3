// Drawing attributes shared by the visual components: alignment and fonts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Classes.h"
#include "platform/Export.h"
#include "platform/SysUtils.h"

namespace vormi {

/// Horizontal placement of a control's content.
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

/// Font styles, combinable as bits of `TFontStyles`.
enum class TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

/// The system colours the library names.
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

/// A font: face name, size in points, colour and style.
class VORMI_API TFont : public TPersistent {
public:
  TFont() = default;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  /// Size in points.
  int32_t Size() const { return FSize; }
  void SetSize(int32_t Value) { FSize = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }

  /// Copies name, size, colour and style from another font.
  void Assign(const TPersistent* Source) override;
  std::string ClassName() const override { return "TFont"; }

private:
  std::string FName = "DejaVu Sans";
  int32_t FSize = 8;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
};

} // namespace vormi
