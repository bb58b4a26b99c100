// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "modules/common/statement_editor.h"
#include "support/sample_statements.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_editing.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using F = EditorField;

// Statements may fall between 1 January 1995 and 31 December of lastYear; PeriodChecks varies
// lastYear to move that end.
StatementLimits Limits(int lastYear = 2006) {
    StatementLimits l;
    l.Earliest.SetDate(1, 1, 1995);
    l.Latest.SetDate(31, 12, lastYear);
    return l;
}

// A valid temperature statement typed into a new editor.
void FillValid(TStatementEditor& e) {
    // Later tests start from these values and change only some fields, so each checked problem is
    // the only one present. The values are quantiles 0 to 0.333, probability 0.25, the period 1
    // January to 31 March 2005 and reference years 1971 to 2000.
    e.ChooseVariable(StatementVariable::Temperature);
    e.ChooseRelation(1);
    e.SetText(F::Tlwr, "0");
    e.SetText(F::Tupr, "0.333");
    e.SetText(F::Prob, "0.25");
    e.SetText(F::Day1, "1");
    e.SetText(F::Month1, "1");
    e.SetText(F::Year, "2005");
    e.SetText(F::Day2, "31");
    e.SetText(F::Month2, "3");
    e.SetText(F::RefBegYear, "1971");
    e.SetText(F::RefEndYear, "2000");
}

TEST(PutText, WritesUpToFiveCharactersKeepingTheLength) {
    // PutText writes the source at a position counted from 1, at most five characters, and never
    // grows the destination. "0.3333" becomes "0.333" at positions 2 to 6, and of "ab" only "a"
    // fits at the last position of "xyz".
    EXPECT_EQ(PutText("0.3333", "x0.000 ]", 2), "x0.333 ]");
    EXPECT_EQ(PutText("ab", "xyz", 3), "xya");
    // An empty source or destination throws EStrMptyInvalid with the text checked below.
    EXPECT_THROW(PutText("", "abc", 1), EStrMptyInvalid);
    try {
        PutText("a", "", 1);
        FAIL();
    } catch (const EStrMptyInvalid& e) {
        EXPECT_STREQ(e.what(), "Invalid Empty String");
    }
}

TEST(StatementEditor, NewStatementStartsWithItsDefaults) {
    // The editor switches KeepZeros off while it lives and restores the earlier value when
    // destroyed, which is checked after the block.
    SgnfDgts::KeepZeros = true;
    {
        TStatementEditor e(ProbStatement{}, EditorMode::Statement, Limits());
        EXPECT_FALSE(SgnfDgts::KeepZeros);
        EXPECT_EQ(e.Caption(), "Define User Probability Statement");
        // The reference years start as 2001 to 2000, with the beginning after the end, so
        // RefYearInterval is set while RefYearRange is not. Year starts at the earliest year of
        // the limits.
        EXPECT_EQ(e.Text(F::RefBegYear), "2001");
        EXPECT_EQ(e.Text(F::RefEndYear), "2000");
        EXPECT_EQ(e.Text(F::Year), "1995");
        EXPECT_EQ(e.ConstraintTypeMark(), "?");
        const EditorWarnings w = e.Warnings();
        EXPECT_TRUE(w.RefYearInterval);
        EXPECT_FALSE(w.RefYearRange);
        EXPECT_EQ(w.T2, "Lower Quantile &> Upper Quantile!");
        // Before a variable is chosen the labels use x and X. Both quantiles read 0.000, which is
        // why T2 reports that the lower is not below the upper.
        EXPECT_EQ(e.Label1(), "Prob[ X01Jan-01Jan &< x0.000 ]:");
        EXPECT_EQ(e.Label3(), "Prob[ x0.000 < X01Jan1995-01Jan1995 &< x0.000 ]");
        const ScrollRange r = e.Range(F::Tlwr);
        // The quantile scroll bar follows the three-digit scale: 1000 is 1, a small step is 0.01
        // and a large step is 0.1.
        EXPECT_EQ(r.Max, 1000);
        EXPECT_EQ(r.Small, 10);
        EXPECT_EQ(r.Large, 100);
        EXPECT_EQ(e.Range(F::RefBegYear).Large, 22);
        EXPECT_EQ(e.TooManyDigitsText(), "Only 3-Digit Probability Allowed!");
    }
    EXPECT_TRUE(SgnfDgts::KeepZeros);
}

