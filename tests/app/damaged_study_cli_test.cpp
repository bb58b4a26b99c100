// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli calculate on a complete study with each file cut short in
// turn: it ends with its exit status and a message, never by a signal, and
// changes no file of the study but the run's own outputs.
#include "support/seed_study.h"
#include "support/seed_weights.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kRunOutputs = {"VEZOZUVA.$$$", "EQUATION.$$$", "Samples.$$$",
                                           "ClimOtlk.$$$", "Cli$Otl$.$$$"};

const testing::SeedStudy& Study() {
    static const testing::SeedStudy study = testing::MakeStudyFiles([](const fs::path& d) {
        testing::WriteSeedStudy(d);
        testing::WriteSeedWeightsFiles(d);
    });
    return study;
}

// The exit status of `tessaret-cli calculate` in `dir`; -1 when it did not
// exit by itself.
int Calculate(const testing::TempDir& dir, const testing::TempDir& work) {
    const std::string command = std::string("'") + TESSARET_CLI + "' calculate --dir '" +
                                dir.path().string() + "' > '" + (work / "out.txt").string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(DamagedStudyCli, CalculateOnEveryFileCutShort) {
    testing::TempDir work;
    for (const auto& [name, bytes] : Study().Files) {
        for (const std::size_t cut : {std::size_t{0}, bytes.size() / 2}) {
            SCOPED_TRACE(name + " cut at " + std::to_string(cut));
            testing::TempDir dir;
            testing::SeedStudy damaged = Study();
            damaged.Files[name].resize(cut);
            for (const auto& [n, b] : damaged.Files) {
                testing::seed_detail::WriteBytes(dir / n, b);
            }
            const int status = Calculate(dir, work);
            // 0 computed, 1..8 a result code, 64..73 usage or a study file at fault;
            // 134 and above are signals passed through the shell
            EXPECT_GE(status, 0) << work.Read("out.txt");
            EXPECT_LT(status, 128) << work.Read("out.txt");
            testing::SeedStudy after = testing::FilesOf(dir.path());
            for (const auto& [n, b] : damaged.Files) {
                if (kRunOutputs.count(n) == 0) {
                    EXPECT_TRUE(after.Files.count(n) == 1 && after.Files[n] == b)
                        << n << " was changed or deleted";
                }
            }
        }
    }
}

} // namespace
} // namespace tessaret
