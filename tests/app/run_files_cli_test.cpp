// SPDX-License-Identifier: GPL-3.0-or-later
// The files of one run, as the commands leave them when writing fails, when
// a run holds the study, and the exit statuses and messages of such faults.
#include "cli_run.h"
#include "engine/engine_files.h"
#include "engine/run_record.h"
#include "foundation/files.h"
#include "foundation/study_lock.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::Quoted;
using testing::RunCli;
using testing::TempDir;

// No file may grow past `blocks` of 512 bytes, as on a full disk (the signal
// that would end the command is ignored, so the write fails instead).
std::string FullDisk(int blocks) {
    return "; trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; '" + TESSARET_CLI + "' ";
}

// A run that cannot write one of its files leaves the previous run whole:
// weights, equations, kept definition and record, and the report still
// shows that run.
TEST(RunFilesCli, AFailedRunLeavesThePreviousRunWhole) {
    TempDir work;
    TempDir study;
    const std::string dir = "--dir " + Quoted(study.path());
    ASSERT_EQ(
        RunCli(work, "example --quiet --keep-definition --method 1 " + Quoted(study.path())).status,
        0);
    const char* files[] = {kWeightsFileName, kEquationFileName, "ClimOtlk.$$$", kRunRecordFile};
    std::vector<std::string> before;
    for (const char* name : files) {
        before.push_back(study.Read(name));
    }
    EXPECT_EQ(CheckGeneration(study.path()), GenerationState::Consistent);
    fs::permissions(study / kWeightsFileName, fs::perms::owner_read | fs::perms::group_read);
    CliRun r = RunCli(work, "calculate --method 2 " + dir);
    EXPECT_EQ(r.status, 73) << r.err;
    EXPECT_NE(r.err.find("VEZOZUVA.$$$: the file is read-only"), std::string::npos) << r.err;
    fs::permissions(study / kWeightsFileName, fs::perms::owner_write, fs::perm_options::add);
    // A full disk, in the command line's own shell.
    const std::string full = "cd " + Quoted(work.path()) + FullDisk(4);
    const int status =
        std::system((full + "calculate --method 2 " + dir + " > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 73);
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(study.Read(files[i]), before[i]) << files[i];
    }
    r = RunCli(work, "report " + dir);
    EXPECT_EQ(r.status, 0) << r.err;

    // A run's files replaced one by one and a report between them: refused.
    study.Write(kEquationFileName, "another run's equations\r\n");
    r = RunCli(work, "report --json " + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find(kMixedGenerationMessage), std::string::npos) << r.err;
    // A definition file the record does not list is not the run's: a run
    // that did not keep its definition.
    ASSERT_EQ(RunCli(work, "calculate --quiet --method 2 " + dir).status, 0);
    EXPECT_FALSE(StudyFileExists(study.path(), "ClimOtlk.$$$"));
    study.Write("ClimOtlk.$$$", before[2]);
    r = RunCli(work, "report " + dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Method: Minimize sum of squared deviations of weights from unity, "
                         "using all years"),
              std::string::npos)
        << r.out;
}

// Readers, and the commands that change a study's settings, wait for a run
// that holds the study, then say so and change nothing.
TEST(RunFilesCli, ReadersWaitForARunThenSaySo) {
    TempDir work;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example --quiet " + Quoted(study.path())).status, 0);
    work.Write("traces.csv", "year,flow\n1990,5\n");
    work.Write("description.json", R"({"simulation": {"forecast_length": 3}})");
    const std::string settings = study.Read("SIMULATE.$$$");
    const auto run = StudyLock::Acquire(study.path(), kStudyLockWait);
    ASSERT_TRUE(run.has_value());
    const std::string dir = " --dir " + Quoted(study.path());
    const std::vector<std::string> commands = {
        "report" + dir, "describe" + dir, "apply --traces " + Quoted(work / "traces.csv") + dir,
        "configure" + dir + " " + Quoted(work / "description.json"),
        "simulate --start 2025-07-01 --length 3" + dir};
    // All at once: each waits for the lock before it gives up.
    std::string together = "cd " + Quoted(work.path()) + ";";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        together += fmt::format(" ('{}' {} > out{} 2> err{}; echo $? > status{}) &", TESSARET_CLI,
                                commands[i], i, i, i);
    }
    ASSERT_EQ(std::system((together + " wait").c_str()), 0);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string err = work.Read(fmt::format("err{}", i));
        EXPECT_EQ(work.Read(fmt::format("status{}", i)), "75\n") << commands[i];
        EXPECT_NE(err.find("a run is in progress"), std::string::npos) << commands[i] << err;
        EXPECT_EQ(work.Read(fmt::format("out{}", i)), "") << commands[i];
    }
    EXPECT_EQ(study.Read("SIMULATE.$$$"), settings);
}

