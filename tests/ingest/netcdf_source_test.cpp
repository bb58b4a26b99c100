// SPDX-License-Identifier: GPL-3.0-or-later
// NetCDF-CF files made by ncgen from small CDL texts.
#include "foundation/dates.h"
#include "foundation/files.h"
#include "ingest/import.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace tessaret::ingest {
namespace {

// Writes the CDL text and runs ncgen through the shell, so ncgen must be on the PATH. A failed
// command is recorded as a test failure, but the path is still returned.
std::filesystem::path MakeNetCdf(const testing::TempDir& dir, const std::string& cdl) {
    dir.Write("source.cdl", cdl);
    const auto nc = dir / "source.nc";
    const std::string command =
        "ncgen -o '" + nc.string() + "' '" + (dir / "source.cdl").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return nc;
}

// A station in kelvin with a packed precipitation flux; 1-5 January 2000 at
// noon; day 3 lacks its maximum, day 4 its precipitation.
std::string StationCdl(std::string_view calendar) {
    // The calendar is spliced into the time units block. tasmax uses -999 as its fill on day 3,
    // and pr's "_" writes its fill on day 4. pr is stored as shorts scaled by 1e-6.
    return R"(netcdf station {
dimensions:
  time = 5 ;
  name_strlen = 8 ;
variables:
  double time(time) ;
    time:standard_name = "time" ;
    time:units = "hours since 2000-01-01 00:00:00" ;
    time:calendar = ")" +
           std::string(calendar) + R"(" ;
  char station_name(name_strlen) ;
    station_name:cf_role = "timeseries_id" ;
  float lat ;
    lat:standard_name = "latitude" ;
  float lon ;
    lon:standard_name = "longitude" ;
  float tasmax(time) ;
    tasmax:standard_name = "air_temperature" ;
    tasmax:cell_methods = "time: maximum" ;
    tasmax:units = "K" ;
    tasmax:_FillValue = -999.f ;
  float tasmin(time) ;
    tasmin:standard_name = "air_temperature" ;
    tasmin:cell_methods = "time: minimum" ;
    tasmin:units = "K" ;
  short pr(time) ;
    pr:standard_name = "precipitation_flux" ;
    pr:units = "kg m-2 s-1" ;
    pr:scale_factor = 1.e-06f ;
    pr:add_offset = 0.f ;
    pr:_FillValue = -32767s ;
:featureType = "timeSeries" ;
data:
  time = 12, 36, 60, 84, 108 ;
  station_name = "STN1" ;
  lat = 53.5 ;
  lon = -6.25 ;
  tasmax = 285.65, 290, -999, 280, 281 ;
  tasmin = 275.15, 280, 270, 270, 271 ;
  pr = 35, 0, 10, _, 5 ;
}
)";
}

