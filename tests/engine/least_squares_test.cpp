// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/least_squares.h"
#include "support/weight_tables.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace tessaret {
namespace {

// 0/1 coefficients over J years: 1 for the listed years (1-based).
std::vector<float> ClassRow(int years, const std::set<int>& in) {
    // Years must lie in 1..years; for example, years 30 and {1, 2} give ones in entries 0 and 1
    // and zeros in the other 28.
    std::vector<float> a(years, 0.0f);
    for (int y : in) {
        a[y - 1] = 1.0f;
    }
    return a;
}

// Both ends are included; from greater than to gives an empty set.
std::set<int> Range(int from, int to) {
    std::set<int> s;
    for (int y = from; y <= to; ++y) {
        s.insert(y);
    }
    return s;
}

// One test constraint: the years of its class, how its slack is treated, and its right-hand side,
// which is a sum of weights over those years.
struct Row {
    std::set<int> years;
    SlackKind slack;
    float rhs;
};

// Each Row becomes a 0/1 coefficient row over all years, and all of them go to MakeWeightTable in
// their listed order, which is the order the result's per-row arrays follow.
WeightEquations Table(int years, bool allYears, const std::vector<Row>& rows) {
    std::vector<testing::TestRow> filled;
    for (const Row& r : rows) {
        filled.push_back({ClassRow(years, r.years), r.slack, r.rhs});
    }
    return testing::MakeWeightTable(years, allYears, false, filled);
}

// kept and met list one entry per row, in the order of rows; expectedWeights gives one weight
// shared by every year in each set.
struct EdgeCase {
    const char* name;
    int years;
    bool allYears;
    std::vector<Row> rows;
    std::vector<std::pair<std::set<int>, float>> expectedWeights; // years -> weight
    std::vector<int> kept;
    std::vector<int> met;
};

class LeastSquaresEdge : public ::testing::TestWithParam<EdgeCase> {};

// The result's per-row arrays are indexed from 1, so case row i is compared at i + 1. usedCount
// must equal the number of rows the case expects kept.
TEST_P(LeastSquaresEdge, WeightsKeptAndMet) {
    const EdgeCase& c = GetParam();
    const WeightEquations t = Table(c.years, c.allYears, c.rows);
    const LeastSquaresResult r = SolveLeastSquares(t);
    for (const auto& [years, weight] : c.expectedWeights) {
        for (int y : years) {
            EXPECT_NEAR(r.weights[y], weight, 2E-6) << "year " << y;
        }
    }
    // The expected count of rows in use is the sum of the 0/1 kept flags.
    int used = 0;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(r.kept[i + 1], c.kept[i]) << "kept " << i + 1;
        EXPECT_EQ(r.constraintState[i + 1], c.met[i]) << "met " << i + 1;
        used += c.kept[i];
    }
    EXPECT_EQ(r.usedCount, used);
}

// The 30-year cases split the years into a class of 10 and the other 20.
const std::set<int> Class10 = Range(1, 10);
const std::set<int> Rest20 = Range(11, 30);

