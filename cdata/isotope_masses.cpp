// Exact masses of the isotopes used to label molecules, for the weight of a
// labelled atom.
#include <array>

#include "cdata/Vormi_cdata.h"

namespace vormi {

namespace {

struct IsotopeRow {
  uint8_t AtNum;
  uint8_t MassNumber;
  double Mass; ///< atomic mass units (AME 2016)
};

constexpr std::array<IsotopeRow, 34> kLabelIsotopes{{
    {1, 2, 2.01410177812},  {1, 3, 3.0160492779},   {3, 6, 6.0151228874},
    {5, 10, 10.0129369},    {6, 11, 11.0114336},    {6, 13, 13.00335483507},
    {6, 14, 14.0032419884}, {7, 13, 13.00573861},   {7, 15, 15.00010888989},
    {8, 15, 15.0030656},    {8, 17, 16.9991317565}, {8, 18, 17.99915961286},
    {9, 18, 18.000938},     {11, 22, 21.9944364},   {14, 29, 28.9764946653},
    {14, 30, 29.973770136}, {15, 32, 31.97390764},  {15, 33, 32.9717257},
    {16, 33, 32.97145891},  {16, 34, 33.967867004}, {16, 35, 34.96903231},
    {16, 36, 35.96708071},  {17, 36, 35.96830698},  {17, 37, 36.965902602},
    {26, 57, 56.9353928},   {35, 76, 75.924542},    {35, 77, 76.9213792},
    {35, 79, 78.9183376},   {35, 81, 80.9162897},   {53, 123, 122.905589},
    {53, 124, 123.9062099}, {53, 125, 124.9046302}, {53, 127, 126.9044719},
    {53, 131, 130.9061263},
}};

} // namespace

double IsotopeMass(int32_t AtNum, int32_t MassNumber) {
  if (AtNum < 1 || AtNum > MaxAtNum || MassNumber < 1) return 0.0;
  if (MassNumber == IntAtWeight(AtNum)) return ExactAtWeight(AtNum);
  for (const IsotopeRow& row : kLabelIsotopes)
    if (row.AtNum == AtNum && row.MassNumber == MassNumber) return row.Mass;
  return static_cast<double>(MassNumber);
}

} // namespace vormi
