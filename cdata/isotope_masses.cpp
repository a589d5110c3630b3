// Exact masses of isotopes: the stable isotopes (and the long-lived ones of thorium,
// protactinium and uranium) from IsoSpec's element table, and the radioactive isotopes used to
// label molecules, which that table leaves out, from AME 2016.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

// clang-format off
#include <IsoSpec++/platform.h>
#include <IsoSpec++/element_tables.h>
// clang-format on

#include "cdata/Vormi_cdata.h"

namespace vormi {

namespace {

struct IsotopeRow {
  uint8_t AtNum;
  uint8_t MassNumber;
  double Mass; ///< atomic mass units (AME 2016)
};

// Radioactive labels: tracers, PET and radiotherapy isotopes.
constexpr std::array<IsotopeRow, 21> kRadioactiveLabels{{
    {1, 3, 3.0160492779},   {6, 11, 11.0114336},   {6, 14, 14.0032419884}, {7, 13, 13.00573861},
    {8, 15, 15.0030656},    {9, 18, 18.000938},    {11, 22, 21.9944364},   {15, 32, 31.97390764},
    {15, 33, 32.9717257},   {16, 35, 34.96903231}, {17, 36, 35.96830698},  {35, 76, 75.924542},
    {35, 77, 76.9213792},   {53, 123, 122.905589}, {53, 124, 123.9062099}, {53, 125, 124.9046302},
    {53, 131, 130.9061263}, {43, 99, 98.9062508},  {27, 60, 59.9338171},   {38, 90, 89.9077279},
    {55, 137, 136.9070895},
}};

} // namespace

std::optional<double> TabulatedIsotopeMass(int32_t AtNum, int32_t MassNumber) {
  if (AtNum < 1 || AtNum > MaxAtNum || MassNumber < 1) return std::nullopt;
  for (size_t i = 0; i < ISOSPEC_NUMBER_OF_ISOTOPIC_ENTRIES; ++i)
    if (IsoSpec::elem_table_atomicNo[i] == AtNum &&
        static_cast<int32_t>(IsoSpec::elem_table_massNo[i]) == MassNumber &&
        std::string_view(IsoSpec::elem_table_symbol[i]) != "Pn") // IsoSpec's bare protons
      return IsoSpec::elem_table_mass[i];
  for (const IsotopeRow& row : kRadioactiveLabels)
    if (row.AtNum == AtNum && row.MassNumber == MassNumber) return row.Mass;
  return std::nullopt;
}

double IsotopeMass(int32_t AtNum, int32_t MassNumber) {
  if (AtNum < 1 || AtNum > MaxAtNum || MassNumber < 1) return 0.0;
  if (MassNumber == IntAtWeight(AtNum)) return ExactAtWeight(AtNum);
  return TabulatedIsotopeMass(AtNum, MassNumber).value_or(static_cast<double>(MassNumber));
}

} // namespace vormi
