// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/area_info_file.h"
#include "constraints/statement_texts.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// Dates are {day, month, year}. The monthly and EC 3-month dates are written as month and year
// only, so they carry day 1; that lets the read-back at the end of the first test compare equal.
OutlookDates SomeDates() {
    OutlookDates d;
    d.Monthly = {1, 1, 1999};
    d.Old6To10 = {1, 7, 1996};
    d.New6To10 = {1, 1, 1999};
    d.Day8To14 = {15, 7, 1999};
    d.Ec1Month = {16, 1, 2000};
    d.Ec3Month = {1, 12, 1999};
    return d;
}

// The factory positions filled from the default outlooks of the dates.
ConstraintSet SomeConstraints(const OutlookDates& dates) {
    ConstraintSet set;
    const AgencyChoice choice = AgencyChoice::FactoryDefaults();
    for (const auto kind :
         {OutlookKind::Yrla1To3Month, OutlookKind::Yrla6To10Day, OutlookKind::Yrla8To14Day,
          OutlookKind::Ec1Month, OutlookKind::Ec3Month}) {
        FillPositionsFromKind(set, choice, kind,
                              BuildKindDefaults(kind, dates, ReferenceSettings{}));
    }
    return set;
}

TEST(AreaInfoFile, NothingInUseReadsBackAbove100) {
    TempDir dir;
    const OutlookDates dates = SomeDates();
    PositionPriorities priorities = BuiltInPriorities();
    // The same table is passed as input and output, so renormalising works in place. Empty flags
    // mean no position counts as in use.
    RenormalisePriorities(priorities, PositionFlags{}, false, priorities);
    WriteAreaInfoFile(dir.path(), "DUB", priorities, SomeConstraints(dates), dates);
    const auto lines = SplitLines(dir.Read("CLIMOTLK.DUB"));
    // 5 date lines, 1 count line and 100 statement lines make 106 lines.
    ASSERT_EQ(lines.size(), 106u);
    EXPECT_EQ(lines[0], "   Jan 1999 <-- Date of YRLA 1- & 3-Month Probability Outlooks");
    EXPECT_EQ(lines[1],
              " 1 Jul 1996    1 Jan 1999 <-- Date of YRLA 6-10 Day Probability Outlook: old, new");
    EXPECT_EQ(lines[2], "15 Jul 1999 <-- Date of YRLA 8-14 Day Probability Outlook");
    EXPECT_EQ(lines[3], "16 Jan 2000 <-- Date of EC 1-Month Most-Probable Event Outlook");
    EXPECT_EQ(lines[4], "   Dec 1999 <-- Date of EC 3-Month Most-Probable Event Outlook");
    // Columns 1-3 hold the number of in-use constraints, right-aligned.
    EXPECT_EQ(lines[5], "  0 <-- number of constraints following that are selected for use");
    // The area is given in lower case here, yet the file written as CLIMOTLK.DUB is still found.
    const auto info = ReadAreaInfoFile(dir.path(), "dub");
    ASSERT_TRUE(info);
    // Priorities are indexed 1..100. With nothing in use, each position reads back as 100 plus the
    // position, e.g. position 7 gives 107.
    for (std::size_t p = 1; p <= 100; ++p) {
        EXPECT_EQ(info->Priorities[p], static_cast<std::int16_t>(100 + p));
    }
    EXPECT_EQ(info->Dates, dates);
}

TEST(AreaInfoFile, PositionsInUseComeFirstInTheirOrder) {
    TempDir dir;
    const OutlookDates dates = SomeDates();
    ConstraintSet set = SomeConstraints(dates);
    set[68].Code = 2; // EC 3-month slot 1 in use
    set[3].Code = 13;
    PositionFlags inUse;
    inUse[68] = inUse[3] = true;
    PositionPriorities priorities = BuiltInPriorities();
    // Swapping the values of positions 1 and 68 keeps the table a permutation while making 68 rank
    // first among the in-use positions.
    priorities[68] = 1;
    priorities[1] = 68;
    RenormalisePriorities(priorities, inUse, false, priorities);
    WriteAreaInfoFile(dir.path(), "DU", priorities, set, dates);
    const auto lines = SplitLines(dir.Read("CLIMOTLK.DU"));
    EXPECT_EQ(lines[5].substr(0, 3), "  2");
    // Statement lines are numbered from 1 in priority order, and the area is padded to three
    // characters.
    EXPECT_EQ(lines[6], StatementLine(1, set[68], "DU ", 68));
    EXPECT_EQ(lines[7], StatementLine(2, set[3], "DU ", 3));

    std::string problem;
    const auto info = ReadAreaInfoFile(dir.path(), "DU", &problem);
    ASSERT_TRUE(info) << problem;
    EXPECT_EQ(info->Priorities, priorities);
    EXPECT_EQ(info->Constraints, set);

    // Changing one value after renormalising breaks the normalised form, and the writer refuses it
    // with EBadCallIntErr.
    PositionPriorities unnormalised = priorities;
    unnormalised[68] = 5;
    EXPECT_THROW(WriteAreaInfoFile(dir.path(), "DU", unnormalised, set, dates), EBadCallIntErr);
}

