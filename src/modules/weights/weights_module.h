// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook mixing and weights module (TMixedOutlooksDlg) without its
// widgets. The window that shows it only draws and forwards events:
//
//   TMixedOutlooksModule m(programDir, studyDir, today, box, choices, dialogs, display);
//   m.DefaultWindowHeight = ...;     // from the screen metrics, before Open
//   if (!m.Open()) close;            // the kind-z message was shown
//   window title   m.Caption(); m.StoredWindowPlace() (x, y of -10000: keep the
//                  designed place); m.WindowResized(place) on every move or
//                  resize the user makes in the normal state (not the placing
//                  on opening); list boxes m.ListBoxHeight(clientHeight)
//   menu bar       m.Menus() (captions with "\t" before the value, enabled,
//                  checked, shortcut; "&Reference Settings" as an item with
//                  children); rebuild after every command
//   menu click     m.Execute(command); disabled commands do nothing
//   top line       m.MethodLabel(); m.ClickWindowPane(y, scrollY) on a click or
//                  double click of the window pane
//   area columns   m.Columns(): title, list entry texts and their selection;
//                  m.SetListSelection(column, entry, selected) on every change
//   message        m.Message() (kind letter first), shown by "&Instructions..."
//   computing      IComputingDisplay::ShowComputing(true/false) around a run;
//                  m.Computing() and m.Caption() give what to draw meanwhile
//   results view   m.TakeResultsRequest() after a command: true once after a
//                  run that wrote the weights while "Show &Results After Each
//                  Run" is on (key ShowResultsAfterRun, default on);
//                  m.ResultsAvailable() whether the study has weights to show
//   closing        m.QuitRequested() after "&Quit"; m.CanClose() on every close
//                  attempt (asks "Quit Without Weights?" while the quit flag is
//                  set); m.Close() once when the window goes (writes
//                  MXDAREAS.$$$, PRIORITY.$$$, DSTRBTNS.$$$)
//
// The priority dialog and the objective-event dialog are reached through
// IWeightsModuleDialogs, so tests script every answer.
#include "constraints/constraint_groups.h"
#include "constraints/objective_events.h"
#include "foundation/dates.h"
#include "foundation/interaction.h"
#include "foundation/profile.h"
#include "modules/common/module_menu.h"
#include "modules/common/placement.h"
#include "modules/common/statement_limits.h"
#include "modules/weights/calculate_weights.h"
#include "outlooks/outlook_kinds.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessaret {

// The size and display flag of the weights priority dialog, in and out.
struct PriorityDialogFrame {
    int Width = 600;
    int Height = 400;
    bool EquationDisplay = false;
    friend bool operator==(const PriorityDialogFrame&, const PriorityDialogFrame&) = default;
};

class IWeightsModuleDialogs {
public:
    virtual ~IWeightsModuleDialogs() = default;
    // The weights priority dialog (see mixed_priority_dialog.h): `ranked` in rank
    // order, left in the chosen order with the chosen distribution codes;
    // `groups` (parametric) with members numbered by place in that order;
    // `failed` the ranked numbers shown red; rows are described through the
    // study's agency choice. Returns when the dialog closes.
    virtual void OrderConstraints(std::vector<RankedConstraint>& ranked,
                                  const std::vector<int>& failed, bool parametric,
                                  const AgencyChoice& choice, ConstraintGroups& groups,
                                  PriorityDialogFrame& frame) = 0;
    // The objective-event dialog (see objective_events_dialog.h) on the live
    // table; true when accepted (a cancelled dialog has restored the table).
    virtual bool EditObjectiveEvents(EventTable& table,
                                     const std::vector<std::string>& climateAreas,
                                     const StatementLimits& limits, int& width, int& height) = 0;
};

// The window's look while the engine runs: caption "Computing Weights.",
// desktop background, no menu, client height 0; pending paints run on each call.
class IComputingDisplay {
public:
    virtual ~IComputingDisplay() = default;
    virtual void ShowComputing(bool computing) = 0;
    // Runs the engine call; a window keeps repainting meanwhile.
    virtual ComputeResult RunEngine(const std::function<ComputeResult()>& run) { return run(); }
};

enum class WeightsCommand : std::uint8_t {
    CalculateWeights,
    MinimumPeriod,
    MaxSolutions,
    MaxOptima,
    OutputIntermediateData,
    OutputDefinitionParameters,
    ShowResultsAfterRun,
    Quit,
    PickOutlooks,
    UseLinearProgramming,
    SetLPObjective,
    MaximizeOutlooksUsed,
    UseAllInputTimeSeries,
    NonParametric,
    Parametric,
    PrioritizeIndividual,
    PrioritizeGrouped,
    Instructions,
    Note,
    About,
    None, // a submenu
};

using WeightsMenuItem = ModuleMenuItem<WeightsCommand>;
using WeightsMenu = ModuleMenu<WeightsCommand>;

