// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Least-squares tables filled directly from rows, for the solver tests and the
// solver dump of the bench.
#include "engine/equations.h"

#include <vector>

namespace tessaret::testing {

struct TestRow {
    std::vector<float> a; // one coefficient per year
    SlackKind slack = SlackKind::None;
    float rhs = 0;
};

// The slack counts are those the rows need.
inline WeightEquations MakeWeightTable(int years, bool allYears, bool distributions,
                                       const std::vector<TestRow>& rows) {
    int strict = 0, nonStrict = 0;
    for (const TestRow& r : rows) {
        strict += r.slack == SlackKind::Strict;
        nonStrict += r.slack == SlackKind::NonStrict;
    }
    WeightEquations t(years, static_cast<int>(rows.size()), strict, nonStrict, 1971, allYears,
                      distributions);
    for (const TestRow& r : rows) {
        t.AddRow(r.a, r.slack, r.rhs);
    }
    return t;
}

} // namespace tessaret::testing
