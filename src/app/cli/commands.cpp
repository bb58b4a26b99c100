#include "cli/commands.h"

#include <cstdio>
#include <filesystem>

namespace tessaret::cli {

namespace {

int g_exitCode = 0;

} // namespace

const char* const kExitStatusHelp =
    "Exit status:\n"
    "  0       success; for weights, calculate and example: the weights file was written\n"
    "          (result codes 0 and 7; code 7's remark goes to stderr)\n"
    "  1..6, 8 the weights run refused with this result code\n"
    "  64      wrong usage of the command line\n"
    "  65      a study file is malformed\n"
    "  66      a study file is missing\n"
    "  70      an internal error of the program\n"
    "  73      an output file cannot be written\n"
    "  75      another weights computation is running in the study; try again later\n"
    "Results go to stdout; errors and remarks to stderr.\n";

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

int LastExitCode() {
    return g_exitCode;
}
void SetExitCode(int code) {
    g_exitCode = code;
}

void RegisterCommands(CLI::App& app) {
    auto* version = app.add_subcommand("version", "print the program version");
    version->callback([] { std::puts("tessaret-cli 0.1.0"); });
    RegisterClimateCommands(app);
    RegisterEngineCommands(app);
    RegisterReportCommand(app);
    RegisterApplyCommand(app);
}

} // namespace tessaret::cli
