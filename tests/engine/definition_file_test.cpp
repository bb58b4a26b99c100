// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"
#include "constraints/objective_events.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "support/temp_dir.h"
#include "testing_lines.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::Lines;

ProbStatement Statement(int code, std::int32_t lower, std::int32_t upper, std::int32_t p) {
    ProbStatement s;
    // Every statement covers 1 January to 31 March. The text lines below render the period as
    // 01012005-3103 and the reference offsets as 1971-2000. Quantile and probability fields are
    // thousandths, so 330 prints as 0.330.
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = 1;
    s.EndDay = 31;
    s.EndMonth = 3;
    s.YearOffset = 5;
    s.RefBeginOffset = -29;
    s.RefEndOffset = 0;
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = p;
    return s;
}

DefinitionInput ThreeConstraints() {
    DefinitionInput in;
    in.Areas = {"ABC", "DUB"};
    // Each entry reads statement, area number, area slot, distribution code, rank and a used flag.
    // The file writes them by rank, so the third entry (rank 2, area 2, slot 100) becomes the
    // second constraint line.
    in.Ranked = {
        {Statement(1, 0, 333, 330), 1, 1, 0, 1, true},
        {Statement(14, 667, 1000, 400), 2, 7, 0, 3, true},
        {Statement(3, 333, 667, 340), 2, 100, 0, 2, true},
    };
    return in;
}

void WriteSettings(const testing::TempDir& dir) {
    SimulateFileContents s;
    s.Areas = {"ABC", "DUB"};
    s.ForecastStart.SetDate(1, 1, 2005);
    s.HistStartDay = 1;
    s.HistStartMonth = 1;
    s.ForecastLength = 3;
    s.NoFrcstsPssbl = 40;
    s.HistStrtYr = 1961;
    s.SelectedYears = {1961, 1963, 2000};
    WriteSimulateFileContents(dir.path(), s);
}

TEST(DefinitionFile, LinesOfANonParametricRun) {
    const DefinitionInput in = ThreeConstraints();
    const std::vector<std::string> lines = Lines(DefinitionFileText(in));
    // The count is the count line, two area names, the method line, three constraint lines and a
    // trailing block of 100 fixed-width lines.
    ASSERT_EQ(lines.size(), 1u + 2u + 1u + 3u + 100u);
    EXPECT_EQ(lines[0], "  2 : number of applications (following) used in constraints & obj. "
                        "func. events.");
    EXPECT_EQ(lines[1], "ABC");
    EXPECT_EQ(lines[2], "DUB");
    EXPECT_EQ(lines[3], "  3 2  0 : no. constraints, method to use, no. distributions (use (1,4) "
                        "all years, (2,5) all constraints possible, (3,6) linear programming; "
                        "(1,2,3) non-parametric, (4,5,6) distributions)");
    // Rank order; the slot after "#" is the rank, the area's own slot comes after the line.
    EXPECT_EQ(lines[4], "  1) Prob[t0.000 < T01012005-3103 <= t0.333] <  0.330 (1971-2000; "
                        "ABC#01)  1  1  0  0  0");
    EXPECT_EQ(lines[5].substr(0, 3), "  2");
    // Area number and slot share adjoining width-3 fields, so area 2 with slot 100 prints as
    // "2100". The reader must split by column, not by spaces.
    EXPECT_EQ(lines[5].substr(66), "DUB#02)  2100  0  0  0");
    EXPECT_EQ(lines[6].size(), 88u);
    EXPECT_EQ(lines[106].substr(lines[106].size() - 3), "  0");

    // The readable twin repeats each constraint line exactly as in the main file, but spells the
    // method out and gives its own constraint count line.
    const std::vector<std::string> twin = Lines(ReadableDefinitionText(in));
    ASSERT_EQ(twin.size(), 3u + 2u + 3u);
    EXPECT_EQ(twin[3], "Optimization method used: 0 Minimize sum of squared deviations of weights "
                       "from unity, using all constraints possible, non-parametrically");
    EXPECT_EQ(twin[4], "  3 : number of constraints (following) used in optimization");
    EXPECT_EQ(twin[5], lines[4]);
}

