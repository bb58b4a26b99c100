// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulation settings module (TSimulationDlg) without its widgets. The
// window that shows it only forwards events:
//
//   TSimulationModule m(programDir, studyDir, today, messageBox, dialogs);
//   m.Open();                       // SIMULATN.INI, climate files, SIMULATE.$$$
//   window title   m.Caption()
//   window place   m.StoredWindowPlace()  (x, y of -10000: keep the place the
//                  main window gave), m.WindowResized(place) on every move or
//                  resize the user makes in the normal state (never for the
//                  placing on opening: that would pin the window); after the
//                  "&Information Display" command apply m.ModePlace() (the size
//                  stored for the new display mode) and do not report that
//                  resize back.
//   menu bar       m.Menus(): menus in order, each with its items (caption
//                  with "\t" before the right-aligned value, enabled, checked,
//                  shortcut text, and the submenu "&Reference Settings" as an
//                  item whose children are listed); rebuild it after every
//                  command.
//   menu click     m.Execute(command)   (messages and dialogs go through the
//                  IMessageBox / IChoiceDialogs given; disabled commands do
//                  nothing)
//   pane           m.PaneMarker() ("INVALID" or ""), m.PaneRows() (caption,
//                  value; empty in display mode 0 or without settings),
//                  m.AreaLabels(); a refresh also resets the vertical scroll.
//   double-click   m.DoubleClickPane(TSimulationModule::PaneRowAt(y, scrollY))
//   closing        m.QuitRequested() after "&Quit"; m.CanClose() on every
//                  close attempt (asks "Quit Without Saving?" while Dirty).
//
// Dialog position keys, all level 1 relative to this window: see the
// constants below.
#include "climate/study_summary.h"
#include "foundation/dates.h"
#include "foundation/interaction.h"
#include "foundation/profile.h"
#include "modules/common/module_menu.h"
#include "modules/common/placement.h"
#include "modules/simulation/import_data_model.h"
#include "modules/simulation/simulation_settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaret {

enum class SimulationCommand : std::uint8_t {
    SaveInformation,
    MinForecastStartPeriod,
    InformationDisplay,
    Quit,
    SelectAreas,
    StartAtDataEnd,
    EnterForecastStart,
    MatchHistoricalStarts,
    InputHistoricalStart,
    ChangeForecastLength,
    ReselectInputTimeSeries,
    BuildClimateFile,
    BuildAsciiFile,
    ImportDailyData,
    Instructions,
    About,
    None, // a submenu
};

using SimulationMenuItem = ModuleMenuItem<SimulationCommand>;
using SimulationMenu = ModuleMenu<SimulationCommand>;

class TSimulationModule {
public:
    static constexpr const char* kIniFileName = "SIMULATN.INI";
    static constexpr const char* kInvalidMarker = "INVALID";
    static constexpr const char* kNoClimateFilesText =
        "Choose directory with valid CLIMATE files with extensions = 1st 3 characters of area "
        "names.\r\rDo you want file format information?";
    static constexpr const char* kInstructionsText =
        "Select or reselect entries in \"Simulations\" menu (or double-click entries in main "
        "window); "
        "then save and exit.";
    static constexpr int kPaneRowHeight = 16;

    TSimulationModule(std::filesystem::path programDir, std::filesystem::path studyDir, TDate today,
                      IMessageBox& messages, IChoiceDialogs& dialogs);

    // Height of display mode 0 (caption and menu bar only) when none is stored;
    // the window sets it from the screen metrics before Open.
    int DefaultCompactHeight = 46;

    void Open();

    // Shows the "Import Daily Data..." dialog over the model; true when it
    // imported. The window sets it; without it the command does nothing.
    std::function<bool(TImportDataModel&)> RunImportDialog;

    const TSimulationSettings& Settings() const { return settings_; }
    std::string Caption() const;
    int DisplayMode() const { return displayMode_; }
    bool InstructionIsError() const { return instructionIsError_; }
    const std::string& InstructionText() const { return instruction_; }
    int ClimateFileCount() const { return climateFileCount_; }

    std::vector<SimulationMenu> Menus() const;
    // The item of one command (searched through the menus).
    SimulationMenuItem Item(SimulationCommand command) const;

    // Runs a command; `fromPane` when a double-click on the pane started it.
    void Execute(SimulationCommand command, bool fromPane = false);

    std::string PaneMarker() const;
    std::vector<PaneRow> PaneRows() const;
    std::vector<std::string> AreaLabels() const;
    // 1-based row under a pane position (16-pixel rows, scroll included).
    static int PaneRowAt(int y, int scrollY) { return (y + scrollY) / kPaneRowHeight + 1; }
    void DoubleClickPane(int row);

    bool QuitRequested() const { return quitRequested_; }
    bool CanClose();

    WindowPlace StoredWindowPlace() const { return ModePlace(); }
    WindowPlace ModePlace() const;
    void WindowResized(const WindowPlace& now);

private:
    bool Enabled(SimulationCommand command) const;
    // Counts the climate files and loads the settings file when there are any.
    void ReadStudy();
    // A tool may have written climate files: the menus, the instructions and
    // the pane follow them at once.
    void AfterToolRun();
    void SetUpMenus();
    void WriteDateDefaults(int first, bool firstChecked);
    void AfterChange();
    void Save();
    void ChangeMinPeriod();
    void ToggleDisplayMode();
    void SelectAreas();
    void StartAtDataEnd();
    void EnterForecastStart(bool fromPane);
    void MatchHistoricalStarts();
    void InputHistoricalStart(bool fromPane);
    void ChangeForecastLength();
    void ReselectSeries();
    void ShowInstructions();
    void ShowAbout();

    std::filesystem::path programDir_;
    std::filesystem::path studyDir_;
    IMessageBox& messages_;
    IChoiceDialogs& dialogs_;
    mutable TProfile profile_;
    TSimulationSettings settings_;
    int displayMode_ = 1;
    // Check marks of "&Start Forecast at Data End", "&Enter Forecast Start
    // Date...", "&Match Historical Starts w/ Forecast", "&Input Historical
    // Data Start...": the user's last choices, mirrored in "DateDefault1".."4".
    bool dateDefault_[4] = {true, false, true, false};
    int climateFileCount_ = 0;
    std::string instruction_;
    bool instructionIsError_ = false;
    bool quitRequested_ = false;
    WindowPlace place_[2];
};

} // namespace tessaret
