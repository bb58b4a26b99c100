// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/samples.h"

#include "climate/climate_file.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace tessaret {

// Places the period in year 2000 + yearOffset. When the end day falls before the start day, the
// period crosses the year end and the end moves to the next year. Example: 15 Nov to 14 Feb with
// offset 0 starts in 2000 and ends in 2001.
PeriodDays StatementPeriodDays(int startDay, int startMonth, int endDay, int endMonth,
                               int yearOffset) {
    TDate start;
    TDate end;
    start.SetDate(startDay, startMonth, yearOffset + 2000);
    end.SetDate(endDay, endMonth, yearOffset + 2000);
    if (end.DayNumber < start.DayNumber) {
        end.SetDate(endDay, endMonth, yearOffset + 2001);
    }
    return {start.DayNumber, end.DayNumber};
}

// shift is the count of days from the forecast start to the series start in `year`, so adding it
// moves a forecast-period day into that series year. Returns false when SetDate rejects that day
// and month in that year.
bool SeriesShift(const SeriesWindow& window, int year, std::int32_t& shift) {
    TDate seriesStart;
    if (!seriesStart.SetDate(window.HistStartDay, window.HistStartMonth, year)) {
        return false;
    }
    shift = seriesStart.DayNumber - window.ForecastStart;
    return true;
}

UsableYearList FindUsableYears(const SeriesWindow& window, std::span<const AreaPeriod> periods,
                               std::span<const AreaDataRange> ranges) {
    // All area numbers are checked before any year is tested, so the test below indexes ranges
    // without a check.
    for (const AreaPeriod& p : periods) {
        if (p.AreaIndex < 1 || p.AreaIndex > static_cast<int>(ranges.size())) {
            throw EInternalError("Internal Error: area number " + std::to_string(p.AreaIndex) +
                                 " outside the run's area list");
        }
    }
    UsableYearList result;
    // The clamp keeps the loop within 1..MaxHistoricalYears; a negative count yields no years.
    const int possible = std::clamp(window.NoFrcstsPssbl, 0, MaxHistoricalYears);
    for (int i = 1; i <= possible; ++i) {
        if (window.SeriesSelected[i] != 1) {
            continue;
        }
        // Series i is year HistStrtYr + i - 1: with 1961, series 3 is 1963.
        const int year = window.HistStrtYr + i - 1;
        std::int32_t shift = 0;
        if (!SeriesShift(window, year, shift)) {
            continue;
        }
        // Testing a year stops at the first period that leaves its area's data.
        const bool usable = std::all_of(periods.begin(), periods.end(), [&](const AreaPeriod& p) {
            const AreaDataRange& r = ranges[p.AreaIndex - 1];
            // Both ends of the shifted period must lie within the area's data, bounds included.
            // Example: period days 100..190 with shift 5000 need First <= 5100 and 5190 <= Last.
            return r.First <= p.Start + shift && p.End + shift <= r.Last;
        });
        if (usable) {
            // Years and Shifts grow together, so index i of each refers to one year. Years come in
            // ascending order because i ascends.
            result.Years.push_back(static_cast<std::int16_t>(year));
            result.Shifts.push_back(shift);
        }
    }
    if (!result.Years.empty()) {
        // Left at its default when no year is usable.
        result.FirstUsableYear = result.Years.front();
    }
    return result;
}

const std::vector<float>& PeriodSample::Sample(SampleVariable v) const {
    return v == SampleVariable::Temperature ? SampleT : SampleP;
}

const std::vector<float>& PeriodSample::Reference(SampleVariable v) const {
    return v == SampleVariable::Temperature ? RefT : RefP;
}

int SampleTable::FindOrAddSample(const SampleKey& key, SampleVariable variable) {
    // Linear search by key. A temperature statement and a precipitation statement on one period
    // therefore share one record, with both flags set.
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const PeriodSample& r) { return r.Key() == key; });
    if (it == records_.end()) {
        // Records are only appended, so a number once returned stays valid.
        if (records_.size() >= MaxPeriodSamples) {
            throw EInternalError("Internal Error: more than " + std::to_string(MaxPeriodSamples) +
                                 " period samples");
        }
        PeriodSample r;
        r.PeriodStart = key.PeriodStart;
        r.PeriodEnd = key.PeriodEnd;
        r.RefBegin = key.RefBegin;
        r.RefEnd = key.RefEnd;
        r.AreaIndex = key.AreaIndex;
        records_.push_back(std::move(r));
        it = records_.end() - 1;
    }
    if (variable == SampleVariable::Temperature) {
        it->HasT = true;
    } else {
        it->HasP = true;
    }
    return static_cast<int>(it - records_.begin()) + 1;
}

