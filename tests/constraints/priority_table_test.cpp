// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/constraint_groups.h"
#include "constraints/distribution_codes.h"
#include "constraints/priority_table.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

ProbStatement Equality(int code, int lower, int upper, int startMonth = 1, int year = 2005) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = static_cast<std::uint8_t>(startMonth);
    s.EndDay = 28;
    // The period runs from the 1st of the start month to the 28th of the next month, and December
    // wraps to January. The probability is fixed at 250.
    s.EndMonth = static_cast<std::uint8_t>(startMonth % 12 + 1);
    s.YearOffset = YearToOffset(year);
    s.RefBeginOffset = YearToOffset(1961);
    s.RefEndOffset = YearToOffset(1990);
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = 250;
    return s;
}

PickedArea Area(std::string name, std::initializer_list<int> positions) {
    PickedArea a;
    a.Name = std::move(name);
    for (int p : positions) {
        // Position p gets a statement starting in month p % 12 + 1, e.g. position 5 starts in
        // June. The third member starts false, and DefaultPriorities sets it true.
        a.List.push_back({Equality(3, 0, 333, p % 12 + 1), p, false});
    }
    return a;
}

TEST(PriorityTable, DefaultsRankListedPositionsFirst) {
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {5, 2, 9}), Area("DEF", {100})});
    DefaultPriorities(t);
    // The listed positions 5, 2 and 9 rank 1, 2 and 3 in list order. The unlisted positions follow
    // in ascending order from 4, so position 1 gets 4, position 3 gets 5 and position 100 gets
    // 100.
    EXPECT_EQ(t.P(1, 5), 1);
    EXPECT_EQ(t.P(1, 2), 2);
    EXPECT_EQ(t.P(1, 9), 3);
    EXPECT_EQ(t.P(1, 1), 4);
    EXPECT_EQ(t.P(1, 3), 5);
    EXPECT_EQ(t.P(1, 100), 100);
    // The second area's values are offset by 100: its listed position 100 gets 101, then position
    // 1 gets 102, up to position 99 at 200.
    EXPECT_EQ(t.P(2, 100), 101);
    EXPECT_EQ(t.P(2, 1), 102);
    EXPECT_EQ(t.P(2, 99), 200);
    for (const auto& c : t.Area(1).List) {
        EXPECT_TRUE(c.Selected);
    }
    // ApplySelection negates the value of each position that is unlisted or deselected, e.g.
    // position 1 becomes -4. A reselected position keeps its positive value.
    ApplySelection(t);
    EXPECT_EQ(t.P(1, 9), 3);
    EXPECT_EQ(t.P(1, 1), -4);
    t.Area(1).List[1].Selected = false; // position 2
    ApplySelection(t);
    EXPECT_EQ(t.P(1, 2), -2);
}

TEST(PriorityTable, RankingFollowsPrioritiesAndSelection) {
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {5, 2, 9}), Area("DEF", {7, 8})});
    DefaultPriorities(t);
    t.Area(1).List[2].Selected = false; // position 9
    // Distributions are indexed by the 1-based list position, so index 2 of DEF is position 8.
    t.Area(2).Distributions[2] = 4;
    // Values 1 and 102 trade places between DEF position 8 and ABC position 5, so the table stays
    // a permutation.
    t.P(2, 8) = 1; // area 2, position 8 first; area 1 position 5 takes its rank
    t.P(1, 5) = 102;
    // Ranking orders the selected listed positions by ascending value. Rank and Priority both take
    // that value, deselected position 9 is left out, and ranking also applies the selection, so 9
    // ends at -3.
    const RankResult r = RankConstraints(t);
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.Ranked.size(), 4u);
    const struct {
        const char* area;
        int position, listPosition, rank, areaNumber, distribution;
    } want[] = {{"DEF", 8, 2, 1, 2, 4},
                {"ABC", 2, 2, 2, 1, 0},
                {"DEF", 7, 1, 101, 2, 0},
                {"ABC", 5, 1, 102, 1, 0}};
    for (std::size_t k = 0; k < 4; ++k) {
        const RankedConstraint& c = r.Ranked[k];
        EXPECT_EQ(c.Area, want[k].area) << k;
        EXPECT_EQ(c.Position, want[k].position) << k;
        EXPECT_EQ(c.ListPosition, want[k].listPosition) << k;
        EXPECT_EQ(c.Rank, want[k].rank) << k;
        EXPECT_EQ(c.Priority, want[k].rank) << k;
        EXPECT_EQ(c.AreaNumber, want[k].areaNumber) << k;
        EXPECT_EQ(c.Distribution, want[k].distribution) << k;
    }
    EXPECT_EQ(r.Ranked[1].Statement, t.Area(1).List[1].Statement);
    EXPECT_EQ(t.P(1, 9), -3);
}

