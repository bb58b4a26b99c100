// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/constraint_rows.h"
#include "engine/distributions.h"
#include "engine/group_fits.h"
#include "foundation/errors.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

// 30 reference values 1..30 (given in descending order) and 40 usable years
// with values 0.5, 1.0, ..., 20.0: the lower tercile is 10, the upper 20.
PeriodSample Sample(bool precipitation = false) {
    PeriodSample s;
    std::vector<float> ref;
    // Filled from 30 down to 1; the rows below still expect the terciles 10 and 20 from values
    // given in this order.
    for (int i = 30; i >= 1; --i) {
        ref.push_back(static_cast<float>(i));
    }
    std::vector<float> x;
    // Year i holds 0.5 * i: years 1..20 lie at or below 10, years 21..40 lie in (10, 20], and year
    // 40 is exactly 20. YearsWhere rebuilds the same values to form the expected rows.
    for (int i = 1; i <= 40; ++i) {
        x.push_back(0.5f * static_cast<float>(i));
    }
    s.RefCount = 30;
    s.SampleCount = 40;
    // Only one variable is filled and flagged. A statement about the other variable must be
    // rejected, as the precipitation case in RejectedRows shows for a temperature sample.
    if (precipitation) {
        s.HasP = true;
        s.RefP = ref;
        s.SampleP = x;
    } else {
        s.HasT = true;
        s.RefT = ref;
        s.SampleT = x;
    }
    return s;
}

std::vector<float> YearCoefficients(const EquationRows& t, int r) {
    std::vector<float> v;
    // Columns 1..YearCount are the year columns, one per usable year. Slack columns come after
    // them, which is why the first slack of a 40-year table is column 41.
    for (int c = 1; c <= t.YearCount(); ++c) {
        v.push_back(t.Coefficient(r, c));
    }
    return v;
}

// 1 for the years whose value v satisfies the predicate.
template <typename Pred> std::vector<float> YearsWhere(Pred pred) {
    std::vector<float> v;
    for (int i = 1; i <= 40; ++i) {
        // Element i - 1 stands for year column i, so the vector compares element by element with
        // YearCoefficients.
        v.push_back(pred(0.5f * static_cast<float>(i)) ? 1.0f : 0.0f);
    }
    return v;
}

TEST(StatementRows, CountingRowsOfTheLeastSquaresTable) {
    const PeriodSample sample = Sample();
    // A 40-year table already holds one row before any statement is added, so the first statement
    // lands on row 2.
    WeightEquations t(40, 5, 1, 2, 1961, false, false);

    // Band 0..333 with probability 250 gives an equality. It counts the years at or below the
    // lower tercile 10, and its right-hand side is 0.250 * 40 = 10. An equality gets no slack
    // column (0).
    ASSERT_TRUE(AddStatementRow(t, sample, {3, 0, 333, 250})); // "="
    EXPECT_EQ(YearCoefficients(t, 2), YearsWhere([](float x) { return x <= 10; }));
    EXPECT_FLOAT_EQ(t.RightHandSide(2), 10.0f);
    EXPECT_EQ(t.SlackColumnOfRow(2), 0);

    // The right-hand side is (1 - 0.400) * 40 = 24 over the years above 10. The row's slack takes
    // the first slack column, 41, with coefficient 1 and no sign requirement.
    ASSERT_TRUE(AddStatementRow(t, sample, {4, 0, 333, 400})); // ">=": years above the tercile
    EXPECT_EQ(YearCoefficients(t, 3), YearsWhere([](float x) { return x > 10; }));
    EXPECT_FLOAT_EQ(t.RightHandSide(3), 24.0f);
    EXPECT_EQ(t.SlackColumnOfRow(3), 41);
    EXPECT_EQ(t.Coefficient(3, 41), 1.0f);
    EXPECT_FALSE(t.MustBePositive(41));

    // The middle band counts years in (10, 20]. A strict row gets a fresh slack column (42) that
    // must be positive, and the previous row's slack column stays zero here.
    ASSERT_TRUE(AddStatementRow(t, sample, {1, 333, 667, 300})); // "<": strict slack
    EXPECT_EQ(YearCoefficients(t, 4), YearsWhere([](float x) { return x > 10 && x <= 20; }));
    EXPECT_TRUE(t.MustBePositive(42));
    EXPECT_EQ(t.Coefficient(4, 41), 0.0f);

    // The full band 0..1000 covers every year. Its right-hand side is 0.900 * 40 = 36, and its
    // non-strict slack (column 43) need not be positive.
    ASSERT_TRUE(AddStatementRow(t, sample, {2, 0, 1000, 900})); // the certain event, "<="
    EXPECT_EQ(YearCoefficients(t, 5), YearsWhere([](float) { return true; }));
    EXPECT_FALSE(t.MustBePositive(43));
    EXPECT_FLOAT_EQ(t.RightHandSide(5), 36.0f);
}