TEST(StatementEditor, QuantileAndProbabilityChecks) {
    struct Case {
        const char* lower;
        const char* upper;
        const char* prob;
        bool t1;
        std::string t2;
        bool probWarning;
        std::array<bool, 3> tooMany;
    };
    // Each row gives the lower, upper and probability texts, then the expected T1, T2, probability
    // warning and too-many-digits flags for lower, upper and probability in that order. 0 to 1 is
    // too wide while 0.2 to 1 is not; a lower quantile of 1 sets T1 and leaves T2 empty;
    // probability 1 is refused.
    const Case cases[] = {
        {"0", "1", "0.5", false, "Quantile Range Too Wide!", false, {}},
        {"0.5", "0.5", "0.5", false, "Lower Quantile &> Upper Quantile!", false, {}},
        {"0.2", "1", "0.5", false, "", false, {}},
        {"1", "1", "0.5", true, "", false, {}},
        {"0", "0.5", "1", false, "", true, {}},
        {"0.3333", "0.5", "0.5", false, "", false, {true, false, false}},
        {"0", "0.6667", "0.2501", false, "", false, {false, true, true}},
        {"abc", "-0.1", "", true, "Invalid Quantile!", true, {}},
    };
    for (const Case& c : cases) {
        TStatementEditor e(ProbStatement{}, EditorMode::Statement, Limits());
        FillValid(e);
        e.SetText(F::Tlwr, c.lower);
        e.SetText(F::Tupr, c.upper);
        e.SetText(F::Prob, c.prob);
        const EditorWarnings w = e.Warnings();
        SCOPED_TRACE(std::string(c.lower) + " " + c.upper + " " + c.prob);
        EXPECT_EQ(w.T1, c.t1);
        EXPECT_EQ(w.T2, c.t2);
        EXPECT_EQ(w.Prob, c.probWarning);
        EXPECT_EQ(w.TooMany, c.tooMany);
    }
}

TEST(StatementEditor, PeriodChecks) {
    struct Case {
        int d1, m1, y, d2, m2, lastYear;
        bool start, end;
        const char* label3;
    };
    // A period from November to February ends in the next year: 15 Nov 2004 to 15 Feb gives
    // 15Feb2005. When start or end is flagged, Label3 shows the ddmmmyyyy placeholder. An end of
    // 29 February passes after Dec 2003, ending in leap year 2004, and fails after Dec 2002. In
    // the third row the end, 15 Feb 2005, falls after the 2004 limit.
    const Case cases[] = {
        {30, 2, 2004, 31, 3, 2006, true, false, "Prob[ t0.000 < Tddmmmyyyy-ddmmmyyyy &< t0.333 ]"},
        {15, 11, 2004, 15, 2, 2006, false, false,
         "Prob[ t0.000 < T15Nov2004-15Feb2005 &< t0.333 ]"},
        {15, 11, 2004, 15, 2, 2004, false, true, "Prob[ t0.000 < Tddmmmyyyy-ddmmmyyyy &< t0.333 ]"},
        {1, 12, 2003, 29, 2, 2006, false, false, "Prob[ t0.000 < T01Dec2003-29Feb2004 &< t0.333 ]"},
        {1, 12, 2002, 29, 2, 2006, false, true, "Prob[ t0.000 < Tddmmmyyyy-ddmmmyyyy &< t0.333 ]"},
        {1, 1, 2007, 31, 1, 2006, true, false, "Prob[ t0.000 < Tddmmmyyyy-ddmmmyyyy &< t0.333 ]"},
        {1, 1, 2005, 31, 4, 2006, false, true, "Prob[ t0.000 < Tddmmmyyyy-ddmmmyyyy &< t0.333 ]"},
    };
    for (const Case& c : cases) {
        TStatementEditor e(ProbStatement{}, EditorMode::Statement, Limits(c.lastYear));
        FillValid(e);
        e.SetText(F::Day1, std::to_string(c.d1));
        e.SetText(F::Month1, std::to_string(c.m1));
        e.SetText(F::Year, std::to_string(c.y));
        e.SetText(F::Day2, std::to_string(c.d2));
        e.SetText(F::Month2, std::to_string(c.m2));
        const EditorWarnings w = e.Warnings();
        SCOPED_TRACE(c.label3);
        EXPECT_EQ(w.Start, c.start);
        EXPECT_EQ(w.End, c.end);
        EXPECT_EQ(e.Label3(), c.label3);
    }
}

