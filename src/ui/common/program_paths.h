// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its INI files and its example folders: the
// directory of the executable when it is writable, otherwise the user's own
// configuration (INI files) and data (examples) directories. The example
// archives are looked for next to the executable, then in the installation's
// data folder, then in the user's data folder.
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret::ui {

struct ProgramPaths {
    std::filesystem::path configDir; // the INI files
    std::filesystem::path dataDir;   // "EXAMPLE", the example unpacked
    // The folders "EXAMPLES DATA" may be in, in the order they are looked in.
    std::vector<std::filesystem::path> examplesFolders;
    bool fallback = false; // the executable's directory was not writable

    std::string IniPath(const std::string& fileName) const;

    // The paths of the running program.
    static ProgramPaths Detect();
    // The same decision for a given executable directory: its own files there
    // when it can be written, in the user's directories (created when
    // missing) otherwise.
    static ProgramPaths ForExecutableDir(const std::filesystem::path& dir);
    static ProgramPaths ForExecutableDir(const std::filesystem::path& dir, bool writable);
    // Everything in one directory (tests, portable copies).
    static ProgramPaths In(const std::filesystem::path& dir);
};

} // namespace tessaret::ui