TEST(StatementRows, LinearProgrammingRowsAreEqualitiesOrAtMost) {
    const PeriodSample sample = Sample(true);
    // Here codes 11 and 15 give "at most" rows and code 13 gives an equality. On the same upper
    // band, code 13 counts the years above 20, while code 15 counts the years at or below 20, with
    // (1 - 0.250) * 40 = 30 on the right.
    LpEquations t(40, false, 1961, 3);
    ASSERT_TRUE(AddStatementRow(t, sample, {11, 0, 333, 250}));
    ASSERT_TRUE(AddStatementRow(t, sample, {13, 667, 1000, 250}));
    ASSERT_TRUE(AddStatementRow(t, sample, {15, 667, 1000, 250}));
    EXPECT_FALSE(t.RowIsEquality(2));
    EXPECT_TRUE(t.RowIsEquality(3));
    EXPECT_FALSE(t.RowIsEquality(4));
    EXPECT_EQ(YearCoefficients(t, 3), YearsWhere([](float x) { return x > 20; }));
    EXPECT_EQ(YearCoefficients(t, 4), YearsWhere([](float x) { return x <= 20; }));
    EXPECT_FLOAT_EQ(t.RightHandSide(4), 30.0f);
}

TEST(StatementRows, RejectedRows) {
    PeriodSample few = Sample();
    few.RefT.resize(1);
    few.RefCount = 1;
    PeriodSample infinite = Sample();
    infinite.SampleT[3] = INFINITY;
    PeriodSample nan = Sample();
    nan.RefT[3] = NAN;
    const PeriodSample sample = Sample();
    const struct {
        const PeriodSample* sample;
        RowStatement statement;
    } cases[] = {
        {&sample, {3, 0, 333, 1001}}, // probability above one
        {&sample, {3, -1, 333, 100}}, // negative quantile probability
        {&sample, {8, 0, 333, 100}},  // not in use
        {&sample, {13, 0, 333, 100}}, // precipitation, but the sample holds temperature
        {&few, {3, 0, 333, 100}},     // one reference value
    };
    // Each case gets a fresh table, and both builders must refuse the statement. Since nothing is
    // added, RowCount stays at the initial row.
    for (const auto& c : cases) {
        WeightEquations t(40, 1, 0, 0, 1961, false, false);
        EXPECT_FALSE(AddStatementRow(t, *c.sample, c.statement));
        EXPECT_FALSE(AddQuantileRow(t, *c.sample, c.statement));
        EXPECT_EQ(t.RowCount(), 1);
    }
    // With no sample years and a zero-year table, even a valid statement is refused.
    PeriodSample noYears = Sample();
    noYears.SampleT.clear();
    WeightEquations t(0, 1, 0, 0, 3000, false, false);
    EXPECT_FALSE(AddStatementRow(t, noYears, {3, 0, 333, 100}));
}