PeriodSample& SampleTable::operator[](int n) {
    if (n < 1 || n > Count()) {
        throw std::out_of_range("period sample " + std::to_string(n) + " outside 1.." +
                                std::to_string(Count()));
    }
    return records_[static_cast<std::size_t>(n - 1)];
}

const PeriodSample& SampleTable::operator[](int n) const {
    return const_cast<SampleTable&>(*this)[n];
}

namespace {

// Serves day sums from one area's loaded series. Each request checks both end days against the
// record first, so a period that leaves the data raises EFileError naming label_.
class SeriesDays : public ClimateDays {
public:
    SeriesDays(TClimateSeries series, std::string label)
        : series_(std::move(series)), label_(std::move(label)) {}
    std::int32_t FirstDay() const override { return series_.First(); }
    std::int32_t LastDay() const override { return series_.Last(); }
    void SumDays(std::int32_t d1, std::int32_t d2, float& sumT, float& sumP) const override {
        RequireDays(d1, d2);
        sumT = 0;
        sumP = 0;
        // Both ends were checked before this, even for an empty period.
        if (d2 < d1) {
            return;
        }
        for (const ClimateValues v : series_.Days(d1, d2)) {
            sumT += static_cast<float>(v.Temperature);
            sumP += static_cast<float>(v.Precipitation);
        }
    }

    // Four periods at a time: each sum still adds its days one after the other, but
    // the additions of the four need not wait for each other.
    void SumPeriods(std::span<const std::int32_t> starts, std::int32_t length,
                    std::span<float> sumT, std::span<float> sumP) const override {
        std::vector<const ClimateValues*> from(starts.size());
        // Every start is checked before any sum is made, so a bad start raises before sumT or sumP
        // change. A length of 0 or less gives no pointers and zero days, so those sums stay 0.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int32_t d2 = starts[i] + length - 1;
            RequireDays(starts[i], d2);
            from[i] = length > 0 ? series_.Days(starts[i], d2).data() : nullptr;
        }
        const auto days = static_cast<std::size_t>(std::max(length, 0));
        std::size_t i = 0;
        for (; i + 4 <= starts.size(); i += 4) {
            const ClimateValues* f0 = from[i];
            const ClimateValues* f1 = from[i + 1];
            const ClimateValues* f2 = from[i + 2];
            const ClimateValues* f3 = from[i + 3];
            float t0 = 0, t1 = 0, t2 = 0, t3 = 0;
            float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
            // Each sum adds its days in the same order as SumDays does, so a period gets the same
            // float result in either path.
            for (std::size_t d = 0; d < days; ++d) {
                t0 += static_cast<float>(f0[d].Temperature);
                t1 += static_cast<float>(f1[d].Temperature);
                t2 += static_cast<float>(f2[d].Temperature);
                t3 += static_cast<float>(f3[d].Temperature);
                p0 += static_cast<float>(f0[d].Precipitation);
                p1 += static_cast<float>(f1[d].Precipitation);
                p2 += static_cast<float>(f2[d].Precipitation);
                p3 += static_cast<float>(f3[d].Precipitation);
            }
            sumT[i] = t0;
            sumT[i + 1] = t1;
            sumT[i + 2] = t2;
            sumT[i + 3] = t3;
            sumP[i] = p0;
            sumP[i + 1] = p1;
            sumP[i + 2] = p2;
            sumP[i + 3] = p3;
        }
        // The remaining zero to three periods go through SumDays one at a time.
        for (; i < starts.size(); ++i) {
            SumDays(starts[i], starts[i] + length - 1, sumT[i], sumP[i]);
        }
    }

private:
    void RequireDays(std::int32_t d1, std::int32_t d2) const {
        if (!series_.Contains(d1) || !series_.Contains(d2)) {
            throw EFileError(label_ + ": days " + DateText(TDate{d1}) + " to " +
                             DateText(TDate{d2}) + " lie outside the record");
        }
    }