TEST(PriorityTable, DimensionMessages) {
    WeightsPriorities t;
    PickedArea full;
    full.Name = "ABC";
    for (int p = 1; p <= 100; ++p) {
        full.List.push_back({ProbStatement{}, p, false});
    }
    // 100 selected constraints in one area plus one more makes 101, which is too many. The result
    // is a message and an empty list, and exactly 100 is accepted.
    t.SetAreas({full, Area("DEF", {4})});
    DefaultPriorities(t);
    RankResult r = RankConstraints(t);
    EXPECT_EQ(r.Message, kTooManyConstraintsMessage);
    EXPECT_TRUE(r.Ranked.empty());
    t.Area(2).List[0].Selected = false;
    r = RankConstraints(t);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Ranked.size(), 100u);
    for (auto& c : t.Area(1).List) {
        c.Selected = false;
    }
    r = RankConstraints(t);
    EXPECT_EQ(r.Message, kNoConstraintsMessage);
    EXPECT_TRUE(r.Ranked.empty());

    // A table with no areas at all gives the no-constraints message.
    WeightsPriorities none;
    EXPECT_EQ(RankConstraints(none).Message, kNoConstraintsMessage);
}

TEST(PriorityTable, RankWalkSurvivesATableThatIsNoPermutation) {
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {1, 2, 3})});
    DefaultPriorities(t);
    // Position 2's value duplicates position 1's, and position 3's value is far out of range.
    // Ranking still finishes and keeps only position 1.
    t.P(1, 2) = 1;     // duplicate of position 1
    t.P(1, 3) = 30000; // beyond A * 100
    const RankResult r = RankConstraints(t);
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.Ranked.size(), 1u);
    EXPECT_EQ(r.Ranked[0].Position, 1);
}

TEST(PriorityTable, WriteBackReassignsTheSameValues) {
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {5, 2, 9}), Area("DEF", {7})});
    DefaultPriorities(t);
    RankResult r = RankConstraints(t);
    ASSERT_EQ(r.Ranked.size(), 4u); // ranks 1, 2, 3 (ABC) and 101 (DEF)
    std::vector<RankedConstraint> order = {r.Ranked[3], r.Ranked[0], r.Ranked[2], r.Ranked[1]};
    order[0].Distribution = 8;
    // WriteBackOrder hands the ranked set's own values, 1, 2, 3 and 101 in ascending order, to the
    // new order: DEF 7 gets 1, ABC 5 gets 2, ABC 9 gets 3 and ABC 2 gets 101. It also updates each
    // Rank and stores each distribution under its area and list position.
    WriteBackOrder(t, order);
    EXPECT_EQ(t.P(2, 7), 1);
    EXPECT_EQ(t.P(1, 5), 2);
    EXPECT_EQ(t.P(1, 9), 3);
    EXPECT_EQ(t.P(1, 2), 101);
    EXPECT_EQ(order[3].Rank, 101);
    EXPECT_EQ(t.Area(2).Distributions[1], 8);
    r = RankConstraints(t);
    ASSERT_EQ(r.Ranked.size(), 4u);
    EXPECT_EQ(r.Ranked[0].Area, "DEF");
    EXPECT_EQ(r.Ranked[3].Position, 2);

    std::vector<RankedConstraint> bad = {r.Ranked[0]};
    // An area number beyond the areas, or one constraint given twice, throws EBadCallIntErr. The
    // last check shows the table is left as it was.
    bad[0].AreaNumber = 3;
    EXPECT_THROW(WriteBackOrder(t, bad), EBadCallIntErr);
    std::vector<RankedConstraint> twice = {r.Ranked[0], r.Ranked[0]};
    EXPECT_THROW(WriteBackOrder(t, twice), EBadCallIntErr);
    EXPECT_EQ(t.P(2, 7), 1);
}

