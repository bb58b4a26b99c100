// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an import: the three files, the rule for existing files, the note.
#include "climate/climate_file.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "ingest/import.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret::ingest {
namespace {

// 3 Jan is missing, so the longest span without gaps is 4-6 Jan. The temperature is (tmax + tmin)
// / 2: (12 + 6) / 2 = 9 °C, written as 90 tenths.
constexpr const char* kCsv =
    "Station Name: HILL\ndate,tmax,tmin,rain\n"
    "2000-01-01,10.0,5.0,1.0\n2000-01-02,11.0,5.0,0\n"
    "2000-01-04,12.0,6.0,0\n2000-01-05,12.0,6.0,0\n2000-01-06,12.0,6.0,0\n";

TEST(Import, WritesTextClimateFileAndNoteAndKeepsAnExistingRecord) {
    testing::TempDir dir;
    dir.Write("hill.csv", kCsv);
    ImportOptions options;
    // Without filling, only the longest complete span is planned.
    const ImportPlan plan = PlanImport(dir / "hill.csv", "HL", options);
    EXPECT_EQ(plan.Written, (DaySpan{TDate::Of(4, 1, 2000), TDate::Of(6, 1, 2000)}));
    // The last argument is stored as the note's "Imported" value.
    WriteImport(dir.path(), plan, options, "2026-12-17 04:00:00 UTC");
    // The first and last dates are followed by one temperature and precipitation line per day,
    // with CRLF line ends.
    EXPECT_EQ(dir.Read("ASCIDATA.HL"),
              "  4  1 2000     (Julian Day   4, Year 2000)\r\n"
              "  6  1 2000     (Julian Day   6, Year 2000)\r\n"
              "     90      0  (daily temperature & precipitation in arbitrary units)\r\n"
              "     90      0\r\n     90      0\r\n");
    const TClimateSeries climate = TClimateSeries::Load(dir.path(), "HL");
    EXPECT_EQ(climate.First(), TDate::Of(4, 1, 2000));
    EXPECT_EQ(climate.Temperature(TDate::Of(6, 1, 2000)), 90);

    // The area code is matched without regard to case. An area with no import has no note.
    const auto note = ReadImportNote(dir.path(), "hl");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Value("Source"), "hill.csv");
    EXPECT_EQ(note->Value("Station"), "HILL");
    EXPECT_EQ(note->Value("First day"), "2000-01-04");
    EXPECT_EQ(note->Value("Gaps"), "3 Jan 2000");
    EXPECT_EQ(note->Value("Imported"), "2026-12-17 04:00:00 UTC");
    EXPECT_EQ(ImportNoteSummary(*note),
              "imported from hill.csv (csv), station HILL, 2000-01-04 .. 2000-01-06, on "
              "2026-12-17 04:00:00 UTC");
    EXPECT_FALSE(ReadImportNote(dir.path(), "XX"));

    // A second import keeps the record unless forced.
    ImportOptions filled;
    filled.FillSingleDays = true;
    const ImportPlan whole = PlanImport(dir / "hill.csv", "HL", filled);
    // Without Force the existing record is refused as Unwritable, and its note stays as it was.
    try {
        WriteImport(dir.path(), whole, filled, "later");
        FAIL() << "an existing record was replaced";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Fault(), FileFault::Unwritable);
    }
    EXPECT_EQ(ReadImportNote(dir.path(), "HL")->Value("Imported"), "2026-12-17 04:00:00 UTC");
    filled.Force = true;
    // With Force the record is replaced and now starts on 1 Jan.
    WriteImport(dir.path(), whole, filled, "later");
    EXPECT_EQ(TClimateSeries::Load(dir.path(), "HL").First(), TDate::Of(1, 1, 2000));
    EXPECT_EQ(ReadImportNote(dir.path(), "HL")->Value("Filled"),
              "3 Jan 2000 temperature 85 (mean of 80 and 90)");
}

TEST(Import, ReportSaysWhatWasLeftOutAndWhy) {
    testing::TempDir dir;
    dir.Write("hill.csv", kCsv);
    // With default options the report names each column choice, the span kept, the three days left
    // out before it, the gap and the other complete span.
    const auto lines = ReportLines(PlanImport(dir / "hill.csv", "HL", {}));
    const std::vector<std::string> want{
        "Source: hill.csv (csv)",
        "Station: HILL",
        "Read: comma-separated, header on line 2",
        "Read: date column date (%Y-%m-%d)",
        "Read: temperature (tmax + tmin) / 2 in degC",
        "Read: precipitation rain in mm",
        "Area: HL (ASCIDATA.HL, CLIMATE.HL)",
        "First day: 4 Jan 2000",
        "Last day: 6 Jan 2000",
        "Days: 3",
        "Record in the file: 1 Jan 2000 .. 6 Jan 2000 (6 days)",
        "Left out: 3 days before and 0 days after the longest span without gaps",
        "Gaps (days without a temperature or a precipitation): 3 Jan 2000",
        "Other spans without gaps: 1 Jan 2000 .. 2 Jan 2000 (2 days)",
    };
    EXPECT_EQ(lines, want);
}

} // namespace
} // namespace tessaret::ingest
