#pragma once
// Commands of tessaret-cli. Each command lives in its own file under cli/ and
// registers itself in RegisterCommands (commands.cpp).
#include <CLI/CLI.hpp>

namespace tessaret::cli {

inline constexpr int kExitUsage = 64;    // a usage error
inline constexpr int kExitInternal = 70; // an internal or input/output error

void RegisterCommands(CLI::App& app);

// summary, convert-to-climate, convert-to-text (climate_commands.cpp)
void RegisterClimateCommands(CLI::App& app);
// weights, calculate, example (engine_commands.cpp)
void RegisterEngineCommands(CLI::App& app);

// report (report_command.cpp)
void RegisterReportCommand(CLI::App& app);

// The exit status the command that ran has set.
int LastExitCode();
void SetExitCode(int code);

} // namespace tessaret::cli
