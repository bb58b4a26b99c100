// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/objective_events.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

ProbStatement PeriodEvent(int code, int lower, int upper, int year = 2005) {
    // The period runs from 1 Jan to 31 Mar of the year, against a 1971-2000 reference. Bounds are
    // in thousandths, so 333 writes as 0.333.
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = 1;
    s.YearOffset = YearToOffset(year);
    s.EndDay = 31;
    s.EndMonth = 3;
    s.RefBeginOffset = YearToOffset(1971);
    s.RefEndOffset = YearToOffset(2000);
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    return s;
}

// A composite of the given entries (1-based).
ProbStatement Composite(int code, std::initializer_list<int> entries) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    int k = 1;
    for (int e : entries) {
        SetEventComponent(s, k++, static_cast<std::int8_t>(e));
    }
    return s;
}

TEST(EventLines, PeriodCompositeAndEmpty) {
    // Code 101 writes as "*01": a code of 100 or more is marked with a leading star and written
    // with 100 taken off. Type 01 uses t/T letters, while type 11 on the next line uses p/P.
    EXPECT_EQ(EventLine(PeriodEvent(101, 333, 667), "ABC"),
              "*01) [t0.333 < T01012005-3103 <= t0.667] (1971-2000) ABC");
    EXPECT_EQ(EventLine(PeriodEvent(11, 0, 333, 1998), "X1"),
              " 11) [p0.000 < P01011998-3103 <= p0.333] (1971-2000) X1");
    // Composite components are written 0-based, so entries 1 and 3 appear as 00 and 02. The other
    // 17 of the 19 component slots are written as -1.
    std::string composite = "*c 21 00 02";
    for (int i = 0; i < 17; ++i) {
        composite += " -1";
    }
    EXPECT_EQ(EventLine(Composite(121, {1, 3}), ""), composite);
    // Entry 100, the last one, writes as 99.
    EXPECT_EQ(EventLine(Composite(23, {100}), "").substr(0, 11), " c 23 99 -1");
    // The default statement writes as type 00 with u/U letters and the year 2000.
    EXPECT_EQ(EventLine(ProbStatement{}, ""),
              " 00) [u0.000 = U00002000-0000 <= u0.000] (2000-2000) ");
}

TEST(EventLines, ParseGivesTheEventBack) {
    struct Case {
        ProbStatement record;
        const char* area;
    } cases[] = {
        {PeriodEvent(101, 333, 667), "ABC"},
        {PeriodEvent(11, 0, 333, 1998), "X1"},
        {PeriodEvent(111, 500, 500, 2127), "Q"},
        {Composite(121, {1, 3}), ""},
        {Composite(22, {5, 100, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}),
         ""},
        {Composite(123, {42}), ""},
        {ProbStatement{}, ""},
    };
    for (const auto& c : cases) {
        const std::string line = EventLine(c.record, c.area);
        const ParsedEventLine parsed = ParseEventLine(line);
        EXPECT_EQ(parsed.Record, c.record) << line;
        EXPECT_EQ(parsed.Area, c.area) << line;
    }
    // The probability is not part of an event: it reads back as 0.
    ProbStatement withP = PeriodEvent(1, 0, 333);
    withP.Probability = 450;
    EXPECT_EQ(ParseEventLine(EventLine(withP, "ABC")).Record.Probability, 0);
}

TEST(EventLines, MalformedLinesRaise) {
    // Columns 9-10 hold the second component. Writing "99" there is entry 100, which is accepted.
    // Replacing columns 8-10 with "100" removes the separating space and is rejected.
    std::string components = " c 21 00 02";
    for (int i = 0; i < 17; ++i) {
        components += " -1";
    }
    std::string outOfRange = components;
    outOfRange.replace(9, 2, "99"); // entry 100 is the last one
    EXPECT_NO_THROW(ParseEventLine(outOfRange));
    outOfRange.replace(8, 3, "100");
    EXPECT_THROW(ParseEventLine(outOfRange), ESgnfDgtsErr);
    std::string badType = components;
    // Only composite types 21, 22 and 23 exist, so type 24 is rejected.
    badType.replace(3, 2, "24");
    EXPECT_THROW(ParseEventLine(badType), ESgnfDgtsErr);
    EXPECT_THROW(ParseEventLine(" c 21 00 0x"), ESgnfDgtsErr);
    // The year 1871 is out of range and raises ERangeError rather than a digit error.
    EXPECT_THROW(ParseEventLine(" 01) [t0.333 < T01011871-3103 <= t0.667] (1971-2000) ABC"),
                 ERangeError);
    // Type 31 is no period type.
    EXPECT_THROW(ParseEventLine(" 31) [t0.333 < T01012005-3103 <= t0.667] (1971-2000) ABC"),
                 ESgnfDgtsErr);
    EXPECT_THROW(ParseEventLine(""), ESgnfDgtsErr);
}