TEST(QuantileRows, PointOfAOneSidedEquality) {
    const PeriodSample sample = Sample(true);
    // AddQuantileRow stores the point of a one-sided equality instead of a count: its threshold is
    // the tercile, and its right-hand side is the cumulative probability there, 1 - 0.4 = 0.6 for
    // the upper band and 0.3 for the lower.
    LpEquations t(40, true, 1961, 4);
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 400})); // P[X > q.667] = 0.4
    EXPECT_EQ(t.RowThreshold(2), 20.0f);
    EXPECT_FLOAT_EQ(t.RightHandSide(2), 0.6f);
    // The row keeps the number of years it was built from, so later fits can divide by it.
    EXPECT_EQ(t.RowSampleSize(2), 40);
    EXPECT_TRUE(t.RowIsEquality(2));
    EXPECT_EQ(t.Coefficient(2, 40), 20.0f);                    // the sample value itself, for now
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 0, 333, 300})); // P[X <= q.333] = 0.3
    EXPECT_EQ(t.RowThreshold(3), 10.0f);
    EXPECT_FLOAT_EQ(t.RightHandSide(3), 0.3f);

    EXPECT_FALSE(AddQuantileRow(t, sample, {13, 333, 667, 300})); // two-sided
    EXPECT_FALSE(AddQuantileRow(t, sample, {12, 0, 333, 300}));   // not an equality
    // Only the two accepted points were added beside the initial row.
    EXPECT_EQ(t.RowCount(), 3);
}

TEST(Groups, RowOrderFollowsTheLowestPriorityMember) {
    // Slots 1..5 on lines 1..5; group 1 = {5, 1}, group 2 = {3}.
    const std::vector<int> lineOfSlot{0, 1, 2, 3, 4, 5};
    const std::vector<int> codeOfSlot{0, 4, 0, 7, 0, 1};
    const OrderedGroups o = OrderGroups({{2, 1}, {5, 1, 3}}, lineOfSlot, codeOfSlot);
    EXPECT_EQ(o.Sizes, (std::vector<int>{1, 2}));
    // The kind of group {5, 1} is 1, the code of slot 5, not the 4 of slot 1.
    EXPECT_EQ(o.Kinds, (std::vector<int>{7, 1}));
    EXPECT_EQ(o.Members, (std::vector<int>{3, 5, 1}));

    // A negative size marks a failed group. Its two members are listed after skipping the one
    // member of the group before it.
    EXPECT_EQ(FailedMembers(std::vector<int>{1, -2}, o.Members), (std::vector<int>{5, 1}));
    EXPECT_TRUE(FailedMembers(std::vector<int>{1, 2}, o.Members).empty());

    // Sizes that add up to more than the members given, a group of four, and a member beyond the
    // slot tables each throw.
    EXPECT_THROW(OrderGroups({{2, 2}, {5, 1, 3}}, lineOfSlot, codeOfSlot), EInternalError);
    EXPECT_THROW(OrderGroups({{4}, {5, 1, 3, 2}}, lineOfSlot, codeOfSlot), EInternalError);
    EXPECT_THROW(OrderGroups({{1}, {9}}, lineOfSlot, codeOfSlot), EInternalError);
}

} // namespace
} // namespace tessaret

namespace tessaret {
namespace {

TEST(FitGroups, ExponentialGroupRequiresTheFittedMean) {
    const PeriodSample sample = Sample(true);
    // The last argument is true here, unlike the tables of the counting-row tests.
    WeightEquations t(40, 1, 0, 0, 1961, false, true);
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 400}));
    std::vector<int> sizes{1};
    ASSERT_TRUE(FitGroups(t, sizes, std::vector<int>{kDistributionExponential1}));
    // The exponential CDF 1 - exp(-x / m) = 0.6 at x = 20 gives exp(-20 / m) = 0.4, so m = 20 /
    // -ln 0.4. The row becomes a mean row with each year's value divided by 40.
    EXPECT_NEAR(t.RightHandSide(2), 20.0 / -std::log(0.4), 1e-3);
    EXPECT_FLOAT_EQ(t.Coefficient(2, 1), 0.5f / 40);
    EXPECT_FLOAT_EQ(t.Coefficient(2, 40), 20.0f / 40);
}