// -9999 stands for a missing day in the expected lists.
std::vector<std::optional<std::int16_t>> Opt(std::initializer_list<int> values) {
    std::vector<std::optional<std::int16_t>> out;
    for (const int v : values) {
        out.push_back(v == -9999 ? std::nullopt
                                 : std::optional<std::int16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

TEST(NetCdfSources, AStationSeriesConvertsUnitsAndHonoursFillValues) {
    testing::TempDir dir;
    const auto nc = MakeNetCdf(dir, StationCdl("standard"));
    // Day 4 is (280 + 270) / 2 = 275 K = 1.85 °C, giving 19. Precipitation 10e-6 * 86400 = 0.864
    // mm gives 9, and 5e-6 gives 0.432 mm, or 4.
    const SourceRecord s = ReadNetCdf(nc, {});
    EXPECT_EQ(s.Days.First, TDate::Of(1, 1, 2000));
    // (285.65 + 275.15) / 2 K = 7.25 °C; 11.85 °C rounds to 119 tenths.
    EXPECT_EQ(s.Days.Temperature, Opt({73, 119, -9999, 19, 29}));
    // 35e-6 kg m-2 s-1 * 86400 = 3.024 mm.
    EXPECT_EQ(s.Days.Precipitation, Opt({30, 0, 9, -9999, 4}));
    EXPECT_EQ(s.Station.Id, "STN1");
    // Hemisphere letters replace the sign, so -6.25 becomes "6.25 W".
    EXPECT_EQ(s.Station.Latitude, "53.5 N");
    EXPECT_EQ(s.Station.Longitude, "6.25 W");

    // Guess finds the NetCDF format from the file. Day 3's temperature is filled as the mean of
    // 119 and 19, which is 69.
    ImportOptions fill;
    fill.Format = SourceFormat::Guess;
    fill.FillSingleDays = true;
    const ImportPlan plan = PlanImport(nc, "STN", fill);
    EXPECT_EQ(plan.Written, (DaySpan{TDate::Of(1, 1, 2000), TDate::Of(5, 1, 2000)}));
    EXPECT_EQ(plan.Source.Days.Temperature[2], 69);
    EXPECT_EQ(plan.Source.Days.Precipitation[3], 7); // (9 + 4) / 2 = 6.5
    // Without filling, days 3 and 4 are gaps, so the longest complete span is days 1-2.
    EXPECT_EQ(PlanImport(nc, "STN", {}).Written,
              (DaySpan{TDate::Of(1, 1, 2000), TDate::Of(2, 1, 2000)}));
}

// The point 52 N, -7 is 353 on the file's 0-360 longitudes. The nearest cell is lat 52.5, lon
// 352.5, the second of each axis. There tas holds 5 * 0.1 = 0.5 °C, or 5 tenths, and then the
// missing value. rr holds 0.25 cm = 25 and 1.5 cm = 150 tenths of a millimetre.
TEST(NetCdfSources, AGridGivesTheCellNearestThePoint) {
    testing::TempDir dir;
    const auto nc = MakeNetCdf(dir, R"(netcdf grid {
dimensions:
  time = UNLIMITED ;
  lat = 2 ;
  lon = 3 ;
variables:
  int time(time) ;
    time:units = "days since 1950-01-01" ;
    time:calendar = "proleptic_gregorian" ;
  double lat(lat) ;
  double lon(lon) ;
  short tas(time, lat, lon) ;
    tas:standard_name = "air_temperature" ;
    tas:cell_methods = "time: mean" ;
    tas:units = "degC" ;
    tas:scale_factor = 0.1 ;
    tas:missing_value = -9999s ;
  float rr(time, lat, lon) ;
    rr:standard_name = "precipitation_amount" ;
    rr:units = "cm" ;
data:
  time = 0, 1 ;
  lat = 50, 52.5 ;
  lon = 350, 352.5, 355 ;
  tas = 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, -9999, 16 ;
  rr = 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0, 1.5, 0 ;
}
)");
    ReadOptions options;
    options.Latitude = 52;
    options.Longitude = -7;
    const SourceRecord s = ReadNetCdf(nc, options);
    EXPECT_EQ(s.Days.First, TDate::Of(1, 1, 1950));
    EXPECT_EQ(s.Days.Temperature, Opt({5, -9999}));
    EXPECT_EQ(s.Days.Precipitation, Opt({25, 150}));
    EXPECT_EQ(s.Station.Latitude, "52.5 N");
    // The longitude is reported in the file's own 0-360 form.
    EXPECT_EQ(s.Station.Longitude, "352.5 E");
    try {
        // Reading a grid without a point is refused, and the error names the file and asks for the
        // latitude and longitude.
        ReadNetCdf(nc, {});
        FAIL() << "a grid without a point was read";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "source.nc: the file is a grid; give the latitude and longitude of "
                               "the point to import");
    }
}

TEST(NetCdfSources, OtherCalendarsAndBrokenFilesAreRefused) {
    testing::TempDir dir;
    // Each calendar rebuilds source.nc in the same directory, so the error message names the same
    // file each time.
    for (const char* calendar : {"noleap", "360_day"}) {
        const auto nc = MakeNetCdf(dir, StationCdl(calendar));
        try {
            ReadNetCdf(nc, {});
            ADD_FAILURE() << calendar;
        } catch (const EFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("source.nc: variable time: the calendar \"") + calendar +
                          "\" is not supported: only the standard, gregorian and "
                          "proleptic_gregorian calendars give the days of a climate file");
        }
    }
    // A file that starts like NetCDF but is not one raises EFileError, and a file that does not
    // exist raises it with the Missing fault.
    dir.Write("junk.nc", "CDF\x01 this is no NetCDF file");
    EXPECT_THROW(ReadSource(dir / "junk.nc", SourceFormat::Guess, {}), EFileError);
    try {
        ReadSource(dir / "absent.nc", SourceFormat::Guess, {});
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Fault(), FileFault::Missing);
    }
}

} // namespace
} // namespace tessaret::ingest
