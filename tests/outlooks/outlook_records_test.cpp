// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/prob_statement.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

struct Period {
    int d1, m1, y1, d2, m2, y2;
};

// The years come from the statement's year offset, so the period checks also cover PeriodStartYear
// and PeriodEndYear.
Period PeriodOf(const ProbStatement& s) {
    return {s.StartDay, s.StartMonth, PeriodStartYear(s), s.EndDay, s.EndMonth, PeriodEndYear(s)};
}

void ExpectPeriod(const ProbStatement& s, Period want, const char* what) {
    const Period got = PeriodOf(s);
    EXPECT_EQ(got.d1, want.d1) << what;
    EXPECT_EQ(got.m1, want.m1) << what;
    EXPECT_EQ(got.y1, want.y1) << what;
    EXPECT_EQ(got.d2, want.d2) << what;
    EXPECT_EQ(got.m2, want.m2) << what;
    EXPECT_EQ(got.y2, want.y2) << what;
}

// Codes 1-10 are temperature and 11-20 precipitation. In each half, the first five codes are in
// use. StatementCode must rebuild each code from its variable, relation and use.
TEST(StatementCodes, VariableRelationAndUse) {
    for (int code = 1; code <= 20; ++code) {
        EXPECT_EQ(InUse(code), (code <= 5) || (code >= 11 && code <= 15)) << code;
        EXPECT_EQ(VariableOf(code),
                  code <= 10 ? StatementVariable::Temperature : StatementVariable::Precipitation);
        EXPECT_EQ(StatementCode(VariableOf(code), RelationOf(code), InUse(code)), code);
    }
    EXPECT_STREQ(RelationText(RelationOf(2)), "<=");
    EXPECT_STREQ(RelationText(RelationOf(19)), ">=");
    // Codes 0 and 21 lie outside the code range: they are not in use and have no variable.
    EXPECT_FALSE(InUse(0));
    EXPECT_FALSE(InUse(21));
    EXPECT_EQ(VariableOf(21), StatementVariable::None);
}

// Switching out of use adds 5 (13 becomes 18), and switching an out-of-use code does nothing.
// Switching back must give the whole original statement, so no other field may change.
TEST(StatementCodes, SwitchingUseRestoresTheStatement) {
    ProbStatement s;
    s.Code = 13;
    s.Probability = 450;
    s.LowerQuantProb = 0;
    s.UpperQuantProb = 333;
    const ProbStatement original = s;
    s.Code = SwitchedOutOfUse(s.Code);
    EXPECT_EQ(s.Code, 18);
    EXPECT_EQ(SwitchedOutOfUse(s.Code), 18); // already out
    s.Code = SwitchedIntoUse(s.Code);
    EXPECT_EQ(s, original);
    EXPECT_EQ(SwitchedUse(SwitchedUse(4)), 4);
    // SwitchedUse leaves codes outside 1..20 unchanged.
    EXPECT_EQ(SwitchedUse(0), 0);
    EXPECT_EQ(SwitchedUse(21), 21);
}

// The offset is year minus 2000 and must fit in -128..127, so 1872 gives -128 and 1998 gives -2.
TEST(StatementYears, OffsetsCoverOnly1872To2127) {
    EXPECT_EQ(YearToOffset(1872), -128);
    EXPECT_EQ(YearToOffset(2127), 127);
    EXPECT_EQ(YearToOffset(1998), -2);
    EXPECT_THROW(YearToOffset(1871), ERangeError);
    EXPECT_THROW(YearToOffset(2128), ERangeError);
}

// Offset 4 sets the start year to 2004. Because February comes before December, the period ends in
// 2005 and lasts 31 + 31 + 28 = 90 days. With a January start, start and end fall in the same
// year.
TEST(StatementPeriods, EndBeforeStartEndsNextYear) {
    ProbStatement s;
    s.StartDay = 1;
    s.StartMonth = 12;
    s.EndDay = 28;
    s.EndMonth = 2;
    s.YearOffset = 4;
    EXPECT_EQ(PeriodEndYear(s), 2005);
    EXPECT_EQ(PeriodLength(s), 31 + 31 + 28);
    s.StartMonth = 1;
    EXPECT_EQ(PeriodEndYear(s), 2004);
}

