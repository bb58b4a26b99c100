#pragma once
// Commands of tessaret-cli. Each command lives in its own file under cli/ and
// registers itself in RegisterCommands (commands.cpp).
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaret::cli {

inline constexpr int kExitUsage = 64;      // a usage error
inline constexpr int kExitInternal = 70;   // an internal or input/output error
inline constexpr int kExitStudyInUse = 75; // another run holds the study: try again later

void RegisterCommands(CLI::App& app);

// summary, convert-to-climate, convert-to-text (climate_commands.cpp)
void RegisterClimateCommands(CLI::App& app);
// weights, calculate, example (engine_commands.cpp)
void RegisterEngineCommands(CLI::App& app);

// report (report_command.cpp)
void RegisterReportCommand(CLI::App& app);

// Text from a study (area names, file contents, messages that quote them) as
// it may be sent to a terminal: control characters and bytes that are not
// UTF-8 are shown escaped ("\x1b"), so a file cannot move the cursor, change
// colours or retitle the window. Line ends and tabs stay.
std::string Printable(std::string_view text);

// The directory of this executable: the example archives and the PDF helper lie
// next to it.
std::filesystem::path ProgramDirectory();

// The exit status the command that ran has set.
int LastExitCode();
void SetExitCode(int code);

} // namespace tessaret::cli
