// SPDX-License-Identifier: GPL-3.0-or-later
#include "ingest/daily_record.h"
#include "ingest/exact_values.h"

#include <gtest/gtest.h>

namespace tessaret::ingest {
namespace {

std::optional<std::int16_t> T(std::string_view text,
                              TemperatureUnit unit = TemperatureUnit::Celsius) {
    return ClimateValueOf(TemperatureTenths(*Exact::FromDecimal(text), unit));
}
std::optional<std::int16_t> P(std::string_view text,
                              PrecipitationUnit unit = PrecipitationUnit::Millimetre) {
    return ClimateValueOf(PrecipitationTenths(*Exact::FromDecimal(text), unit));
}

TEST(ExactValues, ConvertsAndRoundsHalfAwayFromZeroOnTheDecimalText) {
    using TU = TemperatureUnit;
    using PU = PrecipitationUnit;
    const struct {
        std::optional<std::int16_t> got;
        std::optional<std::int16_t> want;
    } cases[] = {
        {T("12.6"), 126},
        {T("-0.05"), -1}, // -0.5 tenths: away from zero
        {T("0.04"), 0},
        {T("50", TU::Fahrenheit), 100},
        {T("32.9", TU::Fahrenheit), 5}, // 0.5 tenths exactly
        {T("-40", TU::Fahrenheit), -400},
        {T("285.65", TU::Kelvin), 125},
        {T("273.1", TU::Kelvin), -1}, // -0.5 tenths
        {T("3276.7"), 32767},
        {T("3276.75"), std::nullopt}, // rounds to 32768: the file cannot hold it
        {T("-3276.85"), std::nullopt},
        {P("0.0"), 0},
        {P("105.5"), 1055},
        {P("1", PU::Inch), 254},
        {P("0.01", PU::Inch), 3}, // 2.54 tenths
        {P("1.25", PU::Centimetre), 125},
        {P("0.0125", PU::Metre), 125},
        {P("3.5e-05", PU::Flux), 30}, // 30.24 tenths a day
        {P("4000"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
    // The mean of maximum and minimum is exact before it is rounded.
    const auto mean = [](std::string_view a, std::string_view b) {
        return ClimateValueOf((TemperatureTenths(*Exact::FromDecimal(a), TU::Celsius) +
                               TemperatureTenths(*Exact::FromDecimal(b), TU::Celsius)) *
                              Exact::Of(1, 2));
    };
    EXPECT_EQ(mean("16.6", "8.6"), 126);
    EXPECT_EQ(mean("9.7", "6.8"), 83);
    EXPECT_EQ(mean("-0.1", "-0.2"), -2);
}

TEST(ExactValues, ReadsOnlyWholeDecimalNumbers) {
    EXPECT_EQ(Exact::FromDecimal(" -1.50 ")->Text(), "-1.5");
    EXPECT_EQ(Exact::FromDecimal("12,5", ',')->Text(), "12.5");
    EXPECT_EQ(Exact::FromDecimal(".5")->Text(), "0.5");
    EXPECT_EQ(Exact::FromDecimal("2.5E+2")->Text(), "250");
    EXPECT_EQ(Exact::Of(1, 3).Text(), "1/3");
    // Below 1e-8 nothing reaches a tenth in any unit.
    EXPECT_EQ(Exact::FromDecimal("1e-40")->Text(), "0");
    EXPECT_EQ(*Exact::FromFloat(1e-42f), Exact());
    for (const char* bad : {"", " ", "-", ".", "1.2.3", "12,5", "abc", "1e", "1e99", "--1", "1 2",
                            "0x10", "inf", "nan", "1234567890123456789012345678901"}) {
        EXPECT_FALSE(Exact::FromDecimal(bad)) << bad;
    }
    // A binary number is taken as its shortest decimal text.
    EXPECT_EQ(*Exact::FromFloat(12.65f), *Exact::FromDecimal("12.65"));
    EXPECT_EQ(*Exact::FromDouble(0.1), *Exact::FromDecimal("0.1"));
    EXPECT_FALSE(Exact::FromDouble(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ExactValues, UnitsAreReadInTheirUsualSpellings) {
    EXPECT_EQ(ParseTemperatureUnit("degC"), TemperatureUnit::Celsius);
    EXPECT_EQ(ParseTemperatureUnit("degree_Celsius"), TemperatureUnit::Celsius);
    EXPECT_EQ(ParseTemperatureUnit("K"), TemperatureUnit::Kelvin);
    EXPECT_EQ(ParseTemperatureUnit("degF"), TemperatureUnit::Fahrenheit);
    EXPECT_FALSE(ParseTemperatureUnit("mm"));
    EXPECT_EQ(ParsePrecipitationUnit("kg m-2 s-1"), PrecipitationUnit::Flux);
    EXPECT_EQ(ParsePrecipitationUnit("kg m**-2 s**-1"), PrecipitationUnit::Flux);
    EXPECT_EQ(ParsePrecipitationUnit("kg m-2"), PrecipitationUnit::Millimetre);
    EXPECT_EQ(ParsePrecipitationUnit("in"), PrecipitationUnit::Inch);
    EXPECT_FALSE(ParsePrecipitationUnit("K"));
}

TEST(ExactValues, MeanOfTwoRoundsHalfAwayFromZero) {
    EXPECT_EQ(MeanOfTwo(102, 75), 89);
    EXPECT_EQ(MeanOfTwo(0, 8), 4);
    EXPECT_EQ(MeanOfTwo(-1, -2), -2);
    EXPECT_EQ(MeanOfTwo(-1, 2), 1);
    EXPECT_EQ(MeanOfTwo(32767, 32767), 32767);
    EXPECT_EQ(MeanOfTwo(-32768, -32767), -32768);
}

// A record from a picture: one character per day, 'x' both values, 't' only
// the temperature, 'p' only the precipitation, '.' neither.
DailyRecord Record(std::string_view days) {
    DailyRecord r;
    r.First = 1000;
    std::int16_t v = 10;
    for (const char c : days) {
        r.Temperature.push_back(c == 'x' || c == 't' ? std::optional<std::int16_t>(v)
                                                     : std::nullopt);
        r.Precipitation.push_back(c == 'x' || c == 'p' ? std::optional<std::int16_t>(v + 1)
                                                       : std::nullopt);
        v = static_cast<std::int16_t>(v + 10);
    }
    return r;
}

TEST(DailyRecords, FindGapsSpansAndFillOnlySingleDays) {
    DailyRecord r = Record("xxx.xx..xxxxtxxpx");
    EXPECT_EQ(Gaps(r),
              (std::vector<DaySpan>{{1003, 1003}, {1006, 1007}, {1012, 1012}, {1015, 1015}}));
    EXPECT_EQ(CompleteSpans(r).size(), 5u);
    EXPECT_EQ(LongestCompleteSpan(r), (DaySpan{1008, 1011}));

    const auto filled = FillSingleDays(r);
    // Day 1003 both values, 1012 the precipitation, 1015 the temperature;
    // the two-day gap stays.
    ASSERT_EQ(filled.size(), 4u);
    EXPECT_EQ(filled[0].Day, 1003);
    EXPECT_EQ(filled[0].Value, 40); // (30 + 50) / 2
    EXPECT_TRUE(filled[0].IsTemperature);
    EXPECT_EQ(filled[1].Value, 41);
    EXPECT_EQ(filled[2].Day, 1012);
    EXPECT_FALSE(filled[2].IsTemperature);
    EXPECT_EQ(filled[3].Day, 1015);
    EXPECT_EQ(Gaps(r), (std::vector<DaySpan>{{1006, 1007}}));
    EXPECT_EQ(LongestCompleteSpan(r), (DaySpan{1008, 1016}));

    // Of two equally long spans the later one; a record without a complete day has none.
    EXPECT_EQ(LongestCompleteSpan(Record("xx.xx")), (DaySpan{1003, 1004}));
    EXPECT_FALSE(LongestCompleteSpan(Record("tp")));
    // The first and last day have one neighbour only and are never filled.
    DailyRecord edges = Record("txxp");
    EXPECT_TRUE(FillSingleDays(edges).empty());
}

} // namespace
} // namespace tessaret::ingest