// Event components are stored over the fields after Code, in order. Component 1 is StartDay, and
// component 7 (value 35) is RefEndOffset.
TEST(EventComponents, OverlayTheFieldsAfterTheCode) {
    ProbStatement s;
    s.Code = kEventAnd;
    for (int k = 1; k <= kEventComponentCount; ++k) {
        SetEventComponent(s, k, static_cast<std::int8_t>(k * 5));
    }
    for (int k = 1; k <= kEventComponentCount; ++k) {
        EXPECT_EQ(EventComponent(s, k), k * 5);
    }
    EXPECT_EQ(s.StartDay, 5);
    EXPECT_EQ(s.RefEndOffset, 35);
    // Each component is a signed byte, so -1 must come back as -1. Writing component 19 leaves
    // component 18 unchanged.
    SetEventComponent(s, 19, -1);
    EXPECT_EQ(EventComponent(s, 19), -1);
    EXPECT_EQ(EventComponent(s, 18), 90);
    ClearEventComponents(s);
    // Clearing leaves a statement that holds only its code.
    EXPECT_EQ(s, ProbStatement{kEventAnd});
    EXPECT_THROW(EventComponent(s, 20), EBadCallIntErr);
}

// Kinds 1 to 8 hold 56, 8, 4, 4, 36, 12, 3 and 24 slots, 147 in all. In the monthly kind, slot 4
// is labelled as the 1-month outlook and slot 5 as the 3-month outlook.
TEST(OutlookCatalogue, NamesSlotsAndBases) {
    EXPECT_STREQ(KindShortName(OutlookKind::Yrla1To3Month), "YRLA 1-3m");
    EXPECT_STREQ(KindDescription(OutlookKind::Yrla8To14Day),
                 "YRLA 8-14 day (2nd week) T & P probabilities");
    EXPECT_STREQ(KindFileBase(OutlookKind::Ec3Month), "OTLKEC3x");
    EXPECT_STREQ(FileBaseAt(0), "xxxxxxxx");
    const int slots[] = {56, 8, 4, 4, 36, 12, 3, 24};
    int total = 0;
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(KindSlotCount(KindFromNumber(k)), slots[k - 1]);
        total += slots[k - 1];
    }
    EXPECT_EQ(total, 147);
    EXPECT_EQ(KindLabelCode(OutlookKind::Yrla1To3Month, 4), "YRLA 1m");
    EXPECT_EQ(KindLabelCode(OutlookKind::Yrla1To3Month, 5), "YRLA 3m");
    EXPECT_EQ(KindLabelCode(OutlookKind::YrlaEnsemble1Day, 36), "YRLA d9");
    EXPECT_EQ(KindLabelCode(OutlookKind::YrlaEnsembleMultiDay, 9), "YRLA x3");
    EXPECT_FALSE(KindCanOccupyPositions(OutlookKind::YrlaEnsemble1Day));
    EXPECT_THROW(KindFromNumber(10), EBadCallIntErr);
}

