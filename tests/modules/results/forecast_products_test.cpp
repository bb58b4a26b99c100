// SPDX-License-Identifier: GPL-3.0-or-later
// The forecast products and the weighting of traces, checked against a
// recomputation from the raw climate-file bytes and the weights file.
#include "modules/results/forecast_products.h"
#include "modules/results/study_results.h"
#include "modules/results/traces.h"
#include "modules/results/weighted_stats.h"
#include "results_fixtures.h"

#include <fmt/format.h>
#include <numeric>

namespace tessaret {
namespace {

using testing::CalculatedStudy;
using testing::kStatements;
using testing::OrderStatistic;
using testing::PeriodMean;
using testing::WeightsByYear;

// Sorted, the cumulative weights run 0 at 1, 3 at 2 and 4 at 3, so F(2) = 3/4 and F(1) = 0 even
// though 1 is present. Exceedance is always 1 - F, so it counts only values strictly above x.
TEST(WeightedStats, NonExceedanceQuantileAndMeanFollowTheDefinition) {
    // Sorted: 1 (weight 0), 2 (2), 2 (1), 3 (1); total 4.
    const std::vector<double> values = {3, 1, 2, 2};
    const std::vector<double> weights = {1, 0, 2, 1};
    const WeightedSample s(values, weights);
    const struct {
        double x, f;
    } cdf[] = {{0, 0}, {1, 0}, {1.5, 0}, {2, 0.75}, {2.5, 0.75}, {3, 1}, {9, 1}};
    for (const auto& c : cdf) {
        EXPECT_DOUBLE_EQ(s.NonExceedance(c.x), c.f) << c.x;
        EXPECT_DOUBLE_EQ(s.Exceedance(c.x), 1 - c.f) << c.x;
    }
    const struct {
        double q, value;
    } quantiles[] = {{0, 1}, {0.1, 2}, {0.75, 2}, {0.76, 3}, {1, 3}};
    for (const auto& c : quantiles) {
        EXPECT_EQ(s.Quantile(c.q), c.value) << c.q;
    }
    // (1*0 + 2*2 + 2*1 + 3*1) / 4 = 9/4, so a zero-weight value does not pull the mean.
    EXPECT_DOUBLE_EQ(s.Mean(), 9.0 / 4);
    // A share that misses q only by rounding reaches it.
    const std::vector<double> thirds = {0.1, 0.1, 0.1};
    // Weights need not sum to 1. Each share is weight over total, here 0.1 / 0.3, which in
    // floating point can fall just short of 1/3.
    const WeightedSample t(std::vector<double>{5, 6, 7}, thirds);
    EXPECT_EQ(t.Quantile(1.0 / 3 + 1e-12), 5);
    // A tiny negative is printed as plain "0", not "-0", and values are rounded to six decimals.
    EXPECT_EQ(fmt::format("{}", MachineNumber(-1e-9)), "0");
    EXPECT_EQ(fmt::format("{}", MachineNumber(0.1234565)), "0.123457");
}

struct Raw {
    // Filled in ascending year order, because WeightsByYear returns a std::map.
    std::vector<double> values;  // period mean in tenths, per usable year
    std::vector<double> weights; // of the same years
    // Parallel to values and weights, so index i names the year of values[i].
    std::vector<int> years;
    // Bounds of the 30 reference-year means, compared in tenths against values.
    double lower = 0; // reference terciles, tenths
    double upper = 0;
};

// One statement's period over the usable years of the small study and its
// reference terciles (30 reference years: order statistics 10 and 20).
Raw RawSample(const testing::TempDir& dir, const ProbStatement& s) {
    // Raw bytes of the climate file, so the expectation does not go through the results model.
    const std::string bytes = dir.Read("CLIMATE.ABC");
    const testing::StatementPeriod period = testing::PeriodOfStatement(bytes, s);
    Raw raw;
    // Thousandths 333 and 667 give lround(9.99) = 10 and lround(20.01) = 20, the 10th and 20th
    // sorted reference means.
    raw.lower = OrderStatistic(period.reference, 333);
    raw.upper = OrderStatistic(period.reference, 667);
    for (const auto& [y, w] : WeightsByYear(dir)) {
        // Unusable years carry a weight below -9 in the weights file and are left out of every
        // sum.
        if (w < -9) {
            continue;
        }
        // Day offset that moves the statement's period from its forecast year into the year of y's
        // series. For the June 2007 statement, year y's series lands in y + 2.
        const std::int32_t shift = TDate::Of(1, 1, y) - TDate::Of(1, 1, 2005);
        raw.values.push_back(
            PeriodMean(bytes, period.start + shift, period.end + shift, period.variable));
        raw.weights.push_back(w);
        raw.years.push_back(y);
    }
    return raw;
}

// The smallest value whose cumulated weight share reaches q, by sorting pairs.
double RawQuantile(const Raw& raw, double q, bool weighted) {
    std::vector<std::pair<double, double>> pairs;
    for (std::size_t i = 0; i < raw.values.size(); ++i) {
        // With weighted false, every year counts 1, which gives the climatological quantile.
        pairs.emplace_back(raw.values[i], weighted ? raw.weights[i] : 1.0);
    }
    // Pairs sort by value first, so equal values end up next to each other.
    std::sort(pairs.begin(), pairs.end());
    double total = 0;
    for (const auto& p : pairs) {
        total += p.second;
    }
    double cum = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        cum += pairs[i].second;
        // The share is tested only once per distinct value, after all of that value's weight has
        // been added.
        if (i + 1 < pairs.size() && pairs[i + 1].first == pairs[i].first) {
            continue;
        }
        // The 1e-9 slack lets a share that misses q only by rounding still count as reaching it.
        if (cum / total >= q - 1e-9) {
            return pairs[i].first;
        }
    }
    // Reached only when rounding keeps every share below q; the largest value is then the answer.
    return pairs.back().first;
}

TEST(ForecastProducts, TercilesSharesAndQuantilesMatchARecomputationFromTheRawFiles) {
    CalculatedStudy s(false);
    // One extra period, February 2005, and no quantiles asked, so each product carries the default
    // five.
    const ResultsOptions options = ReportResultsOptions({"2005-02-01:2005-02-28"}, {});
    const StudyResults r = ReadStudyResults(s.dir.path(), options);
    // Three constraints name three period/variable pairs; the period asked
    // for adds temperature and precipitation.
    ASSERT_EQ(r.Products.size(), 5u);
    // The first three products follow kStatements in order. The two products of the asked period
    // are checked after the loop.
    for (std::size_t k = 0; k < kStatements.size(); ++k) {
        const ForecastProduct& p = r.Products[k];
        SCOPED_TRACE(p.Title());
        ASSERT_TRUE(p.Problem.empty()) << p.Problem;
        const Raw raw = RawSample(s.dir, kStatements[k]);
        // Reference years 1961..1990 inclusive, which gives the 30 of RefCount.
        EXPECT_EQ(p.RefBegin, 1961);
        EXPECT_EQ(p.RefEnd, 1990);
        EXPECT_EQ(p.RefCount, 30);
        ASSERT_TRUE(p.LowerTercile && p.UpperTercile);
        // Raw means are in tenths and the products are in whole units, hence the division by 10.
        EXPECT_NEAR(*p.LowerTercile, raw.lower / 10, 1e-5);
        EXPECT_NEAR(*p.UpperTercile, raw.upper / 10, 1e-5);
        for (const bool weighted : {true, false}) {
            double below = 0;
            double near = 0;
            double above = 0;
            double total = 0;
            // Classes match the tercile bounds: at or below lower is below, at or below upper is
            // near, anything above is above.
            for (std::size_t i = 0; i < raw.values.size(); ++i) {
                const double w = weighted ? raw.weights[i] : 1.0;
                const double x = raw.values[i];
                (x <= raw.lower ? below : x <= raw.upper ? near : above) += w;
                total += w;
            }
            // Weighted shares use the weights-file weights. Climatological shares give each usable
            // year weight 1.
            const TercileShares& got = weighted ? p.Weighted : p.Climatological;
            EXPECT_NEAR(got.Below, below / total, 1e-9);
            EXPECT_NEAR(got.Near, near / total, 1e-9);
            EXPECT_NEAR(got.Above, above / total, 1e-9);
            EXPECT_NEAR(got.Below + got.Near + got.Above, 1.0, 1e-12);
        }
        // Each quantile is compared with the same smallest-value-reaching-q rule, weighted and
        // unweighted.
        ASSERT_EQ(p.Quantiles.size(), 5u);
        for (const QuantileValue& q : p.Quantiles) {
            EXPECT_NEAR(q.Weighted, RawQuantile(raw, q.Probability, true) / 10, 1e-5);
            EXPECT_NEAR(q.Climatological, RawQuantile(raw, q.Probability, false) / 10, 1e-5);
        }
        // Precipitation: the period total in mm beside the daily mean.
        EXPECT_EQ(p.TotalQuantiles.size(), p.Precipitation() ? 5u : 0u);
        // Only statement 1 (code 14) is precipitation here. January-March 2005 has 31 + 28 + 31 =
        // 90 days, so the period total is 90 times the daily mean.
        if (p.Precipitation()) {
            EXPECT_NEAR(p.TotalQuantiles[2].Weighted, p.Quantiles[2].Weighted * 90, 1e-9);
        }
        // One value per usable year.
        ASSERT_EQ(p.Values.size(), raw.values.size());
    }
    // The stated tercile classes: 0..0.333 "= 0.250" and 0.667..1 ">= 0.400".
    ASSERT_TRUE(r.Products[0].StatedBelow);
    // Statement 0 states 250 thousandths for the class 0..333, seen as "=" with probability 0.25.
    EXPECT_EQ(r.Products[0].StatedBelow->Relation, "=");
    EXPECT_DOUBLE_EQ(r.Products[0].StatedBelow->Probability, 0.25);
    ASSERT_TRUE(r.Products[1].StatedAbove);
    EXPECT_EQ(r.Products[1].StatedAbove->Relation, ">=");
    ASSERT_TRUE(r.Products[2].StatedNear);
    EXPECT_EQ(r.Products[2].StatedNear->Relation, "<=");
    // Product 3 comes from the asked period and not from a constraint of the run.
    EXPECT_EQ(r.Products[3].Title(), "ABC temperature 2005-02-01..2005-02-28");
    EXPECT_FALSE(r.Products[3].FromRun);
    // The last product is the precipitation twin of the asked period.
    EXPECT_EQ(r.Products[4].Variable, 'P');

    // The years ranked by weight carry every product's value of that year.
    ASSERT_EQ(r.RankedYears.size(), 48u);
    // Weights must be non-increasing down the ranking.
    for (std::size_t k = 1; k < r.RankedYears.size(); ++k) {
        EXPECT_GE(r.RankedYears[k - 1].Weight, r.RankedYears[k].Weight);
    }
    double shares = 0;
    for (const RankedYear& y : r.RankedYears) {
        shares += y.Share;
    }
    // Shares are each weight over the total, so together they make 1.
    EXPECT_NEAR(shares, 1.0, 1e-12);
}

TEST(ForecastProducts, PeriodsBeyondTheDataOrBadlyWrittenAreRefused) {
    CalculatedStudy s(false);
    // The series of 1997 would need December 1997 .. January 2000, past the data.
    const StudyResults r =
        ReadStudyResults(s.dir.path(), ReportResultsOptions({"2005-12-01:2008-01-31"}, {}));
    // A refused period still yields its products, each carrying its own Problem text.
    ASSERT_EQ(r.Products.size(), 5u);
    EXPECT_NE(r.Products[3].Problem.find("outside the data of CLIMATE.ABC"), std::string::npos)
        << r.Products[3].Problem;
    // A refused product keeps no values.
    EXPECT_TRUE(r.Products[3].Values.empty());
    for (const char* bad :
         {"2005-02-01", "2005-02-30:2005-03-01", "2005-03-01:2005-02-01", "1.2.2005:2.2.2005"}) {
        EXPECT_THROW(ParsePeriodOption(bad), std::invalid_argument) << bad;
    }
    // Numbers above 1 are read as percentages ("10" becomes 0.1), while "0.2" is taken as a
    // probability.
    EXPECT_EQ(ReportResultsOptions({}, {"10", "50"}).Quantiles, (std::vector<double>{0.1, 0.5}));
    EXPECT_EQ(ReportResultsOptions({}, {"0.2"}).Quantiles, (std::vector<double>{0.2}));
    // Zero and 150 (that is, 1.5) both fall outside the accepted range and throw.
    EXPECT_THROW(ReportResultsOptions({}, {"0"}), std::invalid_argument);
    EXPECT_THROW(ReportResultsOptions({}, {"150"}), std::invalid_argument);
}

// Traces made from the climate data itself: each year's January-March mean
// temperature in °C, so that their weighted quantiles are the report's.
std::string TracesFromClimate(const Raw& raw, const std::vector<int>& skip,
                              const std::vector<int>& extra) {
    // CRLF line ends, as the climate-tool files use.
    std::string text = "year,jan_mar_t,constant\r\n";
    for (std::size_t i = 0; i < raw.years.size(); ++i) {
        if (std::find(skip.begin(), skip.end(), raw.years[i]) == skip.end()) {
            // Tenths are turned into °C with six decimals. The constant column is 7 in every row.
            text += fmt::format("{},{:.6f},7\r\n", raw.years[i], raw.values[i] / 10);
        }
    }
    for (int y : extra) {
        // Extra years carry value 0, so any of them that were counted would move the quantiles and
        // the mean.
        text += fmt::format("{},0,7\r\n", y);
    }
    return text;
}

TEST(Traces, WeightedQuantilesOfTracesFromTheClimateDataAreTheReports) {
    CalculatedStudy s(false);
    const StudyResults r = ReadStudyResults(s.dir.path());
    // Statement 0 is the January-March temperature, so its raw values are the trace column.
    const Raw raw = RawSample(s.dir, kStatements[0]);
    // false selects the long layout, one row per year.
    const ApplyResult a = ApplyWeights(
        r, ParseTraces(TracesFromClimate(raw, {}, {}), "t.csv", false), ApplyOptions{});
    // Both columns are used by default: jan_mar_t and constant.
    ASSERT_EQ(a.Columns.size(), 2u);
    const TraceColumnResult& t = a.Columns[0];
    EXPECT_EQ(t.Count, 48);
    for (std::size_t i = 0; i < t.Quantiles.size(); ++i) {
        // The 1e-6 tolerance covers the six decimals the traces were written with.
        EXPECT_NEAR(t.Quantiles[i].Weighted, r.Products[0].Quantiles[i].Weighted, 1e-6);
        EXPECT_NEAR(t.Quantiles[i].Climatological, r.Products[0].Quantiles[i].Climatological, 1e-6);
    }
    // A constant column has that constant as its weighted mean, whatever the weights.
    EXPECT_DOUBLE_EQ(a.Columns[1].WeightedMean, 7);
    EXPECT_TRUE(ApplyNotes(a).empty());

    // A usable year left out, the unusable 1998, the unselected 1999 and a
    // year outside the study: each is listed, none counts as zero.
    ApplyOptions options;
    options.Columns = {"constant"};
    // With every value 7, exceedance of 6.5 is 1 and exceedance of 7 is 0, since only values
    // strictly above a threshold exceed it.
    options.Thresholds = {6.5, 7};
    const ApplyResult b = ApplyWeights(
        r, ParseTraces(TracesFromClimate(raw, {1960}, {1998, 1999, 2100}), "t.csv", false),
        options);
    EXPECT_EQ(b.UsableYearsMissing, std::vector<int>{1960});
    // 1998 is unusable and 1999 unselected; both are listed as years without a weight.
    EXPECT_EQ(b.YearsWithoutWeight, (std::vector<int>{1998, 1999}));
    EXPECT_EQ(b.YearsNotInStudy, std::vector<int>{2100});
    ASSERT_EQ(b.Columns.size(), 1u);
    // The 48 usable years minus 1960. The extra years add nothing.
    EXPECT_EQ(b.Columns[0].Count, 47);
    EXPECT_DOUBLE_EQ(b.Columns[0].WeightedMean, 7);
    EXPECT_DOUBLE_EQ(b.Columns[0].Exceedance[0].Weighted, 1);
    EXPECT_DOUBLE_EQ(b.Columns[0].Exceedance[1].Weighted, 0);
    // One note for each of the three lists.
    EXPECT_EQ(ApplyNotes(b).size(), 3u);
    options.Columns = {"nothing"};
    // Naming a column the traces lack throws instead of returning an empty result.
    EXPECT_THROW(
        ApplyWeights(r, ParseTraces(TracesFromClimate(raw, {}, {}), "t.csv", false), options),
        std::invalid_argument);
}

TEST(Traces, LongAndWideLayoutsReadAlike) {
    const Traces longForm =
        ParseTraces("\xEF\xBB\xBFYear;flow;\"level, m\"\n1950;1.5;\n1951;2.5;NA\n\n1952;-3e1;4\n",
                    "a.csv", false);
    const Traces wide = ParseTraces(
        "name\t1950\t1951\t1952\nflow\t1.5\t2.5\t-3e1\n\"level, m\"\t\t\t4\n", "b.csv", true);
    for (const Traces* t : {&longForm, &wide}) {
        EXPECT_EQ(t->Columns, (std::vector<std::string>{"flow", "level, m"}));
        EXPECT_EQ(t->Years, (std::vector<int>{1950, 1951, 1952}));
        // "-3e1" is read as -30.
        EXPECT_EQ(t->Values[0][2], -30.0);
        // Missing values are empty optionals, not zero.
        EXPECT_FALSE(t->Values[1][0]);
        EXPECT_FALSE(t->Values[1][1]);
        EXPECT_EQ(t->Values[1][2], 4.0);
    }
}

TEST(Traces, BadFilesAreNamedWithTheirLine) {
    const struct {
        const char* text;
        bool wide;
        const char* message;
    } cases[] = {
        {"flow,level\n1,2\n", false, "t.csv, line 1: no \"year\" column"},
        {"year,flow\n1950,1.5\n1951,1,5x\n", false, "t.csv, line 3: 3 fields where the header"},
        {"year,flow\n1950,1.5\n\n1951,abc\n", false, "t.csv, line 4: \"abc\" in column \"flow\""},
        {"year,flow\n1950,1\n1950,2\n", false, "t.csv, line 3: the year 1950 is listed twice"},
        {"year,flow\n19x0,1\n", false, "t.csv, line 2: \"19x0\" is not a year"},
        {"year,flow\n1950,\"1\n", false, "t.csv, line 2: a quoted field does not end"},
        {"year,flow\n1950,inf\n", false, "t.csv, line 2: \"inf\""},
        {"name,1950,1950\nflow,1,2\n", true, "t.csv, line 1: the year 1950 is listed twice"},
        {"\n\n", false, "t.csv holds no traces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseTraces(c.text, "t.csv", c.wide);
            ADD_FAILURE() << "no error";
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Every case here is classed as malformed content, not as a file that could not be
            // read.
            EXPECT_EQ(e.Fault(), FileFault::Malformed);
        }
    }
}

} // namespace
} // namespace tessaret