    TClimateSeries series_;
    std::string label_;
};

} // namespace

ClimateOpener StudyClimateOpener(const std::filesystem::path& dir,
                                 std::vector<std::string> areaNames) {
    // The opener keeps its own copies of dir and the names. Each call loads the area's series
    // afresh and labels its errors CLIMATE.<name>.
    return [dir, names = std::move(areaNames)](int areaIndex) -> std::unique_ptr<ClimateDays> {
        if (areaIndex < 1 || areaIndex > static_cast<int>(names.size())) {
            throw EInternalError("Internal Error: area number " + std::to_string(areaIndex) +
                                 " outside the run's area list");
        }
        const std::string& name = names[static_cast<std::size_t>(areaIndex - 1)];
        return std::make_unique<SeriesDays>(TClimateSeries::Load(dir, name), "CLIMATE." + name);
    };
}

namespace {

// Day sums of one record's periods, one per start day.
struct PeriodDaySums {
    // starts must be ascending; t and p hold the sums at the same index.
    std::vector<std::int32_t> starts;
    std::vector<float> t;
    std::vector<float> p;
};

// Fills the sums of record k's starts (ascending). A start that an earlier record of the
// same period has summed already takes its sums: statements about one period (the
// terciles of a distribution, say) read its days once.
void SumPeriodDays(std::vector<PeriodDaySums>& sums, std::size_t k,
                   const std::vector<PeriodSample*>& records, const ClimateDays& days) {
    // sums[k].starts must be filled and sums[0..k-1] complete; t and p of record k are replaced.
    PeriodDaySums& own = sums[k];
    const std::size_t n = own.starts.size();
    own.t.assign(n, 0.0f);
    own.p.assign(n, 0.0f);
    std::vector<char> known(n, 0);
    for (std::size_t j = 0; j < k; ++j) {
        // Only earlier records with the same period start and end share sums, because the same
        // start days and the same length give the same sums.
        if (records[j]->PeriodStart != records[k]->PeriodStart ||
            records[j]->PeriodEnd != records[k]->PeriodEnd) {
            continue;
        }
        const PeriodDaySums& earlier = sums[j];
        std::size_t at = 0;
        // Both start lists are ascending, so `at` only moves forward and one pass matches them;
        // known keeps the first match. Example: earlier starts 10, 20, 30 and own starts 20, 25
        // copy the sums at 20 and leave 25 missing.
        for (std::size_t i = 0; i < n; ++i) {
            while (at < earlier.starts.size() && earlier.starts[at] < own.starts[i]) {
                ++at;
            }
            if (at < earlier.starts.size() && earlier.starts[at] == own.starts[i] && !known[i]) {
                own.t[i] = earlier.t[at];
                own.p[i] = earlier.p[at];
                known[i] = 1;
            }
        }
    }
    std::vector<std::int32_t> missing;
    for (std::size_t i = 0; i < n; ++i) {
        if (!known[i]) {
            missing.push_back(own.starts[i]);
        }
    }
    if (missing.empty()) {
        return;
    }
    std::vector<float> t(missing.size());
    std::vector<float> p(missing.size());
    // Only starts that no earlier record summed are read from the climate data, in one batch.
    days.SumPeriods(missing, records[k]->PeriodEnd - records[k]->PeriodStart + 1, t, p);
    // m walks the batch results in step with the unknown positions, putting them back in order.
    for (std::size_t i = 0, m = 0; i < n; ++i) {
        if (!known[i]) {
            own.t[i] = t[m];
            own.p[i] = p[m];
            ++m;
        }
    }
}

// The means of start i of the sums: the record's period is as long everywhere.
void AddMeans(PeriodSample& r, const PeriodDaySums& sums, std::size_t i, std::vector<float>& toT,
              std::vector<float>& toP) {
    // Example: a 90-day period whose precipitation sum is 450 gives a mean of 5.
    const auto length = static_cast<float>(r.PeriodEnd - r.PeriodStart + 1);
    // Only the variables a statement asked for get values, so SampleT and SampleP can differ in
    // length.
    if (r.HasT) {
        toT.push_back(sums.t[i] / length);
    }
    if (r.HasP) {
        toP.push_back(sums.p[i] / length);
    }
}

} // namespace

