// SPDX-License-Identifier: GPL-3.0-or-later
// SIMULATE.$$$ whose forecast start rolls over into a year the file cannot
// hold: not positive reads as no settings, beyond four digits is refused
// with the file and line (a year of five digits would be written against the
// month and never read back).
#include "climate/simulate_file.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

std::string SettingsWithStart(const std::string& startLine,
                              const std::string& historicalStart = "  1  1") {
    return "  1\r\nDUB\r\n" + startLine + "  Forecast Start Date\r\n" + historicalStart +
           "       Partial Historical Start Date\r\n"
           "  1  6 1970  Date of Forecast\r\n"
           "    3        Forecast Length (months)\r\n"
           "  1 18 1952         Number of Simulation Time Series\r\n"
           "1960\r\n";
}

TEST(DamagedSimulateFile, ForecastStartRollingOutOfTheYearsAFileHolds) {
    testing::TempDir dir;
    SimulateFileContents c;
    dir.Write(kSimulateFileName, SettingsWithStart("  1  0    1")); // December of year 0
    EXPECT_FALSE(ReadSimulateFile(dir.path(), c));
    dir.Write(kSimulateFileName, SettingsWithStart("  0  1    1"));
    EXPECT_FALSE(ReadSimulateFile(dir.path(), c));
    for (const char* start : {"  1  7 19700", "  1 13 9999"}) {
        SCOPED_TRACE(start);
        dir.Write(kSimulateFileName, SettingsWithStart(start));
        try {
            ReadSimulateFile(dir.path(), c);
            ADD_FAILURE() << "a forecast start beyond 9999 was read";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find("SIMULATE.$$$, line 3"), std::string::npos)
                << e.what();
        }
    }
    // A day that rolls over inside the years a file holds is read and
    // written back as the date it stands for.
    dir.Write(kSimulateFileName, SettingsWithStart(" 32 12 1970"));
    ASSERT_TRUE(ReadSimulateFile(dir.path(), c));
    EXPECT_EQ(c.ForecastStart.DayNumber, TDate::Of(1, 1, 1971));
    testing::TempDir back;
    WriteSimulateFileContents(back.path(), c);
    SimulateFileContents again;
    ASSERT_TRUE(ReadSimulateFile(back.path(), again));
    EXPECT_EQ(again.ForecastStart.DayNumber, c.ForecastStart.DayNumber);
}

TEST(DamagedSimulateFile, HistoricalStartThatIsNoDayAndMonth) {
    testing::TempDir dir;
    SimulateFileContents c;
    for (const char* start : {"  7 1974", "  0  1", " 30  2", " 31  4", "  1 13", " -1  5"}) {
        SCOPED_TRACE(start);
        dir.Write(kSimulateFileName, SettingsWithStart("  1  1 1971", start));
        try {
            ReadSimulateFile(dir.path(), c);
            ADD_FAILURE() << "read";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find("SIMULATE.$$$, line 4"), std::string::npos)
                << e.what();
        }
    }
    dir.Write(kSimulateFileName, SettingsWithStart("  1  1 1971", " 29  2"));
    ASSERT_TRUE(ReadSimulateFile(dir.path(), c));
    EXPECT_EQ(c.HistStartDay, 29);
    EXPECT_EQ(c.HistStartMonth, 2);
}

} // namespace
} // namespace tessaret
