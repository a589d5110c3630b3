/*
 * Stores cells row-major behind bounds checks. Every read and write passes through InRange, and
 * Resize zeroes all cells and drops the stored analysis.
 */
#include "sibling/Vormi_matrix.h"

#include <algorithm>

namespace vormi {

void TMatrix::Resize(int32_t Columns, int32_t Rows) {
  FColumns = std::max(Columns, 0);
  FRows = std::max(Rows, 0);
  FCells.assign(static_cast<size_t>(FColumns) * static_cast<size_t>(FRows), 0.0);
  FNrVars = 0;
  FLoadings.clear();
  FEigenValues.clear();
}

void TMatrix::SetVal(int32_t Column, int32_t Row, double Value) {
  if (!InRange(Column, Row)) return;
  // With 3 columns, cell (2, 2) sits at index 1 * 3 + 1 = 4.
  FCells[static_cast<size_t>(Row - 1) * static_cast<size_t>(FColumns) +
         static_cast<size_t>(Column - 1)] = Value;
}

double TMatrix::GetVal(int32_t Column, int32_t Row) const {
  if (!InRange(Column, Row)) return 0.0;
  return FCells[static_cast<size_t>(Row - 1) * static_cast<size_t>(FColumns) +
                static_cast<size_t>(Column - 1)];
}

} // namespace vormi
