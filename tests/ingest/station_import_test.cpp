// SPDX-License-Identifier: GPL-3.0-or-later
// The real records: the Met Éireann files import to the ASCIDATA files made
// from them by the rules of their README, and Central Park's GHCN-Daily file
// to the values its lines hold.
#include "climate/climate_file.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "ingest/import.h"
#include "support/scripted_ui.h"
#include "support/station_data.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret::ingest {
namespace {

using testing::StationData;
using testing::StationDataFile;
using testing::TempDir;

// Checks the importer against real station records by copying each source into a fresh TempDir,
// planning with PlanImport and then writing with WriteImport, so one ImportPlan passes from the
// plan step to the write step. The written ASCIDATA text is compared with stored fixtures, and the
// written CLIMATE file with what ConvertTextToClimate makes of the same fixture. Valentia
// exercises the choice between the longest gap-free span and the whole record with days filled,
// the gap report, and the refusal of a chosen span that holds gaps. Central Park checks GHCN-Daily
// days value by value.
std::string Fixture(std::string_view area) {
    // MAL's expected text comes from the test station data, the others from examples/data.
    if (area == "MAL") {
        return StationData("stations/ASCIDATA.MAL");
    }
    // The read is capped at 1 << 24 = 16,777,216 bytes; when ReadWholeFile yields no value, the
    // fallback is returned and the comparison that uses it fails.
    const auto bytes = ReadWholeFile(testing::SourceDir() / "examples" / "data" /
                                         ("ASCIDATA." + std::string(area)),
                                     std::uintmax_t{1} << 24);
    return bytes.value_or("");
}

// Imports `csv` as `area` into a fresh study and returns ASCIDATA.<area>.
std::string Imported(const TempDir& dir, std::string_view csv, std::string_view area,
                     ImportOptions options = {}) {
    const auto file = StationDataFile("stations/" + std::string(csv), dir.path());
    const ImportPlan plan = PlanImport(file, area, options);
    // A fixed time text is passed instead of the clock's, so the written files can equal the
    // stored fixtures byte for byte.
    WriteImport(dir.path(), plan, options, "2026-01-01 00:00:00 UTC");
    return dir.Read("ASCIDATA." + std::string(area));
}

TEST(StationImport, MetEireannRecordsImportToTheirAsciiDataFiles) {
    const struct {
        const char* csv;
        const char* area;
    } stations[] = {{"dly532-2025-06-18.csv", "DUB"},
                    {"dly518-2025-06-18.csv", "SNN"},
                    {"dly1575-2025-06-18.csv", "MAL"}};
    // Each station gets its own directories, so files left by one import cannot satisfy the next.
    for (const auto& s : stations) {
        TempDir dir;
        EXPECT_EQ(Imported(dir, s.csv, s.area), Fixture(s.area)) << s.area;
        // The climate file is the conversion of the same text.
        TempDir converted;
        converted.Write(std::string("ASCIDATA.") + s.area, Fixture(s.area));
        testing::ScriptedMessageBox none;
        ASSERT_TRUE(
            ConvertTextToClimate(converted.path(), std::string("ASCIDATA.") + s.area, none));
        // WriteImport left a CLIMATE file beside the imported text; it must match the one
        // converted from the fixture.
        EXPECT_EQ(dir.Read(std::string("CLIMATE.") + s.area),
                  converted.Read(std::string("CLIMATE.") + s.area));
    }
}

TEST(StationImport, ValentiaImportsItsLongestGapFreeSpanOrTheWholeRecordFilled) {
    const std::string whole = Fixture("VAL");
    {
        // With FillSingleDays the whole record is written and must equal the VAL fixture; the
        // import note records how many days were filled and the station name.
        TempDir dir;
        ImportOptions fill;
        fill.FillSingleDays = true;
        EXPECT_EQ(Imported(dir, "dly2275-2025-06-18.csv", "VAL", fill), whole);
        const auto note = ReadImportNote(dir.path(), "VAL");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->Value("Filled days"), "4");
        EXPECT_EQ(note->Value("Station"), "VALENTIA OBSERVATORY");
    }
    TempDir dir;
    // Without options the longest gap-free span is written, and it ends the day before the first
    // gap, 2 Apr 2012.
    const std::string text = Imported(dir, "dly2275-2025-06-18.csv", "VAL");
    // 1942-01-01 .. 2012-04-01: the same day lines, the last day 1 April 2012.
    const auto wholeLines = SplitLines(whole);
    const auto lines = SplitLines(text);
    // Two header lines, then one line per day: 1 Jan 1942 to 1 Jan 2012 is 70 × 365 + 17 leap days
    // = 25567 days, plus Jan 31 + Feb 29 + Mar 31 + 1 = 92 gives 25659.
    ASSERT_EQ(lines.size(), 2u + 25659u);
    EXPECT_EQ(lines[0], wholeLines[0]);
    EXPECT_EQ(lines[1], "  1  4 2012     (Julian Day  92, Year 2012)");
    // The span starts on the record's first day, so every day line matches the whole record's line
    // at the same index.
    EXPECT_TRUE(std::equal(lines.begin() + 2, lines.end(), wholeLines.begin() + 2));
}

