// The viewer's structure view: the library's structure view control, drawing either a
// chemist's picture (as `vormi draw` writes picture files) or the control's classic look in
// one of its display modes.
#pragma once

#include <optional>

#include "chemgrph/Vormi_ChemGrph.h"

namespace vormi::cli {

class StructureView : public TChemGraph {
public:
  using TChemGraph::TChemGraph;

  /// The classic look in this display mode; none draws the picture (`DrawPicture`: white,
  /// labels in element colours, wedges and hashes, the molecule filling the view).
  const std::optional<TCGDispMode>& ClassicMode() const { return FClassicMode; }
  /// Switches the look and repaints.
  void SetClassicMode(std::optional<TCGDispMode> Mode);

  /// The picture onto the host's canvas, or the control's own `Paint` in the classic look.
  /// The pointer handling follows whichever drawing was made last.
  void Paint() override;

private:
  std::optional<TCGDispMode> FClassicMode;
};

} // namespace vormi::cli
