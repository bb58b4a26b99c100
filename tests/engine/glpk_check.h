// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GLPK as an independent referee of the weight solvers.
#include <vector>

namespace tessaret::testing {

enum class RowSense { Equal, AtMost };

struct LinearProblem {
    int n = 0;                             // variables
    std::vector<std::vector<double>> rows; // n coefficients each
    std::vector<double> rhs;
    std::vector<RowSense> sense;
    std::vector<bool> free;        // per variable: no lower bound 0
    std::vector<double> objective; // maximised
};

struct LinearSolution {
    bool optimal = false;
    double value = 0;
    std::vector<double> x;
    std::vector<double> rowDual; // per row
};

LinearSolution SolveWithGlpk(const LinearProblem& p);

} // namespace tessaret::testing