TEST(DefinitionFile, MethodNumbersAndTexts) {
    // The arguments are linear programming, distributions and all years. The numbers follow the
    // method line of the file: 1 and 4 use all years, 2 and 5 all constraints possible, 3 and 6
    // linear programming, and 4 to 6 distributions.
    EXPECT_EQ(MethodNumber(false, false, true), 1);
    EXPECT_EQ(MethodNumber(false, false, false), 2);
    EXPECT_EQ(MethodNumber(true, false, true), 3);
    EXPECT_EQ(MethodNumber(false, true, true), 4);
    EXPECT_EQ(MethodNumber(false, true, false), 5);
    EXPECT_EQ(MethodNumber(true, true, false), 6);
    // The linear program maximises the objective event's probability.
    EXPECT_EQ(std::string(MethodText(3)), " Maximize probability of objective function event "
                                          "(below), using linear programming solution, "
                                          "non-parametrically");
    EXPECT_EQ(std::string(MethodText(6)).substr(0, 10), " Maximize ");
    EXPECT_EQ(std::string(MethodText(1)), " Minimize sum of squared deviations of weights from "
                                          "unity, using all years, non-parametically");
}

DefinitionInput LinearProgrammingRun() {
    DefinitionInput in = ThreeConstraints();
    in.LinearProgramming = true;
    // One band statement is reused with codes 1 and 11 for events of areas 1 and 2. The readable
    // text shows code 1 as a temperature band (t, T) and 11 as a precipitation band (p, P).
    ProbStatement band = Statement(1, 333, 667, 0);
    in.Events[1] = {band, 1};
    band.Code = 11;
    in.Events[3] = {band, 2};
    in.Events[4] = {band, 1};
    in.Events[6] = {band, 1};
    ProbStatement both;
    both.Code = kEventAnd + kObjectiveMark;
    SetEventComponent(both, 1, 1);
    SetEventComponent(both, 2, 3);
    SetEventComponent(both, 3, 6);
    // This replaces the band stored at index 6 with an AND record marked for the objective. Its
    // components 1, 3 and 6 appear in the readable text as 00*02*05, since events are listed by
    // index less one.
    in.Events[6] = {both, 0};
    ProbStatement notFour;
    notFour.Code = kEventComplement;
    SetEventComponent(notFour, 1, 4);
    in.Events[8] = {notFour, 0};
    ProbStatement noArea = Statement(1, 0, 333, 0);
    in.Events[9] = {noArea, 0}; // a period event without an area is not listed
    return in;
}

TEST(DefinitionFile, ReadableTwinListsTheEventDefinitions) {
    const std::vector<std::string> twin = Lines(ReadableDefinitionText(LinearProgrammingRun()));
    // Five events are listed: the four with an area, plus the complement. The unlisted event at
    // index 9 is a period event with no area.
    ASSERT_EQ(twin.size(), 3u + 2u + 3u + 1u + 5u);
    EXPECT_EQ(twin[3].substr(0, 37), "Optimization method used: 0 Maximize ");
    EXPECT_EQ(twin[8], "  6 : number of event definitions following (\">\" designates event in "
                       "objective function, \"*\" AND, \"+\" OR, and \"c\" COMPLEMENT)");
    // Each area event shows its band, its reference years and the name picked by its area number.
    EXPECT_EQ(twin[9], " 00) [t0.333 < T01012005-3103 <= t0.667] (1971-2000) ABC");
    EXPECT_EQ(twin[10], " 02) [p0.333 < P01012005-3103 <= p0.667] (1971-2000) DUB");
    EXPECT_EQ(twin[11], " 03) [p0.333 < P01012005-3103 <= p0.667] (1971-2000) ABC");
    // The leading ">" marks the objective event, "*" joins its components, and "c" marks a
    // complement of event 4 (shown as 03).
    EXPECT_EQ(twin[12], ">05) 00*02*05");
    EXPECT_EQ(twin[13], " 07) 03c");
}

