// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/samples.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <span>
#include <utility>

namespace tessaret {
namespace {

// Arguments are day, month, year, in TDate::Of's order.
std::int32_t Day(int d, int m, int y) {
    return TDate::Of(d, m, y);
}

// Daily values computed from the day number; remembers every period read.
class FakeDays : public ClimateDays {
public:
    // log, when given, is not owned and must outlive the object.
    FakeDays(std::int32_t first, std::int32_t last, std::vector<PeriodDays>* log = nullptr)
        : first_(first), last_(last), log_(log) {}
    std::int32_t FirstDay() const override { return first_; }
    std::int32_t LastDay() const override { return last_; }
    // Each day's values come from its number alone (d % 97 and d % 13), so tests can recompute any
    // sum. Both ends are included, and a read outside first..last throws as a real file would.
    void SumDays(std::int32_t d1, std::int32_t d2, float& sumT, float& sumP) const override {
        if (d1 < first_ || d2 > last_) {
            throw EFileError("read past the end");
        }
        // Every read is logged, so tests can count reads and check the days they cover.
        if (log_ != nullptr) {
            log_->push_back({d1, d2});
        }
        sumT = 0;
        sumP = 0;
        for (std::int32_t d = d1; d <= d2; ++d) {
            sumT += static_cast<float>(d % 97);
            sumP += static_cast<float>(d % 13);
        }
    }

private:
    std::int32_t first_;
    std::int32_t last_;
    std::vector<PeriodDays>* log_;
};

// Selects years 1..years of the series; SeriesSelected is indexed from 1.
SeriesWindow Window(std::int32_t forecastStart, int histDay, int histMonth, int firstYear,
                    int years) {
    SeriesWindow w;
    w.ForecastStart = forecastStart;
    w.HistStartDay = histDay;
    w.HistStartMonth = histMonth;
    w.HistStrtYr = firstYear;
    w.NoFrcstsPssbl = years;
    for (int i = 1; i <= years; ++i) {
        w.SeriesSelected[i] = 1;
    }
    return w;
}

// The usable years of one area whose data cover `range`, for a statement about `season`.
UsableYearList UsableYearsOf(const SeriesWindow& w, const PeriodDays& season,
                             const AreaDataRange& range) {
    // One area, numbered 1, whose single period is the season; the spans hold one element each.
    const AreaPeriod period{1, season.Start, season.End};
    return FindUsableYears(w, {&period, 1}, {&range, 1});
}

TEST(StatementPeriod, SeasonAcrossTheYearEndEndsInTheNextYear) {
    // A season from 1 December to 28 February ends in the year after the one it starts in.
    const PeriodDays p = StatementPeriodDays(1, 12, 28, 2, 5);
    EXPECT_EQ(p.Start, Day(1, 12, 2005));
    EXPECT_EQ(p.End, Day(28, 2, 2006));
}

// The sample period keeps its distance in days from the series start.
TEST(UsableYears, PeriodsAreShiftedByDaysNotRedated) {
    struct Case {
        int histDay, histMonth, year;
        std::int32_t start, end;
    };
    // The March period begins 59 days after the forecast start of 1 January 2005. Fifty-nine days
    // after 1 January 2004, a leap year, is 29 February, and the 31-day length ends it on 30
    // March. Fifty-nine days after 15 January 2003 is 15 March, so that case ends on 14 April.
    const Case cases[] = {
        {1, 1, 2003, Day(1, 3, 2003), Day(31, 3, 2003)},
        {1, 1, 2004, Day(29, 2, 2004), Day(30, 3, 2004)}, // leap historical year
        {15, 1, 2003, Day(15, 3, 2003), Day(14, 4, 2003)},
    };
    const PeriodDays march = StatementPeriodDays(1, 3, 31, 3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        SeriesWindow w = Window(Day(1, 1, 2005), c.histDay, c.histMonth, c.year, 1);
        const AreaPeriod period{1, march.Start, march.End};
        const AreaDataRange range{Day(1, 1, 1950), Day(31, 12, 2004)};
        const UsableYearList usable = FindUsableYears(w, {&period, 1}, {&range, 1});
        ASSERT_EQ(usable.Count(), 1);
        EXPECT_EQ(usable.FirstUsableYear, c.year);

        SampleTable samples;
        // The reference range 1971..1970 holds no year, so the only period read is the one usable
        // year's.
        samples.FindOrAddSample({march.Start, march.End, 1971, 1970, 1},
                                SampleVariable::Temperature);
        std::vector<PeriodDays> log;
        // The opener takes an area number and returns a fresh data source for each area read.
        ReadPeriodMeans(samples, usable, 1, [&](int) {
            return std::make_unique<FakeDays>(range.First, range.Last, &log);
        });
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Start, c.start);
        EXPECT_EQ(log[0].End, c.end);
    }
}

TEST(UsableYears, AYearOutsideTheDataOfAnyPeriodIsDropped) {
    // Area 2's data end on 30 November 1993, so its December period fails from 1993 on: of
    // 1990..1994 only 1990..1992 remain.
    const SeriesWindow w = Window(Day(1, 1, 2005), 1, 1, 1990, 5);
    const PeriodDays jan = StatementPeriodDays(1, 1, 31, 1, 5);
    const PeriodDays dec = StatementPeriodDays(1, 12, 31, 12, 5);
    const AreaPeriod periods[] = {{1, jan.Start, jan.End}, {2, dec.Start, dec.End}};
    const AreaDataRange ranges[] = {{Day(1, 1, 1950), Day(31, 12, 2004)},
                                    {Day(1, 1, 1950), Day(30, 11, 1993)}};
    UsableYearList usable = FindUsableYears(w, periods, ranges);
    EXPECT_EQ(usable.Years, (std::vector<std::int16_t>{1990, 1991, 1992}));

    // With no year selected none is usable, and FirstUsableYear reads 3000.
    SeriesWindow none = w;
    none.SeriesSelected.fill(0);
    usable = FindUsableYears(none, periods, ranges);
    EXPECT_EQ(usable.Count(), 0);
    EXPECT_EQ(usable.FirstUsableYear, 3000);

    // A period for area 3 has no matching entry among the two data ranges, which is an internal
    // error.
    const AreaPeriod stray{3, jan.Start, jan.End};
    EXPECT_THROW(FindUsableYears(w, {&stray, 1}, ranges), EInternalError);
}

TEST(PeriodSamples, SameKeySharesOneRecordWhateverTheVariable) {
    SampleTable t;
    const SampleKey key{100, 190, 1971, 2000, 1};
    // The key alone picks the record, and the variable only sets HasT or HasP. Records are
    // numbered from 1, and a different RefBegin makes a second one.
    EXPECT_EQ(t.FindOrAddSample(key, SampleVariable::Temperature), 1);
    EXPECT_EQ(t.FindOrAddSample(key, SampleVariable::Precipitation), 1);
    SampleKey otherRef = key;
    otherRef.RefBegin = 1961;
    EXPECT_EQ(t.FindOrAddSample(otherRef, SampleVariable::Temperature), 2);
    EXPECT_TRUE(t[1].HasT && t[1].HasP);
    EXPECT_TRUE(t[2].HasT && !t[2].HasP);
    // Before any read, FirstSampleYear reads 30000.
    EXPECT_EQ(t[2].FirstSampleYear, 30000);
    EXPECT_THROW(t[3], std::out_of_range);
}

TEST(PeriodSamples, MeansOfUsableAndReferenceYears) {
    // Data end in the middle of the 2000 season: 29 of 30 reference years.
    const AreaDataRange range{Day(1, 1, 1950), Day(15, 2, 2001)};
    const PeriodDays season = StatementPeriodDays(1, 12, 28, 2, 5);
    // Seasons 1990, 1991 and 1992 all lie inside the data, so all three years are usable.
    const UsableYearList usable =
        UsableYearsOf(Window(Day(1, 12, 2005), 1, 12, 1990, 3), season, range);
    ASSERT_EQ(usable.Count(), 3);

    SampleTable t;
    // Only precipitation is asked for, so SampleT stays empty.
    t.FindOrAddSample({season.Start, season.End, 1971, 2000, 1}, SampleVariable::Precipitation);
    ReadPeriodMeans(t, usable, 1,
                    [&](int) { return std::make_unique<FakeDays>(range.First, range.Last); });
    const PeriodSample& r = t[1];
    EXPECT_EQ(r.SampleCount, 3);
    EXPECT_EQ(r.FirstSampleYear, 1990);
    EXPECT_EQ(r.RefCount, 29);
    EXPECT_TRUE(r.SampleT.empty());
    ASSERT_EQ(r.SampleP.size(), 3u);
    ASSERT_EQ(r.RefP.size(), 29u);

    // The series of 1991 reads the season's 90 days: 1 December 1991 .. 28 February 1992.
    float sum = 0;
    // This repeats FakeDays' precipitation sum in the same order. SampleP[1] is the second usable
    // year, 1991, and the exact float comparison depends on that same summation order.
    for (std::int32_t d = Day(1, 12, 1991); d <= Day(28, 2, 1992); ++d) {
        sum += static_cast<float>(d % 13);
    }
    EXPECT_EQ(r.SampleP[1], sum / 90.0f);
}

TEST(PeriodSamples, StatementsAboutOnePeriodReadItsDaysOnceWithTheMeansOfTheirOwn) {
    const AreaDataRange range{Day(1, 1, 1950), Day(31, 12, 2007)};
    const PeriodDays season = StatementPeriodDays(1, 6, 31, 8, 5);
    const UsableYearList usable =
        UsableYearsOf(Window(Day(1, 6, 2008), 1, 6, 2003, 3), season, range);
    ASSERT_EQ(usable.Count(), 3);
    // The same season with two reference periods, and a longer one from the same day.
    const SampleKey keys[] = {{season.Start, season.End, 1971, 2000, 1},
                              {season.Start, season.End, 1961, 1990, 1},
                              {season.Start, season.End + 5, 1971, 2000, 1}};
    // Each call builds a fresh table, with temperature and precipitation for each key, and reads
    // it through a source that logs into log.
    auto read = [&](std::span<const SampleKey> these, std::vector<PeriodDays>* log) {
        SampleTable t;
        for (const SampleKey& key : these) {
            t.FindOrAddSample(key, SampleVariable::Temperature);
            t.FindOrAddSample(key, SampleVariable::Precipitation);
        }
        ReadPeriodMeans(t, usable, 1, [&](int) {
            return std::make_unique<FakeDays>(range.First, range.Last, log);
        });
        return t;
    };
    std::vector<PeriodDays> log;
    const SampleTable together = read(keys, &log);
    // A key's means are the same whether it is read alone or together with keys that share its
    // days.
    for (int k = 0; k < 3; ++k) {
        const SampleTable alone = read({&keys[k], 1}, nullptr);
        const PeriodSample& a = alone[1];
        const PeriodSample& b = together[k + 1];
        EXPECT_EQ(a.SampleT, b.SampleT) << k;
        EXPECT_EQ(a.SampleP, b.SampleP) << k;
        EXPECT_EQ(a.RefT, b.RefT) << k;
        EXPECT_EQ(a.RefP, b.RefP) << k;
        EXPECT_EQ(a.RefCount, b.RefCount) << k;
    }
    // 3 usable years and 40 reference years of the season, 3 + 30 of the longer one.
    EXPECT_EQ(log.size(), 43u + 33u);
    // Once sorted, no two neighbouring reads are equal, so no period was read twice.
    std::sort(log.begin(), log.end(), [](const PeriodDays& x, const PeriodDays& y) {
        return std::pair{x.Start, x.End} < std::pair{y.Start, y.End};
    });
    EXPECT_EQ(std::adjacent_find(log.begin(), log.end(),
                                 [](const PeriodDays& x, const PeriodDays& y) {
                                     return x.Start == y.Start && x.End == y.End;
                                 }),
              log.end());
}

TEST(SortAscending, SortsInPlace) {
    // Includes duplicates and negatives; sorting the empty vector must simply not throw.
    std::vector<float> v{5, -1, 3, 3, 0, 9, -7, 2};
    SortAscending(v);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    std::vector<float> empty;
    SortAscending(empty);
}

// The values 1, 4, ..., n² come out ascending, so order statistic i equals i².
std::vector<float> Squares(int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        v[static_cast<std::size_t>(i - 1)] = static_cast<float>(i * i);
    }
    return v;
}

