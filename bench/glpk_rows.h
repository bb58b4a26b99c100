// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows of the weight solvers (coefficients of the years, then the right-hand side)
// as GLPK's sparse triplets, 1-based with the unused entry 0 GLPK expects.
#include "engine/least_squares.h"

#include <vector>

namespace tessaret::bench {

struct GlpkTriplets {
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0.0};
    int Count() const { return static_cast<int>(ia.size()) - 1; }
};

inline GlpkTriplets TripletsOf(const FloatRows& rows, int years) {
    GlpkTriplets t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < years; ++j) {
            if (rows[i][j] != 0.0f) {
                t.ia.push_back(static_cast<int>(i) + 1);
                t.ja.push_back(j + 1);
                t.ar.push_back(rows[i][j]);
            }
        }
    }
    return t;
}

} // namespace tessaret::bench
