// Constant data of the chemical elements hydrogen (1) to lawrencium (103).
// Internal to the element data unit; hosts use the functions of cdata/Vormi_cdata.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vormi::cdata_tables {

/// One row of the element table.
struct ElementRow {
  std::string_view Symbol; ///< one or two letters, first upper case
  std::string_view Name;   ///< lower case, spelled as the library has always returned it
  int32_t NominalWeight;   ///< mass number of the isotope that ExactWeight belongs to
  double ExactWeight;      ///< exact mass of that isotope in atomic mass units
  double AverageWeight;    ///< average (chemical) atomic weight; 0 where none is stored
  uint8_t OuterElectrons;  ///< number of outer electrons
};

/// The elements in order of atomic number: row i holds element i + 1.
inline constexpr std::array<ElementRow, 103> kElements{{
    {"H", "hydrogen", 1, 1.007825, 1.00797, 1},          // 1
    {"He", "helium", 4, 4.002603, 4.0026, 2},            // 2
    {"Li", "litium", 7, 7.016005, 6.939, 1},             // 3
    {"Be", "beryllium", 9, 9.012183, 9.0122, 2},         // 4
    {"B", "boron", 11, 11.009305, 10.811, 3},            // 5
    {"C", "carbon", 12, 12.0, 12.01115, 4},              // 6
    {"N", "nitrogen", 14, 14.003074, 14.0067, 5},        // 7
    {"O", "oxygen", 16, 15.994915, 15.9994, 6},          // 8
    {"F", "flourine", 19, 18.998405, 18.9984, 7},        // 9
    {"Ne", "neon", 20, 19.99244, 20.183, 8},             // 10
    {"Na", "sodium", 23, 22.98977, 22.9898, 1},          // 11
    {"Mg", "magnesium", 24, 23.985044, 24.312, 2},       // 12
    {"Al", "aluminum", 27, 26.981541, 26.9815, 3},       // 13
    {"Si", "silicon", 28, 27.976929, 28.086, 4},         // 14
    {"P", "phosphorus", 31, 30.973763, 30.9738, 5},      // 15
    {"S", "sulfur", 32, 31.972073, 32.064, 6},           // 16
    {"Cl", "chlorine", 35, 34.968854, 35.453, 7},        // 17
    {"Ar", "argon", 40, 39.962384, 39.948, 8},           // 18
    {"K", "potassium", 39, 38.963709, 39.102, 1},        // 19
    {"Ca", "calcium", 40, 39.962592, 40.08, 2},          // 20
    {"Sc", "scandium", 45, 44.955917, 44.956, 2},        // 21
    {"Ti", "titanium", 48, 47.947949, 47.9, 2},          // 22
    {"V", "vanadin", 51, 50.943964, 50.942, 2},          // 23
    {"Cr", "chromium", 52, 51.94051, 51.996, 1},         // 24
    {"Mn", "manganese", 55, 54.938046, 54.938, 2},       // 25
    {"Fe", "iron", 56, 55.934934, 55.847, 2},            // 26
    {"Co", "cobalt", 59, 58.933188, 58.9332, 2},         // 27
    {"Ni", "nickel", 58, 57.935336, 58.71, 2},           // 28
    {"Cu", "copper", 63, 62.92959, 63.54, 1},            // 29
    {"Zn", "zinc", 64, 63.92914, 65.37, 2},              // 30
    {"Ga", "gallium", 69, 68.92558, 69.72, 3},           // 31
    {"Ge", "germanium", 74, 73.921179, 72.59, 4},        // 32
    {"As", "arsenic", 75, 74.9216, 74.9216, 5},          // 33
    {"Se", "selenium", 80, 79.916525, 78.96, 6},         // 34
    {"Br", "bromine", 79, 78.918332, 79.909, 7},         // 35
    {"Kr", "krypton", 84, 83.911505, 83.8, 8},           // 36
    {"Rb", "rubidium", 85, 84.911799, 85.47, 1},         // 37
    {"Sr", "strontium", 88, 87.905628, 87.62, 2},        // 38
    {"Y", "yttrium", 89, 88.905867, 88.905, 2},          // 39
    {"Zr", "zirconium", 90, 89.904711, 91.22, 2},        // 40
    {"Nb", "niobium", 93, 92.90638, 92.906, 1},          // 41
    {"Mo", "molybdenum", 98, 97.90541, 95.94, 1},        // 42
    {"Tc", "technetium", 97, 96.905, 0.0, 2},            // 43
    {"Ru", "ruthenium", 102, 101.904348, 101.07, 1},     // 44
    {"Rh", "rhodium", 103, 102.905512, 102.905, 1},      // 45
    {"Pd", "palladium", 106, 105.903487, 106.4, 0},      // 46
    {"Ag", "silver", 107, 106.905091, 107.87, 1},        // 47
    {"Cd", "cadmium", 114, 113.903367, 112.4, 2},        // 48
    {"In", "indium", 115, 114.903875, 114.82, 3},        // 49
    {"Sn", "tin", 120, 119.902207, 118.69, 4},           // 50
    {"Sb", "antimony", 121, 120.903822, 121.75, 5},      // 51
    {"Te", "tellurium", 130, 129.906232, 127.6, 6},      // 52
    {"I", "iodine", 127, 126.904476, 126.9044, 7},       // 53
    {"Xe", "xenon", 132, 131.904157, 131.3, 8},          // 54
    {"Cs", "cesium", 133, 132.905436, 132.905, 1},       // 55
    {"Ba", "barium", 138, 137.905235, 137.34, 2},        // 56
    {"La", "lanthanum", 139, 138.906403, 138.91, 2},     // 57
    {"Ce", "cerium", 140, 139.905484, 140.12, 2},        // 58
    {"Pr", "praseodymium", 141, 140.907698, 140.907, 2}, // 59
    {"Nd", "neodymium", 142, 141.907766, 144.24, 2},     // 60
    {"Pm", "prometium", 145, 144.907, 0.0, 2},           // 61
    {"Sm", "samarium", 152, 151.919755, 150.35, 2},      // 62
    {"Eu", "europium", 153, 152.92126, 151.96, 2},       // 63
    {"Gd", "gadolinium", 158, 157.924123, 157.25, 2},    // 64
    {"Tb", "terbium", 159, 158.925386, 158.924, 2},      // 65
    {"Dy", "dysprosium", 164, 163.929218, 162.5, 2},     // 66
    {"Ho", "holmium", 165, 164.930357, 164.93, 2},       // 67
    {"Er", "erbium", 166, 165.930324, 167.26, 2},        // 68
    {"Tm", "thulium", 169, 168.934245, 168.934, 2},      // 69
    {"Yb", "ytterbium", 174, 173.938881, 173.04, 2},     // 70
    {"Lu", "lutetium", 175, 174.940796, 174.97, 2},      // 71
    {"Hf", "hafnium", 180, 179.946575, 178.49, 2},       // 72
    {"Ta", "tantalum", 181, 180.948028, 180.948, 2},     // 73
    {"W", "tungsten", 184, 183.950975, 183.85, 2},       // 74
    {"Re", "rhenium", 187, 186.955791, 186.2, 2},        // 75
    {"Os", "osmium", 192, 191.961514, 190.2, 2},         // 76
    {"Ir", "iridium", 193, 192.962964, 192.2, 2},        // 77
    {"Pt", "platinum", 195, 194.964804, 195.09, 1},      // 78
    {"Au", "gold", 197, 196.966548, 196.967, 1},         // 79
    {"Hg", "mercury", 202, 201.970643, 200.59, 2},       // 80
    {"Tl", "thallium", 205, 204.974438, 204.37, 3},      // 81
    {"Pb", "lead", 208, 207.976658, 207.19, 4},          // 82
    {"Bi", "bismuth", 209, 208.980401, 208.98, 5},       // 83
    {"Po", "polonium", 209, 208.9825, 0.0, 6},           // 84
    {"At", "astatine", 211, 210.9875, 0.0, 7},           // 85
    {"Rn", "radon", 222, 222.0175, 0.0, 8},              // 86
    {"Fr", "francium", 223, 223.0198, 0.0, 1},           // 87
    {"Ra", "radium", 226, 226.0254, 0.0, 2},             // 88
    {"Ac", "actinum", 227, 227.0278, 0.0, 2},            // 89
    {"Th", "thorium", 232, 232.038074, 232.038, 2},      // 90
    {"Pa", "protactinium", 230, 230.0, 0.0, 2},          // 91
    {"U", "uranium", 238, 238.050816, 238.03, 2},        // 92
    {"Np", "neptunium", 237, 237.048, 0.0, 2},           // 93
    {"Pu", "plutonium", 244, 244.06, 0.0, 2},            // 94
    {"Am", "americium", 243, 243.0614, 0.0, 2},          // 95
    {"Cm", "curium", 247, 247.07, 0.0, 2},               // 96
    {"Bk", "berkelium", 247, 247.0702, 0.0, 2},          // 97
    {"Cf", "californium", 251, 251.079, 0.0, 2},         // 98
    {"Es", "einsteinium", 254, 254.0881, 0.0, 2},        // 99
    {"Fm", "fermium", 257, 257.093, 0.0, 2},             // 100
    {"Md", "mendelevium", 257, 257.094, 0.0, 2},         // 101
    {"No", "nobelium", 255, 255.02, 0.0, 2},             // 102
    {"Lr", "lawrencium", 256, 256.02, 0.0, 2},           // 103
}};

