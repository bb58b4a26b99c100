// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli describe, configure and simulate, run as a user runs them.
#include "app/cli_run.h"
#include "foundation/files.h"
#include "support/station_data.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::Quoted;
using testing::RunCli;
using testing::TempDir;

// Every file of a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path()).value_or("");
    }
    return files;
}

// The files a run leaves or the example carries beside the study's settings.
bool IsResultFile(const std::string& name) {
    for (const char* result : {"VEZOZUVA.$$$", "EQUATION.$$$", "Samples.$$$", "ClimOtlk.$$$",
                               "Cli$Otl$.$$$", "WEIGHTS.RUN", "README.TXT"}) {
        if (EqualsIgnoreCase(name, result)) {
            return true;
        }
    }
    return false;
}

// SIMULATE.$$$ without its date-of-forecast line, which is today's date.
std::string WithoutDateOfForecast(const std::string& text) {
    const std::size_t at = text.find("  Date of Forecast");
    if (at == std::string::npos) {
        return text;
    }
    const std::size_t begin = text.rfind('\n', at) + 1;
    return text.substr(0, begin) + text.substr(at);
}

class StudyCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunCli(work, "example --quiet " + Quoted(example.path())).status, 0);
    }
    // A folder holding only the example's climate files and their texts.
    void CopyClimateFiles(const TempDir& to) const {
        for (const auto& [name, bytes] : Snapshot(example.path())) {
            if (name.starts_with("CLIMATE.") || name.starts_with("ASCIDATA.")) {
                to.Write(name, bytes);
            }
        }
    }
    CliRun Configure(const TempDir& study, const std::string& description) const {
        work.Write("description.json", description);
        return RunCli(work, "configure --dir " + Quoted(study.path()) + " " +
                                Quoted(work / "description.json"));
    }

    TempDir work;
    TempDir example;
};

// The description of the example, configured into a folder with only its
// climate files, recreates the example byte for byte (but the date of
// forecast), and every method computes the same weights.
TEST_F(StudyCli, DescribeThenConfigureRecreatesTheExample) {
    const CliRun described = RunCli(work, "describe --dir " + Quoted(example.path()));
    ASSERT_EQ(described.status, 0) << described.err;
    TempDir copy;
    CopyClimateFiles(copy);
    const CliRun configured = Configure(copy, described.out);
    ASSERT_EQ(configured.status, 0) << configured.err;

    const auto original = Snapshot(example.path());
    const auto made = Snapshot(copy.path());
    for (const auto& [name, bytes] : original) {
        if (IsResultFile(name)) {
            continue;
        }
        ASSERT_TRUE(made.contains(name)) << name << " is missing";
        if (name == "SIMULATE.$$$") {
            EXPECT_EQ(WithoutDateOfForecast(made.at(name)), WithoutDateOfForecast(bytes));
        } else {
            EXPECT_EQ(made.at(name), bytes) << name;
        }
    }
    for (const auto& [name, bytes] : made) {
        EXPECT_TRUE(original.contains(name)) << name << " was not in the example";
    }
    EXPECT_EQ(RunCli(work, "describe --dir " + Quoted(copy.path())).out, described.out);

    for (int method = 1; method <= 6; ++method) {
        const std::string run = " --quiet --method " + std::to_string(method);
        const CliRun a = RunCli(work, "calculate --dir " + Quoted(example.path()) + run);
        const CliRun b = RunCli(work, "calculate --dir " + Quoted(copy.path()) + run);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << "method " << method << ": " << b.err;
        EXPECT_EQ(b.out, a.out) << "method " << method;
    }
}

// A monthly script names only what changes: the files of that change are
// written, the rest of the study stays as it was.
TEST_F(StudyCli, PartialDescriptionChangesOnlyWhatItNames) {
    const auto before = Snapshot(example.path());
    const CliRun r = Configure(example, R"({"areas": {"DUB": {"outlooks": [
        {"kind": "yrla-1m", "date": "2025-06",
         "probabilities": {"temperature": {"below": 0.2, "above": 0.5}}}]}}})");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CLIMOTLK.DUB\nOTLKSETS.DUB\n");
    const auto after = Snapshot(example.path());
    for (const auto& [name, bytes] : before) {
        if (name != "CLIMOTLK.DUB" && name != "OTLKSETS.DUB") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    const CliRun d = RunCli(work, "describe --dir " + Quoted(example.path()) + " --area dub");
    EXPECT_NE(d.out.find(R"("below": 0.2)"), std::string::npos) << d.out;
    // The same description again changes nothing.
    EXPECT_EQ(Configure(example, work.Read("description.json")).out, "");
}

