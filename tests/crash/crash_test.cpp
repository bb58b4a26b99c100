// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that replaces study files is killed at each of its writes,
// flushes, renames and deletions in turn (the preloaded kill shim counts them
// and sends SIGKILL before the chosen one). After each kill every file the
// command replaces is either as it was or as an uninterrupted run leaves it,
// `report` shows no mix of two runs (it reports one run or refuses), the files
// of one generation are all old or all new once `report` has taken the
// study's lock (it puts back an interrupted generation), and the same
// command then succeeds.
//
// To add a command: write a Scenario in CrashScenarios below: `prepare` makes
// the study as it is before the command, `arguments` the command line ("{dir}"
// stands for the study), `files` the files the command replaces. Nothing else
// changes.
#include "cli_processes.h"
#include "engine/engine_files.h"
#include "engine/run_record.h"
#include "foundation/files.h"
#include "support/seed_definition.h"
#include "support/seed_study.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

namespace tessaret {
namespace {

using testing::Cli;
using testing::Ran;
using testing::Slurp;
using testing::TempDir;
using testing::WithDir;
namespace fs = std::filesystem;

struct Scenario {
    std::string name;
    std::function<void(const TempDir& work, const fs::path& dir)> prepare;
    std::string arguments;
    std::vector<std::string> files;
    // The files are one generation: once the next reader has taken the
    // study's lock, they are all old or all new.
    bool together = false;
};

// The file's bytes; nullopt when it is absent.
using Snapshot = std::map<std::string, std::optional<std::string>>;

Snapshot Take(const fs::path& dir, const Scenario& s) {
    Snapshot shot;
    for (const std::string& name : s.files) {
        const auto path = FindCaseInsensitive(dir / name);
        shot[name] = path ? std::optional(Slurp(*path)) : std::nullopt;
    }
    return shot;
}

// A record is new when it lists the files of the uninterrupted run: its id
// and time differ from run to run.
bool SameRun(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) {
        return a == b;
    }
    try {
        return ParseRunRecord(*a, "a").Files == ParseRunRecord(*b, "b").Files;
    } catch (const EFileError&) {
        return false;
    }
}

// An import note is new when it tells the same import: only the time it
// was made differs from run to run.
std::optional<std::string> WithoutImportTime(std::optional<std::string> note) {
    if (note) {
        const std::size_t at = note->find("Imported: ");
        note->erase(at == std::string::npos ? note->size() : at);
    }
    return note;
}

bool Is(const std::string& name, const std::optional<std::string>& now,
        const std::optional<std::string>& then) {
    if (name == kRunRecordFile) {
        return SameRun(now, then);
    }
    if (name.starts_with("IMPORT.")) {
        return WithoutImportTime(now) == WithoutImportTime(then);
    }
    return now == then;
}

void CheckScenario(const Scenario& s) {
    SCOPED_TRACE(s.name);
    TempDir work;
    const fs::path base = work / "base";
    fs::create_directory(base);
    s.prepare(work, base);
    const Snapshot before = Take(base, s);

    const fs::path reference = work / "reference";
    fs::copy(base, reference, fs::copy_options::recursive);
    const fs::path countFile = work / "count.txt";
    const Ran clean = Cli(work.path(), WithDir(s.arguments, reference), 0, &countFile);
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    const Snapshot after = Take(reference, s);
    const long calls = std::stol(Slurp(countFile));
    ASSERT_GT(calls, 0);

    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(calls));
        const fs::path dir = work / ("killed" + std::to_string(n));
        fs::copy(base, dir, fs::copy_options::recursive);
        const Ran killed = Cli(work.path(), WithDir(s.arguments, dir), n);
        EXPECT_EQ(killed.status, -1) << killed.out << killed.err;
        const Snapshot now = Take(dir, s);
        for (const std::string& name : s.files) {
            EXPECT_TRUE(Is(name, now.at(name), before.at(name)) ||
                        Is(name, now.at(name), after.at(name)))
                << name << " is neither the old nor the new file";
        }
        // The report shows one run's weights and equations, or refuses; taking
        // the study's lock, it has put back an interrupted generation.
        const Ran report = Cli(work.path(), "report --json --dir " + WithDir("{dir}", dir));
        const Snapshot settled = Take(dir, s);
        const bool touchesWeights = settled.contains(kWeightsFileName);
        if (report.status == 0 && touchesWeights) {
            const bool oldWeights = settled.at(kWeightsFileName) == before.at(kWeightsFileName);
            const bool oldEquations = settled.at(kEquationFileName) == before.at(kEquationFileName);
            EXPECT_EQ(oldWeights, oldEquations) << "the report showed a mix";
        } else if (report.status == 66 && touchesWeights) {
            // No run has left weights in the study yet.
            EXPECT_FALSE(settled.at(kWeightsFileName).has_value()) << report.err;
        } else if (report.status != 0 && touchesWeights) {
            EXPECT_EQ(report.status, 65) << report.err;
            EXPECT_NE(report.err.find(kMixedGenerationMessage), std::string::npos) << report.err;
        }
        if (s.together) {
            const auto all = [&](const Snapshot& of) {
                return std::all_of(s.files.begin(), s.files.end(), [&](const std::string& name) {
                    return Is(name, settled.at(name), of.at(name));
                });
            };
            EXPECT_TRUE(all(before) || all(after)) << "old and new files side by side";
        }
        const Ran again = Cli(work.path(), WithDir(s.arguments, dir));
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        const Snapshot done = Take(dir, s);
        for (const std::string& name : s.files) {
            EXPECT_TRUE(Is(name, done.at(name), after.at(name))) << name << " after the rerun";
        }
        fs::remove_all(dir);
    }
}