class EventTableTest : public ::testing::Test {
protected:
    // Each test starts from a default table in which no entry is occupied.
    EventTable t;
};

TEST_F(EventTableTest, ValidTableAndItsOrder) {
    t[1].Record = PeriodEvent(1, 0, 333);
    t[1].Area = "ABC";
    t[2].Record = PeriodEvent(11, 667, 1000);
    t[2].Area = "ABC";
    t[3].Record = Composite(121, {1, 2});
    // Code 21 is the intersection, 22 the union and 23 the complement, judging by the validity
    // messages. Code 121 marks entry 3 as the designated top.
    EXPECT_EQ(CheckObjectiveEvents(t).Code, 0);
    const auto order = ObjectiveEvaluationOrder(t);
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, (std::vector<int>{3, 1, 2}));

    // top = AND(OR(5, 1), 2) with the OR at a higher entry.
    t[3].Record = Composite(121, {6, 2});
    t[5].Record = PeriodEvent(1, 333, 667);
    t[6].Record = Composite(22, {5, 1});
    t[7].Record = Composite(23, {5}); // not below the top: not evaluated
    EXPECT_EQ(CheckObjectiveEvents(t).Code, 0);
    const auto nested = ObjectiveEvaluationOrder(t);
    ASSERT_TRUE(nested);
    // The order goes level by level: the top 3, then its components 6 and 2, then 6's components 5
    // and 1. A depth-first walk would give 3, 6, 5, 1, 2 instead.
    EXPECT_EQ(*nested, (std::vector<int>{3, 6, 2, 5, 1}));

    // A designated period event is its own order.
    t[3].Record.Code = 21;
    t[2].Record.Code = 111;
    EXPECT_EQ(*ObjectiveEvaluationOrder(t), (std::vector<int>{2}));
}

TEST_F(EventTableTest, ValidityCodesAndMessages) {
    struct Case {
        const char* what;
        std::function<void(EventTable&)> build;
        int code;
        int number;
        const char* message;
    } cases[] = {
        {"no designated event", [](EventTable& e) { e[1].Record = PeriodEvent(1, 0, 333); }, 3, 0,
         "0 objective function(s) defined!"},
        {"two designated events",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(101, 0, 333);
             e[9].Record = PeriodEvent(111, 0, 333);
         },
         3, 2, "2 objective function(s) defined!"},
        {"circle through an OR",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(1, 0, 333);
             e[2].Record = Composite(22, {3, 1});
             // Entry 3 needs entry 2, and entry 2 needs entry 3, so the circle passes through the
             // top and is reported at entry 2.
             e[3].Record = Composite(121, {1, 2});
         },
         2, 2, "Circular definitions are not allowed!"},
        {"dangling OR component",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(1, 0, 333);
             e[4].Record = Composite(122, {1, 2}); // entry 2 was deleted
         },
         1, 4, "A component defining event does not exist!"},
        {"AND with one component",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(101, 0, 333);
             e[5].Record = Composite(21, {1});
         },
         4, 5, "More than one defining events required for an intersection!"},
        {"OR with one component",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(1, 0, 333);
             e[5].Record = Composite(122, {1});
         },
         5, 5, "More than one defining events required for a union!"},
        {"COMPLEMENT with two components",
         [](EventTable& e) {
             e[1].Record = PeriodEvent(1, 0, 333);
             e[2].Record = PeriodEvent(11, 0, 333);
             e[3].Record = Composite(123, {1, 2});
         },
         6, 3, "Only one defining event possible for a complement!"},
    };
    for (const auto& c : cases) {
        EventTable e;
        c.build(e);
        const EventCheck check = CheckObjectiveEvents(e);
        EXPECT_EQ(check.Code, c.code) << c.what;
        EXPECT_EQ(check.Number, c.number) << c.what;
        EXPECT_EQ(ValidityMessage(check), c.message) << c.what;
    }
}

