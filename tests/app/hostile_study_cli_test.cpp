// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli on studies that hold what no study should: FIFOs and devices
// in place of study files, escape sequences in names, a second run.
#include "constraints/mixed_areas_file.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "foundation/study_lock.h"
#include "support/file_faults.h"
#include "support/small_study.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct CliResult {
    int status = -1; // 124: still running after the time limit; -1: a signal
    std::string out; // stdout and stderr
};

// Runs tessaret-cli with a time limit, so that a run that blocks fails the
// test instead of hanging it.
CliResult RunCliFor(const TempDir& work, const std::string& arguments) {
    const std::string command = std::string("timeout 60 '") + TESSARET_CLI + "' " + arguments +
                                " > '" + (work / "out.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, work.Read("out.txt")};
}

std::string Dir(const TempDir& study) {
    return "--dir '" + study.path().string() + "'";
}

void WriteStudy(const TempDir& study) {
    testing::WriteSmallClimate(study, "ABC");
    testing::WriteSmallSettings(study, {"ABC"});
    testing::WriteSmallAreaInfo(
        study, "ABC", {testing::JanMar(3, 0, 333, 250), testing::JanMar(14, 667, 1000, 400)});
    WriteMixedAreas(study.path(), {"ABC"});
    DefinitionInput in;
    in.Areas = {"ABC"};
    in.Ranked = {{testing::JanMar(3, 0, 333, 250), 1, 1, 0, 1, true}};
    WriteDefinitionFiles(study.path(), in);
    study.Write("ASCIDATA.ABC", "1 1 1990\n1 1 1990\n5 6\n");
}

// Each study file the commands read, replaced by a FIFO and by a link to
// /dev/zero: the command ends at once, naming the file.
TEST(HostileStudyCli, FifosAndDevicesInPlaceOfStudyFilesAreUnreadable) {
    const struct {
        const char* file;
        const char* command;
    } cases[] = {
        {"SIMULATE.$$$", "calculate"},
        {"PRIORITY.$$$", "calculate"},
        {"DSTRBTNS.$$$", "calculate"},
        {"MXDAREAS.$$$", "calculate"},
        {"LINPUSER.$$$", "calculate"},
        {"ClimOtlk.$$$", "weights"},
        {"ASCIDATA.ABC", "convert-to-climate ABC"},
    };
    TempDir work;
    for (const auto& c : cases) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (fifo ? " as a FIFO" : " linked to /dev/zero"));
            TempDir study;
            WriteStudy(study);
            fs::remove(study / c.file);
            if (fifo) {
                testing::MakeFifo(study / c.file);
            } else {
                testing::LinkToDevZero(study / c.file);
            }
            const CliResult r = RunCliFor(work, std::string(c.command) + " " + Dir(study));
            EXPECT_NE(r.status, 124) << "still running after a minute";
            EXPECT_GT(r.status, 0) << r.out;
            EXPECT_LT(r.status, 124) << r.out;
            EXPECT_NE(r.out.find(c.file), std::string::npos) << r.out;
        }
    }
}

// Names and contents of study files reach the terminal with their control
// characters escaped: a file cannot send escape sequences through the tool.
TEST(HostileStudyCli, ControlCharactersFromTheStudyAreShownEscaped) {
    TempDir work;
    TempDir study;
    testing::WriteSmallSettings(study, {"A\x1b[2JB"});
    CliResult r = RunCliFor(work, "summary " + Dir(study));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("a\\x1b[2jb "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);

    study.Write("SIMULATE.$$$", "\x1b]0;title\x07 \xc2\x9b"
                                "31m \xc3\xa9\r\n");
    r = RunCliFor(work, "summary " + Dir(study));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("\\x1b]0;title\\x07"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find_first_of("\x1b\x07"), std::string::npos) << r.out;
}

// Another run holds the study: both commands wait briefly, then refuse with
// their own exit status and leave the study as it was.
TEST(HostileStudyCli, ASecondRunOnTheStudyIsRefused) {
    TempDir work;
    TempDir study;
    WriteStudy(study);
    const std::string definition = study.Read("ClimOtlk.$$$");
    {
        const std::optional<StudyLock> other =
            StudyLock::Acquire(study.path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.has_value());
        for (const char* command : {"calculate", "weights"}) {
            const CliResult r = RunCliFor(work, std::string(command) + " " + Dir(study));
            EXPECT_EQ(r.status, 75) << command << ": " << r.out;
            EXPECT_NE(
                r.out.find("Another weights computation is running in " + study.path().string()),
                std::string::npos)
                << r.out;
        }
        EXPECT_TRUE(study.Read("ClimOtlk.$$$") == definition) << "the definition file changed";
        EXPECT_FALSE(StudyFileExists(study.path(), "VEZOZUVA.$$$"));
    }
    const CliResult r = RunCliFor(work, "calculate " + Dir(study));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(StudyFileExists(study.path(), kStudyLockFileName));
}

} // namespace
} // namespace tessaret
