// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tessaret-cli run as a separate process, optionally with the kill shim
// preloaded, for the crash, concurrency and shared-folder tests.
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tessaret::testing {

namespace fs = std::filesystem;

struct Ran {
    int status = -1; // exit status; -1 when killed
    std::string out;
    std::string err;
};

inline std::string Slurp(const fs::path& path) {
    return ReadWholeFile(path, std::uintmax_t{1} << 30).value_or("");
}

// Runs tessaret-cli with `arguments`; with `crashAt` > 0 it is killed just
// before its crashAt-th counted call, with `count` the shim writes how many
// calls it made there.
inline Ran Cli(const fs::path& work, const std::string& arguments, long crashAt = 0,
               const fs::path* count = nullptr, const std::string& tag = "") {
    // The shim only where a run is to be killed or counted: it cannot be
    // preloaded into a sanitized program, which the other runs may be.
    std::string env;
    if (crashAt > 0 || count != nullptr) {
        env = std::string("LD_PRELOAD='") + KILL_SHIM + "' ";
    }
    if (crashAt > 0) {
        env += "TESSARET_CRASH_AT=" + std::to_string(crashAt) + " ";
    }
    if (count != nullptr) {
        env += "TESSARET_CRASH_COUNT='" + count->string() + "' ";
    }
    const std::string command = env + "'" + TESSARET_CLI + "' " + arguments + " > '" +
                                (work / ("out" + tag + ".txt")).string() + "' 2> '" +
                                (work / ("err" + tag + ".txt")).string() + "'";
    const int raw = std::system(command.c_str());
    Ran r;
    // A shell reports a child killed by a signal as 128 + the signal.
    r.status = WIFEXITED(raw) && WEXITSTATUS(raw) < 128 ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(work / ("out" + tag + ".txt"));
    r.err = Slurp(work / ("err" + tag + ".txt"));
    return r;
}

inline std::string WithDir(std::string arguments, const fs::path& dir) {
    const std::string quoted = "'" + dir.string() + "'";
    for (std::size_t at = arguments.find("{dir}"); at != std::string::npos;
         at = arguments.find("{dir}")) {
        arguments.replace(at, 5, quoted);
    }
    return arguments;
}

inline void Example(const fs::path& work, const fs::path& dir, const std::string& options) {
    const Ran made = Cli(work, "example --quiet --force " + options + " " + WithDir("{dir}", dir));
    ASSERT_EQ(made.status, 0) << made.out << made.err;
}

} // namespace tessaret::testing
