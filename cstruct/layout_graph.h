// The pieces the 2-D layout shares between its steps: points, the bond graph of a
// table with 0-based atom numbers, and the score of a layout's overlaps.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::layout {

struct Point {
  double x = 0;
  double y = 0;
};

inline Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, double f) {
  return {a.x * f, a.y * f};
}
inline double Length(Point a) {
  return std::hypot(a.x, a.y);
}
inline double Angle(Point a) {
  return std::atan2(a.y, a.x);
}
inline Point FromAngle(double angle, double length) {
  return {std::cos(angle) * length, std::sin(angle) * length};
}
/// `p` turned by `angle` about `centre`.
inline Point Rotated(Point p, Point centre, double angle) {
  const Point d = p - centre;
  const double c = std::cos(angle), s = std::sin(angle);
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}
/// `p` mirrored across the line through `a` and `b` (unchanged when they coincide).
Point Reflected(Point p, Point a, Point b);

/// The bonds of a table with atoms numbered from 0, each bond once in each list,
/// and the table's smallest rings in ring order.
struct Graph {
  int n = 0;
  std::vector<std::vector<int>> adj;
  std::vector<std::vector<uint8_t>> type; // bond type per entry of `adj`
  std::vector<std::vector<int>> rings;
  std::vector<std::pair<int, int>> bonds; // each bond once, lower atom first

  bool Bonded(int a, int b) const;
  uint8_t BondType(int a, int b) const;
};

/// The graph of `Table`; its rings come from `FindSSSR`, which overwrites the
/// atoms' `AtFlag` tags.
Graph BuildGraph(TCTab& Table);

/// How badly a layout overlaps: crossing bonds (that share no atom) weigh most,
/// then pairs of atoms that are not bonded and closer than a bond, the closer the
/// worse. 0 for a layout with neither. Only atoms with `in[i]` true count.
double OverlapScore(const Graph& G, const std::vector<Point>& pos, const std::vector<char>& in,
                    double bond);

/// The part of `OverlapScore` that changes when the atoms of `side` move together
/// as one rigid piece: atom pairs with one atom on the side, bond pairs with a bond
/// that crosses from the side to the rest or one bond on each.
double OverlapScoreAcross(const Graph& G, const std::vector<Point>& pos,
                          const std::vector<char>& in, const std::vector<char>& side, double bond);

/// True when the segments a-b and c-d cross (touching at an end does not count).
bool SegmentsCross(Point a, Point b, Point c, Point d);

} // namespace vormi::layout