// Slots are shown in a different order from their internal numbering. For example, monthly display
// slot 1 is internal slot 3. Each mapping must invert the other.
TEST(OutlookCatalogue, DisplayOrderAndLabels) {
    struct Case {
        OutlookKind kind;
        int n;
        int internal;
        const char* label;
    } cases[] = {
        {OutlookKind::Yrla1To3Month, 1, 3, "Otlk 01: lwr T"},
        {OutlookKind::Yrla1To3Month, 4, 2, "Otlk 01: upr P"},
        {OutlookKind::Yrla1To3Month, 5, 7, "Otlk 02: lwr T"},
        {OutlookKind::Yrla1To3Month, 56, 54, "Otlk 14: upr P"},
        {OutlookKind::OldYrla6To10Day, 1, 4, "Evnt 01: vlo T"},
        {OutlookKind::OldYrla6To10Day, 6, 1, "Evnt 01: low P"},
        {OutlookKind::Yrla8To14Day, 3, 1, "Otlk 01: lwr P"},
        {OutlookKind::YrlaEnsemble1Day, 6, 6, "Otlk 02: 025 P"},
        {OutlookKind::YrlaEnsembleMultiDay, 9, 9, "Otlk 7d2 010 P"},
        {OutlookKind::Ec1Month, 3, 3, "Evnt 01: hig T"},
        {OutlookKind::Ec3Month, 10, 10, "Evnt 02: low P"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayToInternal(c.kind, c.n), c.internal) << c.label;
        EXPECT_EQ(InternalToDisplay(c.kind, c.internal), c.n) << c.label;
        EXPECT_EQ(DisplayLabel(c.kind, c.n), c.label);
    }
    // EC 1-month has only three slots, so display slot 4 is refused.
    EXPECT_THROW(DisplayToInternal(OutlookKind::Ec1Month, 4), EBadCallIntErr);
}

// Factory defaults place positions 1-56 on the monthly kind, 57-60 on the 6-10 kind and 61-64 on
// the 8-14 kind. Positions 65-67 go to EC 1-month, 68-91 to EC 3-month's 24 slots, and 92-100 to
// user statements 1-9. The old 6-10 kind and the ensemble kinds hold no position.
TEST(AgencyChoice, FactoryDefaultsPlaceEveryKind) {
    const AgencyChoice c = AgencyChoice::FactoryDefaults();
    EXPECT_TRUE(c.IsConsistent());
    EXPECT_EQ(c.UserPositionCount(), 9);
    const int first8[] = {3, 4, 1, 2, 7, 8, 5, 6};
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(c.PositionSlot[p], first8[p - 1]);
    }
    EXPECT_EQ(c.PositionSlot[55], 53);
    EXPECT_EQ(c.PositionSlot[56], 54);
    const int kind3[] = {3, 4, 1, 2};
    for (int p = 57; p <= 60; ++p) {
        EXPECT_EQ(KindOfPosition(c, p), OutlookKind::Yrla6To10Day);
        EXPECT_EQ(c.PositionSlot[p], kind3[p - 57]);
    }
    EXPECT_EQ(KindOfPosition(c, 61), OutlookKind::Yrla8To14Day);
    EXPECT_EQ(KindOfPosition(c, 65), OutlookKind::Ec1Month);
    EXPECT_EQ(KindOfPosition(c, 91), OutlookKind::Ec3Month);
    EXPECT_EQ(c.PositionSlot[91], 24);
    EXPECT_EQ(KindOfPosition(c, 92), OutlookKind::UserStatements);
    EXPECT_EQ(c.PositionSlot[92], 1);
    EXPECT_EQ(c.PositionSlot[100], 9);
    EXPECT_THROW(KindOfPosition(c, 0), EBadCallIntErr);
    EXPECT_THROW(KindOfPosition(c, 101), EBadCallIntErr);

    AgencyChoice broken = c;
    broken.KindEnd[5] = 1; // ensemble kinds never hold positions, and KindEnd may not fall
    EXPECT_FALSE(broken.IsConsistent());
    broken = c;
    broken.PositionSlot[57] = 5; // kind 3 has 4 slots
    EXPECT_FALSE(broken.IsConsistent());
    broken.PositionSlot[57] = 4; // slot 4 twice
    EXPECT_FALSE(broken.IsConsistent());
}

