// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "foundation/version.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

namespace tessaret::cli {

namespace {

// The status of the command that ran. It stays 0 when no command sets it, and the last SetExitCode
// wins.
int g_exitCode = 0;

} // namespace

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    // This is the running executable's path. Where /proc/self/exe cannot be read, the working
    // directory is used instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

int LastExitCode() {
    return g_exitCode;
}
void SetExitCode(int code) {
    g_exitCode = code;
}

void PrintResultWithNotes(std::string_view result, const std::vector<std::string>& notes) {
    fmt::print("{}", result);
    // The flush puts the result ahead of the notes when stdout and stderr share one terminal.
    std::fflush(stdout);
    for (const std::string& note : notes) {
        fmt::print(stderr, "tessaret-cli: note: {}\n", Printable(note));
    }
    // This overrides any status set earlier in the command, since printing a result means success.
    SetExitCode(0);
}

bool OneFormatOnStdout(bool json, const std::string& csv) {
    if (json && csv == "-") {
        PrintError("--json and --csv - both write to stdout: choose one");
        SetExitCode(kExitUsage);
        return false;
    }
    return true;
}

void RegisterCommands(CLI::App& app) {
    auto* version = app.add_subcommand("version", "print the program version");
    version->callback([] { fmt::print("tessaret-cli {}\n", kProgramVersion); });
    RegisterClimateCommands(app);
    RegisterEngineCommands(app);
    RegisterReportCommand(app);
    RegisterStudyCommands(app);
    RegisterImportCommand(app);
    RegisterApplyCommand(app);
}

} // namespace tessaret::cli