TEST(PriorityFiles, RoundTripRestoresValuesSelectionsAndCodes) {
    testing::TempDir dir;
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {5, 2, 9}), Area("DEF", {7})});
    DefaultPriorities(t);
    t.Area(1).List[0].Selected = false;
    t.Area(1).Distributions[3] = 9;
    t.Area(2).Distributions[100] = 1;
    WritePriorities(dir.path(), t);
    WriteDistributions(dir.path(), t);
    const std::vector<std::string> lines = SplitLines(dir.Read("PRIORITY.$$$"));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[4], "-1");
    EXPECT_EQ(lines[1], "2");
    EXPECT_NE(dir.Read("DSTRBTNS.$$$").find("\r\n9\r\n"), std::string::npos);

    WeightsPriorities back;
    back.SetAreas({Area("ABC", {5, 2, 9}), Area("DEF", {7})});
    // Reading restores the values, and a negative value reads back as deselected.
    EXPECT_TRUE(ReadPriorities(dir.path(), back));
    EXPECT_TRUE(ReadDistributions(dir.path(), back));
    for (int a = 1; a <= 2; ++a) {
        for (int s = 1; s <= 100; ++s) {
            EXPECT_EQ(back.P(a, s), t.P(a, s));
        }
        EXPECT_EQ(back.Area(a).Distributions, t.Area(a).Distributions);
    }
    EXPECT_FALSE(back.Area(1).List[0].Selected);
    EXPECT_TRUE(back.Area(1).List[1].Selected);

    WeightsPriorities empty;
    // Writing an empty table leaves neither file in place.
    WritePriorities(dir.path(), empty);
    EXPECT_FALSE(StudyFileExists(dir.path(), "PRIORITY.$$$"));
    EXPECT_FALSE(StudyFileExists(dir.path(), "DSTRBTNS.$$$"));

    // Missing files give the defaults.
    back.Area(1).List[0].Selected = false;
    // With no files, both reads return false and reset the defaults: values, selections and zero
    // distribution codes.
    EXPECT_FALSE(ReadPriorities(dir.path(), back));
    EXPECT_FALSE(ReadDistributions(dir.path(), back));
    EXPECT_EQ(back.P(1, 5), 1);
    EXPECT_TRUE(back.Area(1).List[0].Selected);
    EXPECT_EQ(back.Area(1).Distributions[3], 0);
}

