// SPDX-License-Identifier: GPL-3.0-or-later
// One study, many processes: runs and reports at the same time, and a second
// user after the first one's run was killed.
#include "cli_processes.h"
#include "foundation/study_lock.h"

#include <cmath>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessaret {
namespace {

using testing::Cli;
using testing::Ran;
using testing::TempDir;
using testing::WithDir;
namespace fs = std::filesystem;

// The "year weight" lines of a result, as numbers.
std::map<int, double> PrintedWeights(const std::string& out) {
    std::map<int, double> weights;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int year = 0;
        double weight = 0;
        std::string rest;
        // A year without complete data (-9.999999) has no weight in a report.
        if (words >> year >> weight && !(words >> rest) && year > 1000 && weight > -9) {
            weights[year] = weight;
        }
    }
    return weights;
}

std::map<int, double> ReportedWeights(const std::string& json) {
    std::map<int, double> weights;
    const nlohmann::json report = nlohmann::json::parse(json);
    for (const auto& year : report.at("years")) {
        if (year.at("weight").is_number()) {
            weights[year.at("year").get<int>()] = year.at("weight").get<double>();
        }
    }
    return weights;
}

bool Near(const std::map<int, double>& a, const std::map<int, double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [year, weight] : a) {
        if (!b.contains(year) || std::abs(b.at(year) - weight) > 1e-6) {
            return false;
        }
    }
    return true;
}

// Runs of two methods and reports, all at once on one study: every run
// prints the weights of its own method, every report the weights of one run.
TEST(SharedStudy, RunsAndReportsAtOnceEachShowOneRun) {
    TempDir work;
    const fs::path study = work / "study";
    testing::Example(work.path(), study, "--method 1");
    std::map<int, std::map<int, double>> expected;
    for (int method : {2, 4}) {
        const Ran r = Cli(work.path(), "calculate --quiet --method " + std::to_string(method) +
                                           " --dir " + WithDir("{dir}", study));
        ASSERT_EQ(r.status, 0) << r.err;
        expected[method] = PrintedWeights(r.out);
        ASSERT_FALSE(expected[method].empty());
    }
    ASSERT_FALSE(Near(expected[2], expected[4]));

    constexpr int kEach = 6;
    std::vector<Ran> runs(kEach);
    std::vector<Ran> reports(kEach);
    std::vector<std::thread> threads;
    for (int i = 0; i < kEach; ++i) {
        threads.emplace_back([&, i] {
            runs[static_cast<std::size_t>(i)] =
                Cli(work.path(),
                    "calculate --method " + std::to_string(2 + 2 * (i % 2)) + " --dir " +
                        WithDir("{dir}", study),
                    0, nullptr, "run" + std::to_string(i));
        });
        threads.emplace_back([&, i] {
            reports[static_cast<std::size_t>(i)] =
                Cli(work.path(), "report --json --dir " + WithDir("{dir}", study), 0, nullptr,
                    "report" + std::to_string(i));
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    int computed = 0;
    int reported = 0;
    for (int i = 0; i < kEach; ++i) {
        const Ran& run = runs[static_cast<std::size_t>(i)];
        // A run that waited past the lock's wait is refused: "try again".
        if (run.status == 75) {
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        ++computed;
        const int method = 2 + 2 * (i % 2);
        EXPECT_NE(run.out.find("Method " + std::to_string(method) + ":"), std::string::npos);
        EXPECT_TRUE(Near(PrintedWeights(run.out), expected[method]))
            << "run " << i << " printed another run's weights:\n"
            << run.out;
        const Ran& report = reports[static_cast<std::size_t>(i)];
        if (report.status == 75) {
            EXPECT_NE(report.err.find("a run is in progress"), std::string::npos) << report.err;
            continue;
        }
        ASSERT_EQ(report.status, 0) << report.err;
        ++reported;
        const std::map<int, double> shown = ReportedWeights(report.out);
        EXPECT_TRUE(Near(shown, expected[2]) || Near(shown, expected[4]))
            << "report " << i << " showed weights of no run:\n"
            << report.out;
    }
    EXPECT_GT(computed, 0);
    EXPECT_GT(reported + computed, 1);
}

// User A's run is killed in a folder shared with user B: B's runs and
// reports work all the same, with A's lock file and files left behind.
TEST(SharedStudy, AnotherUserCarriesOnAfterAKilledRun) {
#ifdef TESSARET_SANITIZED
    GTEST_SKIP() << "the kill shim cannot be preloaded before the sanitizer runtime";
#endif
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as a second user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "no user 'nobody' to act as the second user";
    }
    TempDir work;
    fs::permissions(work.path(), fs::perms::all);
    const fs::path study = work / "study";
    testing::Example(work.path(), study, "--method 1 --keep-definition");
    fs::permissions(study, fs::perms::all);
    // A's next run dies half-way, leaving its files with A's (a strict) mode.
    const mode_t saved = ::umask(022);
    const Ran killed =
        Cli(work.path(), "calculate --method 2 --samples --dir " + WithDir("{dir}", study), 3);
    EXPECT_EQ(killed.status, -1) << killed.out << killed.err;
    // A lock file left by an older program, readable only.
    if (!fs::exists(study / kStudyLockFileName)) {
        std::ofstream(study / kStudyLockFileName).put('\n');
    }
    fs::permissions(study / kStudyLockFileName, fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    ::umask(saved);

    const fs::path output = work / "b";
    fs::create_directory(output);
    fs::permissions(output, fs::perms::all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0) {
            std::_Exit(100);
        }
        const Ran run = Cli(output, "calculate --method 2 --dir " + WithDir("{dir}", study));
        if (run.status != 0) {
            std::_Exit(101);
        }
        const Ran report = Cli(output, "report --dir " + WithDir("{dir}", study), 0, nullptr, "r");
        std::_Exit(report.status == 0 ? 0 : 102);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << testing::Slurp(output / "err.txt") << testing::Slurp(output / "errr.txt");
    // B's weights are the file now, and A can go on after B.
    struct stat st {};
    ASSERT_EQ(::stat((study / "VEZOZUVA.$$$").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    const Ran again = Cli(work.path(), "calculate --quiet --dir " + WithDir("{dir}", study));
    EXPECT_EQ(again.status, 0) << again.err;
}

} // namespace
} // namespace tessaret
