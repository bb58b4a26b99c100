#include "cli/commands.h"

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"

#include <cstdio>
#include <fmt/format.h>
#include <stdexcept>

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
    "Results go to stdout; errors and remarks to stderr.\n";

int LastExitCode() {
    return g_exitCode;
}
void SetExitCode(int code) {
    g_exitCode = code;
}

void PrintError(std::string_view text) {
    std::fflush(stdout);
    fmt::print(stderr, "tessaret-cli: {}\n", text);
}

int ExitStatusOf(const std::exception& e) {
    if (const auto* file = dynamic_cast<const EFileError*>(&e)) {
        switch (file->Fault()) {
        case FileFault::Missing:
            return kExitMissing;
        case FileFault::Unwritable:
            return kExitUnwritable;
        case FileFault::Malformed:
            return kExitMalformed;
        }
    }
    // Numbers and probability statements out of range come from the text of
    // a study file.
    if (dynamic_cast<const std::range_error*>(&e) != nullptr ||
        dynamic_cast<const ESgnfDgtsErr*>(&e) != nullptr ||
        dynamic_cast<const ETooManyDgtsErr*>(&e) != nullptr) {
        return kExitMalformed;
    }
    return kExitInternal;
}

void RegisterCommands(CLI::App& app) {
    auto* version = app.add_subcommand("version", "print the program version");
    version->callback([] { std::puts("tessaret-cli 0.1.0"); });
    RegisterClimateCommands(app);
    RegisterEngineCommands(app);
    RegisterReportCommand(app);
}

} // namespace tessaret::cli