// The weights of 30 years sum to 30, with all 1 when no row binds. EqualityHalf puts 15 on 10
// years, so each gets 1.5, and the other 20 share the remaining 15 at 0.75 each. ActiveAtMost caps
// the class at 6, giving 0.6 each and 24 / 20 = 1.2 for the rest. In ContradictoryEqualities only
// the first row holds: 0.9 inside and 21 / 20 = 1.05 outside. In MinimumNotStoppedAtBounds, year 4
// sits at 0.232 and the seven other years share 7.768. That puts years 2 and 4 at about 1.342,
// under 1.52.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeastSquaresEdge,
    ::testing::Values(
        EdgeCase{"NoConstraints", 30, false, {}, {{Range(1, 30), 1.0f}}, {}, {}},
        EdgeCase{"EqualityHalf",
                 30,
                 false,
                 {{Class10, SlackKind::None, 15.0f}},
                 {{Class10, 1.5f}, {Rest20, 0.75f}},
                 {1},
                 {1}},
        EdgeCase{"InactiveAtMost",
                 30,
                 false,
                 {{Class10, SlackKind::NonStrict, 12.0f}},
                 {{Range(1, 30), 1.0f}},
                 {1},
                 {1}},
        EdgeCase{"ActiveAtMost",
                 30,
                 false,
                 {{Class10, SlackKind::NonStrict, 6.0f}},
                 {{Class10, 0.6f}, {Rest20, 1.2f}},
                 {1},
                 {1}},
        EdgeCase{"StrictSlackNotPositiveDrops",
                 30,
                 false,
                 {{Class10, SlackKind::Strict, 6.0f}},
                 {{Range(1, 30), 1.0f}},
                 {0},
                 {0}},
        EdgeCase{"AllYearsZeroProbabilityDrops",
                 30,
                 true,
                 {{Class10, SlackKind::None, 0.0f}},
                 {{Range(1, 30), 1.0f}},
                 {0},
                 {0}},
        EdgeCase{"IdenticalSecondVanishes",
                 30,
                 false,
                 {{Class10, SlackKind::None, 15.0f}, {Class10, SlackKind::None, 15.0f}},
                 {{Class10, 1.5f}, {Rest20, 0.75f}},
                 {1, 0},
                 {1, 1}},
        EdgeCase{"ContradictoryEqualities",
                 30,
                 false,
                 {{Class10, SlackKind::None, 9.0f}, {Class10, SlackKind::None, 18.0f}},
                 {{Class10, 0.9f}, {Rest20, 1.05f}},
                 {1, 0},
                 {1, 0}},
        // Closest point with the first row bounding year 4 and the second row slack.
        EdgeCase{"MinimumNotStoppedAtBounds",
                 8,
                 false,
                 {{{4}, SlackKind::NonStrict, 0.232f}, {{2, 4}, SlackKind::NonStrict, 1.52f}},
                 {{{4}, 0.232f}, {{1, 2, 3, 5, 6, 7, 8}, 7.768f / 7.0f}},
                 {1, 1},
                 {1, 1}},
        // sum <= 2 meets sum <= 3 as well: neither is dropped.
        EdgeCase{"NestedAtMostRowsBothKept",
                 30,
                 false,
                 {{Class10, SlackKind::NonStrict, 3.0f}, {Class10, SlackKind::NonStrict, 2.0f}},
                 {{Class10, 0.2f}, {Rest20, 1.4f}},
                 {1, 1},
                 {1, 1}},
        // Probability 1 on a third of the years: weight 3 inside, 0 outside.
        EdgeCase{"CertainClassKept",
                 30,
                 false,
                 {{Class10, SlackKind::None, 30.0f}},
                 {{Class10, 3.0f}, {Rest20, 0.0f}},
                 {1},
                 {1}},
        // Only the strict weights of the years would have to be zero: the lower row goes.
        EdgeCase{"AllYearsLowerPriorityDropped",
                 30,
                 true,
                 {{Class10, SlackKind::None, 15.0f}, {Range(11, 20), SlackKind::None, 0.0f}},
                 {{Class10, 1.5f}, {Rest20, 0.75f}},
                 {1, 0},
                 {1, 0}}),
    [](const ::testing::TestParamInfo<EdgeCase>& test) { return std::string(test.param.name); });

// Each row holds coefficients followed by its right-hand side. Row 2 has twice row 1's
// coefficients but right-hand side 5 instead of 4, so eliminating against row 1 leaves it with no
// pivot, and its id drops out.
TEST(ReduceRows, PivotOrderAndVanishingRows) {
    // x2 + x3 = 2; 2 x2 + 2 x3 = 5 (contradicts the first); x1 + x3 = 3.
    FloatRows rows{{0, 1, 1, 2}, {0, 2, 2, 5}, {1, 0, 1, 3}};
    // ids follows the surviving rows, so a dropped row's number disappears from it.
    std::vector<int> order, ids{1, 2, 3};
    ReduceRows(rows, order, 3, &ids);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // Row 1 pivots on column 2 (moved to the front), row 2 on column 1.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    // Both kept rows come back unchanged: row 1 already has 1 in its pivot column, and row 3 has 0
    // in column 2, so eliminating on column 2 leaves it as it was.
    EXPECT_EQ(rows[0], (std::vector<float>{0, 1, 1, 2}));
    EXPECT_EQ(rows[1], (std::vector<float>{1, 0, 1, 3}));
}

} // namespace
} // namespace tessaret
