#pragma once
// Where the program keeps its INI files and its example folders: the
// directory of the executable when it is writable, otherwise the user's own
// configuration (INI files) and data (examples) directories.
#include <filesystem>
#include <string>

namespace tessaret::ui {

struct ProgramPaths {
    std::filesystem::path configDir; // the INI files
    std::filesystem::path dataDir;   // "EXAMPLES DATA" and "EXAMPLE"
    bool fallback = false;           // the executable's directory was not writable

    std::string IniPath(const std::string& fileName) const;

    // The executable's directory, or the per-user directories when it cannot
    // be written (created when missing).
    static ProgramPaths Detect();
    // The same decision for a given executable directory.
    static ProgramPaths ForExecutableDir(const std::filesystem::path& dir);
    // Both in one directory (tests, portable installs).
    static ProgramPaths In(const std::filesystem::path& dir);
};

} // namespace tessaret::ui
