// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "modules/outlooks/outlook_entry_rules.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Both climatological tails are 333, so a single tail can give up at most 333 to an excess.
constexpr std::int32_t kClim = 333;

// One row of the excess table: the text typed, the category picked, the expected validity and odd
// flag, and the tails expected when the entry is valid and even.
struct ExcessCase {
    const char* text;
    ExcessCategory category;
    bool valid;
    bool odd;
    TailPair tails; // checked when valid and even
};

TEST(ExcessLikelihood, CheckAndApply) {
    // A moves the excess from the lower tail to the upper (333 - 100, 333 + 100), and B does the
    // reverse. N takes half from each tail (333 - 50 twice), so an odd N excess such as 0.101
    // cannot split. A and B fail above 0.333, and N fails above 0.666, where both tails reach 0.
    // CL keeps climatology whatever the value.
    const ExcessCase cases[] = {
        {"0.100", ExcessCategory::A, true, false, {233, 433}},
        {"0.100", ExcessCategory::B, true, false, {433, 233}},
        {"0.100", ExcessCategory::N, true, false, {283, 283}},
        {"0.101", ExcessCategory::N, true, true, {}},
        {"0.334", ExcessCategory::A, false, false, {}},
        {"0.334", ExcessCategory::B, false, false, {}},
        {"0.333", ExcessCategory::A, true, false, {0, 666}},
        {"0.666", ExcessCategory::N, true, false, {0, 0}},
        {"0.668", ExcessCategory::N, false, false, {}},
        {"0.5", ExcessCategory::CL, true, false, {333, 333}},
        {"abc", ExcessCategory::A, false, false, {}},
        {"-0.1", ExcessCategory::A, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ExcessCheck check = CheckExcess(c.text, c.category, kClim, kClim);
        EXPECT_EQ(check.Valid, c.valid);
        EXPECT_EQ(check.Odd, c.odd);
        EXPECT_FALSE(check.TooManyDigits);
        if (c.valid && !c.odd) {
            EXPECT_EQ(TailsFromExcess(c.category, check.Value, kClim, kClim), c.tails);
        }
    }
}

// JudgeExcessEntries takes the temperature check first and the precipitation check second. Focus
// goes to the temperature entry when that entry is at fault.
TEST(ExcessLikelihood, VerdictAndWarnings) {
    const ExcessCheck fine = CheckExcess("0.100", ExcessCategory::A, kClim, kClim);
    const ExcessCheck odd = CheckExcess("0.101", ExcessCategory::N, kClim, kClim);
    const ExcessCheck tooMany = CheckExcess("0.1234", ExcessCategory::A, kClim, kClim);
    const ExcessCheck bad = CheckExcess("0.334", ExcessCategory::B, kClim, kClim);
    EXPECT_TRUE(tooMany.TooManyDigits);
    EXPECT_FALSE(tooMany.Valid);

    ExcessDialogVerdict v = JudgeExcessEntries(fine, fine);
    EXPECT_TRUE(v.Accept);
    EXPECT_FALSE(v.ShowEvenWarning || v.ShowExcessWarning || v.ShowTooManyDigits);

    // An odd precipitation entry refuses the dialog with the even-number warning and keeps the
    // focus off temperature.
    v = JudgeExcessEntries(fine, odd);
    EXPECT_FALSE(v.Accept);
    EXPECT_TRUE(v.ShowEvenWarning);
    EXPECT_FALSE(v.ShowExcessWarning);
    EXPECT_FALSE(v.FocusTemperature);

    // Too many digits shows its own warning and not the excess warning.
    v = JudgeExcessEntries(tooMany, fine);
    EXPECT_TRUE(v.ShowTooManyDigits);
    EXPECT_FALSE(v.ShowExcessWarning);
    EXPECT_TRUE(v.FocusTemperature);

    v = JudgeExcessEntries(fine, bad);
    EXPECT_TRUE(v.ShowExcessWarning);
    EXPECT_FALSE(v.Accept);
    EXPECT_EQ(ExcessTooManyDigitsWarning(), "Only 3-Digit Probability Allowed!");
}

// The upper tail is derived as 1000 - 667 = 333. Each category with an excess up to 332 must
// classify back to itself, and climatological tails classify as CL with excess 0.
TEST(ExcessLikelihood, ClassificationReadsBackWhatWasEntered) {
    const std::int32_t lower = 333, upper = 1000 - 667;
    for (const auto category : {ExcessCategory::A, ExcessCategory::B, ExcessCategory::N}) {
        for (std::int32_t x : {2, 100, 150, 332}) {
            const TailPair t = TailsFromExcess(category, x, lower, upper);
            EXPECT_EQ(ClassifyTails(t, lower, upper), (ClassifiedExcess{category, x}));
        }
    }
    EXPECT_EQ(ClassifyTails({333, 333}, lower, upper), (ClassifiedExcess{ExcessCategory::CL, 0}));
    // Both tails raised alike: no category dominates the other tail.
    EXPECT_EQ(ClassifyTails({383, 383}, lower, upper).Category, ExcessCategory::CL);
}

// The excess bar's range is the sum of both tails, 333 + 333 = 666, and the bar is inverted. An
// excess of 100 sits at 666 - 100 = 566, and position 566 reads back as 100. The probability bar
// runs 0..1000 unchanged.
TEST(ExcessLikelihood, ScrollBarsRunFromTheTop) {
    EXPECT_EQ(ExcessBarMax(kClim, kClim), 666);
    EXPECT_EQ(ExcessBarPosition(100, kClim, kClim), 566);
    EXPECT_EQ(ExcessFromBarPosition(566, kClim, kClim), 100);
    EXPECT_EQ(ProbabilityBarMax(), 1000);
    EXPECT_EQ(ProbabilityBarPosition(333), 333);
}

// A pair is refused when its sum passes 1, as with 0.6 + 0.5, or when an entry has more than three
// digits. A valid pair yields an empty warning.
TEST(FourProbabilities, PairChecks) {
    EXPECT_TRUE(CheckProbabilityPair("0.5", "0.5").Valid);
    const PairCheck over = CheckProbabilityPair("0.6", "0.5");
    EXPECT_FALSE(over.Valid);
    EXPECT_EQ(TemperaturePairWarning(over), "Invalid temperature probability distribution!");
    const PairCheck digits = CheckProbabilityPair("0.3333", "0.5");
    EXPECT_EQ(PrecipitationPairWarning(digits), "Only 3-Digit Precipitation Probability Allowed!");
    EXPECT_EQ(TemperaturePairWarning(CheckProbabilityPair("0.2", "0.3")), "");
}

// The four-probability label prints each value with three digits, so 1000 shows as "000". The
// excess label reads the tails back into an excess and a category letter. {233,433} is 100a,
// climatology is 000c, {283,283} is 100n and {433,233} is 100b.
TEST(OutlookLabels, TercileValues) {
    EXPECT_EQ(TercileOutlookLabel(false, EntryMode::FourProbabilities, {333, 333}, {333, 333},
                                  kClim, kClim),
              "");
    EXPECT_EQ(TercileOutlookLabel(true, EntryMode::FourProbabilities, {233, 433}, {333, 1000},
                                  kClim, kClim),
              "233,433,333,000");
    EXPECT_EQ(TercileOutlookLabel(true, EntryMode::ExcessLikelihood, {233, 433}, {333, 333}, kClim,
                                  kClim),
              "T:100a,P:000c");
    EXPECT_EQ(TercileOutlookLabel(true, EntryMode::ExcessLikelihood, {283, 283}, {433, 233}, kClim,
                                  kClim),
              "T:100n,P:100b");
}

// MonthlyOutlookCheckCaption takes the outlook number, month and year. Outlook 1 is that single
// month, and outlook 2 is the three months from it, wrapping past December as NOV-JAN. Outlook 3
// of January starts one month later, Feb-Apr.
TEST(OutlookLabels, MonthlyOutlookTexts) {
    EXPECT_EQ(MonthlyOutlookCheckCaption(1, 2, 1999), "FEB");
    EXPECT_EQ(MonthlyOutlookCheckCaption(2, 2, 1999), "FEB-APR");
    EXPECT_EQ(MonthlyOutlookCheckCaption(2, 11, 1999), "NOV-JAN");
    EXPECT_EQ(MonthlyOutlookEntryText(3, 1, 1999), "Jan 1999 Outlook: Feb-Apr 1999");
    EXPECT_EQ(MonthlyOutlookEntryText(14, 11, 1999), "Nov 1999 Outlook: Nov-Jan 2000");
    EXPECT_EQ(MonthlyOutlookEntryText(1, 12, 1999), "Dec 1999 Outlook: Dec 1999");
    EXPECT_EQ(MonthlyPickBoxPeriodText(1, 1999), "For Jan 1999 Outlook:");
}

// PeriodThroughText takes the start day, month and year and the end day and month; the end year is
// derived. It rolls to 2000 when the end month comes before the start month and stays the same
// within March.
TEST(OutlookLabels, DayPeriodTexts) {
    EXPECT_EQ(DayPickBoxCaption(814), "Define YRLA 8-14 Day Probabilities");
    EXPECT_EQ(DayOutlookCaption(814), "YRLA 8-14d (week-2) Outlook");
    EXPECT_EQ(DayOutlookCaption(610), "YRLA 6-10d Outlook");
    EXPECT_EQ(DayOutlookEntryText(814, 15, 7, 1999), "15 Jul 1999 8-14 Day Outlook: ");
    EXPECT_EQ(PeriodThroughText(29, 12, 1999, 2, 1), "For Period 29 Dec 1999 through 2 Jan 2000:");
    EXPECT_EQ(PeriodThroughText(1, 3, 2001, 7, 3), "For Period 1 Mar 2001 through 7 Mar 2001:");
}

// Both questions break lines with \r\n and indent the values by three spaces. Quantiles print as
// probabilities with three decimals, so 300 becomes 0.300.
TEST(OutlookLabels, ReferenceQuestions) {
    EXPECT_EQ(ReferenceYearsQuestion("YRLA 1- && 3-mo Jan 1999 outlook", 1951, 1980, 1961, 1990),
              "Change reference years for YRLA 1- && 3-mo Jan 1999 outlook:\r\n   1951-1980\r\n"
              "to the current defaults:\r\n   1961-1990 ?\r\n(This will not effect outlook "
              "probability selections.)");
    EXPECT_EQ(QuantilesQuestion("YRLA 1- && 3-mo Jan 1999 outlook", {300, 700}, {333, 667},
                                kResetsAllWarning),
              "Change quantiles for YRLA 1- && 3-mo Jan 1999 outlook:\r\n   0.300, 0.700\r\n"
              "to the current defaults:\r\n   0.333, 0.667 ?\r\nWarning: This RESETS all outlook "
              "probabilities.");
}

} // namespace
} // namespace tessaret