TEST(DefinitionFile, WrittenFileReadsBack) {
    testing::TempDir dir;
    // ReadDefinitionFile needs the settings file as well as the definition file, as
    // MissingFilesAreNotReadable shows.
    WriteSettings(dir);
    DefinitionInput in = LinearProgrammingRun();
    in.Distributions = true;
    in.LinearProgramming = false;
    in.Ranked[0].DistributionCode = 7;
    in.Ranked[1].Statement = Statement(13, 0, 333, 300);
    in.Ranked[1].DistributionCode = 4;
    in.Ranked[2].Used = false;
    in.Ranked.push_back({Statement(13, 667, 1000, 300), 2, 9, 4, 4, true});
    in.GroupSizes = {1, 2};
    in.GroupMembers = {1, 4, 3};
    WriteDefinitionFiles(dir.path(), in);
    ASSERT_TRUE(StudyFileExists(dir.path(), "Cli$Otl$.$$$"));

    const std::optional<DefinitionFile> f = ReadDefinitionFile(dir.path());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Areas, in.Areas);
    EXPECT_EQ(f->ConstraintCount, 3);
    EXPECT_EQ(f->Method, 5);
    EXPECT_TRUE(f->Distributions && !f->AllYears && !f->LinearProgramming);
    // SlotOfLine maps each constraint line to its rank slot. The unused entry of rank 2 is left
    // out, so the lines hold slots 1, 3 and 4.
    EXPECT_EQ(f->SlotOfLine, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(f->GroupSizes, in.GroupSizes);
    EXPECT_EQ(f->GroupMembers, in.GroupMembers);
    for (const RankedStatement& c : in.Ranked) {
        // BySlot is indexed by rank. An unused entry comes back with Defined false, so only used
        // entries are compared field by field.
        const DefinitionConstraint& d = f->BySlot[static_cast<std::size_t>(c.Rank)];
        EXPECT_EQ(d.Defined, c.Used);
        if (c.Used) {
            EXPECT_EQ(d.Statement, c.Statement);
            EXPECT_EQ(d.AreaNumber, c.AreaNumber);
            EXPECT_EQ(d.AreaSlot, c.AreaSlot);
            EXPECT_EQ(d.DistributionCode, c.DistributionCode);
        }
    }
    // Slot 4 is the third constraint line written.
    EXPECT_EQ(f->BySlot[4].Line, 3);
    for (int i = 1; i <= kDefinitionEvents; ++i) {
        EXPECT_EQ(f->Events[static_cast<std::size_t>(i)].Code,
                  in.Events[static_cast<std::size_t>(i)].Record.Code);
        EXPECT_EQ(f->EventAreas[static_cast<std::size_t>(i)],
                  in.Events[static_cast<std::size_t>(i)].AreaNumber);
    }
    EXPECT_EQ(f->Events[3], in.Events[3].Record);
    EXPECT_EQ(EventComponents(f->Events[6]), (std::vector<int>{1, 3, 6}));
    // The listed years become selection flags.
    EXPECT_EQ(f->Window.HistStrtYr, 1961);
    // Selected years 1961, 1963 and 2000, counted from 1961, give flags at indexes 1, 3 and 2000 -
    // 1961 + 1 = 40. The unlisted 1962 stays 0.
    EXPECT_EQ(f->Window.SeriesSelected[1], 1);
    EXPECT_EQ(f->Window.SeriesSelected[2], 0);
    EXPECT_EQ(f->Window.SeriesSelected[3], 1);
    EXPECT_EQ(f->Window.SeriesSelected[40], 1);
    EXPECT_EQ(f->Window.ForecastStart, TDate::Of(1, 1, 2005));
}

// The columns after the area name stay in place for a name shorter than three characters.
TEST(DefinitionFile, ShortAreaNamesReadBack) {
    testing::TempDir dir;
    WriteSettings(dir);
    DefinitionInput in = ThreeConstraints();
    in.Areas = {"AB", "D"};
    WriteDefinitionFiles(dir.path(), in);
    // A two-letter name is padded to three characters, so "#" and the rank keep their columns.
    EXPECT_NE(dir.Read("ClimOtlk.$$$").find("(1971-2000; AB #01)"), std::string::npos);
    const std::optional<DefinitionFile> f = ReadDefinitionFile(dir.path());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Areas, in.Areas);
    EXPECT_EQ(f->BySlot[3].AreaNumber, 2);
}