// Outlooks of every kind, a user statement by its code and a new agency
// choice go in through their entry rules and come back from describe as they
// were given; what the rules derive (the other kinds' records) stays.
TEST_F(StudyCli, EveryKindOfEntryComesBack) {
    using json = nlohmann::ordered_json;
    const json outlooks = json::parse(R"([
        {"kind": "yrla-3m", "season": 5, "date": "2025-06", "in_use": true,
         "probabilities": {"temperature": {"below": 0.25, "above": 0.45},
                           "precipitation": {"below": 0.3, "above": 0.35}},
         "quantiles": [0.333, 0.667], "reference_years": [1961, 1990]},
        {"kind": "yrla-6-10d-old", "date": "2025-06-01", "in_use": true,
         "most_probable": {"temperature": "much-above", "precipitation": "no-precipitation"},
         "quantiles": [0.333, 0.667], "temperature_quantiles": [0.1, 0.3, 0.7, 0.9],
         "reference_years": [1961, 1990]},
        {"kind": "ec-3m", "season": 3, "date": "2025-06", "in_use": false,
         "most_probable": {"temperature": "below", "precipitation": "above"},
         "quantiles": [0.333, 0.667], "reference_years": [1963, 1993],
         "precipitation_reference_years": [1961, 1990]},
        {"kind": "yrla-8-14d", "date": "2025-07-08", "in_use": true,
         "probabilities": {"temperature": {"below": 0.2, "above": 0.5},
                           "precipitation": {"below": 0.4, "above": 0.2}},
         "quantiles": [0.3, 0.7], "reference_years": [1971, 2000]}])");
    json description = {
        {"agency_choice", {{"yrla-6-10d-old", {"Evnt 05: vhi T", "Evnt 01: low P"}}}},
        {"areas",
         {{"VAL",
           {{"outlooks", outlooks},
            {"dates", {{"yrla-6-10d-old", "2025-06-01"}}},
            {"user_statements",
             json::parse(R"([null, {"code": 13, "start": "2025-12-01", "end": "2026-02-28",
                 "quantiles": [0, 0.5], "reference_years": [1981, 2010], "probability": 0.5}])")}}}}}};
    const CliRun r = Configure(example, description.dump());
    ASSERT_EQ(r.status, 0) << r.err;
    const json described =
        json::parse(RunCli(work, "describe --dir " + Quoted(example.path())).out);
    const json& val = described["areas"]["VAL"];
    for (const json& entry : outlooks) {
        bool found = false;
        for (const json& back : val["outlooks"]) {
            found = found || back == entry;
        }
        EXPECT_TRUE(found) << entry.dump();
    }
    EXPECT_EQ(val["user_statements"][1],
              json::parse(R"({"variable": "precipitation", "relation": "=", "in_use": true,
                  "start": "2025-12-01", "end": "2026-02-28", "quantiles": [0.0, 0.5],
                  "reference_years": [1981, 2010], "probability": 0.5})"));
    EXPECT_EQ(val["user_statements"][0], nullptr);
    EXPECT_EQ(described["agency_choice"]["yrla-6-10d-old"],
              json::parse(R"(["Evnt 05: vhi T", "Evnt 01: low P"])"));
    // The changed choice removed the saved information of the areas the
    // description did not name, as the agency choice dialog does.
    EXPECT_TRUE(StudyFileExists(example.path(), "CLIMOTLK.VAL"));
    EXPECT_FALSE(StudyFileExists(example.path(), "CLIMOTLK.DUB"));
    // The old 6-10 day outlook holds positions 57 and 58 now, both in use
    // and ranked after the statements ranked before.
    EXPECT_LE(val["priorities"][56].get<int>(), 100);
    EXPECT_LE(val["priorities"][57].get<int>(), 100);
}

// Each bad description: one error naming the JSON path and the rule, exit
// status 65, and not one study file changed.
TEST_F(StudyCli, BadDescriptionsChangeNothing) {
    const struct {
        const char* description;
        const char* error;
    } cases[] = {
        {R"({"simulation": {"forecast_length": "12"}})",
         "simulation.forecast_length: a whole number is expected, not string"},
        {R"({"simulation": {"forecast_start": "2020-01-01"}})",
         "simulation.forecast_start: the forecast start lies from 2025-06-01"},
        {R"({"simulation": {"forecast_length": 9000}})",
         "simulation.forecast_length: 9000 is outside 1.."},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "yrla-2m", "date": "2025-06"}]}}})",
         "areas.DUB.outlooks[0].kind: \"yrla-2m\" is no outlook kind"},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "yrla-1m", "date": "2025-06",
            "probabilities": {"temperature": {"below": 0.7, "above": 0.5}}}]}}})",
         "areas.DUB.outlooks[0].probabilities.temperature: Invalid temperature probability "
         "distribution!"},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "yrla-1m", "date": "2025-06",
            "probabilities": {"precipitation": {"below": 0.4333}}}]}}})",
         "areas.DUB.outlooks[0].probabilities.precipitation.below: a probability has at most 3 "
         "decimals"},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "ec-1m", "date": "2025-06-05"}]}}})",
         "areas.DUB.outlooks[0].date: EC 1-month outlooks are dated the 1st or the 16th"},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "ec-3m", "date": "1990-06"}]}}})",
         "areas.DUB.outlooks[0].date: the date dialog of this kind offers"},
        {R"({"areas": {"DUB": {"outlooks": [{"kind": "ec-1m", "date": "2025-06-01",
            "most_probable": {"temperature": "hot"}}]}}})",
         "areas.DUB.outlooks[0].most_probable.temperature: \"hot\" is no event here"},
        {R"({"areas": {"DUB": {"user_statements": [{"variable": "temperature",
            "relation": ">=", "start": "1990-07-01", "end": "1990-08-31",
            "quantiles": [0.667, 1], "reference_years": [1961, 1990], "probability": 0.4}]}}})",
         "areas.DUB.user_statements[0].start: Invalid Start Date!"},
        {R"({"areas": {"DUB": {}, "dub": {}}})", "areas.dub: area DUB is described twice"},
        {R"({"areas": {"DUB": {}, "DUB": {}}})", "areas.DUB: this member is given twice"},
        {R"({"areas": {"XYZ": {}}})", "areas.XYZ: the study has no climate file CLIMATE.XYZ"},
        {R"({"simulation": {"areas": ["DUB", "DUB"]}})",
         "simulation.areas[1]: area DUB is named twice"},
        {R"({"weights": {"areas": ["DUB"], "distributions": {"DUB": ["No3"]}}})",
         "weights.distributions.DUB: 100 distribution codes are expected"},
        {R"({"simulation": {"forecast_lenght": 3}})",
         "simulation.forecast_lenght: no such setting here"},
        // A valid first part does not reach the study when a later one fails.
        {R"({"simulation": {"forecast_length": 3}, "areas": {"VAL": {"outlooks": [
            {"kind": "yrla-6-10d", "date": "2025-06-06", "in_use": "yes"}]}}})",
         "areas.VAL.outlooks[0].in_use: true or false is expected, not string"},
        {R"({"simulation": )", "at byte"},
        {R"({"simulation": {"forecast_length": 9E999}})",
         "simulation.forecast_length: a number too large for any setting"},
        {"9E999", "the description: a number too large for any setting"},
        {R"({"": {"forecast_length": 3}})", "\"\": no such setting here"},
    };
    const auto before = Snapshot(example.path());
    for (const auto& c : cases) {
        const CliRun r = Configure(example, c.description);
        EXPECT_EQ(r.status, 65) << c.description << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.description << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.description;
        EXPECT_EQ(Snapshot(example.path()), before) << c.description;
    }
}