TEST(StatementEditor, OkFocusesTheFirstProblemInOrder) {
    TStatementEditor e(ProbStatement{}, EditorMode::Statement, Limits());
    // Ok checks in a fixed order and focuses the first failure: the variable panel, then the
    // constraint panel, then the quantiles.
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.FocusField(), EditorFocus::VariableTypePanel);
    EXPECT_EQ(e.VariableLabel().Text, "Select Variable:");
    EXPECT_TRUE(e.VariableLabel().Highlighted);
    e.ChooseVariable(StatementVariable::Precipitation);
    EXPECT_FALSE(e.VariableLabel().Highlighted);
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.FocusField(), EditorFocus::ConstraintTypePanel);
    EXPECT_EQ(e.StatementLabel().Text, "Select Statement:");
    e.ChooseRelation(5);
    EXPECT_EQ(e.ConstraintTypeMark(), ">");
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.FocusField(), EditorFocus::EditTlwr); // 0 >= 0

    FillValid(e);
    // Each step repairs the previous step's problem and breaks the next field, so focus walks
    // through Tupr, Day1, Day2, Prob, RefBegYear and RefEndYear. An end year below the begin year
    // sends focus back to the begin year.
    const std::vector<std::pair<std::function<void()>, EditorFocus>> steps = {
        {[&] { e.SetText(F::Tupr, "1"); }, EditorFocus::EditTupr},
        {[&] { e.SetText(F::Tupr, "0.5"), e.SetText(F::Day1, "31"), e.SetText(F::Month1, "4"); },
         EditorFocus::EditDay1},
        {[&] { e.SetText(F::Day1, "1"), e.SetText(F::Day2, "x"); }, EditorFocus::EditDay2},
        {[&] { e.SetText(F::Day2, "31"), e.SetText(F::Prob, "1"); }, EditorFocus::EditProb},
        {[&] { e.SetText(F::Prob, "0.25"), e.SetText(F::RefBegYear, "1850"); },
         EditorFocus::EditRefBegYear},
        {[&] { e.SetText(F::RefBegYear, "1961"), e.SetText(F::RefEndYear, "2021"); },
         EditorFocus::EditRefEndYear},
        {[&] { e.SetText(F::RefEndYear, "1960"); }, EditorFocus::EditRefBegYear},
    };
    for (const auto& [change, focus] : steps) {
        change();
        EXPECT_FALSE(e.Ok());
        EXPECT_EQ(e.FocusField(), focus);
    }
    // 1990 makes the reference period valid, and the record is stored as code 15 for precipitation
    // with relation 5.
    e.SetText(F::RefEndYear, "1990");
    e.ChooseVariable(StatementVariable::Precipitation);
    e.ChooseRelation(5);
    ASSERT_TRUE(e.Ok());
    const ProbStatement& r = e.Record();
    EXPECT_EQ(r.Code, 15);
    EXPECT_EQ(r.UpperQuantProb, 500);
    EXPECT_EQ(r.Probability, 250);
    // The offsets fit the year minus 2000: 2005 gives 5 and 1961 gives -39.
    EXPECT_EQ(r.YearOffset, 5);
    EXPECT_EQ(r.EndMonth, 3);
    EXPECT_EQ(r.RefBeginOffset, -39);
}

TEST(StatementEditor, ScrollBarsFollowTheFields) {
    TStatementEditor e(ProbStatement{}, EditorMode::Statement, Limits());
    e.SetText(F::Tupr, "0.25");
    EXPECT_EQ(e.ScrollPosition(F::Tupr), 250);
    // Text that does not parse leaves the scroll position where the last valid text put it.
    e.SetText(F::Tupr, "junk");
    EXPECT_EQ(e.ScrollPosition(F::Tupr), 250);
    e.SetScrollPosition(F::Tupr, 500);
    EXPECT_EQ(e.Text(F::Tupr), "0.5");
    // A scroll position beyond 12 months is written as 12.
    e.SetScrollPosition(F::Month1, 14);
    EXPECT_EQ(e.Text(F::Month1), "12");
}

