// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/weights_file.h"
#include "foundation/errors.h"
#include "testing_lines.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::Lines;

// Marks every year 1..years as selected; the indices start at 1.
SeriesWindow Window(int firstYear, int years) {
    SeriesWindow w;
    w.HistStrtYr = firstYear;
    w.NoFrcstsPssbl = years;
    for (int i = 1; i <= years; ++i) {
        w.SeriesSelected[i] = 1;
    }
    return w;
}

TEST(WeightsFile, LeastSquaresWeightsOfThirtyYears) {
    const SeriesWindow w = Window(1961, 30);
    UsableYearList usable;
    for (int y = 1961; y <= 1990; ++y) {
        usable.Years.push_back(static_cast<std::int16_t>(y));
    }
    const std::vector<float> weights(30, 1.0f);
    const ConstraintMark marks[] = {{"ABC", 1, true}, {"DUB", 100, false}};
    const std::vector<std::string> lines =
        Lines(WeightsFileText(LeastSquaresSummary(weights), marks, w, usable, weights));
    // Two header lines plus one line for each of the 30 years.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "Climate Tessaret (30, Sum(w): 30.000000, Sum(w2): 30.000000, Minimum)");
    // A slot of 100 prints as the two digits "00"; the flag becomes "+" for true and "-" for
    // false.
    EXPECT_EQ(lines[1], "  Year /using met. otlk prob. constr: ABC01+ DUB00-");
    EXPECT_EQ(lines[2], "  1961  1.000000");
}

TEST(WeightsFile, UnusableYearsAndWideWeights) {
    SeriesWindow w = Window(1990, 4);
    // Year 1991 is deselected and gets no line, while 1993 is selected but not usable and so gets
    // the marker value.
    w.SeriesSelected[2] = 0;
    UsableYearList usable;
    usable.Years = {1990, 1992};
    const std::vector<float> weights{100.0f, 0.25f};
    WeightsSummary lp;
    lp.LinearProgramming = true;
    lp.SolutionsSearched = 12;
    lp.OptimaAveraged = 3;
    // The usable years take the weights in order; a 100.000000 fills the whole field, leaving no
    // space after the year.
    EXPECT_EQ(Lines(WeightsFileText(lp, {}, w, usable, weights)),
              (std::vector<std::string>{"Climate Tessaret (12, 3)",
                                        "  Year /using met. otlk prob. constr:", "  1990100.000000",
                                        "  1992  0.250000", "  1993 -9.999999"}));

    const WeightsSummary wide = LeastSquaresSummary(std::vector<float>(150, 2.0f));
    // 150 weights of 2 give Sum(w) 300 and Sum(w2) 600, which fill their fields and leave no space
    // after the colon; a window of zero years adds no year lines.
    EXPECT_EQ(Lines(WeightsFileText(wide, {}, Window(1, 0), {}, {}))[0],
              "Climate Tessaret (150, Sum(w):300.000000, Sum(w2):600.000000, Maximum)");

    const std::vector<float> bad{std::nanf(""), 1.0f};
    // A NaN weight is refused with an exception rather than written.
    EXPECT_THROW(WeightsFileText(lp, {}, w, usable, bad), EInternalError);
}

// In a distributions run the rows are the groups' moment rows in group order,
// not the definition-file lines.
TEST(WeightsFile, EachLineReportsItsOwnGroupsRows) {
    // Lines 1..3 hold slots 1..3; group {3} comes first (rows 2), then {1, 2} (rows 3, 4).
    const GroupRows groups{{1, 2}, {3, 1, 2}};
    // The first group list holds the group sizes, the second their members in order.
    const int slotOfLine[] = {1, 2, 3};
    const std::int16_t rowState[] = {0, 1, 1};
    // Row states are read from row 2 on, entry i being row i + 2; a grouped line counts as met
    // only when every row of its group holds 1.
    EXPECT_EQ(LineSatisfaction(rowState, slotOfLine, &groups),
              (std::vector<bool>{true, true, false}));
    // One failing row of the group {1, 2} marks both of its lines as not met.
    const std::int16_t oneRowFails[] = {1, 1, 0};
    EXPECT_EQ(LineSatisfaction(oneRowFails, slotOfLine, &groups),
              (std::vector<bool>{false, false, true}));
    // Without groups, line k is row k + 1.
    EXPECT_EQ(LineSatisfaction(rowState, slotOfLine, nullptr),
              (std::vector<bool>{false, true, true}));
}

} // namespace
} // namespace tessaret