// Filling copies each slot of a kind into the positions mapped to it. Position 57 gets 6-10 slot
// 3, position 60 gets slot 2, and position 92 gets user statement 1.
TEST(AgencyChoice, FillingPositionsCopiesSlotsAndUserStatements) {
    const AgencyChoice c = AgencyChoice::FactoryDefaults();
    const KindSlots kind3 = BuildDayPeriodDefaults(1, 7, 2005, 610, 1961, 1990, 333, 667);
    KindSlots user;
    user[1].Code = 4;
    user[1].Probability = 123;
    ConstraintSet set;
    FillPositionsFromKind(set, c, OutlookKind::Yrla6To10Day, kind3);
    FillPositionsFromKind(set, c, OutlookKind::UserStatements, user);
    EXPECT_EQ(set[57], kind3[3]);
    EXPECT_EQ(set[60], kind3[2]);
    EXPECT_EQ(set[92], user[1]);
    // Position 56 belongs to the monthly kind, which was not filled, so it stays empty.
    EXPECT_EQ(set[56], ProbStatement{});
}

// From November 2004, outlook 1 covers November alone and outlook 2 covers November to January.
// Each later outlook starts one month later. Every outlook holds four out-of-use slots in the
// order lower P, upper P, lower T, upper T. Reference offsets -39..-10 stand for 1961..1990.
TEST(DefaultBuilders, NovemberMonthlyOutlooks) {
    const KindSlots s = BuildMonthlyDefaults(11, 2004, 333, 667, 1961, 1990);
    ExpectPeriod(s[1], {1, 11, 2004, 30, 11, 2004}, "outlook 1");
    ExpectPeriod(s[5], {1, 11, 2004, 31, 1, 2005}, "outlook 2");
    ExpectPeriod(s[9], {1, 12, 2004, 28, 2, 2005}, "outlook 3");
    ExpectPeriod(s[13], {1, 1, 2005, 31, 3, 2005}, "outlook 4");
    ExpectPeriod(s[53], {1, 11, 2005, 31, 1, 2006}, "outlook 14");
    // Outlook 14 starts twelve months after outlook 2.
    EXPECT_EQ(s[53].StartMonth, s[5].StartMonth);
    EXPECT_EQ(s[53].YearOffset, s[5].YearOffset + 1);
    for (int k = 1; k <= 14; ++k) {
        const ProbStatement& lp = s[4 * k - 3];
        const ProbStatement& up = s[4 * k - 2];
        const ProbStatement& lt = s[4 * k - 1];
        const ProbStatement& ut = s[4 * k];
        EXPECT_EQ(lp.Code, 18);
        EXPECT_EQ(ut.Code, 8);
        EXPECT_EQ(lt.Code, 8);
        EXPECT_EQ(up.Code, 18);
        EXPECT_EQ(lp.LowerQuantProb, 0);
        EXPECT_EQ(lp.UpperQuantProb, 333);
        EXPECT_EQ(lp.Probability, 333);
        EXPECT_EQ(ut.LowerQuantProb, 667);
        EXPECT_EQ(ut.UpperQuantProb, 1000);
        EXPECT_EQ(ut.Probability, 333);
        EXPECT_EQ(lt.RefBeginOffset, -39);
        EXPECT_EQ(lt.RefEndOffset, -10);
    }
    // Slot 57 lies past the monthly kind's 56 slots and stays empty.
    EXPECT_EQ(s[57], ProbStatement{});
}

