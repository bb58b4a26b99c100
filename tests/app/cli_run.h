// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built tessaret-cli as a user runs it, capturing its status and output.
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace tessaret::testing {

// A path as one shell word.
inline std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

struct CliRun {
    int status = -1; // exit status; -1 when ended by a signal
    std::string out;
    std::string err;
};

// Runs `program` (a shell word) with `arguments` appended as they stand;
// stdout and stderr go through files in `work` unless `out` or `err` name
// another place (such as /dev/full), which then reads as empty.
inline CliRun RunProgram(const TempDir& work, const std::string& program,
                         const std::string& arguments, const std::string& out = {},
                         const std::string& err = {}) {
    const std::string outPath = out.empty() ? (work / "out.txt").string() : out;
    const std::string errPath = err.empty() ? (work / "err.txt").string() : err;
    work.Write("out.txt", "");
    work.Write("err.txt", "");
    const std::string command =
        program + " " + arguments + " > '" + outPath + "' 2> '" + errPath + "'";
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = work.Read("out.txt");
    r.err = work.Read("err.txt");
    return r;
}

// tessaret-cli with `arguments`, as RunProgram.
inline CliRun RunCli(const TempDir& work, const std::string& arguments, const std::string& out = {},
                     const std::string& err = {}) {
    return RunProgram(work, std::string("'") + TESSARET_CLI + "'", arguments, out, err);
}

} // namespace tessaret::testing