TEST(StatementEditor, ExistingStatementIsLoadedAndOnlyChangedOnAcceptance) {
    ProbStatement s;
    s.Code = 9; // temperature >=, switched off
    s.StartDay = 15;
    s.StartMonth = 11;
    s.YearOffset = 4;
    s.EndDay = 15;
    s.EndMonth = 2;
    s.RefBeginOffset = -29;
    s.RefEndOffset = 0;
    s.LowerQuantProb = 667;
    s.UpperQuantProb = 1000;
    s.Probability = 400;
    // Code 9 loads as temperature with relation 4, and after Ok the record holds 4. A switched-off
    // code therefore lies 5 above the active one, as 3 and 8 do in SwitchingOffAndBackOn.
    TStatementEditor e(s, EditorMode::Statement, Limits());
    EXPECT_EQ(e.Variable(), StatementVariable::Temperature);
    EXPECT_EQ(e.RelationNumber(), 4);
    EXPECT_EQ(e.ConstraintTypeMark(), "&>");
    EXPECT_EQ(e.Text(F::Tupr), "1.");
    EXPECT_EQ(e.Text(F::Prob), "0.4");
    EXPECT_EQ(e.Label2(), "Prob[ T15Nov-15Feb &< t1.000 ]:");
    // A lower quantile equal to the upper 1 makes Label1 show the t.lwr placeholder and makes Ok
    // fail. The record keeps 667 because it is written only on acceptance.
    e.SetText(F::Tlwr, "1");
    EXPECT_EQ(e.Label1(), "Prob[ T15Nov-15Feb &< t.lwr  ]:");
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.Record().LowerQuantProb, 667);
    e.SetText(F::Tlwr, "0.667");
    ASSERT_TRUE(e.Ok());
    EXPECT_EQ(e.Record().Code, 4);
}

class Areas : public testing::ScriptedDialogs {
public:
    int answer = 0;
    int preselected = -1;
    std::string caption;
    int PickOne(const std::string&, const std::string& c, int initial, bool,
                std::vector<std::string>&, int) override {
        preselected = initial;
        caption = c;
        return answer;
    }
};

TEST(StatementEditor, EventModeNeedsAnArea) {
    // In event mode the probability text is not checked, and Label3 starts with blanks where
    // statement mode writes Prob.
    TStatementEditor e(ProbStatement{}, EditorMode::Event, Limits(), {"ABC", "DEF"});
    EXPECT_EQ(e.Caption(), "Define LP Objective Function Event");
    FillValid(e);
    e.SetText(F::Prob, "junk"); // not checked in event mode
    EXPECT_FALSE(e.Warnings().Prob);
    EXPECT_EQ(e.Label3(), "    [ t0.000 < T01Jan2005-31Mar2005 &< t0.333 ]");
    // Without an area, Ok focuses the application button and shows its label.
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.FocusField(), EditorFocus::AppBtn);
    EXPECT_TRUE(e.AppLabelShown());
    Areas areas;
    areas.answer = 2;
    e.ChooseArea(areas);
    // The first pick starts at 0, meaning no area is chosen yet; the second starts at the area
    // already chosen, 2.
    EXPECT_EQ(areas.preselected, 0);
    EXPECT_EQ(areas.caption, "Pick An Application");
    EXPECT_EQ(e.AppButtonCaption(), "Select or Define Application Area [DEF]");
    e.ChooseArea(areas);
    EXPECT_EQ(areas.preselected, 2);
    ASSERT_TRUE(e.Ok());
    EXPECT_EQ(e.Record().Code, kEventTemperature);
    EXPECT_EQ(e.Area(), "DEF");
}

using testing::ScriptedEditing;

ProbStatement InUseStatement() {
    // The row caption in LayoutAndCaptions shows these values as quantiles 333 to 667 and
    // probability 250 over 1 January to 31 March. The reference offsets are set to zero.
    ProbStatement s = testing::JanMarStatement(3, 333, 667, 250);
    s.RefBeginOffset = 0;
    s.RefEndOffset = 0;
    return s;
}

