// SPDX-License-Identifier: GPL-3.0-or-later
// The results of a study, checked against a recomputation straight from the
// climate file and the weights file.
#include "engine/run_record.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "modules/results/study_results.h"
#include "results_fixtures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace tessaret {
namespace {

using testing::CalculatedStudy;
using testing::kStatements;
using testing::OrderStatistic;
using testing::PeriodMean;
using testing::WeightsByYear;

struct Expected {
    // climatological is the unweighted share of usable years whose period mean falls in the stated
    // class; achieved is the weight share.
    double climatological = 0;
    double achieved = 0;
};

Expected Recompute(const testing::TempDir& dir, const ProbStatement& s) {
    const std::string bytes = dir.Read("CLIMATE.ABC");
    const testing::StatementPeriod period = testing::PeriodOfStatement(bytes, s);
    // Thousandths 0 and 1000 mean the class is open at that end, so an extreme bound stands in for
    // no bound.
    const double lower =
        s.LowerQuantProb == 0 ? -1e300 : OrderStatistic(period.reference, s.LowerQuantProb);
    const double upper =
        s.UpperQuantProb == 1000 ? 1e300 : OrderStatistic(period.reference, s.UpperQuantProb);
    // Forecast periods lie in 2005, so each year's series is shifted by its distance from 1
    // January 2005.
    const std::int32_t forecastStart = TDate::Of(1, 1, 2005);
    double all = 0;
    double in = 0;
    double count = 0;
    double countIn = 0;
    for (const auto& [y, w] : WeightsByYear(dir)) {
        if (w < -9) {
            continue; // not usable
        }
        const std::int32_t shift = TDate::Of(1, 1, y) - forecastStart;
        const double x =
            PeriodMean(bytes, period.start + shift, period.end + shift, period.variable);
        all += w;
        count += 1;
        // The class is (lower, upper], open below and closed above, like the tercile classes.
        if (lower < x && x <= upper) {
            in += w;
            countIn += 1;
        }
    }
    return {countIn / count, in / all};
}

// The definition file as the engine reads it, made from the readable twin: the
// method line takes the place of the twin's method and count lines.
void TurnTwinIntoDefinitionFile(const testing::TempDir& dir) {
    std::vector<std::string> lines = SplitLines(dir.Read("ClimOtlk.$$$"));
    ASSERT_EQ(lines[2].rfind("Optimization method used: ", 0), 0u);
    // The method line becomes the engine's count line: 3 constraints, method 2, 0 distributions.
    lines[2] = "  3 2  0 : no. constraints, method to use, no. distributions";
    // The line that followed the method line in the twin is dropped, so the remaining lines keep
    // the engine's positions.
    lines.erase(lines.begin() + 3);
    std::string text;
    for (const std::string& line : lines) {
        // Each line is rewritten with CRLF.
        text += line + "\r\n";
    }
    dir.Write("ClimOtlk.$$$", text);
}

TEST(StudyResults, AchievedProbabilitiesMatchARecomputationFromTheFiles) {
    enum { Twin, DefinitionFile, None };
    for (const int definition : {Twin, DefinitionFile, None}) {
        SCOPED_TRACE(definition);
        // Only the None case runs without keeping the definition.
        const bool keep = definition != None;
        CalculatedStudy s(keep);
        if (definition == DefinitionFile) {
            // A study of an older run, which left its machine-readable
            // definition and no run record.
            DeleteStudyFile(s.dir.path(), kRunRecordFile);
            TurnTwinIntoDefinitionFile(s.dir);
        }
        const StudyResults r = ReadStudyResults(s.dir.path());
        // One constraint result per statement, in the same order.
        ASSERT_EQ(r.Constraints.size(), kStatements.size());
        for (std::size_t k = 0; k < kStatements.size(); ++k) {
            const ConstraintResult& c = r.Constraints[k];
            SCOPED_TRACE(c.Text);
            const Expected e = Recompute(s.dir, kStatements[k]);
            ASSERT_TRUE(c.Achieved && c.Climatological) << c.Problem;
            EXPECT_NEAR(*c.Climatological, e.climatological, 1e-9);
            EXPECT_NEAR(*c.Achieved, e.achieved, 1e-9);
            // Stated probabilities are kept in thousandths.
            EXPECT_DOUBLE_EQ(c.Stated, kStatements[k].Probability / 1000.0);
            EXPECT_TRUE(c.Met);
            // Only a run record tells what the engine kept.
            EXPECT_EQ(c.Used,
                      definition == DefinitionFile ? std::nullopt : std::optional<bool>(true));
            // Equality rows of a feasible least-squares run are met.
            if (c.Relation == "=") {
                EXPECT_NEAR(*c.Achieved, c.Stated, 1e-5);
            }
        }
        EXPECT_EQ(r.Constraints[1].Relation, ">=");
        // The equation reads: period 1 January..31 March 2005, temperature, below the 333
        // quantile.
        EXPECT_EQ(r.Constraints[0].Equation, "P[T01Jan05-31Mar<t333]=");
        // The run record knows the method also when no definition was kept.
        EXPECT_EQ(r.Method, 2);
        // Notes are empty only when the readable twin is present.
        EXPECT_EQ(r.Notes.empty(), definition == Twin);

        // Years: 1950..1997 usable, 1998 without June 2000, 1999 not selected.
        ASSERT_EQ(r.Years.size(), 50u);
        EXPECT_EQ(r.UsableCount, 48);
        EXPECT_EQ(r.Years[48].State, YearState::Unusable);
        EXPECT_EQ(r.Years[49].State, YearState::Unselected);
        // The weights sum to the number of usable years.
        EXPECT_NEAR(r.SumOfWeights, 48, 1e-4);

        // One distribution per period and variable; the weighted one ends at
        // 1 like the unweighted one.
        EXPECT_GE(r.Constraints[0].Cdf, 0);
        EXPECT_GE(r.Constraints[1].Cdf, 0);
        EXPECT_NE(r.Constraints[0].Cdf, r.Constraints[1].Cdf); // T and P of one period
        // T and P of January-March plus T of June 2007 (code 2 is below 11, so temperature).
        EXPECT_EQ(r.Cdfs.size(), 3u);
        for (const SampleCdf& cdf : r.Cdfs) {
            ASSERT_FALSE(cdf.Points.empty());
            EXPECT_NEAR(cdf.Points.back().Weighted, 1.0, 1e-12);
            EXPECT_DOUBLE_EQ(cdf.Points.back().Unweighted, 1.0);
        }
        // Cdf is an index into Cdfs.
        EXPECT_EQ(r.Cdfs[static_cast<std::size_t>(r.Constraints[0].Cdf)].Title(),
                  "ABC T 2005-01-01..2005-03-31");
    }
}

// A weights file written by hand, for the counts and the objective.
struct HandMadeStudy {
    testing::TempDir dir;
    explicit HandMadeStudy(const std::string& heading, const std::vector<std::string>& years) {
        // Settings are written first, then their selected years are replaced by the years of the
        // given lines.
        testing::WriteSmallSettings(dir, {"ABC"}, false);
        SimulateFileContents s;
        ReadSimulateFile(dir.path(), s);
        s.SelectedYears.clear();
        s.NoFrcstsPssbl = 5;
        std::string text = heading + "\r\n  Year /using met. otlk prob. constr:\r\n";
        for (const std::string& line : years) {
            // The year is read from columns 1-6 of each weights line.
            s.SelectedYears.push_back(static_cast<std::int16_t>(std::stoi(line.substr(0, 6))));
            text += line + "\r\n";
        }
        WriteSimulateFileContents(dir.path(), s);
        // The heading is followed by the column-title line that the weights file carries.
        dir.Write("VEZOZUVA.$$$", text);
    }
};

// An area whose climate file was imported names its note, so a reader of
// the report (and of the PDF made from it) sees where the records came from.
TEST(StudyResults, ImportedRecordsAreNamedWithTheirNote) {
    CalculatedStudy study(false);
    // With no IMPORT file the study names no sources.
    EXPECT_TRUE(ReadStudyResults(study.dir.path()).Sources.empty());
    study.dir.Write("IMPORT.ABC", "Source: hill.csv\r\nFormat: csv\r\nStation: Hill\r\n"
                                  "First day: 1950-01-01\r\nLast day: 2005-12-31\r\n"
                                  "Filled days: 2\r\nImported: 2026-12-17 06:59:49 UTC\r\n");
    const StudyResults r = ReadStudyResults(study.dir.path());
    ASSERT_EQ(r.Sources.size(), 1u);
    const std::string line = "  ABC: imported from hill.csv (csv), station Hill, 1950-01-01 .. "
                             "2005-12-31, 2 values filled, on 2026-12-17 06:59:49 UTC "
                             "(IMPORT.ABC)\n";
    // The table line joins the note's fields, in the note's order, under one heading.
    EXPECT_NE(ResultsTable(r).find("Imported climate records:\n" + line), std::string::npos)
        << ResultsTable(r);
    // The JSON names the note file itself.
    EXPECT_NE(ResultsJson(r).find("\"note\": \"IMPORT.ABC\""), std::string::npos);
}

TEST(StudyResults, EffectiveSizeOfHandMadeWeights) {
    struct Case {
        std::vector<double> weights;
        double size;
    };
    for (const Case& c : std::vector<Case>{
             {{1, 1, 1, 1}, 4}, {{4, 0, 0, 0}, 1}, {{2, 2, 0, 0}, 2}, {{3, 1}, 1.6}, {{}, 0}}) {
        EXPECT_NEAR(EffectiveEnsembleSize(c.weights), c.size, 1e-12);
    }
    // A weight of 100 or more touches its year; an unusable year counts nowhere.
    HandMadeStudy s(
        "Climate Tessaret (3, Sum(w):  3.000000, Sum(w2):  5.000000, Minimum)",
        {"  1950  2.000000", "  1951 -9.999999", "  1952  0.500000", "  1953100.000000"});
    const StudyResults r = ReadStudyResults(s.dir.path());
    EXPECT_EQ(r.UsableCount, 3);
    // Usable weights 2, 0.5 and 100 give 102.5² / (4 + 0.25 + 10000).
    EXPECT_NEAR(r.EffectiveSize, 102.5 * 102.5 / 10004.25, 1e-12);
    EXPECT_EQ(r.Years[1].State, YearState::Unusable);
    // 1954 is in the settings' years but not among the selected years.
    EXPECT_EQ(r.Years[4].State, YearState::Unselected);
    // Years without a weight get an empty weight field and usable 0.
    EXPECT_EQ(WeightsCsv(r), "year,weight,usable\n1950,2.000000,1\n1951,,0\n1952,0.500000,1\n"
                             "1953,100.000000,1\n1954,,0\n");
}

TEST(StudyResults, LinearProgrammingObjectiveFromTheEquationFile) {
    HandMadeStudy s("Climate Tessaret (1, 1)", {"  1950  3.000000", "  1951  0.000000",
                                                "  1952  1.000000", "  1953  0.000000"});
    s.dir.Write("EQUATION.$$$", " 0 1010        (objective function)\r\n 1 1111     4.000\r\n");
    const StudyResults r = ReadStudyResults(s.dir.path());
    // The objective is read only when EQUATION.$$$ is present.
    ASSERT_TRUE(r.Objective);
    // Half the years count unweighted, while all the weight falls on years that count.
    EXPECT_DOUBLE_EQ(r.Objective->Climatological, 0.5);
    EXPECT_DOUBLE_EQ(r.Objective->Achieved, 1.0);
    EXPECT_TRUE(r.LinearProgramming);
}

TEST(StudyResults, StudiesThatCannotBeShownSayWhy) {
    struct Case {
        const char* what;
        std::function<void(const testing::TempDir&)> make;
        const char* message;
    };
    // Each case builds a study that is broken in one way, and its message must name that way.
    const std::vector<Case> cases = {
        {"no weights file",
         [](const testing::TempDir& d) { testing::WriteSmallSettings(d, {"ABC"}); },
         "No weights file VEZOZUVA.$$$ in"},
        {"no settings",
         [](const testing::TempDir& d) {
             d.Write("VEZOZUVA.$$$", "Climate Tessaret (1, 1)\r\n  Year /using met. otlk prob. "
                                     "constr:\r\n  1950  1.000000\r\n");
         },
         "No readable SIMULATE.$$$"},
        {"settings changed since",
         [](const testing::TempDir& d) {
             testing::WriteSmallSettings(d, {"ABC"});
             // Settings are present, but the weights file lists only 1950.
             d.Write("VEZOZUVA.$$$", "Climate Tessaret (1, 1)\r\n  Year /using met. otlk prob. "
                                     "constr:\r\n  1950  1.000000\r\n");
         },
         "name different years"},
        {"damaged weights file",
         [](const testing::TempDir& d) {
             testing::WriteSmallSettings(d, {"ABC"});
             // The weight does not match the fixed six-decimal format.
             d.Write("VEZOZUVA.$$$", "Climate Tessaret (1, 1)\r\n  Year /using met. otlk prob. "
                                     "constr: ABC01+\r\n  1950  1.0x0000\r\n");
         },
         "line 3: \"  1950  1.0x0000\" is no year and weight; expected the year in columns 1-6 "
         "and the weight with 6 decimals"},
        {"negative position in the weights file",
         [](const testing::TempDir& d) {
             testing::WriteSmallSettings(d, {"ABC"});
             // A negative position is rejected on the heading line.
             d.Write("VEZOZUVA.$$$", "Climate Tessaret (1, 1)\r\n  Year /using met. otlk prob. "
                                     "constr: ABC-1+\r\n  1950  1.000000\r\n");
         },
         "line 2: \"ABC-1+\" is no area, position and mark"},
        {"weights file that is a folder",
         [](const testing::TempDir& d) {
             testing::WriteSmallSettings(d, {"ABC"});
             // A folder in place of the weights file is refused before any read.
             std::filesystem::create_directory(d / "VEZOZUVA.$$$");
         },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so no case sees another's files.
        testing::TempDir dir;
        c.make(dir);
        try {
            ReadStudyResults(dir.path());
            ADD_FAILURE() << "no error";
        } catch (const EResultsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A kept definition whose constraint line names a position outside 1..100
// is refused with its line, not taken into the statement texts.
TEST(StudyResults, KeptDefinitionWithAPositionOutOfRangeSaysWhy) {
    CalculatedStudy s(true);
    const std::string kept = s.dir.Read("ClimOtlk.$$$");
    // Without a run record (an older study) the kept file is read as it is.
    DeleteStudyFile(s.dir.path(), kRunRecordFile);
    // Each replacement is three characters wide, so the line keeps its length.
    for (const char* slot : {"  0", "101", " -3"}) {
        SCOPED_TRACE(slot);
        std::vector<std::string> lines = SplitLines(kept);
        std::string text;
        bool changed = false;
        for (std::string& line : lines) {
            // Only the first constraint line, marked by ") Prob[", is changed.
            if (!changed && line.find(") Prob[") != std::string::npos) {
                // The three characters starting 12 from the line's end are taken as the position
                // field.
                line.replace(line.size() - 12, 3, slot);
                changed = true;
            }
            text += line + "\r\n";
        }
        // Fails the test if no line was marked, instead of reading an unchanged file.
        ASSERT_TRUE(changed);
        s.dir.Write("ClimOtlk.$$$", text);
        try {
            ReadStudyResults(s.dir.path());
            ADD_FAILURE() << "no error";
        } catch (const EResultsError& e) {
            EXPECT_NE(std::string(e.what()).find("no constraint line"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace tessaret
