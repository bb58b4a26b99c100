// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/equations.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>
#include <vector>

namespace tessaret {
namespace {

// The arguments are 4 years, 3 constraints, 1 strict slack and 1 non-strict slack, so there are 4
// + 2 = 6 columns. Row 1 is the sum row of ones, with the year count as its right-hand side.
TEST(WeightEquations, SumRowSlackColumnsInRowOrderAndCapacity) {
    // 4 years, three constraints: "<" then "=" then ">=".
    WeightEquations t(4, 3, 1, 1, 1971, false, false);
    EXPECT_EQ(t.ColumnCount(), 6);
    EXPECT_EQ(t.RowCount(), 1);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(t.Coefficient(1, c), 1.0f);
    }
    EXPECT_EQ(t.RightHandSide(1), 4.0f);
    // max(4, min(4, 6) + 1) + 4 years that may be bounded
    EXPECT_EQ(t.RowCapacity(), 9);

    const std::vector<float> a{1, 0, 1, 0};
    // AddRow returns the number of the new row. Slack columns follow the year columns in the order
    // their rows are added: the strict row gets 5 and the non-strict row gets 6.
    EXPECT_EQ(t.AddRow(a, SlackKind::Strict, 1.2f), 2);
    EXPECT_EQ(t.AddRow(a, SlackKind::None, 2.0f), 3);
    EXPECT_EQ(t.AddRow(a, SlackKind::NonStrict, 2.4f), 4);
    EXPECT_EQ(t.SlackCount(), 2);
    EXPECT_EQ(t.SlackColumnOfRow(2), 5);
    // A row added without a slack reports slack column 0.
    EXPECT_EQ(t.SlackColumnOfRow(3), 0);
    EXPECT_EQ(t.SlackColumnOfRow(4), 6);
    EXPECT_EQ(t.Coefficient(2, 5), 1.0f);
    EXPECT_EQ(t.Coefficient(4, 5), 0.0f);
    // Only the strict slack column must be positive. Year columns must not while the all-years
    // flag is false.
    EXPECT_TRUE(t.MustBePositive(5));
    EXPECT_FALSE(t.MustBePositive(6));
    EXPECT_FALSE(t.MustBePositive(1));
    // A row holds its 6 coefficients followed by its right-hand side.
    EXPECT_EQ(t.Row(4).size(), 7u);
    EXPECT_EQ(t.Row(4)[6], 2.4f);
    // The table holds exactly the constraints it was made for.
    EXPECT_THROW(t.AddRow(a, SlackKind::None, 1.0f), EBadCallIntErr);
}

// With the all-years flag set, every year column must be positive.
TEST(WeightEquations, AllYearsMakesEveryYearStrictAndRefusesUncountedSlacks) {
    WeightEquations t(3, 2, 0, 1, 1990, true, false);
    EXPECT_TRUE(t.MustBePositive(1));
    EXPECT_TRUE(t.MustBePositive(3));
    EXPECT_EQ(t.RowCapacity(), 4); // max(3, min(3, 4) + 1)
    const std::vector<float> a{0, 1, 1};
    t.AddRow(a, SlackKind::NonStrict, 1.0f);
    // No strict slack was counted at construction, so a strict row is refused.
    EXPECT_THROW(t.AddRow(a, SlackKind::Strict, 1.0f), EBadCallIntErr);
}

// Row 1 exists from construction and is an equality. An added row is an inequality when its flag
// is false.
TEST(LpEquations, RowsAndKinds) {
    LpEquations t(3, true, 1980, 2);
    EXPECT_TRUE(t.RowIsEquality(1));
    EXPECT_TRUE(t.Distributions());
    EXPECT_EQ(t.FirstUsableYear(), 1980);
    const std::vector<float> a{0.5f, 1.5f, 2.5f};
    EXPECT_EQ(t.AddRow(a, false, 1.0f), 2);
    // RowSampleSize and RowThreshold return references, so the test sets them by assignment.
    t.RowSampleSize(2) = 3;
    t.RowThreshold(2) = 1.25f;
    EXPECT_FALSE(t.RowIsEquality(2));
    EXPECT_EQ(t.Coefficient(2, 2), 1.5f);
    EXPECT_EQ(t.RowThreshold(2), 1.25f);
    // Only rows 1 and 2 exist, so row 3 is refused, as is a row with the wrong number of
    // coefficients.
    EXPECT_THROW(t.Coefficient(3, 1), EBadCallIntErr);
    EXPECT_THROW(t.AddRow(std::vector<float>{1, 1}, true, 1.0f), EBadCallIntErr);
}

// The ten codes give four strict and four non-strict slacks. Code 14 reads as "at least", and 6 is
// not a relation code.
TEST(Equations, RelationCodesAndSlackCounts) {
    const std::vector<int> codes{1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    const SlackCounts counts = CountSlacks(codes);
    EXPECT_EQ(counts.strict, 4);
    EXPECT_EQ(counts.nonStrict, 4);
    EXPECT_EQ(RelationOfCode(14), RowRelation::AtLeast);
    EXPECT_EQ(RelationOfCode(6), RowRelation::Invalid);
}

} // namespace
} // namespace tessaret