TEST(PriorityFiles, BadFilesNameTheLineAndChangeNothing) {
    testing::TempDir dir;
    WeightsPriorities t;
    t.SetAreas({Area("ABC", {5})});
    DefaultPriorities(t);
    const auto expectError = [&](const char* file, const std::string& content, const char* where,
                                 bool priorities) {
        dir.Write(file, content);
        try {
            if (priorities) {
                ReadPriorities(dir.path(), t);
            } else {
                ReadDistributions(dir.path(), t);
            }
            ADD_FAILURE() << where;
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
        // Each failing read leaves the table unchanged.
        EXPECT_EQ(t.P(1, 5), 1);
    };
    std::string values;
    for (int v = 1; v <= 100; ++v) {
        values += std::to_string(v == 50 ? 49 : v) + "\r\n";
    }
    expectError("PRIORITY.$$$", values, "PRIORITY.$$$, line 50", true);
    expectError("PRIORITY.$$$", "1\r\n2\r\n", "PRIORITY.$$$, line 3", true);
    expectError("PRIORITY.$$$", "1\r\nx\r\n", "PRIORITY.$$$, line 2", true);
    expectError("PRIORITY.$$$", "0\r\n", "PRIORITY.$$$, line 1", true);
    std::string codes;
    for (int v = 1; v <= 100; ++v) {
        codes += (v == 7 ? "10" : "0") + std::string("\r\n");
    }
    // Distribution code 10 is rejected.
    expectError("DSTRBTNS.$$$", codes, "DSTRBTNS.$$$, line 7", false);
}

TEST(DistributionCodes, ShortNames) {
    EXPECT_EQ(DstrbtnShortName(0), "XXX");
    EXPECT_EQ(DstrbtnShortName(4), "LN2");
    EXPECT_EQ(DstrbtnShortName(9), "CS1");
    // Code 0 and the out-of-range code 10 both give "XXX".
    EXPECT_EQ(DstrbtnShortName(10), "XXX");
}

RankedConstraint Ranked(const std::string& area, const ProbStatement& s) {
    RankedConstraint c;
    c.Area = area;
    c.Statement = s;
    return c;
}

TEST(ConstraintGroups, OneSidedEqualitiesOfOnePeriodGroup) {
    const std::vector<RankedConstraint> ranked = {
        Ranked("ABC", Equality(13, 0, 333)),            // 1: group 1
        Ranked("ABC", Equality(3, 0, 333)),             // 2: group 2
        Ranked("abc", Equality(13, 667, 1000)),         // 3: group 1
        Ranked("ABC", Equality(13, 333, 667)),          // 4: two-sided
        Ranked("ABC", Equality(12, 0, 333)),            // 5: not an equality
        Ranked("ABC", Equality(3, 667, 1000, 1, 2006)), // 6: other year, group 3
    };
    // Rows 1 and 3 form one group of one-sided equalities: same code and period, bounds starting
    // at 0 or ending at 1000, and areas compared in any case. A two-sided row, a non-equality code
    // and a different year do not join them.
    ConstraintGroups g = BuildGroups(ranked, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(g.Count(), 3);
    EXPECT_EQ(g.Members[0], (std::vector<int>{1, 3}));
    EXPECT_EQ(g.Sizes, (std::vector<int>{2, 1, 1}));
    // Group 1 is separated by group 2's member at row 2.
    EXPECT_EQ(g.GroupOf, (std::vector<int>{-1, 2, -1, 0, 0, 3}));
    using D = DstrbtnCode;
    DstrbtnSet p2;
    for (D d : {D::No2, D::Ga2, D::LN2, D::LG2, D::DE2}) {
        p2.set(static_cast<std::size_t>(DstrbtnBit(d)));
    }
    // Allowed is indexed by row, and each group member gets AllowedDistributions for its group
    // size and code.
    EXPECT_EQ(g.Allowed[0], p2);
    EXPECT_EQ(g.Allowed[2], p2);
    EXPECT_TRUE(g.Allowed[1].none()); // a single temperature equality
    EXPECT_TRUE(g.Allowed[3].none());

    // Move group 2's member away: only an ungrouped row stays between.
    CheckGroups(g, {1, 4, 3, 2, 5, 6});
    EXPECT_EQ(g.GroupOf, (std::vector<int>{1, 2, 1, 0, 0, 3}));
    // Drag it back between the two.
    CheckGroups(g, {1, 4, 2, 3, 5, 6});
    EXPECT_EQ(g.GroupOf[0], -1);
    EXPECT_EQ(g.GroupOf[2], -1);
    EXPECT_EQ(g.GroupOf[1], 2);

    // An order with a repeated row, or one shorter than the rows, throws.
    EXPECT_THROW(CheckGroups(g, {1, 1, 2, 3, 4, 5}), EBadCallIntErr);
    EXPECT_THROW(BuildGroups(ranked, {1, 2}), EBadCallIntErr);
}

TEST(ConstraintGroups, AllowedDistributionsBySizeAndVariable) {
    const auto names = [](DstrbtnSet s) {
        std::string out;
        for (int c = 0; c < kDstrbtnCodeCount; ++c) {
            if (s.test(static_cast<std::size_t>(c))) {
                out += std::string(DstrbtnShortName(c)) + " ";
            }
        }
        return out;
    };
    // The arguments are the group size and the statement code. Size 4, and code 14 at size 2,
    // allow nothing.
    EXPECT_EQ(names(AllowedDistributions(1, 3)), "");
    EXPECT_EQ(names(AllowedDistributions(2, 3)), "No2 DE2 ");
    EXPECT_EQ(names(AllowedDistributions(3, 3)), "Ga3 ");
    EXPECT_EQ(names(AllowedDistributions(1, 13)), "Ex1 CS1 ");
    EXPECT_EQ(names(AllowedDistributions(2, 13)), "No2 Ga2 LN2 LG2 DE2 ");
    EXPECT_EQ(names(AllowedDistributions(3, 13)), "Ga3 LG3 ");
    EXPECT_EQ(names(AllowedDistributions(4, 13)), "");
    EXPECT_EQ(names(AllowedDistributions(2, 14)), "");
}

} // namespace
} // namespace tessaret
