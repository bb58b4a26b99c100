// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from the tests that include the statement record: the equation
// tables have a relation type of their own.
#include "engine/lp_solver.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// A search that ended early is never a plain success, even with one solution
// searched and one optimum.
TEST(LpResultCode, StatusAndCountsDecide) {
    LpResult r;
    r.solutionsSearched = 1;
    r.optimaAveraged = 1;
    EXPECT_EQ(r.ResultCode(), 0);
    r.status = LpDivisionByZero;
    EXPECT_EQ(r.ResultCode(), 7);
    r.status = LpSuccess;
    r.optimaAveraged = 2;
    r.solutionsSearched = 2;
    EXPECT_EQ(r.ResultCode(), 7);
}

} // namespace
} // namespace tessaret