TEST(UserStatementsList, LayoutAndCaptions) {
    // NumberText keeps only the last two digits, so 100 shows as "00", and below 10 it writes a
    // single digit.
    EXPECT_EQ(TUserStatementsList::NumberText(100), "00");
    EXPECT_EQ(TUserStatementsList::NumberText(7), "7");
    EXPECT_EQ(TUserStatementsList::RowsPerColumn(1), 1);
    const int d = TUserStatementsList::RowsPerColumn(100);
    // No other row count brings the window closer to 4:3.
    const auto gap = [](int n, int rows) {
        const auto [w, h] = TUserStatementsList::ClientSize(n, rows);
        return std::abs(3 * w - 4 * h);
    };
    // Every row count from 1 to 100 is compared by the gap |3w - 4h| of the client size, which
    // proves that RowsPerColumn picks the count nearest 4:3.
    for (int other = 1; other <= 100; ++other) {
        EXPECT_LE(gap(100, d), gap(100, other));
    }
    std::vector<ProbStatement> records = {InUseStatement(), ProbStatement{}};
    ScriptedEditing editing;
    TUserStatementsList list(records, Limits(), editing);
    EXPECT_TRUE(list.Ticked(1));
    EXPECT_EQ(list.RowCaption(1), "P[t333<T01Jan05-31Mar<t667]=250");
    EXPECT_EQ(list.RowCaption(2), "P[x--<X-------------<x--] ???");
}

TEST(UserStatementsList, SwitchingOffAndBackOn) {
    std::vector<ProbStatement> records = {InUseStatement(), ProbStatement{}};
    ScriptedEditing editing;
    TUserStatementsList list(records, Limits(), editing);
    // Unticking does not open the editor: code 3 becomes 8 and the caption becomes the
    // placeholder.
    list.Click(1, false);
    EXPECT_EQ(records[0].Code, 8);
    EXPECT_EQ(list.RowCaption(1), TUserStatementsList::kPlaceholder);
    EXPECT_EQ(editing.opened, 0);

    // Ticking opens the editor. ScriptedEditing with no answer cancels, so the row stays unticked
    // with code 8.
    list.Click(1, true); // cancelled: unticked again
    EXPECT_EQ(editing.opened, 1);
    EXPECT_FALSE(list.Ticked(1));
    EXPECT_EQ(records[0].Code, 8);

    // The editor receives the record with its stored values, and accepting with code 3 ticks the
    // row again.
    editing.answer = [](ProbStatement& r, std::string&) {
        EXPECT_EQ(r.Probability, 250); // the stored values come back
        r.Code = 3;
        return true;
    };
    list.Click(1, true);
    EXPECT_TRUE(list.Ticked(1));
    EXPECT_EQ(records[0].Code, 3);
}

TEST(UserStatementsList, CancelRestoresEveryRecord) {
    std::vector<ProbStatement> records = {InUseStatement(), ProbStatement{}};
    const std::vector<ProbStatement> before = records;
    ScriptedEditing editing;
    editing.answer = [](ProbStatement& r, std::string&) {
        r = InUseStatement();
        r.Probability = 100;
        return true;
    };
    TUserStatementsList list(records, Limits(), editing);
    // Row 2 is filled through the editor and row 1 is switched off. Cancel must undo both,
    // restoring the codes and probability from construction time.
    list.Click(2, true);
    list.Click(1, false);
    EXPECT_EQ(records[1].Probability, 100);
    list.Cancel();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Code, before[0].Code);
    EXPECT_EQ(records[1].Code, before[1].Code);
    EXPECT_EQ(records[1].Probability, before[1].Probability);
}

TEST(UserStatementLimits, FromJanuary1995ToTheEndOfTheMinimumPeriod) {
    struct Case {
        int day, month, year, period, lastYear;
    };
    // Latest is 31 December of the current year plus the period, with that year first raised to
    // 1995: 2026 + 2 = 2028, but 1990 counts as 1995 and gives 1997.
    for (const Case c : {Case{16, 12, 2026, 2, 2028}, Case{1, 6, 1990, 2, 1997},
                         Case{1, 1, 1995, 1, 1996}, Case{31, 12, 1999, 99, 2098}}) {
        TDate today;
        today.SetDate(c.day, c.month, c.year);
        const StatementLimits limits = UserStatementLimits(today, c.period);
        EXPECT_EQ(limits.Earliest.DayNumber, TDate::Of(1, 1, 1995));
        EXPECT_EQ(limits.Latest.DayNumber, TDate::Of(31, 12, c.lastYear)) << c.year;
    }
}

} // namespace
} // namespace tessaret