TEST(StationImport, ValentiaReportsItsGapsAndAChosenSpanWithAGapIsRefused) {
    TempDir dir;
    const auto file = StationDataFile("stations/dly2275-2025-06-18.csv", dir.path());
    const ImportPlan plan = PlanImport(file, "VAL", {});
    ASSERT_EQ(plan.Gaps.size(), 3u);
    EXPECT_EQ(plan.Gaps[0], (DaySpan{TDate::Of(2, 4, 2012), TDate::Of(2, 4, 2012)}));
    EXPECT_EQ(plan.Gaps[2].First, TDate::Of(4, 4, 2018));
    // Three gaps split the record into four gap-free spans: the one in Written and these three.
    EXPECT_EQ(plan.OtherSpans.size(), 3u);
    const auto report = ReportLines(plan);
    // Matches a fragment anywhere in any report line, so line order and surrounding words do not
    // matter.
    const auto has = [&](std::string_view text) {
        return std::any_of(report.begin(), report.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("Station: VALENTIA OBSERVATORY, latitude 51.938, longitude -10.241"));
    EXPECT_TRUE(has("Last day: 1 Apr 2012"));
    EXPECT_TRUE(has("Gaps (days without a temperature or a precipitation): 2 Apr 2012; 9 Jul 2012; "
                    "4 Apr 2018"));

    // This span covers the first two gaps, so PlanImport must throw instead of writing gapped
    // days.
    ImportOptions across;
    across.From = TDate::Of(1, 1, 2012);
    across.To = TDate::Of(31, 12, 2012);
    try {
        PlanImport(file, "VAL", across);
        FAIL() << "a span with gaps was accepted";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "dly2275-2025-06-18.csv: the span 1 Jan 2012 .. 31 Dec 2012 (366 "
                               "days) has 2 gaps without a temperature or a precipitation: 2 Apr "
                               "2012; 9 Jul 2012");
    }
    // With only From set, the span runs to the record's end; it is accepted, so the gap that
    // starts 4 Apr 2018 ends before 2019.
    ImportOptions inside;
    inside.From = TDate::Of(1, 1, 2019);
    const ImportPlan later = PlanImport(file, "VAL", inside);
    EXPECT_EQ(later.Written, (DaySpan{TDate::Of(1, 1, 2019), TDate::Of(31, 5, 2025)}));
}

TEST(StationImport, CentralParkGhcndDaysAreTheValuesOfItsLines) {
    TempDir dir;
    const auto file = StationDataFile("ghcnd/USW00094728.dly", dir.path());
    const ImportPlan plan = PlanImport(file, "NYC", {});
    const DailyRecord& r = plan.Source.Days;
    // Subtracting two TDate values gives a day count, used as the index into the day arrays from
    // r.First.
    const auto t = [&](int d, int m, int y) { return r.Temperature[TDate::Of(d, m, y) - r.First]; };
    const auto p = [&](int d, int m, int y) {
        return r.Precipitation[TDate::Of(d, m, y) - r.First];
    };
    EXPECT_EQ(r.First, TDate::Of(1, 1, 1869));
    // 1 Jan 1869: TMAX -17, TMIN -72: (-17 - 72) / 2 = -44.5 -> -45; PRCP 191.
    EXPECT_EQ(t(1, 1, 1869), -45);
    EXPECT_EQ(p(1, 1, 1869), 191);
    // 3 Jan 1869: a trace of precipitation is 0.
    EXPECT_EQ(p(3, 1, 1869), 0);
    EXPECT_EQ(plan.Source.Station.Id, "USW00094728");
    std::vector<std::int32_t> noTemperature;
    // Collects each day with an empty temperature as the day number r.First + i.
    for (std::size_t i = 0; i < r.Temperature.size(); ++i) {
        if (!r.Temperature[i]) {
            noTemperature.push_back(r.First + static_cast<std::int32_t>(i));
        }
    }
    // 2-8 May 1869 hold -9999; the maxima of 22 June and 14 July 1869 carry
    // the quality flag I.
    std::vector<std::int32_t> want;
    for (int d = 2; d <= 8; ++d) {
        want.push_back(TDate::Of(d, 5, 1869));
    }
    want.push_back(TDate::Of(22, 6, 1869));
    want.push_back(TDate::Of(14, 7, 1869));
    EXPECT_EQ(noTemperature, want);
    // Each day without a temperature must lie inside one of the reported gaps.
    for (const std::int32_t day : noTemperature) {
        EXPECT_TRUE(std::any_of(plan.Gaps.begin(), plan.Gaps.end(), [&](const DaySpan& g) {
            return g.First <= day && day <= g.Last;
        })) << DateText(TDate{day});
    }
    // The longest span without gaps runs from the day after the last one to
    // the end of the file; three shorter spans come before it.
    EXPECT_EQ(plan.Written, (DaySpan{TDate::Of(15, 7, 1869), TDate::Of(3, 1, 2020)}));
    EXPECT_EQ(plan.Gaps, (std::vector<DaySpan>{{TDate::Of(2, 5, 1869), TDate::Of(8, 5, 1869)},
                                               {TDate::Of(22, 6, 1869), TDate::Of(22, 6, 1869)},
                                               {TDate::Of(14, 7, 1869), TDate::Of(14, 7, 1869)}}));
    EXPECT_EQ(plan.OtherSpans.size(), 3u);
}

} // namespace
} // namespace tessaret::ingest
