#include "cli/commands.h"

#include <cstdio>

namespace tessaret::cli {

namespace {
int g_exitCode = 0;
} // namespace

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
}

} // namespace tessaret::cli
