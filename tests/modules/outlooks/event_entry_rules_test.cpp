// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "modules/outlooks/event_entry_rules.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Builds the old 6-10-day slots for a start date, 1 Jul 1996 unless given, with reference years
// 1961-1990, tercile probabilities 333 and 667, and the four temperature quantiles 100, 300, 700
// and 900 that the captions test prints as t.100 .. t.900.
KindSlots Old610(int day = 1, int month = 7, int year = 1996) {
    return BuildOld6To10Defaults(day, month, year, 1961, 1990, 333, 667, {100, 300, 700, 900});
}

// The click helpers number boxes from 1 while the arrays count from 0, so clicking box 2 sets
// Temperature[1]. Fresh defaults open with every box clear.
TEST(EventEntry, ChoosingOneCategoryPerVariable) {
    KindSlots slots = Old610();
    EventBoxes boxes = BoxesFromSlots(EventDialog::Old6To10Day, slots);
    EXPECT_EQ(boxes, EventBoxes{});
    ClickTemperatureBox(boxes, 2, true); // disabled while the master box is clear
    EXPECT_FALSE(boxes.Temperature[1]);
    boxes.Master = true;
    ClickTemperatureBox(boxes, 2, true);
    ClickTemperatureBox(boxes, 4, true); // the second category clears the first
    EXPECT_FALSE(boxes.Temperature[1]);
    EXPECT_TRUE(boxes.Temperature[3]);
    ClickPrecipitationBox(EventDialog::Old6To10Day, boxes, 3, true);
    ApplyBoxes(EventDialog::Old6To10Day, boxes, slots);
    // Index 0 is a placeholder. Slots 1..3 hold the precipitation categories and 4..8 the
    // temperature ones. Checked precipitation box 3 gives slot 3 code 15 and its neighbours 12.
    // Checked temperature box 4 gives slot 7 code 5 and the other temperature slots 2.
    const int expected[] = {0, 12, 12, 15, 2, 2, 2, 5, 2};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(slots[static_cast<std::size_t>(i)].Code, expected[i]) << "slot " << i;
    }
    // Rebuilding the boxes from the written slots must give back exactly what was applied.
    EXPECT_EQ(BoxesFromSlots(EventDialog::Old6To10Day, slots), boxes);

    // Unchecking the chosen category leaves every category at "<=".
    ClickTemperatureBox(boxes, 4, false);
    ApplyBoxes(EventDialog::Old6To10Day, boxes, slots);
    for (int i = 4; i <= 8; ++i) {
        EXPECT_EQ(slots[static_cast<std::size_t>(i)].Code, 2);
    }
}

// The master box is cleared after a choice. The EC 1-month slots still keep that choice in their
// codes, 10 for the chosen category and 7 for the others. Reopening shows the box checked but
// disabled.
TEST(EventEntry, MasterBoxOffKeepsTheChoiceOutOfUse) {
    KindSlots slots = BuildEc1Defaults(16, 1, 2000, 1963, 1993, 333, 667);
    EventBoxes boxes;
    boxes.Master = true;
    ClickTemperatureBox(boxes, 1, true);
    boxes.Master = false;
    ApplyBoxes(EventDialog::Ec1Month, boxes, slots);
    EXPECT_EQ(slots[1].Code, 10);
    EXPECT_EQ(slots[2].Code, 7);
    EXPECT_EQ(slots[3].Code, 7);
    const EventBoxes reopened = BoxesFromSlots(EventDialog::Ec1Month, slots);
    EXPECT_FALSE(reopened.Master);
    EXPECT_TRUE(reopened.Temperature[0]);
    EXPECT_FALSE(TemperatureBoxesEnabled(reopened));
}

