// Ground-state electron configurations of the elements 1 to 103 and the texts that
// expand a noble-gas core. Internal to the element data unit.
#pragma once

#include <array>
#include <string_view>

namespace vormi::cdata_tables {

/// Short configurations: a noble-gas core in brackets, then the outer subshells,
/// separated by one blank. Row i holds element i + 1. No text exceeds 22 characters.
inline constexpr std::array<std::string_view, 103> kShortElectronConfigs{{
    "1s1",                    // 1 H
    "1s2",                    // 2 He
    "[He] 2s1",               // 3 Li
    "[He] 2s2",               // 4 Be
    "[He] 2s2 2p1",           // 5 B
    "[He] 2s2 2p2",           // 6 C
    "[He] 2s2 2p3",           // 7 N
    "[He] 2s2 2p4",           // 8 O
    "[He] 2s2 2p5",           // 9 F
    "[He] 2s2 2p6",           // 10 Ne
    "[Ne] 3s1",               // 11 Na
    "[Ne] 3s2",               // 12 Mg
    "[Ne] 3s2 3p1",           // 13 Al
    "[Ne] 3s2 3p2",           // 14 Si
    "[Ne] 3s2 3p3",           // 15 P
    "[Ne] 3s2 3p4",           // 16 S
    "[Ne] 3s2 3p5",           // 17 Cl
    "[Ne] 3s2 3p6",           // 18 Ar
    "[Ar] 4s1",               // 19 K
    "[Ar] 4s2",               // 20 Ca
    "[Ar] 3d1 4s2",           // 21 Sc
    "[Ar] 3d2 4s2",           // 22 Ti
    "[Ar] 3d3 4s2",           // 23 V
    "[Ar] 3d5 4s1",           // 24 Cr
    "[Ar] 3d5 4s2",           // 25 Mn
    "[Ar] 3d6 4s2",           // 26 Fe
    "[Ar] 3d7 4s2",           // 27 Co
    "[Ar] 3d8 4s2",           // 28 Ni
    "[Ar] 3d10 4s1",          // 29 Cu
    "[Ar] 3d10 4s2",          // 30 Zn
    "[Ar] 3d10 4s2 4p1",      // 31 Ga
    "[Ar] 3d10 4s2 4p2",      // 32 Ge
    "[Ar] 3d10 4s2 4p3",      // 33 As
    "[Ar] 3d10 4s2 4p4",      // 34 Se
    "[Ar] 3d10 4s2 4p5",      // 35 Br
    "[Ar] 3d10 4s2 4p6",      // 36 Kr
    "[Kr] 5s1",               // 37 Rb
    "[Kr] 5s2",               // 38 Sr
    "[Kr] 4d1 5s2",           // 39 Y
    "[Kr] 4d2 5s2",           // 40 Zr
    "[Kr] 4d4 5s1",           // 41 Nb
    "[Kr] 4d5 5s1",           // 42 Mo
    "[Kr] 4d6 5s1",           // 43 Tc
    "[Kr] 4d7 5s1",           // 44 Ru
    "[Kr] 4d8 5s1",           // 45 Rh
    "[Kr] 4d10",              // 46 Pd
    "[Kr] 4d10 5s1",          // 47 Ag
    "[Kr] 4d10 5s2",          // 48 Cd
    "[Kr] 4d10 5s2 5p1",      // 49 In
    "[Kr] 4d10 5s2 5p2",      // 50 Sn
    "[Kr] 4d10 5s2 5p3",      // 51 Sb
    "[Kr] 4d10 5s2 5p4",      // 52 Te
    "[Kr] 4d10 5s2 5p5",      // 53 I
    "[Kr] 4d10 5s2 5p6",      // 54 Xe
    "[Xe] 6s1",               // 55 Cs
    "[Xe] 6s2",               // 56 Ba
    "[Xe] 5d1 6s2",           // 57 La
    "[Xe] 4f2 6s2",           // 58 Ce
    "[Xe] 4f3 6s2",           // 59 Pr
    "[Xe] 4f4 6s2",           // 60 Nd
    "[Xe] 4f5 6s2",           // 61 Pm
    "[Xe] 4f6 6s2",           // 62 Sm
    "[Xe] 4f7 6s2",           // 63 Eu
    "[Xe] 4f7 5d1 6s2",       // 64 Gd
    "[Xe] 4f9 6s2",           // 65 Tb
    "[Xe] 4f10 6s2",          // 66 Dy
    "[Xe] 4f11 6s2",          // 67 Ho
    "[Xe] 4f12 6s2",          // 68 Er
    "[Xe] 4f13 6s2",          // 69 Tm
    "[Xe] 4f14 6s2",          // 70 Yb
    "[Xe] 4f14 5d1 6s2",      // 71 Lu
    "[Xe] 4f14 5d2 6s2",      // 72 Hf
    "[Xe] 4f14 5d3 6s2",      // 73 Ta
    "[Xe] 4f14 5d4 6s2",      // 74 W
    "[Xe] 4f14 5d5 6s2",      // 75 Re
    "[Xe] 4f14 5d6 6s2",      // 76 Os
    "[Xe] 4f14 5d7 6s2",      // 77 Ir
    "[Xe] 4f14 5d9 6s1",      // 78 Pt
    "[Xe] 4f14 5d10 6s1",     // 79 Au
    "[Xe] 4f14 5d10 6s2",     // 80 Hg
    "[Xe] 4f14 5d10 6s2 6p1", // 81 Tl
    "[Xe] 4f14 5d10 6s2 6p2", // 82 Pb
    "[Xe] 4f14 5d10 6s2 6p3", // 83 Bi
    "[Xe] 4f14 5d10 6s2 6p4", // 84 Po
    "[Xe] 4f14 5d10 6s2 6p5", // 85 At
    "[Xe] 4f14 5d10 6s2 6p6", // 86 Rn
    "[Rn] 7s1",               // 87 Fr
    "[Rn] 7s2",               // 88 Ra
    "[Rn] 6d1 7s2",           // 89 Ac
    "[Rn] 6d2 7s2",           // 90 Th
    "[Rn] 5f2 6d1 7s2",       // 91 Pa
    "[Rn] 5f3 6d1 7s2",       // 92 U
    "[Rn] 5f4 6d1 7s2",       // 93 Np
    "[Rn] 5f6 7s2",           // 94 Pu
    "[Rn] 5f7 7s2",           // 95 Am
    "[Rn] 5f7 6d1 7s2",       // 96 Cm
    "[Rn] 5f9 7s2",           // 97 Bk
    "[Rn] 5f10 7s2",          // 98 Cf
    "[Rn] 5f11 7s2",          // 99 Es
    "[Rn] 5f12 7s2",          // 100 Fm
    "[Rn] 5f13 7s2",          // 101 Md
    "[Rn] 5f14 7s2",          // 102 No
    "[Rn] 5f14 6d1 7s2",      // 103 Lr
}};

/// A bracketed noble-gas core and the subshells it stands for.
struct CoreExpansion {
  std::string_view Core;
  std::string_view Subshells;
};

/// The cores in the order in which a configuration is tested against them.
inline constexpr std::array<CoreExpansion, 6> kCoreExpansions{{
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
}};

} // namespace vormi::cdata_tables
