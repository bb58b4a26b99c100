// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_files.h"
#include "engine/equations.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "testing_lines.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::Lines;

// A sample that has only temperature must write its precipitation lines as "No Reference
// Precipitation" and "No Sample Precipitation". The test then checks that a value the writer
// cannot write raises an error instead of appearing in the text.
TEST(SamplesFile, BlockOfATemperatureOnlySample) {
    SampleTable t;
    t.FindOrAddSample({TDate::Of(1, 1, 2005), TDate::Of(31, 3, 2005), 1971, 2000, 1},
                      SampleVariable::Temperature);
    // The first sample added is at index 1, which the text shows as "Sample No.   1".
    PeriodSample& r = t[1];
    // Stored values are written divided by 100 with two decimals: 123 and -45 become 1.23 and
    // -0.45, and 1000 and 5 become 10.00 and 0.05.
    r.RefT = {123, -45};
    r.RefCount = 2;
    r.SampleT = {1000, 5};
    r.SampleCount = 2;
    // The last sample year is the first year plus the count minus one: 1990 + 2 - 1 = 1991.
    r.FirstSampleYear = 1990;
    const std::vector<std::string> areas{"ABC"};
    const std::string text = SamplesFileText(t, areas);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{
                               "Sample No.   1; Application No.   1 (ABC)",
                               "Climate Outlook Start Date :  1  1 2005",
                               "Climate Outlook End Date :   31  3 2005",
                               "Number of Reference Years:    2; from 1971 to 2000",
                               "Reference Temperatures:      1.23   -0.45",
                               "No Reference Precipitation",
                               "Number of Sample Years:        2; from 1990 to 1991",
                               "   Sample Temperatures:     10.00    0.05",
                               "   No Sample Precipitation",
                           }));
    // Lines drops the line ends, so the raw text is searched to confirm that each line ends in CR
    // LF.
    EXPECT_NE(text.find("1991\r\n"), std::string::npos);

    // A NaN sample temperature must make the writer throw rather than write the value.
    r.SampleT[1] = std::nanf("");
    EXPECT_THROW(SamplesFileText(t, areas), EInternalError);
}

// AppendRealW appends to existing text and must add exactly what RealW returns, for every value
// and layout.
TEST(EquationFile, NumbersAreWrittenAsTheGeneralFormatterWritesThem) {
    const float values[] = {0.0f,     -0.0f,   1.0f,        -1.0f,       2.0f,    9.0f,    10.0f,
                            -12.0f,   150.0f,  16777215.0f, 16777216.0f, -3.0e9f, 1.0e20f, 0.5f,
                            1.5f,     2.5f,    -0.5f,       0.125f,      0.375f,  0.0005f, -0.0004f,
                            1.2f,     12.25f,  178026.75f,  -15791.341f, 0.999f,  0.9995f, 99.9996f,
                            1.0e-30f, 3.4e38f, -3.4e38f,    1.0e-45f};
    // Widths 0, 1 and 4 are narrower than most of these numbers, so the field has to grow to fit
    // them.
    const struct {
        int width;
        int decimals;
    } layouts[] = {{1, 0}, {10, 3}, {10, 6}, {0, 2}, {4, 1}};
    for (const float v : values) {
        for (const auto& l : layouts) {
            std::string text = "x";
            AppendRealW(text, v, l.width, l.decimals);
            EXPECT_EQ(text, "x" + RealW(v, l.width, l.decimals))
                << static_cast<double>(v) << " " << l.width << ":" << l.decimals;
        }
    }
    // Ties at the last decimal (k / 2^m) and a spread of magnitudes, signs and digits.
    std::uint32_t state = 12345u;
    // A fixed linear congruential sequence makes each run test the same 20000 pairs, so a failure
    // can be repeated.
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        // A 20-bit integer centred on 0 and divided by 2048 gives exact binary fractions in about
        // [-256, 256). At few decimals many of these fall exactly halfway between two outputs.
        const float tie = static_cast<float>(static_cast<int>(state >> 12) - (1 << 19)) / 2048.0f;
        // A 24-bit fraction in [0, 1) is scaled by 2 to a power from -16 to 31, and bit 7 of the
        // state sets the sign.
        const float spread = std::ldexp(static_cast<float>(state >> 8) / 16777216.0f,
                                        static_cast<int>(state % 48) - 16) *
                             ((state & 0x80u) != 0 ? -1.0f : 1.0f);
        for (const float v : {tie, spread}) {
            const int decimals = static_cast<int>(state % 8);
            std::string text;
            AppendRealW(text, v, 10, decimals);
            // ASSERT stops at the first mismatch, so one fault does not repeat through the whole
            // loop.
            ASSERT_EQ(text, RealW(v, 10, decimals)) << static_cast<double>(v) << " :" << decimals;
        }
    }
}

// Three year columns plus one slack for the non-strict row give four one-digit columns per row.
// The first row is the sum row, with right-hand side 3.
TEST(EquationFile, CountingRowsShowOneDigitPerColumn) {
    WeightEquations t(3, 1, 0, 1, 1961, false, false);
    const float row[] = {1, 0, 1};
    t.AddRow(row, SlackKind::NonStrict, 1.2f);
    EXPECT_EQ(Lines(EquationFileText(t)), (std::vector<std::string>{
                                              " 1 1110     3.000",
                                              " 2 1011     1.200",
                                          }));
}

// Row 0 shows the objective, one digit per column. The added row writes each number with three
// decimals in width 10. 178026.750 and -15791.341 fill the whole width, so no space separates
// them.
TEST(EquationFile, MomentRowsShowThreeDecimalsAndWideNumbersTouch) {
    LpEquations t(3, true, 1961, 1);
    const float row[] = {178026.75f, -15791.341f, 0.5f};
    t.AddRow(row, true, 12.25f);
    const float objective[] = {1, 0, 1};
    EXPECT_EQ(Lines(EquationFileText(t, objective)),
              (std::vector<std::string>{
                  " 0 101        (objective function)",
                  " 1 111     3.000",
                  " 2 178026.750-15791.341     0.500    12.250",
              }));
}

// One year and 100 constraints with no slacks: the sum row plus 100 added rows makes 101 lines.
TEST(EquationFile, RowNumbersPastNinetyNineTakeThreeCharacters) {
    WeightEquations t(1, 100, 0, 0, 1961, false, false);
    const float one[] = {1};
    for (int i = 0; i < 100; ++i) {
        t.AddRow(one, SlackKind::None, 0.5f);
    }
    const std::vector<std::string> lines = Lines(EquationFileText(t));
    ASSERT_EQ(lines.size(), 101u);
    // Element 99 is row 100, whose number takes all three characters with no leading space.
    EXPECT_EQ(lines[99], "100 1     0.500");
}

} // namespace
} // namespace tessaret