TEST(AreaInfoFile, OlderLayoutAndMonthNamesInAnyCase) {
    TempDir dir;
    const OutlookDates dates = SomeDates();
    PositionPriorities priorities = BuiltInPriorities();
    RenormalisePriorities(priorities, PositionFlags{}, false, priorities);
    WriteAreaInfoFile(dir.path(), "DUB", priorities, SomeConstraints(dates), dates);
    auto lines = SplitLines(dir.Read("CLIMOTLK.DUB"));
    // Month names are matched in any letter case. A month-only line reads as day 1 of that month,
    // as the check on Monthly shows.
    lines[0] = "   jAN 2005 <-- Date of YRLA 1- & 3-Month Probability Outlooks";
    // This is the older layout, with only one 6-10 day date on the line; the new 6-10 date is
    // still expected to read as 1 Jan 1999.
    lines[1] = " 1 jul 1996 <-- Date of YRLA 6-10 Day Probability Outlook";
    std::string older;
    for (const auto& l : lines) {
        // Lines are joined with bare LF here and with CRLF in the next test, so both line endings
        // are read.
        older += l + "\n";
    }
    dir.Write("CLIMOTLK.DUB", older);
    auto info = ReadAreaInfoFile(dir.path(), "DUB");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Dates.Monthly, (OutlookDate{1, 1, 2005}));
    EXPECT_EQ(info->Dates.Old6To10, (OutlookDate{1, 7, 1996}));
    EXPECT_EQ(info->Dates.New6To10, (OutlookDate{1, 1, 1999}));
}

TEST(AreaInfoFile, UnreadableFilesFail) {
    TempDir dir;
    // Starting from "x" shows that a missing file still resets the problem text to empty while the
    // read fails.
    std::string problem = "x";
    EXPECT_FALSE(ReadAreaInfoFile(dir.path(), "DUB", &problem));
    EXPECT_EQ(problem, "");

    const OutlookDates dates = SomeDates();
    PositionPriorities priorities = BuiltInPriorities();
    RenormalisePriorities(priorities, PositionFlags{}, false, priorities);
    WriteAreaInfoFile(dir.path(), "DUB", priorities, SomeConstraints(dates), dates);
    const auto good = SplitLines(dir.Read("CLIMOTLK.DUB"));
    struct Case {
        std::size_t line;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {3, "15 Jly 1999 <-- Date", "CLIMOTLK.DUB, line 3: \"Jly\" is no month"},
        {6, "abc", "CLIMOTLK.DUB, line 6: columns 1-3 hold no number"},
        {6, "101", "CLIMOTLK.DUB, line 6: 101 constraints cannot be in use"},
        {7, good[7], "CLIMOTLK.DUB, line 8: position 2 is named twice"},
        {8, "garbage", "CLIMOTLK.DUB, line 8: String incompatable with internal number of digits!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        auto lines = good;
        // The 1-based line number becomes a 0-based index.
        lines[c.line - 1] = c.text;
        std::string text;
        for (const auto& l : lines) {
            text += l + "\r\n";
        }
        dir.Write("CLIMOTLK.DUB", text);
        EXPECT_FALSE(ReadAreaInfoFile(dir.path(), "DUB", &problem));
        EXPECT_EQ(problem, c.problem);
    }
    std::string shortFile;
    for (std::size_t i = 0; i < 50; ++i) {
        shortFile += good[i] + "\r\n";
    }
    dir.Write("CLIMOTLK.DUB", shortFile);
    EXPECT_FALSE(ReadAreaInfoFile(dir.path(), "DUB", &problem));
    EXPECT_EQ(problem, "CLIMOTLK.DUB, line 51: unexpected end of file");
}

} // namespace
} // namespace tessaret
