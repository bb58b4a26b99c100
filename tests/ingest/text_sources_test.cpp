// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited text and GHCN-Daily files: layouts, options and hostile input.
#include "foundation/dates.h"
#include "foundation/files.h"
#include "ingest/sources.h"

#include <gtest/gtest.h>

namespace tessaret::ingest {
namespace {

// Exercises ReadDelimited and ReadGhcnd on text held in memory: separators, headers, date forms
// and columns that are found or named by options, conversions of units and decimal commas, and
// input that must be refused with an EFileError naming the file and, where there is one, the line.
// TOn and POn look up a day by its offset from Days.First, using at so that a day outside the
// record throws, and map an empty day to -9999 so that EXPECT_EQ can compare it. Ghcnd builds
// full-width GHCN-Daily month lines for the GHCN tests.
std::int16_t TOn(const SourceRecord& s, int d, int m, int y) {
    return s.Days.Temperature.at(static_cast<std::size_t>(TDate::Of(d, m, y) - s.Days.First))
        .value_or(-9999);
}
std::int16_t POn(const SourceRecord& s, int d, int m, int y) {
    return s.Days.Precipitation.at(static_cast<std::size_t>(TDate::Of(d, m, y) - s.Days.First))
        .value_or(-9999);
}

TEST(DelimitedText, SeparatorHeaderDateFormAndColumnsAreFoundOrNamed) {
    // A preamble with a comma of its own, repeated "ind" columns, a gap.
    const std::string metEireann = "Station Name: TEST\nLatitude:51.9  ,Longitude: -10.2\n\n"
                                   "date,ind,maxtp,ind,mintp,ind,rain\n"
                                   "01-JAN-1942,0,16.6,0,8.6,0,1.2\n"
                                   "02-jan-1942,4, ,0,1.0,0,0.0\n"
                                   "03-Jan-1942,0,-0.1,0,-0.2,8, \n";
    const SourceRecord s = ReadDelimited("met.csv", metEireann, {});
    EXPECT_EQ(s.Days.First, TDate::Of(1, 1, 1942));
    // (16.6 + 8.6) / 2 = 12.6 °C, held as 126 tenths; the rain of 1.2 mm is 12 tenths.
    EXPECT_EQ(TOn(s, 1, 1, 1942), 126);
    EXPECT_EQ(POn(s, 1, 1, 1942), 12);
    EXPECT_EQ(TOn(s, 2, 1, 1942), -9999); // no maximum: no mean
    EXPECT_EQ(TOn(s, 3, 1, 1942), -2);
    // A blank rain field gives no precipitation, while the temperature of the same line is still
    // read.
    EXPECT_EQ(POn(s, 3, 1, 1942), -9999);
    EXPECT_EQ(s.Station.Name, "TEST");
    EXPECT_EQ(s.Station.Longitude, "-10.2");
    // The form %d-%b-%Y is taken from values such as 01-JAN-1942, and the lines below show that
    // the month is read as JAN, jan or Jan.
    EXPECT_EQ(s.Settings[1], "date column date (%d-%b-%Y)");

    // Semicolons, decimal commas, a named mean and precipitation, °F and inches, a missing text.
    ReadOptions options;
    options.DecimalComma = true;
    options.TMean = "T";
    options.Precipitation = "Regen";
    options.DateColumn = "Tag";
    options.Missing = "-999";
    options.TemperatureUnitOfText = TemperatureUnit::Fahrenheit;
    options.PrecipitationUnitOfText = PrecipitationUnit::Inch;
    // CRLF line ends are read like LF, and 31/12/1999 fits only a day-first form.
    const std::string semicolons = "Tag;T;Regen\r\n31/12/1999;50;0,1\r\n01/01/2000;-999;NA\r\n"
                                   "02/01/2000;32,9;1\r\n";
    const SourceRecord g = ReadDelimited("de.csv", semicolons, options);
    EXPECT_EQ(g.Settings[1], "date column Tag (%d/%m/%Y)");
    // 50 °F is 10 °C, which is 100 tenths; 0,1 inch is 2.54 mm, rounded to 25 tenths.
    EXPECT_EQ(TOn(g, 31, 12, 1999), 100);
    EXPECT_EQ(POn(g, 31, 12, 1999), 25);
    EXPECT_EQ(TOn(g, 1, 1, 2000), -9999);
    // 32,9 °F is (32.9 − 32) × 5/9 = 0.5 °C, which is 5 tenths; 1 inch is 25.4 mm, which is 254
    // tenths.
    EXPECT_EQ(TOn(g, 2, 1, 2000), 5);
    EXPECT_EQ(POn(g, 2, 1, 2000), 254);

    // Tabs, ISO dates, quoted fields, the date form given.
    ReadOptions iso;
    iso.DateFormat = "%Y-%m-%d";
    // The quotes around the header name and around a value are removed before reading, and tmax,
    // tmin and prcp are found without column options.
    const SourceRecord t =
        ReadDelimited("t.tsv", "\"date\"\ttmax\ttmin\tprcp\n2001-03-04\t\"1.0\"\t0\t2\n", iso);
    // (1.0 + 0) / 2 = 0.5 °C, which is 5 tenths.
    EXPECT_EQ(TOn(t, 4, 3, 2001), 5);
}

TEST(DelimitedText, HostileInputIsAnErrorNamingFileAndLine) {
    const std::string header = "date,tmax,tmin,rain\n";
    // 4000 °C is 40000 tenths, beyond the int16 range; the 70000-character line passes the 65536
    // limit; the explicit length 17 keeps the embedded NUL that marks binary data.
    const struct {
        std::string content;
        const char* error;
    } cases[] = {
        {header + "2000-01-02,1,0,0\n2000-01-01,1,0,0\n",
         "x.csv, line 3: 1 Jan 2000 comes before the date 2 Jan 2000 of line 2"},
        {header + "2000-01-01,1,0,0\n2000-01-01,1,0,0\n",
         "x.csv, line 3: 1 Jan 2000 repeats the date 1 Jan 2000 of line 2"},
        {header + "2000-02-28,1,0,0\n2000-02-31,1,0,0\n",
         "x.csv, line 3: \"2000-02-31\" is no day of the calendar"},
        {header + "2000-01-01,4000,0,0\n",
         "x.csv, line 2: the maximum temperature 40000 tenths lies outside what the climate file "
         "holds (-32768 .. 32767)"},
        {header + "2000-01-01,1,0,abc\n", "x.csv, line 2: the rain value \"abc\" is no number"},
        {header + "2000-01-01,1,0\n",
         "x.csv, line 2: the row has 3 fields; the columns read reach field 4"},
        {header + "2000-01-01,1,0,0\n" + std::string(70000, 'x') + "\n",
         "x.csv, line 3: the line is longer than 65536 characters; this is no daily record"},
        {header + std::string("2000-01-01,1,\0,0\n", 17),
         "x.csv, line 2: the line holds binary data; this is no text file"},
        {"date,tmax,tmin,rain,tmax\n2000-01-01,1,0,0,1\n",
         "x.csv, line 1: the column \"tmax\" appears 2 times; the columns read must be named once"},
        {"when,hot,cold,wet\n2000-01-01,1,0,0\n",
         "x.csv: no line holds the columns of a daily record (a date, a maximum and minimum or a "
         "mean temperature, and precipitation); name them with the column options"},
        {header + "2000-01-01,1,0,0\nsomeday,1,0,0\n",
         "x.csv, line 3: \"someday\" is no date of the form %Y-%m-%d"},
        {header + "2000-01-01,,,\n", "x.csv: no day holds a daily temperature or precipitation"},
    };
    // The date form is given so that a bad value is named against %Y-%m-%d instead of starting a
    // guess at the form.
    ReadOptions iso;
    iso.DateFormat = "%Y-%m-%d";
    // Each case must throw; ADD_FAILURE records an accepted case and the loop goes on with the
    // rest.
    for (const auto& c : cases) {
        try {
            ReadDelimited("x.csv", c.content, iso);
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const EFileError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Without the form given, dates that fit no known form are named.
    try {
        // With no form given, 2000-02-31 fits no known form, so the error asks for a format
        // instead of naming an impossible day.
        ReadDelimited("x.csv", header + "2000-02-31,1,0,0\n", {});
        ADD_FAILURE() << "31 February was read";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "x.csv, line 2: the dates of column \"date\" (\"2000-02-31\") have "
                               "no form known here; give the date format");
    }
}

// One GHCN-Daily line: values of days 1.. as given (the rest -9999).
std::string Ghcnd(std::string_view head, std::initializer_list<std::string_view> groups) {
    // head is 21 characters: the ID (11), year (4), month (2) and element (4); each group is 8
    // characters, a 5-wide value followed by three flag characters.
    std::string line(head);
    for (const auto g : groups) {
        line += std::string(g);
    }
    // Days not given are padded up to 31 groups, so each line reaches full width.
    for (std::size_t i = groups.size(); i < 31; ++i) {
        line += "-9999   ";
    }
    return line + "\n";
}

TEST(GhcndFiles, FlagsTracesAndMonthsAreRead) {
    // The X in the second TMAX group is a quality flag, and the T on PRCP day 1 marks a trace.
    const std::string file = Ghcnd("USW00000001200002TMAX", {"  100  0", "  120 X0", "  300  0"}) +
                             Ghcnd("USW00000001200002TMIN", {"   -1  0", "   20  0", "  101  0"}) +
                             Ghcnd("USW00000001200002PRCP", {"    0T 0", "   55  0", "-9999   "}) +
                             Ghcnd("USW00000001200002SNOW", {"  999  0"});
    const SourceRecord s = ReadGhcnd("s.dly", file);
    EXPECT_EQ(TOn(s, 1, 2, 2000), 50);    // 99 / 2 = 49.5
    EXPECT_EQ(TOn(s, 2, 2, 2000), -9999); // the maximum failed a check
    EXPECT_EQ(POn(s, 1, 2, 2000), 0);     // trace
    // Day 3 holds TMAX and TMIN although its PRCP is -9999, so the record ends on 3 Feb.
    EXPECT_EQ(s.Days.Last(), TDate::Of(3, 2, 2000));
    EXPECT_EQ(POn(s, 3, 2, 2000), -9999);
    EXPECT_EQ(s.Station.Id, "USW00000001");
}

TEST(GhcndFiles, HostileInputIsAnErrorNamingFileAndLine) {
    const std::string ok = Ghcnd("USW00000001200001TMAX", {"  100  0"});
    // February 2001 has 28 days, so a value on day 29 is refused; the day 1 value sits in columns
    // 22–26, right after the 21-character head; the explicit length 20 keeps the NUL.
    const struct {
        std::string content;
        const char* error;
    } cases[] = {
        {ok + Ghcnd("USW00000001199912TMAX", {"  100  0"}),
         "s.dly, line 2: TMAX of 12/1999 is not after the month before it"},
        {ok + ok, "s.dly, line 2: TMAX of 1/2000 is not after the month before it"},
        {ok + Ghcnd("USW00000002200002TMAX", {"  100  0"}),
         "s.dly, line 2: station USW00000002 follows station USW00000001; a file holds one "
         "station"},
        {Ghcnd("USW00000001200102TMAX", {"12x45  0"}),
         "s.dly, line 1: the value of day 1 (\"12x45\", columns 22-26) is no number"},
        {Ghcnd("USW00000001200102TMAX",
               {"  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0",
                "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0",
                "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0",
                "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0", "  100  0",
                "  100  0", "  100  0", "  100  0"}),
         "s.dly, line 1: day 29 of 2/2001 does not exist but holds 100"},
        {"USW00000001200001TMAX  100  0\n",
         "s.dly, line 1: the line ends at column 29; the values of 31 days reach column 266"},
        {"USW0000000120x001TMAX\n", "s.dly, line 1: \"20x001\" is no year and month"},
        {Ghcnd("USW00000001200001PRCP", {"99999  0"}),
         "s.dly, line 1, day 1: the precipitation 99999 tenths lies outside what the climate file "
         "holds (-32768 .. 32767)"},
        {std::string("USW0000\0001200001TMAX\n", 20),
         "s.dly, line 1: the line holds binary data; this is no text file"},
    };
    for (const auto& c : cases) {
        try {
            ReadGhcnd("s.dly", c.content);
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const EFileError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

} // namespace
} // namespace tessaret::ingest