// The old 6-10 period runs five days, from 29 Dec 2004 to 2 Jan 2005. Tercile probabilities are
// 333, 334 and 333, so they sum to 1000. Each temperature class gets the width between its bounds
// as its probability, so class 100..300 gets 200.
TEST(DefaultBuilders, DayPeriodsAndMonthlyEvents) {
    const KindSlots old =
        BuildOld6To10Defaults(29, 12, 2004, 1961, 1990, 333, 667, {100, 300, 700, 900});
    ExpectPeriod(old[1], {29, 12, 2004, 2, 1, 2005}, "kind 2");
    const struct {
        int slot, code, lower, upper, p;
    } oldCases[] = {{1, 17, 0, 333, 333},  {2, 17, 333, 667, 334}, {3, 17, 667, 1000, 333},
                    {4, 7, 0, 100, 100},   {5, 7, 100, 300, 200},  {6, 7, 300, 700, 400},
                    {7, 7, 700, 900, 200}, {8, 7, 900, 1000, 100}};
    for (const auto& c : oldCases) {
        EXPECT_EQ(old[c.slot].Code, c.code) << c.slot;
        EXPECT_EQ(old[c.slot].LowerQuantProb, c.lower) << c.slot;
        EXPECT_EQ(old[c.slot].UpperQuantProb, c.upper) << c.slot;
        EXPECT_EQ(old[c.slot].Probability, c.p) << c.slot;
    }
    // Code 610 gives five days from the start, so 2004's 29 February ends the period on 1 March.
    // Code 814 gives seven days. Code 700 is neither and is refused.
    ExpectPeriod(BuildDayPeriodDefaults(26, 2, 2004, 610, 1961, 1990, 333, 667)[3],
                 {26, 2, 2004, 1, 3, 2004}, "kind 3, leap year");
    ExpectPeriod(BuildDayPeriodDefaults(26, 2, 2005, 814, 1961, 1990, 333, 667)[1],
                 {26, 2, 2005, 4, 3, 2005}, "kind 4");
    EXPECT_THROW(BuildDayPeriodDefaults(1, 1, 2005, 700, 1961, 1990, 333, 667), EBadCallIntErr);

    // EC 1-month runs one month less a day: from the 16th to the 15th, or from the 1st to the
    // month's end. The middle tercile takes 334.
    const KindSlots ec1 = BuildEc1Defaults(16, 12, 2004, 1963, 1993, 333, 667);
    ExpectPeriod(ec1[2], {16, 12, 2004, 15, 1, 2005}, "kind 7");
    EXPECT_EQ(ec1[2].Code, 7);
    EXPECT_EQ(ec1[2].Probability, 334);
    ExpectPeriod(BuildEc1Defaults(1, 3, 2005, 1963, 1993, 333, 667)[1], {1, 3, 2005, 31, 3, 2005},
                 "kind 7, first of month");

    // The December start makes season 1 December-February and season 4 September-November 2005.
    // Temperature uses the first reference pair (1963, offset -37) and precipitation the second
    // (1961, offset -39).
    const KindSlots ec3 = BuildEc3Defaults(12, 2004, 333, 667, 1963, 1993, 1961, 1990);
    ExpectPeriod(ec3[1], {1, 12, 2004, 28, 2, 2005}, "season 1: December-February");
    ExpectPeriod(ec3[24], {1, 9, 2005, 30, 11, 2005}, "season 4");
    EXPECT_EQ(ec3[3].Code, 7);
    EXPECT_EQ(ec3[3].RefBeginOffset, -37);
    EXPECT_EQ(ec3[4].Code, 17);
    EXPECT_EQ(ec3[4].RefBeginOffset, -39);
    EXPECT_EQ(ec3[6].LowerQuantProb, 667);
    EXPECT_EQ(ec3[6].UpperQuantProb, 1000);
}

// 1850 and 2128 lie outside 1872..2127, the years an offset can hold.
TEST(DefaultBuilders, YearsOutsideTheRecordAreRefused) {
    EXPECT_THROW(BuildMonthlyDefaults(1, 2005, 333, 667, 1850, 1990), ERangeError);
    EXPECT_THROW(BuildEc1Defaults(1, 1, 2128, 1963, 1993, 333, 667), ERangeError);
}

// Only the EC precipitation reference is changed, and slot 4, a precipitation slot, picks up 1971
// as offset -29. User statements have no defaults to build.
TEST(DefaultBuilders, KindDispatchUsesTheKindsSettings) {
    OutlookDates dates;
    dates.Ec3Month = {1, 3, 2005};
    ReferenceSettings r;
    r.EcPrecipitation = {1971, 2000};
    const KindSlots s = BuildKindDefaults(OutlookKind::Ec3Month, dates, r);
    EXPECT_EQ(s[1].StartMonth, 3);
    EXPECT_EQ(s[4].RefBeginOffset, -29);
    EXPECT_THROW(BuildKindDefaults(OutlookKind::UserStatements, dates, r), EBadCallIntErr);
}

} // namespace
} // namespace tessaret
