// SPDX-License-Identifier: GPL-3.0-or-later
// Headless weight computation and file tools, for batch use and tests.
#include "cli/commands.h"

int main(int argc, char** argv) {
    return tessaret::cli::RunCommandLine(argc, argv);
}
