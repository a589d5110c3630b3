// The link between a SMILES chirality mark (`@`, `@@` over the neighbours in
// the order the text writes them) and the MDL parity a table keeps (over the
// neighbours by atom index, an implicit hydrogen or lone pair last).
#pragma once

#include <array>
#include <cstdint>

namespace vormi::stereo_order {

/// Stands for an implicit hydrogen or a lone pair among a centre's neighbours:
/// after every atom index.
constexpr uint8_t kImplicitNeighbour = 64;

/// True when putting the four neighbours into rising order takes an odd number of swaps.
constexpr bool OddOrder(const std::array<uint8_t, 4>& Order) {
  bool odd = false;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (Order[i] > Order[j]) odd = !odd;
  return odd;
}

/// The MDL parity (1 or 2) of a centre written with its neighbours in
/// `Written` order and marked `@@` (`Clockwise`) or `@`. `@`: seen from the
/// first neighbour, the other three run anticlockwise.
constexpr uint8_t ParityFromMark(const std::array<uint8_t, 4>& Written, bool Clockwise) {
  return (Clockwise != OddOrder(Written)) ? 1 : 2;
}

/// Whether a centre of MDL parity `Parity` (1 or 2) is written `@@` when its
/// neighbours are written in `Written` order.
constexpr bool MarkIsClockwise(uint8_t Parity, const std::array<uint8_t, 4>& Written) {
  return (Parity == 1) != OddOrder(Written);
}

} // namespace vormi::stereo_order