TEST_F(EventTableTest, OrderFailsWithoutHanging) {
    EXPECT_FALSE(ObjectiveEvaluationOrder(t)); // nothing designated
    // A circle below the designated event, not through it.
    t[1].Record = PeriodEvent(1, 0, 333);
    t[2].Record = Composite(22, {3, 1});
    t[3].Record = Composite(21, {2, 1});
    t[4].Record = Composite(123, {2});
    EXPECT_TRUE(ExpandHierarchy(t, 4).Valid());
    EXPECT_FALSE(ObjectiveEvaluationOrder(t));
    EXPECT_EQ(CheckObjectiveEvents(t).Code, 2);
    // An unoccupied start.
    EXPECT_EQ(ExpandHierarchy(t, 50).Code, 1);
    EXPECT_EQ(ExpandHierarchy(t, 0).Code, 1);
}

TEST_F(EventTableTest, FileRoundTripAndChangeDetection) {
    testing::TempDir dir;
    t[1].Record = PeriodEvent(1, 0, 333);
    t[1].Area = "ABC";
    t[2].Record = PeriodEvent(111, 667, 1000, 1998);
    t[2].Area = "D";
    t[100].Record = Composite(121, {1, 2});
    WriteObjectiveEvents(dir.path(), t);
    const std::string bytes = dir.Read("LINPUSER.$$$");
    // The file always holds 100 lines, one per entry, and an area is written at the end of its
    // line.
    EXPECT_EQ(SplitLines(bytes).size(), 100u);
    EXPECT_NE(bytes.find("ABC\r\n"), std::string::npos);

    ObjectiveEventsStore store;
    store.Load(dir.path());
    EXPECT_EQ(store.Table, t);
    // Changed compares the table with the copy taken at Load. SaveIfChanged writes only when the
    // two differ, returns whether it wrote, and afterwards Changed is false.
    EXPECT_FALSE(store.Changed());
    EXPECT_FALSE(store.SaveIfChanged(dir.path()));
    SetEventComponent(store.Table[100].Record, 3, 5);
    EXPECT_TRUE(store.Changed());
    EXPECT_TRUE(store.SaveIfChanged(dir.path()));
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(ReadObjectiveEvents(dir.path())[100].Record, store.Table[100].Record);
    // An area change alone also counts as a change.
    store.Table[2].Area = "E";
    EXPECT_TRUE(store.Changed());

    // Found in any case; a missing file is an empty table.
    std::filesystem::rename(dir / "LINPUSER.$$$", dir / "linpuser.$$$");
    EXPECT_EQ(ReadObjectiveEvents(dir.path())[1].Area, "ABC");
    std::filesystem::remove(dir / "linpuser.$$$");
    EXPECT_EQ(ReadObjectiveEvents(dir.path()), EventTable{});
}

TEST_F(EventTableTest, BadFilesNameTheLine) {
    testing::TempDir dir;
    WriteObjectiveEvents(dir.path(), t);
    std::vector<std::string> lines = SplitLines(dir.Read("LINPUSER.$$$"));
    std::string shortFile;
    for (int i = 0; i < 99; ++i) {
        shortFile += lines[static_cast<std::size_t>(i)] + "\n";
    }
    dir.Write("LINPUSER.$$$", shortFile);
    try {
        ReadObjectiveEvents(dir.path());
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("LINPUSER.$$$, line 100"), std::string::npos)
            << e.what();
    }
    lines[6] = " c 21 00 0x";
    std::string bad;
    for (const auto& l : lines) {
        bad += l + "\r\n";
    }
    dir.Write("LINPUSER.$$$", bad);
    try {
        ReadObjectiveEvents(dir.path());
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("LINPUSER.$$$, line 7"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace tessaret