// One area column: title label and list box.
struct AreaColumnView {
    std::string Title;
    std::vector<std::string> Entries;
    std::vector<bool> Selected;
};

class TMixedOutlooksModule {
public:
    static constexpr const char* kIniFileName = "MXDOTLKS.INI";
    static constexpr const char* kStartMessage =
        "oSelect or reselect entries in \"Weights\" menu (or click entries in main window); then "
        "save or calculate weights and repeat or exit.";
    static constexpr const char* kCanComputeMessage =
        "oCan now compute weights in the \"File\" menu.";
    static constexpr const char* kInformationNeededMessage =
        "oInformation is needed in the \"Weights\" menu.";
    static constexpr int kNoPlace = -10000;

    TMixedOutlooksModule(std::filesystem::path programDir, std::filesystem::path studyDir,
                         TDate today, IMessageBox& messages, IChoiceDialogs& choices,
                         IWeightsModuleDialogs& dialogs, IComputingDisplay& display);

    // 2 x caption + 2 x frame - 3 x border + 400 from the screen metrics.
    int DefaultWindowHeight = 446;

    // The start checks; false (message shown) when the window must not open.
    bool Open();
    bool Running() const { return running_; }

    std::string Caption() const;
    bool Computing() const { return computing_; }
    const std::string& Message() const { return message_; }
    std::string MethodLabel() const;
    bool CalculateEnabled() const { return calculateEnabled_; }
    bool QuitFlag() const { return quitFlag_; }
    const CalculationSettings& Settings() const { return settings_; }
    bool MaximizeOutlooksUsed() const { return maximize_; }
    int MinimumPeriod() const { return minPeriod_; }
    bool ShowResultsAfterRun() const { return showResults_; }
    // True once after a run that wrote the weights while the results view is
    // to open after each run.
    bool TakeResultsRequest() { return std::exchange(resultsRequested_, false); }
    // Whether the study has a weights file, which the results view shows;
    // looked for on every call.
    bool ResultsAvailable() const;
    TDate LatestUserEventDate() const { return latestEventDate_; }
    const WeightsStudy& Study() const { return study_; }
    const PriorityDialogFrame& PriorityFrame() const { return priorityFrame_; }

    std::vector<WeightsMenu> Menus() const;
    WeightsMenuItem Item(WeightsCommand command) const;
    void Execute(WeightsCommand command);

    std::vector<AreaColumnView> Columns() const;
    void SetListSelection(int column, int entry, bool selected);
    static int ListBoxHeight(int clientHeight) { return clientHeight - 42; }
    // y from 0 to 15 (scroll included) is the computation-method line.
    void ClickWindowPane(int y, int scrollY);

    bool QuitRequested() const { return quitRequested_; }
    bool CanClose();
    void Close();

    WindowPlace StoredWindowPlace() const { return place_; }
    void WindowResized(const WindowPlace& now);

    // The list entry of a constraint: "U-" + user statement number, or
    // characters 1, 6, 9, 10 of its InfoText; then characters 12 and 16..20.
    static std::string ListEntryText(const AgencyChoice& choice, int position,
                                     const ProbStatement& statement);

private:
    bool Enabled(WeightsCommand command) const;
    void ReadSettings();
    void SetLatestEventDate();
    void AfterMethodChange();
    void StoreMethodFlags();
    void PickOutlooks();
    void Prioritise(const std::vector<int>& failed);
    void StorePriorityFrame(const PriorityDialogFrame& before);
    void SetLPObjective();
    void ChangeMinimumPeriod();
    void ChangeLimit(bool solutions);
    void ToggleOutput(bool samples);
    void Calculate();
    void ShowNote();
    void ShowAbout();
    void RebuildColumns();
    bool AnyPicked() const;
    void NoteRanked(std::size_t count);
    void WriteMainKey(const char* key, const std::string& value);

    std::filesystem::path programDir_;
    std::filesystem::path studyDir_;
    TDate today_;
    IMessageBox& messages_;
    IChoiceDialogs& choices_;
    IWeightsModuleDialogs& dialogs_;
    IComputingDisplay& display_;
    mutable TProfile profile_;
    AgencyChoice agencyChoice_;
    WeightsStudy study_;
    EventTable eventsCopy_{};
    CalculationSettings settings_;
    bool maximize_ = false; // DateDefault8
    bool showResults_ = true;
    bool resultsRequested_ = false;
    int minPeriod_ = 2;
    TDate latestEventDate_;
    PriorityDialogFrame priorityFrame_;
    int eventsWidth_ = 440;
    int eventsHeight_ = 400;
    WindowPlace place_;
    // The ranks the last ranking left (first K entries written); before any
    // ranking every entry counts as ranked, so a method change keeps the
    // command as the picked areas decided it.
    std::array<int, 100> order_{};
    std::string message_;
    bool calculateEnabled_ = false;
    bool quitFlag_ = false;
    bool running_ = false;
    bool computing_ = false;
    bool quitRequested_ = false;
};

} // namespace tessaret
