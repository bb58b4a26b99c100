// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Period samples of a weights run: which historical years can carry a weight,
// the period means of every statement in those years and in its reference
// years, the reference quantiles that bound a statement's class, and the 0/1
// indicators of the objective's events.
#include "foundation/one_based.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr int MaxHistoricalYears = 150;
inline constexpr int MaxPeriodSamples = 200;
inline constexpr int MaxRunAreas = 100;

// The historical series of a run, as the simulation settings give them.
struct SeriesWindow {
    std::int32_t ForecastStart = 0; // day number
    int HistStartDay = 0;
    int HistStartMonth = 0;
    int HistStrtYr = 0;
    int NoFrcstsPssbl = 0;
    OneBased<std::int16_t, MaxHistoricalYears> SeriesSelected{}; // 1 = year selected
};

// First and last data day of an area's climate record.
struct AreaDataRange {
    std::int32_t First = 0;
    std::int32_t Last = 0;
};

// A period that must lie inside the data of its area in every usable year.
struct AreaPeriod {
    int AreaIndex = 0; // 1-based into the run's area list
    std::int32_t Start = 0;
    std::int32_t End = 0;
};

// Start and end day numbers of a statement's period in the forecast calendar:
// the end falls in the following year when it would come before the start.
struct PeriodDays {
    std::int32_t Start = 0;
    std::int32_t End = 0;
};
PeriodDays StatementPeriodDays(int startDay, int startMonth, int endDay, int endMonth,
                               int yearOffset);

// Days from the forecast start to the start of the series of historical year y.
// A sample period keeps its distance in days from the series start, so in a
// leap historical year a period after February starts one calendar day earlier.
bool SeriesShift(const SeriesWindow& window, int year, std::int32_t& shift);

struct UsableYearList {
    std::vector<std::int16_t> Years;  // ascending; the i-th is weight column i
    std::vector<std::int32_t> Shifts; // day shift of each usable year
    int FirstUsableYear = 3000;       // 3000 when no year is usable
    int Count() const { return static_cast<int>(Years.size()); }
};

// Years whose shifted periods all lie inside their areas' data. The periods are
// the constraints in slot order, then the period events of the objective.
// `ranges` is indexed by area number - 1.
UsableYearList FindUsableYears(const SeriesWindow& window, std::span<const AreaPeriod> periods,
                               std::span<const AreaDataRange> ranges);

enum class SampleVariable { Temperature, Precipitation };

struct SampleKey {
    std::int32_t PeriodStart = 0;
    std::int32_t PeriodEnd = 0;
    std::int16_t RefBegin = 0; // years, not offsets
    std::int16_t RefEnd = 0;
    std::int16_t AreaIndex = 0;
    friend bool operator==(const SampleKey&, const SampleKey&) = default;
};

// The period means of one period, reference period and area; shared by every
// statement and event with that key, whatever its variable.
struct PeriodSample {
    std::int32_t PeriodStart = 0;
    std::int32_t PeriodEnd = 0;
    std::int16_t SampleCount = 0;
    std::int16_t RefCount = 0;
    std::int16_t FirstSampleYear = 30000;
    std::int16_t RefBegin = 0;
    std::int16_t RefEnd = 0;
    std::int16_t AreaIndex = 0;
    bool HasT = false; // SampleT/RefT exist
    bool HasP = false; // SampleP/RefP exist
    std::vector<float> SampleT;
    std::vector<float> RefT;
    std::vector<float> SampleP;
    std::vector<float> RefP;

    SampleKey Key() const { return {PeriodStart, PeriodEnd, RefBegin, RefEnd, AreaIndex}; }
    bool Has(SampleVariable v) const { return v == SampleVariable::Temperature ? HasT : HasP; }
    const std::vector<float>& Sample(SampleVariable v) const;
    const std::vector<float>& Reference(SampleVariable v) const;
};

// Records are numbered from 1 in the order they were added.
class SampleTable {
public:
    // The record of the key, appended when new; the arrays of `variable` are
    // created when absent. Throws EInternalError past the capacity.
    int FindOrAddSample(const SampleKey& key, SampleVariable variable);

    int Count() const { return static_cast<int>(records_.size()); }
    PeriodSample& operator[](int n);
    const PeriodSample& operator[](int n) const;
    std::span<PeriodSample> Records() { return records_; }
    std::span<const PeriodSample> Records() const { return records_; }

private:
    std::vector<PeriodSample> records_;
};

// Daily values of one climate file held in memory: the same values a direct
// seek to record (day - first + 2) gives.
class ClimateDays {
public:
    virtual ~ClimateDays() = default;
    // The first and last data day the file's header gives.
    virtual std::int32_t FirstDay() const = 0;
    virtual std::int32_t LastDay() const = 0;
    // Sums of temperature and precipitation over days d1..d2 in single
    // precision, day by day. Throws EFileError when a day lies outside the file.
    virtual void SumDays(std::int32_t d1, std::int32_t d2, float& sumT, float& sumP) const = 0;
    // The sums of `length` days from each day of `starts`, each as SumDays gives it.
    virtual void SumPeriods(std::span<const std::int32_t> starts, std::int32_t length,
                            std::span<float> sumT, std::span<float> sumP) const {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            SumDays(starts[i], starts[i] + length - 1, sumT[i], sumP[i]);
        }
    }
};

// Opens the daily values of an area (1-based number) once; throws EFileError.
using ClimateOpener = std::function<std::unique_ptr<ClimateDays>(int areaIndex)>;

// Reads CLIMATE.<area> of the study whole into memory when an area is opened.
// `areaNames` is indexed by area number - 1.
ClimateOpener StudyClimateOpener(const std::filesystem::path& dir,
                                 std::vector<std::string> areaNames);

// Fills the sample and reference arrays of every record, reading each area's
// climate file once.
void ReadPeriodMeans(SampleTable& samples, const UsableYearList& usable, int areaCount,
                     const ClimateOpener& open);

// Ascending, in place (Shell sort with halving gaps).
void SortAscending(std::span<float> values);

// Quantile of ascending reference values at probability q (the fixed-point
// probability over Scale, rounded to single). Throws EBadCallIntErr when the
// values cannot give one.
float ReferenceQuantile(std::span<const float> sorted, float q, bool precipitation);

// Class of a statement: lower < x <= upper.
struct ClassRange {
    float Lower = 0;
    float Upper = 0;
    bool Contains(float x) const { return Lower < x && x <= Upper; }
};
inline constexpr float NoLowerBound = -1e38f;
inline constexpr float NoUpperBound = 1e38f;

// Bounds from the fixed-point quantile probabilities over a copy of the
// unsorted reference values.
ClassRange ClassBounds(std::int32_t lowerQuantProb, std::int32_t upperQuantProb,
                       std::span<const float> reference, bool precipitation);

} // namespace tessaret