// simulate sets up a study from climate files alone, with the simulation
// window's rules; its errors name the option.
TEST_F(StudyCli, SimulateSetsTheSimulationSettings) {
    TempDir study;
    CopyClimateFiles(study);
    const std::string dir = " --dir " + Quoted(study.path());
    CliRun r = RunCli(work, "calculate --quiet" + dir);
    EXPECT_EQ(r.status, 4) << r.err;

    r = RunCli(work, "simulate --start 2020-01-01 --length 3" + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("--start: the forecast start lies from 2025-06-01"), std::string::npos)
        << r.err;
    EXPECT_FALSE(StudyFileExists(study.path(), "SIMULATE.$$$"));

    r = RunCli(work, "simulate --start 2025-07-01 --length 3 --areas dub,VAL" + dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "SIMULATE.$$$\n");
    const std::string settings = study.Read("SIMULATE.$$$");
    EXPECT_EQ(settings.substr(0, 15), "  2\r\nDUB\r\nVAL\r\n");
    EXPECT_NE(settings.find("  1  7 2025  Forecast Start Date"), std::string::npos) << settings;
    EXPECT_NE(settings.find("  1  7       Partial Historical Start Date"), std::string::npos);
    EXPECT_NE(settings.find("    3        Forecast Length (months)"), std::string::npos);

    r = RunCli(work, "simulate --historical-start 02-30" + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("--historical-start: \"02-30\" is no day and month"), std::string::npos)
        << r.err;
}