TEST(FitGroups, PointsAreOrderedByThresholdBeforeTheFit) {
    const PeriodSample sample = Sample(true);
    LpEquations t(40, true, 1961, 2);
    // The points are added out of order. The fit still expects the mean 15, halfway between 10 and
    // 20 for the symmetric normal.
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 300})); // (20, 0.7)
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 0, 333, 300}));    // (10, 0.3)
    std::vector<int> sizes{2};
    ASSERT_TRUE(FitGroups(t, sizes, std::vector<int>{kDistributionNormal2}));
    EXPECT_NEAR(t.RightHandSide(2), 15.0, 1e-3);
    const float m1 = t.RightHandSide(2);
    EXPECT_GT(t.RightHandSide(3), 0.0f);
    // The second row of a two-point normal group becomes a variance row: each coefficient is the
    // squared deviation from the fitted mean over n - 1 = 39, and its right-hand side is positive.
    EXPECT_FLOAT_EQ(t.Coefficient(3, 1), (0.5f - m1) * (0.5f - m1) / 39);
}

TEST(FitGroups, LogarithmicKindsKeepValuesWithoutALogarithm) {
    PeriodSample sample = Sample(true);
    // A zero value has no logarithm, so in a log-based fit its coefficient is 0, while year 40
    // gets ln 20 / 40.
    sample.SampleP[0] = 0;
    WeightEquations t(40, 2, 0, 0, 1961, false, true);
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 0, 333, 300}));
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 300}));
    std::vector<int> sizes{2};
    ASSERT_TRUE(FitGroups(t, sizes, std::vector<int>{kDistributionLogNormal2}));
    EXPECT_EQ(t.Coefficient(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(t.Coefficient(2, 40), static_cast<float>(std::log(20.0f)) / 40);
}

TEST(FitGroups, AFailedGroupKeepsItsRowsAndTheOthersAreFitted) {
    const PeriodSample sample = Sample(true);
    WeightEquations t(40, 4, 0, 0, 1961, false, true);
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 400})); // group 1: code 0
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 400})); // group 2: Ex1
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 0, 333, 300}));    // group 3: Ex1 with 2 points
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 300}));
    std::vector<int> sizes{1, 1, 2};
    // Group 1 has code 0 and group 3 asks for an exponential fit of two points, so both fail.
    // Their sizes are negated, while group 2 is still fitted.
    EXPECT_FALSE(FitGroups(
        t, sizes, std::vector<int>{0, kDistributionExponential1, kDistributionExponential1}));
    EXPECT_EQ(sizes, (std::vector<int>{-1, 1, -2}));
    // Rows of failed groups keep the raw values and probabilities from AddQuantileRow. Row 3, in
    // the fitted group, holds 20 / 40 = 0.5.
    EXPECT_EQ(t.Coefficient(2, 40), 20.0f);
    EXPECT_FLOAT_EQ(t.RightHandSide(2), 0.6f);
    EXPECT_FLOAT_EQ(t.Coefficient(3, 40), 0.5f);
    EXPECT_EQ(t.Coefficient(5, 40), 20.0f);
    // With members {4, 1, 2, 3}, the failed groups (size 1, then size 2) yield 4, then 2 and 3.
    // The member 1 of the fitted group is skipped.
    EXPECT_EQ(FailedMembers(sizes, std::vector<int>{4, 1, 2, 3}), (std::vector<int>{4, 2, 3}));
}

TEST(FitGroups, OneYearGivesNoVarianceRow) {
    PeriodSample sample = Sample(true);
    sample.SampleP.resize(1);
    sample.SampleCount = 1;
    // With one year, the variance divisor n - 1 is 0, so a two-point normal cannot be fitted. The
    // group is marked -2 and the second row keeps its raw value 0.5.
    LpEquations t(1, true, 1961, 2);
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 0, 333, 300}));
    ASSERT_TRUE(AddQuantileRow(t, sample, {13, 667, 1000, 300}));
    std::vector<int> sizes{2};
    EXPECT_FALSE(FitGroups(t, sizes, std::vector<int>{kDistributionNormal2}));
    EXPECT_EQ(sizes[0], -2);
    EXPECT_EQ(t.Coefficient(3, 1), 0.5f);
}

} // namespace
} // namespace tessaret
