// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/simulate_file.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// 150 selected years, 1855 through 2004, with two areas and a leap-day historical start.
SimulateFileContents Sample() {
    SimulateFileContents c;
    c.Areas = {"DUB", "SNN"};
    c.ForecastStart.SetDate(1, 7, 2000);
    c.HistStartDay = 29;
    c.HistStartMonth = 2;
    c.DateOfForecast.SetDate(16, 12, 2026);
    c.ForecastLength = 12;
    c.NoFrcstsPssbl = 170;
    c.HistStrtYr = 1855;
    for (int y = 1855; y < 1855 + 150; ++y) {
        c.SelectedYears.push_back(static_cast<std::int16_t>(y));
    }
    return c;
}

TEST(SimulateFile, WritesTheFixedLayout) {
    SimulateFileContents c = Sample();
    c.SelectedYears = {1950, 1951};
    c.NoFrcstsPssbl = 48;
    c.HistStrtYr = 1950;
    // Counts are right-aligned in fields of three and lines end in CR LF; the year count comes
    // from SelectedYears, not from a separate field.
    EXPECT_EQ(SimulateFileText(c),
              "  2\r\nDUB\r\nSNN\r\n"
              "  1  7 2000  Forecast Start Date\r\n"
              " 29  2       Partial Historical Start Date\r\n"
              " 16 12 2026  Date of Forecast\r\n"
              "   12        Forecast Length (months)\r\n"
              "  2 48 1950         Number of Simulation Time Series, NoFrcstsPssbl, HistStrtYr / "
              "Historical Start Years:\r\n"
              "1950\r\n1951\r\n");
}

TEST(SimulateFile, RoundTripReadsCountsByColumn) {
    TempDir dir;
    const SimulateFileContents c = Sample();
    WriteSimulateFileContents(dir.path(), c);
    // 150 and 170 each fill their three-wide field, so they run together with no space between
    // them, and the reader must split the line by column.
    EXPECT_NE(dir.Read("SIMULATE.$$$").find("150170 1855"), std::string::npos);
    SimulateFileContents r;
    ASSERT_TRUE(ReadSimulateFile(dir.path(), r));
    EXPECT_EQ(r.Areas, c.Areas);
    EXPECT_EQ(r.ForecastStart.DayNumber, c.ForecastStart.DayNumber);
    EXPECT_EQ(r.HistStartDay, 29);
    EXPECT_EQ(r.HistStartMonth, 2);
    // The date of forecast is not read back: it comes back as day number 0.
    EXPECT_EQ(r.DateOfForecast.DayNumber, 0);
    EXPECT_EQ(r.ForecastLength, 12);
    // 150 is taken from the first three-character column of "150170 1855".
    EXPECT_EQ(r.ListedYears, 150);
    EXPECT_EQ(r.NoFrcstsPssbl, 170);
    EXPECT_EQ(r.HistStrtYr, 1855);
    EXPECT_EQ(r.SelectedYears, c.SelectedYears);
}

TEST(SimulateFile, AcceptsLfLinesAndLowerCaseName) {
    TempDir dir;
    // The date-of-forecast line can hold any text; "  1 10 1990 x" gives one listed year,
    // NoFrcstsPssbl 10 and HistStrtYr 1990.
    dir.Write("simulate.$$$", "1\nABC\n 1 3 2002\n1 3\nanything\n3\n  1 10 1990 x\n1995\n");
    SimulateFileContents r;
    ASSERT_TRUE(ReadSimulateFile(dir.path(), r));
    EXPECT_EQ(r.Areas, std::vector<std::string>{"ABC"});
    EXPECT_EQ(r.ForecastLength, 3);
    EXPECT_EQ(r.NoFrcstsPssbl, 10);
    EXPECT_EQ(r.SelectedYears, std::vector<std::int16_t>{1995});
}

TEST(SimulateFile, MissingFileOrNonPositiveYearIsNotReadable) {
    TempDir dir;
    SimulateFileContents r;
    EXPECT_FALSE(ReadSimulateFile(dir.path(), r));
    // A forecast start in year 0 gives false instead of an error.
    dir.Write("SIMULATE.$$$", "  1\r\nABC\r\n  1  3    0  Forecast Start Date\r\n");
    EXPECT_FALSE(ReadSimulateFile(dir.path(), r));
}

TEST(SimulateFile, MalformedFilesRaiseErrorsNamingTheFile) {
    // One area, then two listed years, 1990 and 1991.
    const std::string good = "  1\r\nABC\r\n  1  3 2002\r\n  1  3\r\n  1  1 2026\r\n    3\r\n  2 "
                             "10 1990\r\n1990\r\n1991\r\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"ends in the names", "  2\r\nABC\r\n"},
        {"too many areas", "101\r\n"},
        {"bad forecast day", "  1\r\nABC\r\n  x  3 2002\r\n"},
        {"ends before the length", "  1\r\nABC\r\n  1  3 2002\r\n  1  3\r\n"},
        {"bad count column", good.substr(0, good.find("  2 10")) + " x2 10 1990\r\n"},
        {"no historical year", good.substr(0, good.find("  2 10")) + "  2 10\r\n"},
        {"ends in the years", good.substr(0, good.size() - 6)},
        {"bad year", good.substr(0, good.size() - 6) + "19x1\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("SIMULATE.$$$", c.text);
        SimulateFileContents r;
        try {
            ReadSimulateFile(dir.path(), r);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find("SIMULATE.$$$"), std::string::npos) << c.what;
        }
    }
    // The unchanged text reads without error, so each case above fails only because of its own cut
    // or change.
    TempDir dir;
    dir.Write("SIMULATE.$$$", good);
    SimulateFileContents r;
    EXPECT_TRUE(ReadSimulateFile(dir.path(), r));
}

} // namespace
} // namespace tessaret