// The description of the example satisfies the published schema, and the
// schema refuses what the format does not allow.
TEST_F(StudyCli, ExampleDescriptionFollowsTheSchema) {
    const CliRun d = RunCli(work, "describe --dir " + Quoted(example.path()));
    ASSERT_EQ(d.status, 0);
    work.Write("example.json", d.out);
    work.Write("bad.json", R"({"simulation": {"forecast_length": 0}, "areas": {"TOOLONG": {}}})");
    const std::string check =
        // Debian's interpreter, which has python3-jsonschema; another python3
        // first on PATH may not.
        "/usr/bin/python3 '" + (testing::SourceDir() / "tests/app/check_schema.py").string() +
        "' '" + (testing::SourceDir() / "docs/study.schema.json").string() + "' ";
    EXPECT_EQ(std::system((check + Quoted(work / "example.json")).c_str()), 0);
    EXPECT_NE(std::system((check + Quoted(work / "bad.json") + " 2>/dev/null").c_str()), 0);
}

// The worked monthly cycle of the README runs on the example's climate files,
// and with its import step on a station's published daily records: the
// study then lacks Valentia's record until the cycle imports it, and the
// imported record (the example's own source) gives the same weights.
TEST_F(StudyCli, MonthlyCycleScriptRuns) {
    const fs::path records =
        testing::StationDataFile("stations/dly2275-2025-06-18.csv", work.path());
    const struct {
        std::string arguments;
        bool withValentia;
    } runs[] = {
        {"", true},
        {" " + Quoted(records) + " val --fill-single-days", false},
    };
    std::string firstWeights;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments);
        TempDir study;
        CopyClimateFiles(study);
        if (!run.withValentia) {
            DeleteStudyFile(study.path(), "CLIMATE.VAL");
            DeleteStudyFile(study.path(), "ASCIDATA.VAL");
        }
        const std::string command = "QT_QPA_PLATFORM=offscreen TESSARET_CLI='" +
                                    std::string(TESSARET_CLI) + "' sh '" +
                                    (testing::SourceDir() / "examples/monthly-cycle.sh").string() +
                                    "' " + Quoted(study.path()) + " 2025-07" + run.arguments +
                                    " > " + Quoted(work / "cycle.txt") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << work.Read("cycle.txt");
        EXPECT_TRUE(StudyFileExists(study.path(), "VEZOZUVA.$$$"));
        EXPECT_TRUE(fs::exists(study / "report-2025-07.pdf")) << work.Read("cycle.txt");
        EXPECT_NE(study.Read("SIMULATE.$$$").find("  1  7 2025  Forecast Start Date"),
                  std::string::npos);
        EXPECT_EQ(StudyFileExists(study.path(), "IMPORT.VAL"), !run.withValentia);
        const std::string weights = study.Read("weights-2025-07.txt");
        EXPECT_FALSE(weights.empty());
        if (firstWeights.empty()) {
            firstWeights = weights;
        } else {
            EXPECT_EQ(weights, firstWeights);
        }
    }
}

} // namespace
} // namespace tessaret
