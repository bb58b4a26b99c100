// SPDX-License-Identifier: GPL-3.0-or-later
// What every command of tessaret-cli shares: the parser, --help and --version,
// `help [COMMAND]`, how a wrong command line is reported, and the last check
// that what was printed reached stdout and stderr. A command registered in
// RegisterCommands gets all of it, and appears in the help, the manual page
// and the shell completion without further work.
#include "cli/commands.h"
#include "foundation/version.h"

#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <string>

namespace tessaret::cli {

namespace {

// `tessaret-cli help [COMMAND]`: the help of the program or of one command.
void AddHelpCommand(CLI::App& app) {
    static std::string command;
    auto* help = app.add_subcommand("help", "print the help of the program or of COMMAND");
    help->add_option("COMMAND", command, "a command");
    help->callback([&app] {
        if (command.empty()) {
            // app.help() would give the help of this command, the one chosen.
            fmt::print("{}", app.get_formatter()->make_help(&app, app.get_name(),
                                                            CLI::AppFormatMode::Normal));
            return;
        }
        for (const CLI::App* sub : app.get_subcommands({})) {
            if (sub->check_name(command) && !sub->get_group().empty()) {
                fmt::print("{}", sub->help(app.get_name()));
                return;
            }
        }
        PrintError(
            fmt::format("'{}' is not a command; run tessaret-cli help for the commands", command));
        SetExitCode(kExitUsage);
    });
}

// --help-all: the program's help, then every command with its options under
// a heading "Command NAME:" of its own, the exit statuses last. The manual
// page is made from this text.
std::string HelpOfEveryCommand(const CLI::App& app) {
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app.get_formatter());
    if (!formatter) {
        return app.help("", CLI::AppFormatMode::All);
    }
    std::string text = formatter->make_description(&app) +
                       formatter->make_usage(&app, app.get_name()) +
                       formatter->make_groups(&app, CLI::AppFormatMode::Normal) +
                       formatter->make_subcommands(&app, CLI::AppFormatMode::Normal) + "\n";
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_group().empty()) {
            continue;
        }
        text +=
            fmt::format("Command {}:\n  {}\n\n", command->get_name(), command->get_description());
        text += formatter->make_usage(command, app.get_name() + " " + command->get_name());
        for (const bool positional : {true, false}) {
            for (const CLI::Option* option : command->get_options()) {
                const bool help =
                    option == command->get_help_ptr() || option == command->get_help_all_ptr();
                if (!help && option->nonpositional() != positional) {
                    text += formatter->make_option(option, positional);
                }
            }
        }
        text += "\n";
    }
    return text + app.get_footer();
}

// The exit status for a command line the parser refused, after saying why on
// stderr; 0 for --help and --version, which print on stdout.
int ReportParseError(CLI::App& app, const CLI::ParseError& e, int argc, char** argv) {
    const std::string name = e.get_name();
    if (name == "CallForHelp" || name == "CallForAllHelp" || name == "CallForVersion") {
        if (name == "CallForVersion") {
            fmt::print("{}\n", e.what());
        } else {
            fmt::print("{}", name == "CallForAllHelp" ? HelpOfEveryCommand(app) : app.help());
        }
        return 0;
    }
    // A first word that is no option and no command is named as such.
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands().empty()) {
        bool known = false;
        for (const CLI::App* command : app.get_subcommands({})) {
            known = known || command->check_name(argv[1]);
        }
        if (!known) {
            PrintError(fmt::format(
                "'{}' is not a command; run tessaret-cli --help for the commands", argv[1]));
            return kExitUsage;
        }
    }
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    const std::string helpCommand =
        chosen.empty() ? "tessaret-cli --help" : "tessaret-cli help " + chosen.front()->get_name();
    PrintError(fmt::format("{}; run {} for the usage", e.what(), helpCommand));
    return kExitUsage;
}

} // namespace

const char* const kExitStatusHelp =
    "Exit status:\n"
    "  0       success; for weights, calculate and example: the weights file was written\n"
    "          (result codes 0 and 7; code 7's remark goes to stderr)\n"
    "  1..6, 8 the weights run refused with this result code\n"
    "  64      wrong usage of the command line\n"
    "  65      a study file is malformed, or a study description breaks a rule (nothing\n"
    "          was written)\n"
    "  66      a study file is missing\n"
    "  69      a helper program is missing (tessaret-cli-pdf for report --pdf)\n"
    "  70      an internal error of the program\n"
    "  73      an output file cannot be written\n"
    "  74      writing to stdout or stderr failed (a full disk, a closed pipe)\n"
    "  75      another weights computation is running in the study; try again later\n"
    "Results go to stdout; errors and remarks to stderr.\n";

namespace {

int ParseAndRun(int argc, char** argv) {
    CLI::App app{"tessaret-cli: weights from climate outlooks, without the desktop",
                 "tessaret-cli"};
    app.require_subcommand(0, 1);
    app.set_version_flag("-V,--version", std::string("tessaret-cli ") + kProgramVersion,
                         "print the version and exit");
    app.set_help_all_flag("--help-all", "print the help of every command and exit");
    app.footer(kExitStatusHelp);
    RegisterCommands(app);
    AddHelpCommand(app);
    AddCompletionCommand(app);
    for (CLI::App* command : app.get_subcommands({})) {
        command->footer(kExitStatusHelp);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ReportParseError(app, e, argc, argv);
    }
    if (app.get_subcommands().empty()) {
        PrintError("a command is required; the commands are:");
        fmt::print("{}", app.help());
        return kExitUsage;
    }
    return LastExitCode();
}

} // namespace

int RunCommandLine(int argc, char** argv) {
    int code = 0;
    try {
        code = ParseAndRun(argc, argv);
    } catch (const std::exception& e) {
        // Printing the help or a result on a stdout that cannot take it.
        if (OutputFailed()) {
            NoteOutputError(e);
        } else {
            PrintError(e.what());
        }
        code = ExitStatusOf(e);
    }
    return FinishOutput(code);
}

} // namespace tessaret::cli
