// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli report, run as a user runs it on the example study.
#include "cli_run.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace tessaret {
namespace {

using testing::CliRun;
using testing::Quoted;
using testing::RunCli;
using testing::TempDir;
using Json = nlohmann::json;

TEST(ReportCli, ExampleStudyTableJsonAndCsv) {
    TempDir work;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example " + Quoted(study.path()) + " --keep-definition").status, 0);

    CliRun r = RunCli(work, "report --dir " + Quoted(study.path()) + " --csv " +
                                Quoted(work / "w.csv") + " --pdf " + Quoted(work / "r.pdf"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Effective ensemble size: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Constraints (37):"), std::string::npos);
    EXPECT_NE(r.out.find("Method: Minimize sum of squared deviations"), std::string::npos);

    // The weights CSV holds the weights file's values, year by year.
    const std::vector<std::string> csv = SplitLines(work.Read("w.csv"));
    const std::vector<std::string> weights = SplitLines(study.Read("VEZOZUVA.$$$"));
    ASSERT_EQ(csv[0], "year,weight,usable");
    ASSERT_EQ(csv.size(), weights.size() - 1); // every year of the example is selected
    for (std::size_t i = 2; i < weights.size(); ++i) {
        const std::string year(Trim(weights[i].substr(0, 6)));
        const std::string weight(Trim(weights[i].substr(6)));
        EXPECT_EQ(csv[i - 1], year + "," + weight + ",1");
    }
    const std::string constraints = work.Read("w-constraints.csv");
    EXPECT_EQ(constraints.rfind("line,area,position,text,equation,relation,stated,", 0), 0u);
    EXPECT_EQ(SplitLines(constraints).size(), 38u); // a header and the 37 constraints
    EXPECT_EQ(work.Read("w-products.csv").rfind("area,variable,start,end,", 0), 0u);
    EXPECT_EQ(work.Read("w-years.csv").rfind("rank,year,weight,share,", 0), 0u);
    EXPECT_EQ(work.Read("r.pdf").rfind("%PDF", 0), 0u);

    r = RunCli(work, "report --json --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Json::parse(r.out);
    EXPECT_TRUE(j["objective"].is_null());
    EXPECT_EQ(j["cdfs"][0]["area"], "DUB");
    EXPECT_EQ(j["cdfs"][0]["points"][0].size(), 3u); // value, weighted, climatological
    EXPECT_TRUE(j["cdfs"][0]["points"][0].contains("climatological"));

    // Linear programming reports its objective event.
    // Averaged optima (result code 7) still wrote the weights: status 0.
    ASSERT_EQ(RunCli(work, "calculate --method 3 --dir " + Quoted(study.path())).status, 0);
    r = RunCli(work, "report --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Objective event: "), std::string::npos) << r.out;
    // Remarks go to stderr, results to stdout.
    EXPECT_EQ(r.out.find("ClimOtlk.$$$ was not kept"), std::string::npos);
    EXPECT_NE(r.err.find("note: ClimOtlk.$$$ was not kept"), std::string::npos) << r.err;
}

// What a forecaster reads off the example after each kind of method: tercile
// probabilities that sum to 1 per area, variable and period, quantiles in °C
// and mm, a method, and for linear programming the objective in words; the
// machine output has ISO dates and no negative zero. Every product is
// recomputed by check_forecast_products.py from the climate files' bytes and
// the weights file alone; March of the following year starts a day earlier
// in leap historical years, which the periods asked for exercise.
TEST(ReportCli, ForecastProductsOfEveryKindOfMethod) {
    TempDir work;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example " + Quoted(study.path())).status, 0);
    for (const int method : {2, 3, 5}) {
        SCOPED_TRACE(method);
        ASSERT_EQ(RunCli(work, fmt::format("calculate --method {} --dir {}", method,
                                           Quoted(study.path())))
                      .status,
                  0);
        const CliRun r = RunCli(work, "report --json --period 2025-07-01:2025-07-31 --period "
                                      "2026-03-01:2026-03-31 --dir " +
                                          Quoted(study.path()));
        ASSERT_EQ(r.status, 0) << r.err;
        work.Write("report.json", r.out);
        // Debian's interpreter, as the schema check uses.
        const std::string check =
            "/usr/bin/python3 " +
            Quoted(testing::SourceDir() / "tests/app/check_forecast_products.py") + " " +
            Quoted(study.path()) + " " + Quoted(work / "report.json") + " 2> " +
            Quoted(work / "check.txt");
        EXPECT_EQ(std::system(check.c_str()), 0) << work.Read("check.txt");
        // No negative zero: "-0", "-0.0", "-0.000" followed by no other digit.
        EXPECT_FALSE(std::regex_search(r.out, std::regex("-0(\\.0*)?[^0-9.]")));
        const Json j = Json::parse(r.out);
        EXPECT_EQ(j["forecastStart"], "2025-06-01");
        EXPECT_FALSE(j["methodText"].get<std::string>().empty());
        if (method == 3) {
            EXPECT_FALSE(j["objective"]["text"].get<std::string>().empty());
        }
        EXPECT_EQ(j["fittedDistributions"], method == 5);
        ASSERT_GE(j["products"].size(), 6u);
        int asked = 0;
        for (const Json& p : j["products"]) {
            SCOPED_TRACE(p["area"].get<std::string>() + p["start"].get<std::string>());
            EXPECT_EQ(p["unit"], p["variable"] == "T" ? "°C" : "mm/day");
            for (const char* kind : {"weighted", "climatological"}) {
                const Json& s = p["probabilities"][kind];
                EXPECT_NEAR(s["below"].get<double>() + s["near"].get<double>() +
                                s["above"].get<double>(),
                            1.0, 2e-6);
            }
            ASSERT_EQ(p["quantiles"].size(), 5u);
            // Summer in Ireland: mean temperatures of 10..20 °C, March of 2..12 °C,
            // daily precipitation of 0..15 mm.
            const double median = p["quantiles"][2]["weighted"].get<double>();
            const bool march = p["start"] == "2026-03-01";
            EXPECT_TRUE(p["variable"] == "T"
                            ? median > (march ? 2 : 10) && median < (march ? 12 : 20)
                            : median >= 0 && median < 15)
                << median;
            // The agency's reference years: 1961-1990, EC temperature 1963-1993.
            EXPECT_TRUE(p["referenceYears"]["first"] == 1961 ||
                        p["referenceYears"]["first"] == 1963);
            EXPECT_GE(p["referenceYears"]["count"], 29);
            asked += p["fromRun"] == false ? 1 : 0;
        }
        EXPECT_EQ(asked, 12); // three areas, two variables, the two periods asked for
        for (const Json& c : j["constraints"]) {
            EXPECT_TRUE(c.contains("met"));
        }
    }
}

// apply: traces of the report's own period statistics give its quantiles
// back; years it cannot weight are named on stderr; "--csv -" goes to stdout.
TEST(ReportCli, ApplyGivesTheReportsQuantilesOfItsOwnPeriodStatistics) {
    TempDir work;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example " + Quoted(study.path())).status, 0);
    CliRun r = RunCli(work, "report --json --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    const Json report = Json::parse(r.out);
    std::string traces = "year,first\n";
    for (const Json& y : report["yearsByWeight"]) {
        if (y["year"] != 1990) {
            traces += fmt::format("{},{}\n", y["year"].get<int>(), y["values"][0].dump());
        }
    }
    traces += "1800,5\n";
    work.Write("t.csv", traces);
    r = RunCli(work, "apply --json --dir " + Quoted(study.path()) + " --traces " +
                         Quoted(work / "t.csv") + " --quantiles 10,50,90 --thresholds 13");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json a = Json::parse(r.out);
    EXPECT_EQ(a["usableYearsMissing"], Json::array({1990}));
    EXPECT_EQ(a["yearsNotInStudy"], Json::array({1800}));
    EXPECT_NE(r.err.find("1990"), std::string::npos) << r.err;
    // Without 1990 the quantiles may move; with it they are the report's.
    traces.insert(traces.find('\n') + 1, fmt::format("1990,{}\n", [&] {
                      for (const Json& y : report["yearsByWeight"]) {
                          if (y["year"] == 1990) {
                              return y["values"][0].dump();
                          }
                      }
                      return std::string("0");
                  }()));
    work.Write("t.csv", traces);
    r = RunCli(work, "apply --json --dir " + Quoted(study.path()) + " --traces " +
                         Quoted(work / "t.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const Json all = Json::parse(r.out);
    const Json& expected = report["products"][0]["quantiles"];
    ASSERT_EQ(all["columns"][0]["quantiles"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(all["columns"][0]["quantiles"][i]["weighted"].get<double>(),
                    expected[i]["weighted"].get<double>(), 1e-9);
    }

    r = RunCli(work, "report --csv - --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("year,weight,usable\n", 0), 0u);
    EXPECT_NE(r.out.find("\narea,variable,start,end,"), std::string::npos);
    EXPECT_NE(r.out.find("\nrank,year,weight,share"), std::string::npos);

    const struct {
        std::string arguments;
        int status;
        const char* named;
    } failures[] = {
        {"report --period 2025-07-01 --dir " + Quoted(study.path()), 64, "is no period"},
        {"apply --column none --traces " + Quoted(work / "t.csv") + " --dir " +
             Quoted(study.path()),
         64, "no column \"none\""},
        {"apply --traces " + Quoted(work / "missing.csv") + " --dir " + Quoted(study.path()), 66,
         "missing.csv"},
    };
    for (const auto& f : failures) {
        r = RunCli(work, f.arguments);
        EXPECT_EQ(r.status, f.status) << f.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(f.named), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tessaret
