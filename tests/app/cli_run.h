#pragma once
// Runs the built tessaret-cli as a user runs it, capturing its status and output.
#include "support/temp_dir.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace tessaret::testing {

struct CliRun {
    int status = -1; // exit status; -1 when ended by a signal
    std::string out;
    std::string err;
};

// `arguments` are appended to the program path as they stand; stdout and
// stderr go through files in `work`.
inline CliRun RunCli(const TempDir& work, const std::string& arguments) {
    const std::string command = std::string("'") + TESSARET_CLI + "' " + arguments + " > '" +
                                (work / "out.txt").string() + "' 2> '" +
                                (work / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = work.Read("out.txt");
    r.err = work.Read("err.txt");
    return r;
}

} // namespace tessaret::testing
