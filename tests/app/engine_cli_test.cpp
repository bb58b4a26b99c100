// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli example, calculate and weights, run as a user runs them.
#include "cli_run.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "support/short_area_codes.h"
#include "support/small_study.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

using testing::CliRun;
using testing::RunCli;

// Lines "year weight" at the end of the output.
int WeightLines(const std::string& out) {
    int n = 0;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        if (line.size() > 5 && line[4] == ' ' && line.find_first_not_of("0123456789") == 4) {
            ++n;
        }
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return n;
}

TEST(EngineCli, ExampleStudyRunsEveryMethod) {
    TempDir work;
    TempDir study;
    const std::string dir = "'" + study.path().string() + "'";
    CliRun r = RunCli(work, "example " + dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The result comes first: method, constraint report, the weights file.
    const std::string header =
        "files extracted into " + study.path().string() + "\nMethod 2: least squares: ";
    EXPECT_NE(r.out.find(header), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n36 constraints were actually used out of the 37 defined.  "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nWeights file: " + (study / "VEZOZUVA.$$$").string() + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_GT(WeightLines(r.out), 50);
    EXPECT_FALSE(StudyFileExists(study.path(), "ClimOtlk.$$$"));

    // The example's outlooks agree with each other: the methods that count
    // years keep all but the one statement made to contradict the rest (the
    // lowest priority), the methods with distributions keep the moments of
    // every group (two rows per group).
    const struct {
        int method;
        const char* report;
    } kept[] = {
        {1, "36 constraints were actually used out of the 37 defined."},
        {2, "36 constraints were actually used out of the 37 defined."},
        {3, "36 constraints were actually used out of the 37 defined."},
        {4, "24 constraints were actually used out of the 24 defined."},
        {5, "24 constraints were actually used out of the 24 defined."},
        {6, "24 constraints were actually used out of the 24 defined."},
    };
    for (const auto& k : kept) {
        r = RunCli(work, "calculate --dir " + dir + " --method " + std::to_string(k.method));
        // Averaged optima (code 7) still wrote the weights: status 0, the
        // remark on stderr.
        EXPECT_EQ(r.status, 0) << k.method << ": " << r.out << r.err;
        EXPECT_EQ(r.out.rfind("Method " + std::to_string(k.method) + ": ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\n" + std::string(k.report) + "  "), std::string::npos)
            << k.method << ": " << r.out;
        EXPECT_GT(WeightLines(r.out), 50) << k.method;
    }
    r = RunCli(work, "calculate --quiet --dir " + dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(static_cast<std::size_t>(WeightLines(r.out)),
              static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')))
        << r.out;

    // A study already there is not overwritten without --force.
    study.Write("SIMULATE.$$$", "mine\r\n");
    r = RunCli(work, "example " + dir);
    EXPECT_EQ(r.status, 73);
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(study.Read("SIMULATE.$$$"), "mine\r\n");
    EXPECT_EQ(RunCli(work, "example --force --quiet " + dir).status, 0);

    // The readable twin is kept under the definition file's name: for people,
    // not for the engine.
    r = RunCli(work, "calculate --dir " + dir + " --method 3 --keep-definition --samples");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(study.Read("ClimOtlk.$$$").find("Optimization method used:"), std::string::npos);
    EXPECT_TRUE(StudyFileExists(study.path(), "Samples.$$$"));
    r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ClimOtlk.$$$, line 5"), std::string::npos) << r.err;
}

// An installed tessaret-cli (<prefix>/bin) finds the example archive in the
// installation's data folder (<prefix>/share/tessaret), as the desktop
// program does; without it, the message names the places looked in.
TEST(EngineCli, ExampleFromAnInstalledLayout) {
    TempDir work;
    TempDir prefix;
    TempDir home;
    fs::create_directories(prefix / "bin");
    fs::copy_file(TESSARET_CLI, prefix / "bin" / "tessaret-cli");
    const fs::path examples = prefix / "share" / "tessaret" / "EXAMPLES DATA";
    fs::create_directories(examples);
    fs::copy_file(fs::path(TESSARET_CLI).parent_path() / "EXAMPLES DATA" / "IRELAND.ZIP",
                  examples / "IRELAND.ZIP");
    const std::string run = "HOME='" + home.path().string() + "' XDG_DATA_HOME='" +
                            (home / "data").string() + "' XDG_DATA_DIRS='" +
                            (home / "none").string() + "' '" +
                            (prefix / "bin" / "tessaret-cli").string() + "' example --quiet '";
    const auto status = [&](const fs::path& dir) {
        const std::string command = run + dir.string() + "' > '" + (work / "out.txt").string() +
                                    "' 2> '" + (work / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status(work / "first"), 0) << work.Read("err.txt");
    EXPECT_TRUE(StudyFileExists(work / "first", "VEZOZUVA.$$$"));

    fs::remove(examples / "IRELAND.ZIP");
    EXPECT_EQ(status(work / "second"), 66);
    EXPECT_NE(work.Read("err.txt").find("Cannot find the example archive IRELAND.ZIP in " +
                                        (prefix / "bin" / "EXAMPLES DATA").string() + ", " +
                                        examples.string()),
              std::string::npos)
        << work.Read("err.txt");
    EXPECT_FALSE(fs::exists(work / "second")); // nothing set up
}

TEST(EngineCli, WeightsFromADefinitionFileLeaveItInPlace) {
    TempDir work;
    TempDir study;
    testing::WriteSmallClimate(study, "ABC");
    testing::WriteSmallSettings(study, {"ABC"});
    DefinitionInput in;
    in.Areas = {"ABC"};
    in.Ranked = {{testing::JanMar(3, 0, 333, 250), 1, 1, 0, 1, true},
                 {testing::JanMar(14, 667, 1000, 400), 1, 2, 0, 2, true}};
    WriteDefinitionFiles(study.path(), in);
    const CliRun r = RunCli(work, "weights --dir '" + study.path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("2 constraints were actually used out of the 2 defined.  No constraints "
                         "were removed.\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(WeightLines(r.out), 49);
    EXPECT_NE(r.out.find("\n1950 "), std::string::npos);
    EXPECT_TRUE(StudyFileExists(study.path(), "ClimOtlk.$$$"));
}

TEST(EngineCli, ResultCodesAndErrors) {
    TempDir work;
    TempDir empty;
    const std::string dir = "'" + empty.path().string() + "'";
    // The message names the file that is missing; the status is the engine's code 4.
    CliRun r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("SIMULATE.$$$ not found in"), std::string::npos) << r.err;
    r = RunCli(work, "calculate --dir " + dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("No valid SIMULATE.$$$ file present."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SIMULATE.$$$ not found in"), std::string::npos) << r.err;

    empty.Write("SIMULATE.$$$", "  1  1 2005  Forecast Start Date\r\n");
    r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("ClimOtlk.$$$ not found in"), std::string::npos) << r.err;
    empty.Write("ClimOtlk.$$$", "not a definition file\r\n");
    r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_FALSE(r.err.empty());
}

TEST(EngineCli, UsageErrorsSayWhatIsWrong) {
    TempDir work;
    const struct {
        std::string arguments;
        std::string said;
    } cases[] = {
        {"calculate --method 7", "no method 7"},
        {"calculate --method two", "'two' is not a number"},
        {"weights --max-optima 0", ""},
        {"frobnicate", "'frobnicate' is not a command"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(work, c.arguments + " --dir '" + work.path().string() + "'");
        EXPECT_EQ(r.status, 64) << c.arguments;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.arguments << ": " << r.err;
    }
    // The exit statuses and what each method does are in the help.
    const CliRun help = RunCli(work, "calculate --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("73      an output file cannot be written"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("3  linear programming: the weights that make the objective event"),
              std::string::npos)
        << help.out;
}

// Area codes of one, two and three characters are areas alike: the example
// with DUB renamed to DB and SNN to S, in its file names and in the study's
// area lists and statement lines, gives the same weights for every method.
TEST(EngineCli, AreaCodesOfOneToThreeCharacters) {
    TempDir work;
    TempDir original;
    TempDir renamed;
    ASSERT_EQ(RunCli(work, "example --quiet '" + original.path().string() + "'").status, 0);
    testing::CopyWithShortAreaCodes(original.path(), renamed.path());
    ASSERT_TRUE(StudyFileExists(renamed.path(), "CLIMOTLK.DB"));
    ASSERT_TRUE(StudyFileExists(renamed.path(), "CLIMATE.S"));
    for (int method = 1; method <= 6; ++method) {
        const std::string run = " --quiet --method " + std::to_string(method);
        const CliRun a = RunCli(work, "calculate --dir '" + original.path().string() + "'" + run);
        const CliRun b = RunCli(work, "calculate --dir '" + renamed.path().string() + "'" + run);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << "method " << method << ": " << b.err;
        EXPECT_EQ(b.out, a.out) << "method " << method;
        EXPECT_GT(WeightLines(b.out), 50) << "method " << method;
    }
}

} // namespace
} // namespace tessaret
