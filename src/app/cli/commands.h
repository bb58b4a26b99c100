// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands of tessaret-cli. Each command lives in its own file under cli/ and
// registers itself in RegisterCommands (commands.cpp). What all commands share
// is done once, in command_line.cpp: --help, --help-all, --version, `help
// COMMAND`, usage errors (64, one line naming the wrong word), the exit status
// table in every help, and the final check of stdout and stderr (74). A
// command only prints its result on stdout (fmt::print), reports errors with
// PrintError (every line prefixed "tessaret-cli: ") and sets its status with
// SetExitCode, inside Guarded. Its options appear in the manual page and the
// bash completion by themselves.
//
// Exit statuses, for scripts: 0 weights or files written; 1..6 and 8 the
// weights run's result code when the run refused; the common sysexits values
// for the rest.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret::cli {

inline constexpr int kExitUsage = 64;       // a usage error
inline constexpr int kExitMalformed = 65;   // a study file that cannot be understood
inline constexpr int kExitMissing = 66;     // a study file that is not there
inline constexpr int kExitUnavailable = 69; // a helper program that is not there
inline constexpr int kExitInternal = 70;    // a fault of the program
inline constexpr int kExitUnwritable = 73;  // an output file that cannot be written
inline constexpr int kExitIoError = 74;     // stdout or stderr could not be written
inline constexpr int kExitStudyInUse = 75;  // another run holds the study: try again later

// The exit statuses as --help lists them.
extern const char* const kExitStatusHelp;

// The whole command line: parses `argv`, runs the command and returns the exit
// status, after checking that stdout and stderr took everything printed (74
// with one line on stderr when not).
int RunCommandLine(int argc, char** argv);

// Flushes stdout and stderr; returns `code`, or kExitIoError after one line on
// stderr when a write to stdout failed (or silently when stderr failed).
int FinishOutput(int code);
// True once a write to stdout has failed.
bool OutputFailed();
// Keeps the reason of the exception a failed write to stdout raised, for the
// line FinishOutput prints.
void NoteOutputError(const std::exception& e);

void RegisterCommands(CLI::App& app);

// The hidden command `completion bash`: the bash completion script, built
// from the commands and options registered in `app` (completion.cpp).
void AddCompletionCommand(CLI::App& app);

// summary, convert-to-climate, convert-to-text (climate_commands.cpp)
void RegisterClimateCommands(CLI::App& app);
// weights, calculate, example (engine_commands.cpp)
void RegisterEngineCommands(CLI::App& app);

// report (report_command.cpp)
void RegisterReportCommand(CLI::App& app);
// apply (apply_command.cpp)
void RegisterApplyCommand(CLI::App& app);

// describe, configure, simulate (study_commands.cpp)
void RegisterStudyCommands(CLI::App& app);

// import (import_command.cpp)
void RegisterImportCommand(CLI::App& app);

// Text from a study (area names, file contents, messages that quote them) as
// it may be sent to a terminal: control characters and bytes that are not
// UTF-8 are shown escaped ("\x1b"), so a file cannot move the cursor, change
// colours or retitle the window. Line ends and tabs stay.
std::string Printable(std::string_view text);
// A path as it is printed: as Printable, with line ends and tabs escaped as
// well, so that a path always stays on its line.
std::string PrintablePath(const std::filesystem::path& path);

// The directory of this executable: the example archives and the PDF helper lie
// next to it.
std::filesystem::path ProgramDirectory();

// The exit status the command that ran has set.
int LastExitCode();
void SetExitCode(int code);

// Prints "tessaret-cli: <line>" on stderr for every line of `text` that is not
// blank, after whatever stdout holds.
void PrintError(std::string_view text);

// Prints a command's result on stdout, then its notes ("tessaret-cli: note:")
// on stderr: remarks, not results, which JSON and CSV readers never see. The
// command has succeeded.
void PrintResultWithNotes(std::string_view result, const std::vector<std::string>& notes);

// False, with the usage error said, when --json and --csv - both ask for
// stdout.
bool OneFormatOnStdout(bool json, const std::string& csv);

// The exit status for an exception that ended a command: what was wrong with
// which file, or an internal error.
int ExitStatusOf(const std::exception& e);

// Runs `body`; an exception it raises is printed and sets its exit status.
template <typename F> void Guarded(F body) {
    try {
        body();
    } catch (const std::exception& e) {
        // A failed write to stdout is reported once, as the command line ends.
        if (OutputFailed()) {
            NoteOutputError(e);
        } else {
            PrintError(e.what());
        }
        SetExitCode(ExitStatusOf(e));
    }
}

} // namespace tessaret::cli