// Takes a 1-based index, as order statistics are counted.
float V(const std::vector<float>& v, int i) {
    return v[static_cast<std::size_t>(i - 1)];
}

TEST(ReferenceQuantile, OrderStatisticsAndInterpolation) {
    const std::vector<float> v30 = Squares(30);
    // With 30 values, 0.333 · 30 = 9.99 gives the 10th value, 0.667 · 30 = 20.01 gives the 20th,
    // and 0.5 · 30 gives the 15th.
    EXPECT_EQ(ReferenceQuantile(v30, 0.333f, false), V(v30, 10));
    EXPECT_EQ(ReferenceQuantile(v30, 0.667f, false), V(v30, 20));
    EXPECT_EQ(ReferenceQuantile(v30, 0.5f, true), V(v30, 15));

    const std::vector<float> v20 = Squares(20);
    // With 20 values, 0.333 · 20 = 6.66, which lies 0.66 of the way from the 6th value to the 7th.
    EXPECT_NEAR(ReferenceQuantile(v20, 0.333f, false), V(v20, 6) + 0.66 * (V(v20, 7) - V(v20, 6)),
                1e-4);
    // Below the first order statistic: from 0 for precipitation, extrapolated for temperature.
    EXPECT_NEAR(ReferenceQuantile(v20, 0.01f, true), 0.2 * V(v20, 1), 1e-6);
    // 0.01 · 20 = 0.2 is below the first rank. For precipitation it interpolates from 0 to V1,
    // giving 0.2 · V1. For temperature it extends the line through V1 and V2: V1 + (0.2 − 1)(V2 −
    // V1).
    EXPECT_NEAR(ReferenceQuantile(v20, 0.01f, false), V(v20, 1) - 0.8 * (V(v20, 2) - V(v20, 1)),
                1e-5);
    // Probability 1 gives the largest value.
    EXPECT_EQ(ReferenceQuantile(v20, 1.0f, false), V(v20, 20));
    // Probability 0 is the bottom of the class "no precipitation": no value below zero.
    EXPECT_EQ(ReferenceQuantile(v20, 0.0f, true), 0.0f);

    // An empty sample, a probability outside 0..1, or NaN throws EBadCallIntErr.
    EXPECT_THROW(ReferenceQuantile({}, 0.5f, true), EBadCallIntErr);
    EXPECT_THROW(ReferenceQuantile(v20, 1.5f, true), EBadCallIntErr);
    EXPECT_THROW(ReferenceQuantile(v20, std::nanf(""), true), EBadCallIntErr);
}

