// A structure view that opens its drawing steps to the tests, and helpers that
// pick recorded calls apart.
#pragma once

#include <string>
#include <vector>

#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/RecordingCanvas.h"

namespace vormi::testing {

class ChemGraphProbe : public TChemGraph {
public:
  explicit ChemGraphProbe(TComponent* AOwner = nullptr) : TChemGraph(AOwner) {}
  using TChemGraph::ConstructElemSymb;
  using TChemGraph::DispElemSymb;
  using TChemGraph::DrawBond;
  using TChemGraph::DrawConnections;
  using TChemGraph::DrawFrame;
  using TChemGraph::DrawMolRaw;
  using TChemGraph::PaintOffScreen;

  /// The label `ConstructElemSymb` builds for an atom.
  std::string Label(int32_t AtIx) const {
    std::string s;
    ConstructElemSymb(AtIx, s);
    return s;
  }
};

/// The line segments a canvas recorded, as x1 y1 x2 y2.
inline std::vector<std::vector<int32_t>> Lines(const TRecordingCanvas& Canvas) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& c : Canvas.CallsOf("LineTo"))
    out.push_back(c.Args);
  return out;
}

/// The texts a canvas recorded with their positions, as "text@x,y".
inline std::vector<std::string> Texts(const TRecordingCanvas& Canvas) {
  std::vector<std::string> out;
  for (const auto& c : Canvas.CallsOf("TextOut"))
    out.push_back(c.Text + "@" + std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]));
  return out;
}

/// Number of times a control copied its off-screen picture onto a recording host canvas.
inline size_t Paints(const TRecordingCanvas& Host) {
  return Host.CallsOf("CopyRect").size();
}

} // namespace vormi::testing
