// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/results/forecast_products.h"

#include "foundation/dates.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>
#include <stdexcept>

namespace tessaret {

namespace {

// The climate files hold tenths of °C and tenths of mm.
constexpr double kTenths = 10.0;

// Terciles as the outlooks state them: the reference quantiles at 0.333 and 0.667.
constexpr std::int32_t kLowerTercile = 333;
constexpr std::int32_t kUpperTercile = 667;

} // namespace

const char* ForecastProduct::Unit() const {
    // Precipitation is reported as a daily rate and temperature in degrees.
    return Precipitation() ? "mm/day" : "°C";
}

std::string IsoDate(std::int32_t dayNumber) {
    TDate date;
    date.DayNumber = dayNumber;
    int d = 0;
    int m = 0;
    int y = 0;
    // A day number that GetDate rejects gives "?" instead of a date.
    if (!date.GetDate(d, m, y)) {
        return "?";
    }
    // The date is written as a four-digit year, then a two-digit month and day, separated by
    // dashes.
    return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

std::string ForecastProduct::StartText() const {
    return IsoDate(PeriodStart);
}

std::string ForecastProduct::EndText() const {
    return IsoDate(PeriodEnd);
}

std::string ForecastProduct::Title() const {
    return fmt::format("{} {} {}..{}", Area, Precipitation() ? "precipitation" : "temperature",
                       StartText(), EndText());
}

void ComputeProduct(ForecastProduct& p, std::span<const float> sample,
                    std::span<const float> reference, std::span<const double> weights,
                    std::span<const double> quantiles) {
    // Values are converted from tenths, so a stored 123 becomes 12.3. Only Values is cleared here;
    // the other result lists are appended to.
    p.Values.clear();
    for (float x : sample) {
        p.Values.push_back(static_cast<double>(x) / kTenths);
    }
    p.RefCount = static_cast<int>(reference.size());
    const std::vector<double> ones(p.Values.size(), 1.0);
    const WeightedSample weighted(p.Values, weights);
    // The climatological figures use the same values with equal weight 1, so both columns compare
    // the same sample.
    const WeightedSample climate(p.Values, ones);
    if (!p.Values.empty()) {
        for (double q : quantiles) {
            p.Quantiles.push_back({q, weighted.Quantile(q), climate.Quantile(q)});
            if (p.Precipitation()) {
                const double days = p.Days();
                // Precipitation totals scale the daily quantiles by Days().
                p.TotalQuantiles.push_back(
                    {q, weighted.Quantile(q) * days, climate.Quantile(q) * days});
            }
            // Each exceedance threshold is the climatological quantile, with the weighted and
            // climatological chances of exceeding it.
            const double threshold = climate.Quantile(q);
            p.Exceedance.push_back(
                {threshold, weighted.Exceedance(threshold), climate.Exceedance(threshold)});
        }
    }
    // Quantiles and exceedances are already filled here; with fewer than 2 reference years, only
    // the tercile fields stay unset.
    if (reference.size() < 2) {
        p.Problem =
            fmt::format("fewer than 2 reference years with data in {}-{}", p.RefBegin, p.RefEnd);
        return;
    }
    // The classes are tested on the raw period means, as the weights run tests
    // its statements: below x <= lower, near lower < x <= upper, above x > upper.
    const ClassRange range =
        ClassBounds(kLowerTercile, kUpperTercile, reference, p.Precipitation());
    p.LowerTercile = static_cast<double>(range.Lower) / kTenths;
    p.UpperTercile = static_cast<double>(range.Upper) / kTenths;
    // Shares compare the raw sample in tenths against bounds in tenths. The loop stops at the
    // shorter span, and a zero total leaves all three shares at 0. For example, weights 1, 1, 2 on
    // below, near and above values give 0.25, 0.25 and 0.5.
    const auto shares = [&](std::span<const double> w) {
        TercileShares s;
        double total = 0;
        for (std::size_t i = 0; i < sample.size() && i < w.size(); ++i) {
            total += w[i];
            const float x = sample[i];
            (x <= range.Lower ? s.Below : x <= range.Upper ? s.Near : s.Above) += w[i];
        }
        if (total > 0) {
            s.Below /= total;
            s.Near /= total;
            s.Above /= total;
        }
        return s;
    };
    p.Weighted = shares(weights);
    p.Climatological = shares(ones);
}

std::vector<RankedYear> RankYears(std::span<const int> years, std::span<const double> weights) {
    // Shares divide by the sum of all weights, and a zero sum gives share 0. The stable sort puts
    // heavier years first and keeps equal weights in input order; i records each year's original
    // position. For example, weights 1 and 3 put the second year first with share 0.75.
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<RankedYear> out;
    for (std::size_t i = 0; i < years.size() && i < weights.size(); ++i) {
        out.push_back({years[i], weights[i], total > 0 ? weights[i] / total : 0.0, i});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RankedYear& a, const RankedYear& b) { return a.Weight > b.Weight; });
    return out;
}

} // namespace tessaret

namespace tessaret {

namespace {

std::optional<std::int32_t> IsoDay(std::string_view text) {
    text = Trim(text);
    int y = 0;
    int m = 0;
    int d = 0;
    // After trimming, the text must be exactly 10 characters with dashes at positions 4 and 7, and
    // it must pass IsValidDate before TDate::Of is called.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ParseInteger(text.substr(0, 4), y) || !ParseInteger(text.substr(5, 2), m) ||
        !ParseInteger(text.substr(8, 2), d) || !IsValidDate(d, m, y)) {
        return std::nullopt;
    }
    return TDate::Of(d, m, y);
}

} // namespace

PeriodDays ParsePeriodOption(std::string_view text) {
    // The text is split at the first colon. A missing colon or a bad half throws; an end equal to
    // the start is accepted as a one-day period.
    const std::size_t colon = text.find(':');
    const std::optional<std::int32_t> start =
        colon == std::string_view::npos ? std::nullopt : IsoDay(text.substr(0, colon));
    const std::optional<std::int32_t> end =
        colon == std::string_view::npos ? std::nullopt : IsoDay(text.substr(colon + 1));
    if (!start || !end) {
        throw std::invalid_argument(
            fmt::format("\"{}\" is no period: give two dates as 2025-07-01:2025-07-31", text));
    }
    if (*end < *start) {
        throw std::invalid_argument(fmt::format("\"{}\" ends before it starts", text));
    }
    return {*start, *end};
}

std::vector<double> ParseNumberList(const std::vector<std::string>& items) {
    std::vector<double> out;
    for (const std::string& item : items) {
        double v = 0;
        if (!ParseReal(Trim(item), v)) {
            throw std::invalid_argument(fmt::format("\"{}\" is not a number", item));
        }
        out.push_back(v);
    }
    return out;
}

std::vector<double> ParseQuantileList(const std::vector<std::string>& items) {
    std::vector<double> out = ParseNumberList(items);
    // The whole list is read one way: if every value is at most 1, all are probabilities,
    // otherwise all are percentages. For example, 0.5 and 90 become 0.005 and 0.9.
    const bool probabilities =
        std::all_of(out.begin(), out.end(), [](double v) { return v <= 1.0; });
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double q = probabilities ? out[i] : out[i] / 100.0;
        // Each quantile must lie strictly between 0 and 1, so 0, 100 and negative values fail, and
        // the message quotes the item as given.
        if (!(q > 0 && q < 1)) {
            throw std::invalid_argument(
                fmt::format("\"{}\" is no quantile: give percentages between 0 and 100 or "
                            "probabilities between 0 and 1",
                            items[i]));
        }
        out[i] = q;
    }
    return out;
}

} // namespace tessaret
