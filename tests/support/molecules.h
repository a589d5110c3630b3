// Small molecules built through the public API, for the connection-table tests
// and benchmarks. Atoms are given as element symbols, bonds as (a, b, type)
// triples entered on both sides with MakeConnection, in the order listed; so
// each atom's neighbours are stored in the order its bonds are listed.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"

namespace vormi::testing {

struct Bond {
  int a, b, type;
};

/// Fills `tab` (cleared first) with atoms named by blank-separated symbols
/// ("C C O") and the bonds. Mass numbers are the nominal weights; coordinates 0.
inline void Build(TCTab& tab, const std::string& symbols, std::initializer_list<Bond> bonds) {
  tab.Clear();
  std::istringstream in(symbols);
  std::string symbol;
  while (in >> symbol) {
    CTElem atom;
    ClearCTElem(atom);
    atom.AtNum = static_cast<uint8_t>(AtomicNumber(symbol));
    atom.AtWeight = static_cast<uint8_t>(IntAtWeight(atom.AtNum));
    tab.AddAtom(atom);
  }
  for (const Bond& b : bonds)
    tab.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
}

/// Sets the X, Y coordinates of atom i to xy[i-1].
inline void Place(TCTab& tab, std::initializer_list<std::pair<float, float>> xy) {
  int i = 1;
  for (const auto& [x, y] : xy) {
    tab.SetCoords(i, 1, x);
    tab.SetCoords(i, 2, y);
    ++i;
  }
}

// The molecules the connection-table behaviour is usually explained with.
// Hydrogens are implicit unless the name says otherwise.

/// C1-C2-O3.
inline void Ethanol(TCTab& t) {
  Build(t, "C C O", {{1, 2, 1}, {2, 3, 1}});
}
/// C1-C2(-C3)-O4.
inline void Propan2ol(TCTab& t) {
  Build(t, "C C C O", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
}
/// Six carbons in a ring 1..6, alternating double (1-2) and single bonds, each
/// atom's neighbours stored lower index first.
inline void Benzene(TCTab& t, bool aromatic = false) {
  const int d = aromatic ? 4 : 2, s = aromatic ? 4 : 1;
  Build(t, "C C C C C C", {{1, 2, d}, {1, 6, s}, {2, 3, s}, {3, 4, d}, {4, 5, s}, {5, 6, d}});
}
/// Benzene ring 1..6 with a methyl carbon 7 on atom 1.
inline void Toluene(TCTab& t, bool aromatic = false) {
  const int d = aromatic ? 4 : 2, s = aromatic ? 4 : 1;
  Build(t, "C C C C C C C",
        {{1, 2, d}, {1, 6, s}, {2, 3, s}, {3, 4, d}, {4, 5, s}, {5, 6, d}, {1, 7, 1}});
}
/// Naphthalene: ring atoms 1-2-3-4-5-10 and 5-6-7-8-9-10, fusion atoms 5 and 10.
inline void Naphthalene(TCTab& t) {
  Build(t, "C C C C C C C C C C",
        {{1, 2, 2},
         {2, 3, 1},
         {3, 4, 2},
         {4, 5, 1},
         {5, 6, 1},
         {6, 7, 2},
         {7, 8, 1},
         {8, 9, 2},
         {9, 10, 1},
         {10, 1, 1},
         {5, 10, 2}});
}
/// Cube graph: 8 atoms, 12 single bonds, each atom with three neighbours.
inline void Cube(TCTab& t) {
  Build(t, "C C C C C C C C",
        {{1, 2, 1},
         {2, 3, 1},
         {3, 4, 1},
         {4, 1, 1},
         {5, 6, 1},
         {6, 7, 1},
         {7, 8, 1},
         {8, 5, 1},
         {1, 5, 1},
         {2, 6, 1},
         {3, 7, 1},
         {4, 8, 1}});
}
/// Acetone C1-C2(=O4)-C3.
inline void Acetone(TCTab& t) {
  Build(t, "C C C O", {{1, 2, 1}, {2, 3, 1}, {2, 4, 2}});
}
/// Acetic acid C1-C2(=O3)-O4.
inline void AceticAcid(TCTab& t) {
  Build(t, "C C O O", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
}
/// Urea N1-C2(=O3)-N4.
inline void Urea(TCTab& t) {
  Build(t, "N C O N", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
}
/// Acetamide C1-C2(=O3)-N4.
inline void Acetamide(TCTab& t) {
  Build(t, "C C O N", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
}
/// Nitromethane C1-N2(=O3)=O4 (both N-O bonds double).
inline void Nitromethane(TCTab& t) {
  Build(t, "C N O O", {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}});
}
/// Hexane: a chain of six carbons 1..6.
inline void Hexane(TCTab& t) {
  Build(t, "C C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}});
}
/// Cyclohexane: six carbons in a ring of single bonds.
inline void Cyclohexane(TCTab& t) {
  Build(t, "C C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
}

/// Methanol C1-O2.
inline void Methanol(TCTab& t) {
  Build(t, "C O", {{1, 2, 1}});
}
/// Ethanol C1-C2-O3 with its six hydrogens as atoms 4 to 9 (4-6 on C1, 7-8 on
/// C2, 9 on O3).
inline void EthanolExplicitH(TCTab& t) {
  Build(t, "C C O H H H H H H",
        {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {2, 7, 1}, {2, 8, 1}, {3, 9, 1}});
}
/// Benzene ring 1..6 (as `Benzene`) with a chlorine 7 on atom 1.
inline void Chlorobenzene(TCTab& t, bool aromatic = false) {
  const int d = aromatic ? 4 : 2, s = aromatic ? 4 : 1;
  Build(t, "C C C C C C Cl",
        {{1, 2, d}, {1, 6, s}, {2, 3, s}, {3, 4, d}, {4, 5, s}, {5, 6, d}, {1, 7, 1}});
}
/// Benzene ring 1..6 (as `Benzene`) with a hydroxyl oxygen 7 on atom 1.
inline void Phenol(TCTab& t, bool aromatic = false) {
  const int d = aromatic ? 4 : 2, s = aromatic ? 4 : 1;
  Build(t, "C C C C C C O",
        {{1, 2, d}, {1, 6, s}, {2, 3, s}, {3, 4, d}, {4, 5, s}, {5, 6, d}, {1, 7, 1}});
}

} // namespace vormi::testing
