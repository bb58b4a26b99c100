// Headless weight computation and file tools, for batch use and tests.
#include "cli/commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <string>

int main(int argc, char** argv) {
    namespace cli = tessaret::cli;
    CLI::App app{"tessaret-cli: weights from climate outlooks, without the desktop"};
    app.require_subcommand(1);
    app.footer(cli::kExitStatusHelp);
    cli::RegisterCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A first word that is no option and no command is named as such.
        if (argc > 1 && argv[1][0] != '-' && app.get_subcommands().empty()) {
            bool known = false;
            for (const CLI::App* command : app.get_subcommands({})) {
                known = known || command->check_name(argv[1]);
            }
            if (!known) {
                cli::PrintError(fmt::format(
                    "'{}' is not a command; run tessaret-cli --help for the commands", argv[1]));
                return cli::kExitUsage;
            }
        }
        const int rc = app.exit(e);
        return rc == 0 ? 0 : cli::kExitUsage;
    }
    return cli::LastExitCode();
}