// The "no precipitation" box disables the precipitation category boxes. It turns slot 1 into a
// zero-amount statement with code 13, UpperQuantProb 0 and the probability Scale() returns, while
// slots 2 and 3 take 17.
TEST(EventEntry, NoPrecipitation) {
    KindSlots slots = Old610();
    EventBoxes boxes;
    boxes.Master = true;
    ClickPrecipitationBox(EventDialog::Old6To10Day, boxes, 1, true);
    boxes.NoPrecipitation = true;
    EXPECT_FALSE(PrecipitationBoxesEnabled(EventDialog::Old6To10Day, boxes));
    ApplyBoxes(EventDialog::Old6To10Day, boxes, slots);
    EXPECT_EQ(slots[1].Code, 13);
    EXPECT_EQ(slots[1].UpperQuantProb, 0);
    EXPECT_EQ(slots[1].Probability, Scale());
    EXPECT_EQ(slots[2].Code, 17);
    EXPECT_EQ(slots[3].Code, 17);
    EXPECT_TRUE(BoxesFromSlots(EventDialog::Old6To10Day, slots).NoPrecipitation);

    // Clearing the master box moves slot 1 to code 18, and the slots still read back as "no
    // precipitation".
    boxes.Master = false;
    ApplyBoxes(EventDialog::Old6To10Day, boxes, slots);
    EXPECT_EQ(slots[1].Code, 18);
    EXPECT_TRUE(BoxesFromSlots(EventDialog::Old6To10Day, slots).NoPrecipitation);

    // Back to the three categories: slot 1 is "below normal" again.
    boxes.Master = true;
    boxes.NoPrecipitation = false;
    ApplyBoxes(EventDialog::Old6To10Day, boxes, slots);
    // Leaving "no precipitation" restores slot 1's default quantile and probability as well as its
    // code. Comparing the whole statement checks all of them.
    ProbStatement below = Old610()[1];
    below.Code = 15; // the category box checked before stays chosen
    EXPECT_EQ(slots[1], below);
}

// EC 3-month slots hold two seasons of six: season 1 in slots 1..6 and season 2 in 7..12. Each
// season puts three temperature slots before three precipitation slots, the reverse of the old
// 6-10-day order. The trailing argument picks the season.
TEST(EventEntry, Ec3SeasonsSwitchAsAWhole) {
    KindSlots slots = BuildEc3Defaults(12, 1999, 333, 667, 1963, 1993, 1961, 1990);
    EventBoxes season2;
    season2.Master = true;
    ClickPrecipitationBox(EventDialog::Ec3Month, season2, 2, true);
    ApplyBoxes(EventDialog::Ec3Month, season2, slots, 2);
    // In season 2, with precipitation box 2 checked, temperature slots 7..9 stay at 2.
    // Precipitation slots 10..12 give the chosen category 15 and the others 12, while season 1
    // keeps its defaults 7 and 17.
    const int expected[] = {2, 2, 2, 12, 15, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(slots[static_cast<std::size_t>(7 + i)].Code, expected[i]);
        EXPECT_EQ(slots[static_cast<std::size_t>(1 + i)].Code,
                  i < 3 ? 7 : 17); // season 1 untouched
    }
    EXPECT_EQ(BoxesFromSlots(EventDialog::Ec3Month, slots, 2), season2);
    // For a December 1999 outlook, season 1 runs Dec-Feb and season 2 runs Mar-May, so its year
    // rolls to 2000.
    EXPECT_EQ(Ec3SeasonText({1, 12, 1999}, slots, 1),
              "Dec 1999 Outlook, Dec 1999 through Feb 2000:");
    EXPECT_EQ(Ec3SeasonText({1, 12, 1999}, slots, 2),
              "Dec 1999 Outlook, Mar 2000 through May 2000:");
    EXPECT_EQ(Ec3PageCaption(slots, 1), "1: Dec-Feb");
}

