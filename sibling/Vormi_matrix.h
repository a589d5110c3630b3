// A rectangular matrix of doubles addressed 1-based by (column, row).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Classes.h"
#include "platform/Export.h"

namespace vormi {

/// A matrix of doubles with columns 1..`NrOfColumns()` and rows 1..`NrOfRows()`.
/// Values set are read back unchanged. An index outside the matrix reads 0.0 and
/// writes nothing. It also keeps the result of the last principal-component
/// analysis run on it (`CalcPrincComp`).
class VORMI_API TMatrix : public TComponent {
public:
  explicit TMatrix(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  /// Gives the matrix `Columns` x `Rows` cells, all 0.0 (negative sizes count as
  /// 0). Forgets an earlier analysis.
  void Resize(int32_t Columns, int32_t Rows);
  int32_t NrOfColumns() const { return FColumns; }
  int32_t NrOfRows() const { return FRows; }

  void SetVal(int32_t Column, int32_t Row, double Value);
  double GetVal(int32_t Column, int32_t Row) const;

  std::string ClassName() const override { return "TMatrix"; }

private:
  friend bool CalcPrincComp(TMatrix&, int32_t, int32_t, int32_t, int32_t, int32_t);
  friend double GetEigenResult(const TMatrix&, int32_t, int32_t);
  friend double GetEigenValue(const TMatrix&, int32_t);

  bool InRange(int32_t Column, int32_t Row) const {
    return Column >= 1 && Column <= FColumns && Row >= 1 && Row <= FRows;
  }

  int32_t FColumns = 0;
  int32_t FRows = 0;
  std::vector<double> FCells; // row-major
  // Last analysis: FLoadings[(k - 1) * FNrVars + (j - 1)] is the weight of
  // variable j in component k; FEigenValues by decreasing variance.
  int32_t FNrVars = 0;
  std::vector<double> FLoadings;
  std::vector<double> FEigenValues;
};

} // namespace vormi
