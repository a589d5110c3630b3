#include "platform/Graphics.h"

namespace vormi {

void TFont::Assign(const TPersistent* Source) {
  if (const auto* font = dynamic_cast<const TFont*>(Source)) {
    FName = font->FName;
    FSize = font->FSize;
    FColor = font->FColor;
    FStyle = font->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

} // namespace vormi