void ReadPeriodMeans(SampleTable& samples, const UsableYearList& usable, int areaCount,
                     const ClimateOpener& open) {
    // Every record's area is checked first, so none goes past areaCount below.
    for (PeriodSample& r : samples.Records()) {
        if (r.AreaIndex < 1 || r.AreaIndex > areaCount) {
            throw EInternalError("Internal Error: period sample of area " +
                                 std::to_string(r.AreaIndex) + " outside the run's area list");
        }
    }
    // One area at a time: its climate data is opened once for all of its records and released when
    // the iteration ends.
    for (int a = 1; a <= areaCount; ++a) {
        std::vector<PeriodSample*> records;
        for (PeriodSample& r : samples.Records()) {
            if (r.AreaIndex == a) {
                records.push_back(&r);
            }
        }
        if (records.empty()) {
            continue;
        }
        const std::unique_ptr<ClimateDays> days = open(a);

        // Every record's period shifted to each usable year.
        std::vector<PeriodDaySums> sums(records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            PeriodSample* r = records[k];
            // Shifts follow ascending years with one fixed day and month, so the starts come out
            // ascending, as SumPeriodDays requires.
            for (const std::int32_t shift : usable.Shifts) {
                sums[k].starts.push_back(r->PeriodStart + shift);
            }
            SumPeriodDays(sums, k, records, *days);
            // Adds one mean per usable year, in year order, to what the record already holds.
            // FirstSampleYear keeps the smallest year seen.
            for (std::size_t i = 0; i < usable.Years.size(); ++i) {
                AddMeans(*r, sums[k], i, r->SampleT, r->SampleP);
                ++r->SampleCount;
                r->FirstSampleYear = std::min(r->FirstSampleYear, usable.Years[i]);
            }
        }

        // Every record's period in each of its reference years; a reference year whose
        // period leaves the data is skipped.
        sums.assign(records.size(), PeriodDaySums{});
        // sums was just cleared, so reference starts share sums only with reference starts of the
        // same period.
        for (std::size_t k = 0; k < records.size(); ++k) {
            PeriodSample* r = records[k];
            TDate period;
            period.DayNumber = r->PeriodStart;
            int d = 0;
            int m = 0;
            int y = 0;
            // A start day that GetDate cannot convert leaves the record without reference values.
            if (!period.GetDate(d, m, y)) {
                continue;
            }
            // Each reference year, both bounds included, starts the period on the same day and
            // month and keeps its length. A period across the year end therefore ends in the next
            // year.
            for (int year = r->RefBegin; year <= r->RefEnd; ++year) {
                TDate s;
                if (!s.SetDate(d, m, year)) {
                    continue;
                }
                const std::int32_t e = s.DayNumber + (r->PeriodEnd - r->PeriodStart);
                // Years whose period leaves the data are dropped before summing, so SumPeriods
                // never raises for them.
                if (days->FirstDay() <= s.DayNumber && e <= days->LastDay()) {
                    sums[k].starts.push_back(s.DayNumber);
                }
            }
            SumPeriodDays(sums, k, records, *days);
            // RefCount counts the years actually used. It is fewer than RefEnd - RefBegin + 1 when
            // some years were skipped.
            for (std::size_t i = 0; i < sums[k].starts.size(); ++i) {
                AddMeans(*r, sums[k], i, r->RefT, r->RefP);
                ++r->RefCount;
            }
        }
    }
}

// Shell sort in place with gaps n/2, n/4, ..., 1. With fewer than two values the first gap is 0,
// so nothing moves.
void SortAscending(std::span<float> v) {
    const std::size_t n = v.size();
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            for (std::size_t j = i; j >= gap && v[j - gap] > v[j]; j -= gap) {
                std::swap(v[j - gap], v[j]);
            }
        }
    }
}

