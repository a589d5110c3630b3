/*
 * Runs principal-component analysis with Eigen and stores the result in the friend fields of
 * TMatrix, which GetEigenResult and GetEigenValue read back. CalcPrincComp copies the chosen
 * block, centres it and forms the covariance or correlation matrix. It then decomposes that
 * matrix, orders and sign-fixes the eigenvectors, and writes them out component by component.
 */
#include "sibling/Vormi_math2.h"

#include <Eigen/Dense>
#include <cmath>

namespace vormi {

bool CalcPrincComp(TMatrix& Data, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                   int32_t LastRow, int32_t Option) {
  // Cleared before any check, so every false return, including a failed solver, leaves no analysis
  // behind.
  Data.FNrVars = 0;
  Data.FLoadings.clear();
  Data.FEigenValues.clear();

  if (Option != 1 && Option != 2) return false;
  if (FirstCol < 1 || LastCol > Data.NrOfColumns() || FirstCol > LastCol) return false;
  if (FirstRow < 1 || LastRow > Data.NrOfRows() || LastRow - FirstRow + 1 < 2) return false;

  const int vars = LastCol - FirstCol + 1;
  const int rows = LastRow - FirstRow + 1;
  Eigen::MatrixXd x(rows, vars);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < vars; ++c) {
      const double v = Data.GetVal(FirstCol + c, FirstRow + r);
      if (!std::isfinite(v)) return false;
      x(r, c) = v;
    }

  x.rowwise() -= x.colwise().mean();
  // Divides by rows - 1 to give the sample covariance; rows is at least 2 here.
  Eigen::MatrixXd cov = (x.transpose() * x) / static_cast<double>(rows - 1);
  if (Option == 2) {
    Eigen::VectorXd sd = cov.diagonal().cwiseSqrt();
    for (int i = 0; i < vars; ++i)
      for (int j = 0; j < vars; ++j)
        if (sd(i) > 0 && sd(j) > 0) cov(i, j) /= sd(i) * sd(j);
  }

  Eigen::MatrixXd loadings = Eigen::MatrixXd::Identity(vars, vars); // column k = component k
  Eigen::VectorXd values = cov.diagonal();
  // An all-zero matrix, where every column is constant, skips the solver and keeps the identity
  // with zero variances.
  if (cov.cwiseAbs().maxCoeff() > 0.0) {
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(cov);
    if (solver.info() != Eigen::Success) return false;
    // Eigen gives increasing eigenvalues: reverse for decreasing variance.
    loadings = solver.eigenvectors().rowwise().reverse();
    values = solver.eigenvalues().reverse();
    for (int k = 0; k < vars; ++k) {
      int largest = 0;
      for (int j = 1; j < vars; ++j)
        if (std::abs(loadings(j, k)) > std::abs(loadings(largest, k)) + 1e-12) largest = j;
      if (loadings(largest, k) < 0) loadings.col(k) = -loadings.col(k);
    }
    // Negating only the last column turns a determinant of -1 into +1 and leaves the other
    // components as fixed above.
    if (vars > 1 && loadings.determinant() < 0) loadings.col(vars - 1) *= -1.0;
  }

  Data.FNrVars = vars;
  Data.FLoadings.resize(static_cast<size_t>(vars) * static_cast<size_t>(vars));
  for (int k = 0; k < vars; ++k)
    for (int j = 0; j < vars; ++j)
      Data.FLoadings[static_cast<size_t>(k * vars + j)] = loadings(j, k);
  Data.FEigenValues.assign(values.data(), values.data() + vars);
  return true;
}

double GetEigenResult(const TMatrix& Data, int32_t k, int32_t j) {
  if (k < 1 || k > Data.FNrVars || j < 1 || j > Data.FNrVars) return 0.0;
  return Data.FLoadings[static_cast<size_t>((k - 1) * Data.FNrVars + (j - 1))];
}

double GetEigenValue(const TMatrix& Data, int32_t k) {
  if (k < 1 || k > static_cast<int32_t>(Data.FEigenValues.size())) return 0.0;
  return Data.FEigenValues[static_cast<size_t>(k - 1)];
}

} // namespace vormi