/// Van der Waals radii in hundredths of an angstrom for atomic numbers 1 to 53
/// (row i holds element i + 1); 0 where no radius is stored. There are no radii beyond 53.
inline constexpr std::array<int32_t, 53> kVdWRadiusHundredths{{
    120, 0,   0,   0,   98,  180, 150, 140, 135, 0, // 1 to 10
    0,   0,   0,   138, 190, 185, 180, 0,   0,   0, // 11 to 20
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0, // 21 to 30
    0,   0,   200, 200, 195, 0,   0,   0,   0,   0, // 31 to 40
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0, // 41 to 50
    220, 220, 215,                                  // 51 to 53
}};

inline constexpr int32_t kPerSysRows = 9;
inline constexpr int32_t kPerSysCols = 18;

/// Layout of the periodic system, row by row: each cell holds an atomic number or 0.
/// Lanthanides (58 to 71) and actinides (90 to 103) sit in rows 7 and 8.
// clang-format off
inline constexpr std::array<std::array<uint8_t, kPerSysCols>, kPerSysRows> kPerSysGrid{{
    {  1,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   2},
    {  3,   4,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   5,   6,   7,   8,   9,  10},
    { 11,  12,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  13,  14,  15,  16,  17,  18},
    { 19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36},
    { 37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54},
    { 55,  56,  57,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86},
    { 87,  88,  89,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0},
    {  0,   0,   0,   0,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71},
    {  0,   0,   0,   0,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103},
}};
// clang-format on

} // namespace vormi::cdata_tables
