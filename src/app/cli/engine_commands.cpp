#include "cli/commands.h"

namespace tessaret::cli {

void RegisterEngineCommands(CLI::App& app) { (void)app; }

} // namespace tessaret::cli