TEST(ClassBounds, ValueAtTheLowerTercileBelongsToTheClassBelow) {
    std::vector<float> ref = Squares(30);
    // The reference is passed in descending order; ClassBounds sorts its own copy, so ref keeps
    // 900 at the front.
    std::reverse(ref.begin(), ref.end()); // copied and sorted, never changed
    // Bounds are in thousandths: 333 and 667 ask for the 10th and 20th smallest values, which are
    // 100 and 400. A value equal to a bound belongs to the class below it, so 400 is in the middle
    // class and 401 is above.
    const ClassRange below = ClassBounds(0, 333, ref, false);
    const ClassRange middle = ClassBounds(333, 667, ref, false);
    const ClassRange above = ClassBounds(667, 1000, ref, false);
    EXPECT_EQ(ref.front(), 900.0f);
    EXPECT_EQ(below.Lower, NoLowerBound);
    EXPECT_EQ(above.Upper, NoUpperBound);
    const float tercile = 100.0f; // the 10th smallest
    EXPECT_TRUE(below.Contains(tercile));
    EXPECT_FALSE(middle.Contains(tercile));
    EXPECT_TRUE(middle.Contains(400.0f));
    EXPECT_FALSE(above.Contains(400.0f));
    EXPECT_TRUE(above.Contains(401.0f));

    // "No precipitation": both quantile probabilities 0.
    const ClassRange dry = ClassBounds(0, 0, ref, true);
    EXPECT_TRUE(dry.Contains(0.0f));
    EXPECT_FALSE(dry.Contains(0.1f));
}

} // namespace
} // namespace tessaret

