// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Least-squares weights: the weights closest to 1 (sum of squared deviations) that meet
// the rows of a WeightEquations table, with weights >= 0 or > 0 and slacks >= 0 or > 0
// as the table's MustBePositive flags say. Constraints that cannot all be met are
// dropped from the lowest priority (the last row) upward.
//
//   LeastSquaresResult r = SolveLeastSquares(table);
//   r.weights[1..J], r.constraintState[1..n] (1 = met), r.kept[1..n], r.usedCount
//
// The run writes EQUATION.$$$ from the same table just before the call; the table is
// not changed by the solve.
#include "engine/equations.h"
#include "foundation/one_based.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tessaret {

// Rows of coefficients followed by their right-hand side, as the reduction uses them.
using FloatRows = std::vector<std::vector<float>>;

// Gauss-Jordan reduction in single precision of `rows` over the unknowns 1..nU (each
// row holds nU coefficients, then its right-hand side). A row that reduces to zero
// coefficients is deleted, whatever its right-hand side. `order` receives the column
// order: order[r - 1] is the pivot column (1-based) of row r. `rowIds`, when given,
// is kept parallel to the rows (deleted with them), so the caller knows which
// survived.
void ReduceRows(FloatRows& rows, std::vector<int>& order, int nU,
                std::vector<int>* rowIds = nullptr);

using ConstraintFlags = OneBased<std::int16_t, MaxConstraints>;

struct LeastSquaresResult {
    OneBased<float, MaxYears> weights{};
    ConstraintFlags constraintState{}; // 1 when the weights meet constraint c
    ConstraintFlags kept{};            // 1 when constraint c is in the final problem
    int usedCount = 0;                 // constraints kept
};

// May raise EInternalError.
LeastSquaresResult SolveLeastSquares(const WeightEquations& table);

// Satisfaction of every constraint row of the table as built by the weights
// w[1..J] (span of J values): 1 met, 0 not.
ConstraintFlags CheckConstraints(const WeightEquations& table, std::span<const float> weights);

} // namespace tessaret
