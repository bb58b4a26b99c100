// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/main/main_window_model.h"

#include "engine/engine_files.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/version.h"
#include "modules/common/example_setup.h"

#include <exception>
#include <optional>
#include <utility>

namespace tessaret {

namespace fs = std::filesystem;

namespace {
// The window's place and size when none is stored.
constexpr WindowPlace kDefaultPlace{0, 0, 461, 168};
} // namespace

TMainWindowModel::TMainWindowModel(ProgramFolders folders, TProfile& profile,
                                   IWorkingDirectory& workingDir, IMessageBox& messages,
                                   IChoiceDialogs& choices)
    : folders_(std::move(folders)), profile_(profile), workingDir_(workingDir), messages_(messages),
      choices_(choices) {
    // Points the shared profile at the main settings file in the configuration folder before
    // anything reads it; Start depends on this having been done.
    profile_.FileName = TProfile::PathIn(folders_.configDir.string(), kMainSettingsFileName);
}

// The profile carries one current section and entry shared by every read and write. Each access
// here calls Select first; skipping it would read or write whatever entry was selected before.
void TMainWindowModel::Select(const char* entry) {
    profile_.Section = "main";
    profile_.Entry = entry;
}

// The data folder is entered first, so it stays current if the stored study cannot be entered.
// Refresh then reads whichever folder ended up current.
void TMainWindowModel::Start() {
    // The program directory first; then the study the user worked in last,
    // when it still exists.
    workingDir_.Enter(folders_.dataDir);
    Select("ApplicationDirectory");
    // An empty default makes a missing entry read as an empty path, which skips the second Enter.
    profile_.DefaultText = "";
    const fs::path last = profile_.Text();
    if (!last.empty()) {
        workingDir_.Enter(last);
    }
    SetDigits(3);
    Select("SmallSignBoolean");
    // With "true" as the default, small symbols are on until the user turns them off.
    profile_.DefaultText = "true";
    smallSymbols_ = profile_.State();
    // kDefaultPlace is used when no place is stored.
    place_ = ReadWindowPlace(profile_, "MainWindowLoc", "W", "H", kDefaultPlace);
    Refresh();
    // A settings file that could not be read (a FIFO, a device or a huge file
    // in its place) left the defaults; it is told once, when the window shows.
    settingsProblems_ = TakeSettingsProblems();
}

// Re-reads everything shown from the current working folder and stores that folder back, so the
// next Start returns to it.
void TMainWindowModel::Refresh() {
    studyDir_ = workingDir_.Current();
    Select("ApplicationDirectory");
    profile_.SetText(studyDir_.string());
    summaryReadable_ = false;
    // The summary is reset before reading, so a failed or throwing read never shows values left
    // over from the previous study.
    summary_ = SimulateFileContents{};
    try {
        summaryReadable_ = ReadSimulateFile(studyDir_, summary_);
    } catch (const std::exception&) {
        summaryReadable_ = false; // a damaged file reads as no settings at all
    }
    // The instruction text follows the read: the normal text for a readable summary, the error
    // text otherwise.
    instruction_ = summaryReadable_ ? kStudyInstructionsText : kStudyErrorText;
}

void TMainWindowModel::ModuleClosed(MainCommand module) {
    if (module == MainCommand::Simulations) {
        // Closing the simulations window is the only case that triggers a re-read here.
        Refresh();
    }
}

std::string TMainWindowModel::Caption() const {
    return std::string(kMainTitle) + " - [" + ShownDirectory(studyDir_) + "]";
}

std::vector<PaneRow> TMainWindowModel::Rows() const {
    // A null summary makes the rows for an unreadable study.
    return StudySummaryRows(studyDir_, summaryReadable_ ? &summary_ : nullptr);
}

bool TMainWindowModel::Enabled(MainCommand command) const {
    if (command == MainCommand::Results) {
        // Results is enabled only while the study folder holds the weights file; every other
        // command is always enabled.
        return StudyFileExists(studyDir_, kWeightsFileName);
    }
    return true;
}

bool TMainWindowModel::Checked(MainCommand command) const {
    return command == MainCommand::UseSmallSymbols && smallSymbols_;
}

void TMainWindowModel::Execute(MainCommand command, const std::function<void(bool)>& busy) {
    // A disabled command is ignored even when it is invoked.
    if (!Enabled(command)) {
        return;
    }
    switch (command) {
    case MainCommand::SetUpExample:
        SetUpExample(busy);
        break;
    case MainCommand::UseSmallSymbols:
        ToggleSmallSymbols();
        break;
    case MainCommand::Instructions:
        ShowInstructions();
        break;
    case MainCommand::UnZipCredits:
        ShowUnZipCredits();
        break;
    case MainCommand::About:
        ShowAbout();
        break;
    default:
        break; // a window of its own
    }
}

void TMainWindowModel::SetUpExample(const std::function<void(bool)>& busy) {
    // The qualified name calls the free function, not this member. The study changes only when an
    // example was set up and entering it succeeded; otherwise the current study stays.
    const std::optional<fs::path> example = ::tessaret::SetUpExample(
        folders_.examplesFolders, folders_.dataDir / kExampleFolderName, messages_, choices_, busy);
    if (example && workingDir_.Enter(*example)) {
        Refresh();
    }
}

void TMainWindowModel::ToggleSmallSymbols() {
    smallSymbols_ = !smallSymbols_;
    Select("SmallSignBoolean");
    // The new state is written to the profile at once.
    profile_.SetState(smallSymbols_);
}

void TMainWindowModel::ShowInstructions() {
    messages_.Show("InstructionsDlgLoc",
                   InstructionIsError() ? "Application Error" : "Instructions", instruction_,
                   Symbol::Information, Buttons::OK);
}

void TMainWindowModel::ShowUnZipCredits() {
    messages_.Show(
        "ZipMessageDlgLoc", "UnZip Software Credits",
        "The example archives are read with libzip, a C library for reading, creating and "
        "modifying zip "
        "archives, by Dieter Baron and Thomas Klausner, published under a three-clause BSD "
        "licence.\r\r"
        "Its source is published at https://libzip.org/ and https://github.com/nih-at/libzip; the "
        "decompression itself is done by zlib (https://zlib.net/).",
        Symbol::Information, Buttons::OK);
}

void TMainWindowModel::ShowAbout() {
    const std::string where = folders_.fallback
                                  ? "Settings are kept in " + folders_.configDir.string() +
                                        ", examples in " + folders_.dataDir.string() +
                                        " (the program's directory cannot be written)."
                                  : "Settings and examples are kept in the program's directory " +
                                        folders_.configDir.string() + ".";
    messages_.Show("AboutMessageDlgLoc", "About Riraduziri Tessaret",
                   "Riraduziri Tessaret: weights for ensemble forecasts from historical "
                   "weather.\r\rVersion " +
                       std::string(kProgramVersion) +
                       "\r"
                       "Made by the Tessaret developers.\r\r"
                       "Licence: GNU General Public License, version 3 or (at your option) any "
                       "later version (GPL-3.0-or-later). It comes with ABSOLUTELY NO WARRANTY; "
                       "the full text is in the file LICENSE of the source and in the installed "
                       "copyright file.\r\r"
                       "The example study's station records: Copyright Met Éireann, source "
                       "www.met.ie, published under a Creative Commons Attribution 4.0 "
                       "International licence (CC BY 4.0), modified from the original (see "
                       "README.md in EXAMPLES DATA).\r\r" +
                       where,
                   Symbol::Agency, Buttons::OK);
}

void TMainWindowModel::WindowPlaced(const WindowPlace& place) {
    WriteWindowPlace(profile_, "MainWindowLoc", "W", "H", place, place_);
}

void TMainWindowModel::TellSettingsProblems() {
    // std::exchange empties the list before anything is shown, so each problem is told once even
    // if this is called again.
    for (const std::string& problem : std::exchange(settingsProblems_, {})) {
        messages_.Show("SettingsProblemDlgLoc", "Settings Not Read", problem, Symbol::Exclamation,
                       Buttons::OK);
    }
}

} // namespace tessaret
