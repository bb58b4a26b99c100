// Headless weight computation and file tools, for batch use and tests.
#include "cli/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"tessaret-cli: weights from climate outlooks, without the desktop"};
    app.require_subcommand(1);
    tessaret::cli::RegisterCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : tessaret::cli::kExitUsage;
    }
    return tessaret::cli::LastExitCode();
}