TEST(RunFilesCli, StatusesAndMessagesOfFaults) {
    TempDir work;
    TempDir study;
    const std::string dir = "--dir " + Quoted(study.path());
    ASSERT_EQ(RunCli(work, "example --quiet " + Quoted(study.path())).status, 0);
    const std::string full = "cd " + Quoted(work.path()) + FullDisk(1);
    auto inFullDisk = [&](const std::string& arguments) {
        const int status = std::system((full + arguments + " > out.txt 2> err.txt").c_str());
        return CliRun{WEXITSTATUS(status), work.Read("out.txt"), work.Read("err.txt")};
    };

    // A conversion that cannot write its output: 73 with the system's reason.
    const std::vector<std::string> texts = ListMatching(study.path(), "ASCIDATA.*");
    ASSERT_FALSE(texts.empty());
    const std::string area = texts[0].substr(9);
    DeleteStudyFile(study.path(), "CLIMATE." + area);
    CliRun r = inFullDisk("convert-to-climate " + dir + " " + area);
    EXPECT_EQ(r.status, 73) << r.out << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_FALSE(StudyFileExists(study.path(), "CLIMATE." + area));

    // A missing climate file is the run's code 3 in both commands.
    r = RunCli(work, "calculate " + dir);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("CLIMATE." + area), std::string::npos) << r.err;
    ASSERT_EQ(RunCli(work, "convert-to-climate " + dir + " " + area).status, 0);

    // report --csv on a full disk writes neither file.
    r = inFullDisk("report " + dir + " --csv " + Quoted(work / "w.csv"));
    EXPECT_EQ(r.status, 73) << r.err;
    EXPECT_FALSE(fs::exists(work / "w.csv"));
    EXPECT_FALSE(fs::exists(work / "w-constraints.csv"));

    // A weight no run writes is refused with its file and line, never
    // printed as a number JSON does not have.
    std::string weights = study.Read(kWeightsFileName);
    const std::size_t third = SplitLines(weights)[0].size() + SplitLines(weights)[1].size() + 4;
    weights.replace(third + 6, 10, "99999999.000000");
    study.Write(kWeightsFileName, weights);
    DeleteStudyFile(study.path(), kRunRecordFile);
    r = RunCli(work, "report --json " + dir);
    EXPECT_EQ(r.status, 65) << r.out;
    EXPECT_NE(r.err.find("VEZOZUVA.$$$"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: the weight 99999999.000000 is out of range"), std::string::npos)
        << r.err;

    // A line end in the study's path stays escaped on the "Weights file:"
    // line and the "Study:" line of report and apply.
    const fs::path odd = work / "odd\nname";
    ASSERT_EQ(RunCli(work, "example --quiet " + Quoted(odd)).status, 0);
    r = RunCli(work, "calculate --dir " + Quoted(odd));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("odd\\x0aname/VEZOZUVA.$$$\n"), std::string::npos) << r.out;
    work.Write("traces.csv", "year,flow\n1990,5\n");
    for (const std::string& reader :
         {std::string("report"), "apply --traces " + Quoted(work / "traces.csv")}) {
        r = RunCli(work, reader + " --dir " + Quoted(odd));
        ASSERT_EQ(r.status, 0) << reader << r.err;
        EXPECT_NE(r.out.find("Study: " + (work / "odd\\x0aname\n").string()), std::string::npos)
            << reader << r.out;
    }
}

} // namespace
} // namespace tessaret