#include "climate/climate_file.h"
#include "support/temp_dir.h"

namespace tessaret {
namespace {

// The means read from the whole file in memory are those of direct seeks.
TEST(PeriodSamples, StudyClimateFileGivesTheValuesOfDirectSeeks) {
    // The file's values come from the day number alone. The two formulas give temperatures from
    // −300 to 300 and precipitation from 0 to 96 over 1990..1999.
    testing::TempDir dir;
    const std::int32_t first = Day(1, 1, 1990);
    const std::int32_t last = Day(31, 12, 1999);
    dir.Write("climate.abc", ClimateFileBytes(first, last, [](std::int32_t d) {
                  return ClimateValues{static_cast<std::int16_t>((d * 37) % 601 - 300),
                                       static_cast<std::int16_t>((d * 11) % 97)};
              }));

    // Nine years from 1990, with the series starting on 1 March; the period runs from 15 March to
    // 14 June.
    const SeriesWindow w = Window(Day(1, 3, 2005), 1, 3, 1990, 9);
    const PeriodDays period = StatementPeriodDays(15, 3, 14, 6, 5);
    const AreaPeriod ap{1, period.Start, period.End};
    const AreaDataRange range{first, last};
    const UsableYearList usable = FindUsableYears(w, {&ap, 1}, {&range, 1});
    SampleTable t;
    // Asking for both variables on the same key fills a single record; its reference years
    // 1991..1995 give a RefCount of 5.
    t.FindOrAddSample({period.Start, period.End, 1991, 1995, 1}, SampleVariable::Temperature);
    t.FindOrAddSample({period.Start, period.End, 1991, 1995, 1}, SampleVariable::Precipitation);
    // The opener is given the directory and "ABC", which matches the file written above.
    ReadPeriodMeans(t, usable, 1, StudyClimateOpener(dir.path(), {"ABC"}));

    const auto file = TClimateFile::Open(dir / "climate.abc");
    ASSERT_TRUE(file);
    // Each usable year's sums are recomputed one day at a time from the file itself, over the
    // period shifted by that year's day offset. The comparison is exact, so the summation order
    // must match.
    for (int i = 0; i < usable.Count(); ++i) {
        float sumT = 0;
        float sumP = 0;
        const std::int32_t d1 = period.Start + usable.Shifts[static_cast<std::size_t>(i)];
        const std::int32_t d2 = period.End + usable.Shifts[static_cast<std::size_t>(i)];
        for (std::int32_t d = d1; d <= d2; ++d) {
            sumT += static_cast<float>(file->ValuesOn(d).Temperature);
            sumP += static_cast<float>(file->ValuesOn(d).Precipitation);
        }
        const auto n = static_cast<float>(d2 - d1 + 1);
        EXPECT_EQ(t[1].SampleT[static_cast<std::size_t>(i)], sumT / n);
        EXPECT_EQ(t[1].SampleP[static_cast<std::size_t>(i)], sumP / n);
    }
    EXPECT_EQ(t[1].RefCount, 5);

    // An opener listing "XYZ", for which no file exists, makes the read throw EFileError.
    EXPECT_THROW(ReadPeriodMeans(t, usable, 1, StudyClimateOpener(dir.path(), {"XYZ"})),
                 EFileError);
}

} // namespace
} // namespace tessaret