TEST(DefinitionFile, MissingFilesAreNotReadable) {
    testing::TempDir dir;
    // Neither an empty directory nor one holding only the settings file is readable.
    EXPECT_FALSE(ReadDefinitionFile(dir.path()));
    WriteSettings(dir);
    EXPECT_FALSE(ReadDefinitionFile(dir.path()));
    // A definition file written under the lower-case name is still found.
    dir.Write("climotlk.$$$", DefinitionFileText(ThreeConstraints()));
    EXPECT_TRUE(ReadDefinitionFile(dir.path()));
}

// Replaces `what` on line `line` (1-based) of the text.
std::string Edited(const std::string& text, int line, const std::string& what,
                   const std::string& with) {
    std::vector<std::string> lines = Lines(text);
    std::string& l = lines[static_cast<std::size_t>(line - 1)];
    // rfind edits the last occurrence on the line, which is where the trailing fields sit. A
    // missing `what` leaves the line unchanged, which the check in the case loop catches.
    const std::size_t at = l.rfind(what);
    if (at != std::string::npos) {
        l.replace(at, what.size(), with);
    }
    std::string out;
    for (const std::string& x : lines) {
        // The text is rejoined with CRLF endings, the same as the generated text, which the
        // truncation case also relies on.
        out += x + "\r\n";
    }
    return out;
}

TEST(DefinitionFile, BadInputNamesTheFileAndLine) {
    const std::string good = DefinitionFileText(ThreeConstraints());
    struct Case {
        std::string text;
        const char* message; // what follows "ClimOtlk.$$$, "
    };
    // This variant switches to method 5 with one distribution, so the group fields on the first
    // constraint line are read. The group cases edit those fields.
    std::string groups = Edited(good, 4, "  3 2  0", "  3 5  1");
    const Case cases[] = {
        {Edited(good, 5, "  1  1  0  0  0", "  3  1  0  0  0"), "line 5: area number 3"},
        {Edited(good, 5, "  1  1  0  0  0", "  1101  0  0  0"), "line 5: area slot 101"},
        {Edited(good, 5, "  1  1  0  0  0", "  1  1 12  0  0"), "line 5: distribution code"},
        {Edited(good, 5, "  1  1  0  0  0", "  1  1  x  0  0"), "line 5: malformed"},
        {Edited(good, 6, "#02", "#01"), "line 6: constraint slot 1 given twice"},
        {Edited(good, 4, "  3 2  0", "  3 7  0"), "line 4: method 7"},
        {Edited(good, 4, "  3 2  0", "101 2  0"), "line 4: number of constraints 101"},
        {Edited(groups, 5, "  0  0", "  4  1"), "line 5: distribution group of 4 members"},
        {Edited(groups, 5, "  0  0", "  1  9"), "line 5: group member 9"},
        {Edited(good, 40, "  0", " 12"), "line 40: event area number"},
        {good.substr(0, good.rfind("\r\n", good.size() - 3) + 2), "line 107: unexpected end"},
        {Edited(good, 5, "ABC#01", "AB#01"), "line 5: String format corrupt"},
        // Numbers a probability field cannot hold.
        {Edited(good, 5, "0.330", "1e308"), "line 5: Invalid"},
        {Edited(good, 6, "0.340", "  inf"), "line 6: Invalid"},
        {Edited(good, 7, "0.400", "  NaN"), "line 7: Invalid"},
        {Edited(good, 5, "0.330", "0x1p0"), "line 5: Invalid"},
    };
    // Each case gets a fresh directory with the settings file, and must fail while reading with a
    // message that starts with the file name and the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        testing::TempDir dir;
        WriteSettings(dir);
        dir.Write("ClimOtlk.$$$", c.text);
        // Guards against an edit that found nothing to replace, which would leave a valid file and
        // hide the case.
        ASSERT_TRUE(c.text != good) << "the case changes nothing";
        try {
            ReadDefinitionFile(dir.path());
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            // rfind at position 0 returns 0 only when the message begins with the expected prefix.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("ClimOtlk.$$$, ") + c.message, 0), 0u)
                << e.what();
        }
    }
}

} // namespace
} // namespace tessaret
