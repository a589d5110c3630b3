// Principal-component analysis.
#pragma once

#include <cstdint>

#include "platform/Export.h"
#include "sibling/Vormi_matrix.h"

namespace vormi {

/// Principal-component analysis of the variables in columns `FirstCol`..`LastCol`
/// of `Data` over the observations in rows `FirstRow`..`LastRow`.
///
/// The data are centred on their column means; `Option` 1 analyses the covariance
/// matrix, `Option` 2 the correlation matrix (each variable scaled to unit
/// variance; a variable of zero variance is left unscaled). The covariance matrix
/// is decomposed symmetrically; components come by decreasing variance. Signs are
/// fixed so results are deterministic: in each component the weight of largest
/// magnitude is positive (the first of equal ones), except the last component,
/// whose sign makes the weight matrix a proper rotation (determinant +1), so that
/// rotating a molecule never mirrors it.
///
/// Returns False, and forgets any earlier analysis, when the ranges are empty or
/// outside the matrix, fewer than two rows are given, a value is not finite, or
/// `Option` is not 1 or 2. Data without any variance give True with the identity
/// as weights (the components are the variables themselves).
/// The result is kept with the matrix and read by `GetEigenResult`.
VORMI_API bool CalcPrincComp(TMatrix& Data, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                             int32_t LastRow, int32_t Option);

/// The weight (loading) of variable `j` in principal component `k` of the last
/// analysis of `Data` (both 1-based, 1 to the number of variables analysed): the
/// new coordinate k of a point is the sum over j of its centred or raw coordinate
/// j times this weight. 0.0 when there is no analysis or an index is out of range.
VORMI_API double GetEigenResult(const TMatrix& Data, int32_t k, int32_t j);

/// The variance along component `k` of the last analysis of `Data` (1-based);
/// 0.0 when there is none.
VORMI_API double GetEigenValue(const TMatrix& Data, int32_t k);

} // namespace vormi
