// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting up an example study: the archives of the folder "EXAMPLES DATA" are
// offered by name, and the chosen one is unpacked into a fresh folder
// "EXAMPLE", which then becomes the study.
//
// The archives come with the program, so where they are depends on how it was
// put on the disk: next to the executable in a build or a copied folder, in
// the installation's data folder (<prefix>/share/tessaret) when it was
// installed, or in the user's own data folder. The window finds these places
// (they come from the window system's settings) and hands them down in order.
#include "foundation/interaction.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kExamplesFolderName = "EXAMPLES DATA";
inline constexpr const char* kExampleFolderName = "EXAMPLE";
// The folder of an installation's data, under its prefix or a system data folder.
inline constexpr const char* kInstalledDataName = "tessaret";

// The folders "EXAMPLES DATA" may be in, in the order they are looked in:
// next to the executable; under the prefix the executable is installed in
// (<prefix>/bin beside <prefix>/share/tessaret), so an installation works
// wherever it was put; under each system data folder (/usr/local/share,
// /usr/share, ...); in the user's own data folder. A folder named twice is
// listed once.
std::vector<std::filesystem::path>
ExamplesFolderCandidates(const std::filesystem::path& executableDir,
                         const std::vector<std::filesystem::path>& systemDataDirs,
                         const std::filesystem::path& userDataDir);

// The same places for a program without the window system's settings (the
// command line), from the XDG environment as the desktop program reads it:
// the system data folders of XDG_DATA_DIRS (default /usr/local/share and
// /usr/share) and the user's folder named after the desktop program under
// XDG_DATA_HOME (default ~/.local/share).
std::vector<std::filesystem::path>
ExamplesFolderCandidatesFromEnvironment(const std::filesystem::path& executableDir);

// The first candidate that is a directory.
std::optional<std::filesystem::path>
FindExamplesFolder(const std::vector<std::filesystem::path>& candidates);

// The question asked before files of `target` that are not an example as it
// was unpacked are deleted: how many files will go.
inline constexpr const char* kReplaceExampleTitle = "Delete Files?";
std::string ReplaceExampleQuestion(int files);

// "Set Up Example...": finds the archives (box "No Directory" naming the first
// candidate when none is a folder), offers them as "Pick An Example", empties
// `target` and unpacks the chosen archive into it. When `target` holds files
// that are not one of the examples exactly as unpacked (files added, a study
// changed or computed), it asks first (kReplaceExampleTitle, Yes/No); No
// keeps every file and sets up nothing. Every outcome is told with
// a box under "InformationDlgLoc". Returns `target` when the example is ready
// there, nullopt when nothing was set up (cancelled, no folder, an unreadable
// or damaged archive). `busy` is told true before and false after the long
// unpacking step (the window shows the wait cursor meanwhile).
std::optional<std::filesystem::path>
SetUpExample(const std::vector<std::filesystem::path>& candidates,
             const std::filesystem::path& target, IMessageBox& messages, IChoiceDialogs& choices,
             const std::function<void(bool)>& busy = {});

} // namespace tessaret