namespace {

// Order statistic i of v[1..n]. Position 0 continues the ascending values
// below the smallest one the way the interpolation does: 0 for precipitation
// (it cannot be negative), one step below v[1] for temperature; a quantile at
// probability 0 (the "no precipitation" event) needs it.
long double OrderStatistic(std::span<const float> v, long long i, bool precipitation) {
    const auto n = static_cast<long long>(v.size());
    if (i >= 1 && i <= n) {
        return v[static_cast<std::size_t>(i - 1)];
    }
    if (i == 0) {
        if (precipitation) {
            return 0;
        }
        // One value repeats itself at position 0; temperatures 2 and 5 give 2*2 - 5 = -1.
        return n >= 2 ? 2.0L * v[0] - v[1] : static_cast<long double>(v[0]);
    }
    return v[static_cast<std::size_t>(n - 1)]; // above the largest value
}

} // namespace

float ReferenceQuantile(std::span<const float> sorted, float q, bool precipitation) {
    // Requires at least one value and a finite q in 0..1; anything else raises EBadCallIntErr.
    if (sorted.empty() || !std::isfinite(q) || q < 0 || q > 1) {
        throw EBadCallIntErr("Internal Error: reference quantile at probability " +
                             std::to_string(q) + " of " + std::to_string(sorted.size()) +
                             " values");
    }
    const auto n = static_cast<long long>(sorted.size());
    const long double qe = q;
    const long double nl = static_cast<long double>(n);
    // b is q's position among n values. g and h are q's distances from k/n and (k+1)/n.
    const long double b = nl * qe;
    const auto k = static_cast<long long>(std::trunc(b));
    // tol is half a unit of the last digit of the fixed-point probability scale.
    const long double tol = 0.5L / Scale();
    const long double g = std::fabs(static_cast<long double>(k) / nl - qe);
    const long double h = std::fabs(static_cast<long double>(k + 1) / nl - qe);

    // A probability within half a unit of the last digit of a multiple of 1/n
    // picks an order statistic: with 30 values 0.333 is the 10th smallest.
    long double result = 0;
    if (g <= tol) {
        // When both neighbours lie within tol, the nearer one wins, and a tie goes to k + 1.
        result = (h <= tol && g >= h) ? OrderStatistic(sorted, k + 1, precipitation)
                                      : OrderStatistic(sorted, k, precipitation);
    } else if (h <= tol) {
        result = OrderStatistic(sorted, k + 1, precipitation);
    } else {
        const long double low = OrderStatistic(sorted, k, precipitation);
        // k + 1 passes n only with q at or near 1, and then the value stays the largest one.
        const long double high = k + 1 <= n ? OrderStatistic(sorted, k + 1, precipitation) : low;
        // Interpolates between positions k and k + 1 at fraction b - k. Example: sorted 1, 2, 3, 4
        // and q = 0.6 give b = 2.4 and k = 2. If neither 0.5 nor 0.75 lies within tol, the result
        // is 3 - (3 - 2) * 0.6 = 2.4.
        result = high - (high - low) * (static_cast<long double>(k + 1) - b);
    }
    return static_cast<float>(result);
}

namespace {

float QuantileProbability(std::int32_t fixed) {
    // Divides in long double before narrowing to float.
    return static_cast<float>(static_cast<long double>(fixed) / Scale());
}

} // namespace

ClassRange ClassBounds(std::int32_t lowerQuantProb, std::int32_t upperQuantProb,
                       std::span<const float> reference, bool precipitation) {
    // Sorts a copy, leaving the caller's reference values in their order.
    std::vector<float> sorted(reference.begin(), reference.end());
    SortAscending(sorted);
    // A lower probability of 0 leaves the class open below. An upper probability equal to Scale(),
    // which is probability 1, leaves it open above.
    ClassRange range{NoLowerBound, NoUpperBound};
    if (lowerQuantProb != 0) {
        range.Lower = ReferenceQuantile(sorted, QuantileProbability(lowerQuantProb), precipitation);
    }
    if (upperQuantProb != Scale()) {
        range.Upper = ReferenceQuantile(sorted, QuantileProbability(upperQuantProb), precipitation);
    }
    return range;
}

} // namespace tessaret
