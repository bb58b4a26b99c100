// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's main window without its widgets: the study it works in and
// the summary of that study's simulation settings, which menu entries can be
// used, the program's own settings (ROZUZIZA.INI) and the flows behind the
// menu entries that only show messages or set up the example. The window
// draws the state and forwards events:
//
//   TMainWindowModel m(folders, profile, workingDir, box, choices);
//   m.Start();                      // program directory, then the last study
//   caption, pane  m.Caption(); m.Rows() (caption and value per shown row)
//   menus          m.Enabled(command), m.Checked(command); ask again when a
//                  menu opens (the weights file may have appeared meanwhile)
//   commands       m.Execute(command) for the entries the model carries out;
//                  the window opens the module windows, the directory dialog
//                  and the results view itself, then tells m.Refresh() or
//                  m.ModuleClosed(command)
//   window place   m.StoredWindowPlace(); m.WindowPlaced(place) on every move
//                  or resize in the normal state
//   start-up       m.TellSettingsProblems() once the window shows
//
// Only the desktop program changes the process's working directory, through
// IWorkingDirectory; the study is always that directory.
#include "climate/simulate_file.h"
#include "climate/study_summary.h"
#include "foundation/interaction.h"
#include "foundation/profile.h"
#include "modules/common/placement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kMainTitle = "Riraduziri Tessaret";
inline constexpr const char* kMainSettingsFileName = "ROZUZIZA.INI";

// Where the program keeps its things (see ui/common/program_paths.h).
struct ProgramFolders {
    std::filesystem::path configDir; // the INI files
    std::filesystem::path dataDir;   // where "EXAMPLE" is unpacked
    // The folders "EXAMPLES DATA" may be in, in the order they are looked in.
    std::vector<std::filesystem::path> examplesFolders;
    bool fallback = false; // the executable's directory was not writable
};

// The process's working directory: the study every window works in.
class IWorkingDirectory {
public:
    virtual ~IWorkingDirectory() = default;
    // False when `dir` cannot be entered; the working directory is then kept.
    virtual bool Enter(const std::filesystem::path& dir) = 0;
    // Empty when the working directory cannot be told.
    virtual std::filesystem::path Current() const = 0;
};

enum class MainCommand : std::uint8_t {
    SetDirectory,
    SetUpExample,
    UseSmallSymbols,
    Quit,
    Outlooks,
    Simulations,
    Weights,
    Results, // the results view of the study's last run
    Instructions,
    UnZipCredits,
    About,
};

class TMainWindowModel {
public:
    // `profile` is the program's settings file object, which the window's
    // dialogs also keep their places in; the model names the file.
    TMainWindowModel(ProgramFolders folders, TProfile& profile, IWorkingDirectory& workingDir,
                     IMessageBox& messages, IChoiceDialogs& choices);

    // Enters the program's data directory, then the study the user worked in
    // last when it can still be entered; reads the program's settings and
    // the study.
    void Start();
    // Re-reads the working directory and its SIMULATE.$$$, and remembers the
    // directory as the study to start in next time.
    void Refresh();
    // A module window has closed: the simulation settings may have changed
    // the summary.
    void ModuleClosed(MainCommand module);

    const std::filesystem::path& StudyDir() const { return studyDir_; }
    std::string Caption() const;
    // The pane: "Current Directory:" always; the other rows only while the
    // study's SIMULATE.$$$ can be read.
    std::vector<PaneRow> Rows() const;
    bool SummaryReadable() const { return summaryReadable_; }
    // What "&Instructions..." shows: what to do next, or an error when the
    // directory holds no valid study.
    const std::string& InstructionMessage() const { return instruction_; }
    bool InstructionIsError() const { return !summaryReadable_; }

    // The results view needs the weights file of the study's last run; the
    // file is looked for on every call.
    bool Enabled(MainCommand command) const;
    bool Checked(MainCommand command) const;
    bool SmallSymbols() const { return smallSymbols_; }

    // Carries out SetUpExample, UseSmallSymbols, Instructions, UnZipCredits
    // and About; the other commands open windows, which the window does.
    // `busy` is told true and false around the long step of setting up the
    // example.
    void Execute(MainCommand command, const std::function<void(bool)>& busy = {});

    WindowPlace StoredWindowPlace() const { return place_; }
    void WindowPlaced(const WindowPlace& place);

    // Shows, once, every settings file that could not be read at the start.
    void TellSettingsProblems();

private:
    void SetUpExample(const std::function<void(bool)>& busy);
    void ToggleSmallSymbols();
    void ShowInstructions();
    void ShowUnZipCredits();
    void ShowAbout();
    void Select(const char* entry);

    ProgramFolders folders_;
    TProfile& profile_;
    IWorkingDirectory& workingDir_;
    IMessageBox& messages_;
    IChoiceDialogs& choices_;
    std::filesystem::path studyDir_;
    SimulateFileContents summary_;
    bool summaryReadable_ = false;
    std::string instruction_ = kStudyErrorText;
    bool smallSymbols_ = true;
    WindowPlace place_;
    std::vector<std::string> settingsProblems_;
};

} // namespace tessaret
