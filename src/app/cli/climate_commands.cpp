#include "cli/commands.h"

namespace tessaret::cli {

void RegisterClimateCommands(CLI::App& app) { (void)app; }

} // namespace tessaret::cli