const std::vector<std::string> kRunFiles = {kWeightsFileName, kEquationFileName, kSamplesFileName,
                                            "ClimOtlk.$$$",   "Cli$Otl$.$$$",    kRunRecordFile};

std::vector<Scenario> CrashScenarios() {
    return {
        {"calculate",
         [](const TempDir& work, const fs::path& dir) {
             testing::Example(work.path(), dir, "--method 4 --keep-definition");
         },
         "calculate --quiet --method 2 --samples --dir {dir}", kRunFiles},
        {"weights",
         [](const TempDir&, const fs::path& dir) {
             // The small study the program's own writers make, with the
             // engine's definition file; no run has computed it yet.
             testing::WriteSeedStudy(dir);
             testing::WriteSeedDefinition(dir, 2);
         },
         "weights --quiet --samples --dir {dir}", kRunFiles},
        {"convert-to-climate",
         [](const TempDir& work, const fs::path& dir) {
             testing::Example(work.path(), dir, "--method 2");
             const std::vector<std::string> texts = ListMatching(dir, "ASCIDATA.*");
             ASSERT_FALSE(texts.empty());
             fs::rename(dir / texts[0], dir / "ASCIDATA.ONE");
             DeleteStudyFile(dir, "CLIMATE.ONE");
         },
         "convert-to-climate --dir {dir} ONE",
         {"CLIMATE.ONE"}},
        {"report --csv",
         [](const TempDir& work, const fs::path& dir) {
             testing::Example(work.path(), dir, "--method 4");
             ASSERT_EQ(Cli(work.path(), "report --dir " + WithDir("{dir} --csv {dir}/out.csv", dir))
                           .status,
                       0);
             ASSERT_EQ(
                 Cli(work.path(), "calculate --quiet --method 2 --dir " + WithDir("{dir}", dir))
                     .status,
                 0);
         },
         "report --dir {dir} --csv {dir}/out.csv",
         {"out.csv", "out-constraints.csv", "out-products.csv", "out-years.csv", kWeightsFileName,
          kEquationFileName}},
        {"configure",
         [](const TempDir& work, const fs::path& dir) {
             // The example's description configured into a folder holding
             // only its climate records: every window's files are written.
             const fs::path source = work / "source";
             testing::Example(work.path(), source, "--method 2");
             const Ran described = Cli(work.path(), "describe --dir " + WithDir("{dir}", source));
             ASSERT_EQ(described.status, 0) << described.err;
             WriteFileAtomicallyOrThrow(dir / "description.json", described.out);
             for (const std::string& name : ListMatching(source, "*")) {
                 if (name.starts_with("CLIMATE.") || name.starts_with("ASCIDATA.")) {
                     fs::copy_file(source / name, dir / name);
                 }
             }
         },
         "configure --dir {dir} {dir}/description.json",
         {"SIMULATE.$$$", "DSTRBTNS.$$$", "LINPUSER.$$$", "MXDAREAS.$$$", "PRIORITY.$$$",
          "CLIMOTLK.DUB", "OTLKSETS.DUB", "OTLKUSER.DUB", "OTLKEC1.DUB", "CLIMOTLK.VAL",
          "OTLKSETS.VAL"},
         true},
        {"import",
         [](const TempDir& work, const fs::path& dir) {
             WriteFileAtomicallyOrThrow(dir / "hill.csv",
                                        "date,tmax,tmin,rain\n2000-01-01,10.0,5.0,1.0\n"
                                        "2000-01-02,11.0,5.0,0\n2000-01-04,12.0,6.0,0\n");
             const Ran first = Cli(work.path(), WithDir("import --dir {dir} --area HL --to "
                                                        "2000-01-02 {dir}/hill.csv",
                                                        dir));
             ASSERT_EQ(first.status, 0) << first.err;
         },
         "import --dir {dir} --area HL --force --fill-single-days {dir}/hill.csv",
         {"ASCIDATA.HL", "CLIMATE.HL", "IMPORT.HL"},
         true},
    };
}

TEST(CrashTest, EveryKillLeavesOneRunsFiles) {
#ifdef TESSARET_SANITIZED
    GTEST_SKIP() << "the kill shim cannot be preloaded before the sanitizer runtime";
#endif
    for (const Scenario& s : CrashScenarios()) {
        CheckScenario(s);
    }
}

} // namespace
} // namespace tessaret