// Captions come in two forms: equations when the flag is true and words when it is false. The old
// 6-10-day dialog has five temperature categories built from its four quantiles. EC 1-month has
// three, built from the tercile probabilities 340 and 660, and no precipitation captions.
TEST(EventEntry, CaptionsAndPeriods) {
    const KindSlots old = Old610(29, 12, 1999);
    const EventCaptions eq = EventBoxCaptions(EventDialog::Old6To10Day, old, true);
    EXPECT_EQ(eq.Temperature.front(), "{T &< t.100}");
    EXPECT_EQ(eq.Temperature[2], "{t.300 < T &< t.700}");
    EXPECT_EQ(eq.Temperature.back(), "{T > t.900}");
    EXPECT_EQ(eq.Precipitation[1], "{p.333 < P &< p.667}");
    EXPECT_EQ(eq.NoPrecipitation, "{P = 0}");
    EXPECT_EQ(EventBoxCaptions(EventDialog::Old6To10Day, old, false).Temperature.back(),
              "much above normal T");
    // The old 6-10-day period spans five days, so 29 Dec 1999 runs into 2 Jan 2000. The EC 1-month
    // period runs from the 16th to the 15th of the next month.
    EXPECT_EQ(EventPeriodText(old), "For Period 29 Dec 1999 through 2 Jan 2000:");

    const KindSlots ec1 = BuildEc1Defaults(16, 1, 2000, 1963, 1993, 340, 660);
    const EventCaptions ec = EventBoxCaptions(EventDialog::Ec1Month, ec1, true);
    EXPECT_EQ(ec.Temperature,
              (std::vector<std::string>{"{T &< t.340}", "{t.340 < T &< t.660}", "{T > t.660}"}));
    EXPECT_TRUE(ec.Precipitation.empty());
    EXPECT_EQ(EventPeriodText(ec1), "For Period 16 Jan 2000 through 15 Feb 2000:");
}

// The monthly upper climatological tail is 1000 - 667 = 333, equal to the lower one. Outlook 3
// owns slots 9..12. An excess of 100 in category A gives temperature tails 233 and 433, printed in
// the four-probability label ahead of the untouched 333,333.
TEST(TercileSlots, CheckEnterAndLabel) {
    KindSlots slots = BuildMonthlyDefaults(1, 1999, 333, 667, 1961, 1990);
    EXPECT_EQ(ClimLowerOf(slots), 333);
    EXPECT_EQ(ClimUpperOf(slots), 333);
    EXPECT_EQ(TercileOutlookLabel(slots, 3, EntryMode::ExcessLikelihood), "");
    SetTercileOutlookInUse(slots, 3, true);
    SetTails(slots, 3, TailsFromExcess(ExcessCategory::A, 100, 333, 333), {333, 333});
    EXPECT_EQ(slots[9].Code, 13);
    EXPECT_EQ(slots[12].Code, 3);
    EXPECT_EQ(slots[12].Probability, 433);
    EXPECT_EQ(TercileOutlookLabel(slots, 3, EntryMode::ExcessLikelihood), "T:100a,P:000c");
    EXPECT_EQ(TercileOutlookLabel(slots, 3, EntryMode::FourProbabilities), "233,433,333,333");
    // Taking the outlook out of use changes slot 12's code from 3 to 8 but keeps its probability,
    // so putting it back in use restores the entry.
    SetTercileOutlookInUse(slots, 3, false);
    EXPECT_FALSE(TercileOutlookInUse(slots, 3));
    EXPECT_EQ(slots[12].Probability, 433); // kept for the next time
    EXPECT_EQ(slots[12].Code, 8);
}

// Subjects name the agency, the period and the date. The optional last argument puts the
// variable's name just before "outlook".
TEST(TercileSlots, QuestionSubjects) {
    EXPECT_EQ(MonthlyQuestionSubject(1, 1999), "YRLA 1- && 3-mo Jan 1999 outlook");
    EXPECT_EQ(DayPeriodQuestionSubject(814, 15, 7, 1999), "YRLA 8-14 Day 15 Jul 1999 outlook");
    EXPECT_EQ(Old6To10QuestionSubject(1, 7, 1996, "precipitation"),
              "YRLA 6-10 day 1 Jul 1996 precipitation outlook");
    EXPECT_EQ(Old6To10QuestionSubject(1, 7, 1996), "YRLA 6-10 day 1 Jul 1996 outlook");
    EXPECT_EQ(Ec1QuestionSubject(1, 1, 1996), "EC 1-mo 1 Jan 1996 outlook");
    EXPECT_EQ(Ec3QuestionSubject(6, 1995, "temperature and precipitation"),
              "EC 3-mo Jun 1995 temperature and precipitation outlook");
}

} // namespace
} // namespace tessaret
