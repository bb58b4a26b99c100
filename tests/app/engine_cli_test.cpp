// tessaret-cli example, calculate and weights, run as a user runs them.
#include "cli_run.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "support/small_study.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tessaret {
namespace {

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
    EXPECT_NE(r.out.find("files extracted into"), std::string::npos);
    EXPECT_NE(r.out.find("constraints were actually used out of the 75 defined."),
              std::string::npos)
        << r.out;
    EXPECT_GT(WeightLines(r.out), 50);
    EXPECT_FALSE(StudyFileExists(study.path(), "ClimOtlk.$$$"));

    for (int method = 1; method <= 6; ++method) {
        r = RunCli(work, "calculate --dir " + dir + " --method " + std::to_string(method));
        EXPECT_TRUE(r.status == 0 || r.status == 7) << method << ": " << r.status << r.out << r.err;
        EXPECT_NE(r.out.find("actually used out of the"), std::string::npos) << method;
        EXPECT_GT(WeightLines(r.out), 50) << method;
    }

    // The readable twin is kept under the definition file's name: for people,
    // not for the engine.
    r = RunCli(work, "calculate --dir " + dir + " --method 3 --keep-definition --samples");
    ASSERT_TRUE(r.status == 0 || r.status == 7) << r.out << r.err;
    EXPECT_NE(study.Read("ClimOtlk.$$$").find("Optimization method used:"), std::string::npos);
    EXPECT_TRUE(StudyFileExists(study.path(), "Samples.$$$"));
    r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 70);
    EXPECT_NE(r.err.find("CLIMOTLK.$$$, line 5"), std::string::npos) << r.err;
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
    CliRun r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 4);
    // "&" followed by a blank is an accelerator mark, as in the message box.
    EXPECT_NE(r.out.find("There was an error in reading SIMULATE, CLIMOTLK,  CLIMATE files!"),
              std::string::npos)
        << r.out;
    r = RunCli(work, "calculate --dir " + dir);
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.out.find("No valid SIMULATE.$$$ file present."), std::string::npos) << r.out;
    EXPECT_EQ(RunCli(work, "calculate --method 7 --dir " + dir).status, 64);
    EXPECT_EQ(RunCli(work, "weights --max-optima 0 --dir " + dir).status, 64);
    empty.Write("ClimOtlk.$$$", "not a definition file\r\n");
    empty.Write("SIMULATE.$$$", "  1  1 2005  Forecast Start Date\r\n");
    r = RunCli(work, "weights --dir " + dir);
    EXPECT_EQ(r.status, 70);
    EXPECT_FALSE(r.err.empty());
}

} // namespace
} // namespace tessaret
