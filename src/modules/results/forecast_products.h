// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a forecaster makes the weights for, per area, variable and period:
// the reference terciles of the period statistic and the weighted and
// climatological probability of below, near and above normal; weighted and
// unweighted quantiles in °C and mm; the exceedance table. Definitions in
// weighted_stats.h (docs/forecast-products.md).
//
// The climate files hold tenths of °C and tenths of mm; every value here is
// converted: temperature in °C (period mean of the daily means),
// precipitation in mm per day (period mean) and in mm (period total).
#include "engine/samples.h"
#include "modules/results/weighted_stats.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

struct QuantileValue {
    double Probability = 0;
    double Weighted = 0;
    double Climatological = 0;
};

struct ExceedanceValue {
    double Threshold = 0;      // in the product's unit
    double Weighted = 0;       // weighted share of the years above the threshold
    double Climatological = 0; // the same with every weight 1
};

struct TercileShares {
    double Below = 0;
    double Near = 0;
    double Above = 0;
};

// A probability a statement of the run gave for one tercile class.
struct StatedShare {
    std::string Relation; // "<", "<=", "=", ">=", ">"
    double Probability = 0;
};

struct ForecastProduct {
    std::string Area;
    char Variable = 'T';          // 'T' temperature, 'P' precipitation
    std::int32_t PeriodStart = 0; // day numbers in the forecast's calendar
    std::int32_t PeriodEnd = 0;
    int RefBegin = 0; // reference years of the terciles
    int RefEnd = 0;
    int RefCount = 0;    // reference years with data for the whole period
    bool FromRun = true; // a statement of the run names it; false: asked for (--period)
    std::optional<double> LowerTercile; // in Unit()
    std::optional<double> UpperTercile;
    TercileShares Weighted;
    TercileShares Climatological;
    std::optional<StatedShare> StatedBelow, StatedNear, StatedAbove;
    std::vector<QuantileValue> Quantiles;      // period mean, in Unit()
    std::vector<QuantileValue> TotalQuantiles; // precipitation: period total in mm
    std::vector<ExceedanceValue> Exceedance;   // at the climatological quantiles
    std::vector<double> Values;                // per usable year, in Unit()
    std::string Problem;                       // why there are no values

    int Days() const { return PeriodEnd - PeriodStart + 1; }
    bool Precipitation() const { return Variable == 'P'; }
    // "°C" or "mm/day".
    const char* Unit() const;
    // "2025-06-01", "2025-08-31".
    std::string StartText() const;
    std::string EndText() const;
    // "DUB temperature 2025-06-01..2025-08-31".
    std::string Title() const;
};

// A historical year in order of its weight, heaviest first.
struct RankedYear {
    int Year = 0;
    double Weight = 0;
    double Share = 0;      // weight / sum of weights
    std::size_t Index = 0; // usable-year index into ForecastProduct::Values
};

// ISO date of a day number; "?" for one that is no date.
std::string IsoDate(std::int32_t dayNumber);

// Fills terciles, shares, quantiles and the exceedance table of `product`
// from the raw period means (tenths) of its sample and reference, with the
// weights of the usable years. Sets Problem when the reference holds fewer
// than 2 years.
void ComputeProduct(ForecastProduct& product, std::span<const float> sample,
                    std::span<const float> reference, std::span<const double> weights,
                    std::span<const double> quantiles);

// Usable years by descending weight (ties by year).
std::vector<RankedYear> RankYears(std::span<const int> years, std::span<const double> weights);

// Command-line and dialog input: "2025-07-01:2025-07-31" (forecast calendar),
// a list of quantiles as percentages ("10,25,50") or, when every value is at
// most 1, as probabilities ("0.1,0.5"), and a list of numbers. Each throws
// std::invalid_argument with a message that quotes the text.
PeriodDays ParsePeriodOption(std::string_view text);
std::vector<double> ParseQuantileList(const std::vector<std::string>& items);
std::vector<double> ParseNumberList(const std::vector<std::string>& items);

} // namespace tessaret
