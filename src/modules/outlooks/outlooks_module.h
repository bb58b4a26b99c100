// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climatic outlooks settings module (TOutlooksDlg) without its widgets.
// The window that shows it only draws and forwards events:
//
//   TOutlooksModule m(programDir, studyDir, systemDate, messages, dialogs, entries);
//   m.Open();                  // OUTLOOKS.INI, AgncStrd., SNGLAREA.$$$, DFLTPRRT, area
//   window title   m.Caption()
//   window place   m.StoredPlace(), m.WindowMoved(x, y) after every move the user makes
//   window size    m.ModeSize() for the current display mode; m.WindowResized(w, h)
//                  after every resize the user makes in the normal state (writes
//                  "W<mode>"/"H<mode>"); neither for the placing on opening
//   menu bar       m.Menus(), pop-up menu m.PopupMenu(): items with caption ("\t"
//                  before a bracketed value), enabled, checked and the action to
//                  hand back; submenus are items with children. Rebuild after
//                  every action.
//   menu click     m.Execute(item.command)  (disabled actions do nothing)
//   pane           m.Pane(scrollX, scrollY): every label with its place (the fixed
//                  rows from mode 1 on, the constraints in use from mode 2 on)
//   double-click   m.DoubleClickPane(PaneRowAt(y, scrollY)); returns
//                  true when the pop-up menu is to be shown at the click
//   closing        m.QuitRequested() after "&Quit"; m.CanClose() on every close
//                  attempt (asks "Quit Without Weights?" while information is unsaved;
//                  Yes discards the entries: the area's outlook set files are put
//                  back as they were when the area was loaded or last saved)
//
// The entry dialogs, the agency choice, the user statements and the priority
// dialog are reached through IOutlooksDialogs; messages and the small
// selection dialogs through IMessageBox and IChoiceDialogs. Every study file
// lives in studyDir; OUTLOOKS.INI in programDir.
//
// The implementation is split by what it does: outlooks_module.cpp (opening,
// state, command dispatch, closing) and outlooks_module_menus, _settings
// (OUTLOOKS.INI), _areas, _dates, _entries, _priorities and _pane.
#include "foundation/dates.h"
#include "foundation/interaction.h"
#include "foundation/profile.h"
#include "modules/common/module_menu.h"
#include "modules/outlooks/event_entry_rules.h"
#include "modules/outlooks/outlook_entry_rules.h"
#include "modules/outlooks/outlook_pane_texts.h"
#include "modules/outlooks/pick_outlook_model.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

// The dialogs the module opens on its data. Each returns true when the user
// accepted; the data change only then.
class IOutlooksDialogs {
public:
    virtual ~IOutlooksDialogs() = default;
    // The 1- and 3-month pick box (kind 1) and the 6-10-day / 8-14-day pick
    // box (kinds 3 and 4, period 610 or 814): slots in/out, entry mode, the
    // kind's current quantile probabilities and reference years, the outlook date.
    virtual bool MonthlyOutlooks(KindSlots& slots, EntryMode mode, std::int32_t lower,
                                 std::int32_t upper, const ReferencePeriod& years,
                                 const OutlookDate& date) = 0;
    virtual bool DayOutlook(KindSlots& slots, EntryMode mode, int period, std::int32_t lower,
                            std::int32_t upper, const ReferencePeriod& years,
                            const OutlookDate& date) = 0;
    // The most-probable-event dialogs (kinds 2, 7, 8); `equations` is the
    // shared equation-display flag of the dialog family, in/out.
    virtual bool MostProbableEvent(EventDialog dialog, KindSlots& slots, const OutlookDate& date,
                                   const ReferenceSettings& settings, bool& equations) = 0;
    // The user statements 1..count with the minimum period in years.
    virtual bool UserStatements(KindSlots& statements, int count, int minimumPeriod) = 0;
    // The priority dialog ("Order by Priority (by dragging)") on the constraint
    // set; `changed` marks the positions to place (shown in the repositioned
    // colours; a new statement takes part only once the user drags it above
    // the separator). `defaultMode` ranks the default priorities of all
    // positions. `equations` and the window size are in/out.
    virtual bool Priorities(const ConstraintSet& constraints, const AgencyChoice& choice,
                            PositionPriorities& priorities, const PositionFlags& changed,
                            bool defaultMode, bool& equations, int& width, int& height) = 0;
    // The agency choice dialogs: edit `choice` in place, return whether it
    // changed; the window size in/out.
    virtual bool AgencyOutlooks(AgencyChoice& choice, int& width, int& height) = 0;
    // "Pick An Outlook" over the dates of a kind's outlook set file.
    virtual bool PickAnOutlook(TPickAnOutlookModel& model) = 0;
};

enum class OutlooksCommand : std::uint8_t {
    None, // a submenu
    SaveInformation,
    ChangeAgencyOutlooks,
    ReferenceSetting, // setting = index into ReferenceSettingCount()
    UserMinimumPeriod,
    UseDefaultPriorities,
    SetDefaultPriorities,
    ResetDefaultPriorities,
    InformationDisplay,
    DisplayColumns, // setting = display mode 2 or 3
    Quit,
    SelectArea,
    DateToday,      // kind
    EnterDate,      // kind
    SelectExisting, // kind
    EnterOutlooks,  // kind (and mode for kinds 1, 3, 4)
    UserStatements,
    Prioritize,
    ConvertOldMonthly,
    ConvertOldEc3,
    Instructions,
    About,
};

struct OutlooksAction {
    OutlooksCommand command = OutlooksCommand::None;
    OutlookKind kind = OutlookKind::Yrla1To3Month;
    EntryMode mode = EntryMode::FourProbabilities;
    int setting = 0;
    friend bool operator==(const OutlooksAction&, const OutlooksAction&) = default;
};

// Whether two actions choose the same item: the command and the fields that
// command uses (setting, kind, mode). The comparison for FindMenuItem and
// FindMenuAction.
bool SameOutlooksAction(const OutlooksAction& a, const OutlooksAction& b);

using OutlooksMenuItem = ModuleMenuItem<OutlooksAction>;
using OutlooksMenu = ModuleMenu<OutlooksAction>;

class TOutlooksModule {
public:
    static constexpr const char* kIniFileName = "OUTLOOKS.INI";
    // Dialog position keys of the questions and selection dialogs.
    static constexpr const char* kAreaDialogKey = "PickAppDlgLoc";
    static constexpr const char* kPickOutlookDialogKey = "PickAnOutlookDlgLoc";
    static constexpr const char* kDateDialogKey = "EntrOtlkDateDlgLoc";
    static constexpr const char* kRefYearDialogKey = "SlctRefYearDlgLoc";
    static constexpr const char* kRefProbDialogKey = "SlctRefProbDlgLoc";
    static constexpr const char* kMinPeriodDialogKey = "SlctMinPerAllowDlgLoc";
    static constexpr const char* kQuestionDialogKey = "AbortMessageDlgLoc";
    static constexpr const char* kInformationDialogKey = "InformationDlgLoc";
    static constexpr const char* kErrorDialogKey = "InternalErrorMessageDlgLoc";

    TOutlooksModule(std::filesystem::path programDir, std::filesystem::path studyDir,
                    OutlookDate systemDate, IMessageBox& messages, IChoiceDialogs& dialogs,
                    IOutlooksDialogs& entries);

    // Height of display mode 0 when none is stored (set from the screen
    // metrics before Open).
    int DefaultCompactHeight = 46;
    // Called with true before and false after work that reads or writes many
    // files (loading an area, the agency choice's follow-up), so
    // that the window shows the wait cursor meanwhile.
    std::function<void(bool)> Busy;

    void Open();

    std::string Caption() const;
    std::vector<OutlooksMenu> Menus() const;
    std::vector<OutlooksMenuItem> PopupMenu() const;
    // The item of an action, searched through menus and submenus (an empty
    // item with command None when there is none).
    OutlooksMenuItem Item(const OutlooksAction& action) const;
    void Execute(const OutlooksAction& action);

    // Pane.
    std::vector<OutlookPaneRow> PaneRows() const;
    std::vector<std::string> PaneTexts() const;
    // Every pane label with its place, the scroll offsets of the pane taken off.
    PaneLayout Pane(int scrollX, int scrollY) const;
    int ColumnCount() const;
    int ColumnWidth() const;
    bool DoubleClickPane(int row);

    // Window.
    struct Size {
        int Width = 0;
        int Height = 0;
    };
    Size ModeSize() const;
    void WindowResized(int width, int height);
    // The stored window place ("MainWindowLocX"/"Y"); -10000 keeps the place
    // the main window gave. WindowMoved writes the coordinates that changed.
    struct Place {
        int X = -10000;
        int Y = -10000;
    };
    Place StoredPlace() const { return place_; }
    void WindowMoved(int x, int y);

    bool QuitRequested() const { return quitRequested_; }
    bool CanClose();

    // State, for the window and for tests.
    const std::string& Area() const { return area_; }
    char StatusKind() const { return statusKind_; }
    const std::string& StatusText() const { return status_; }
    bool Unsaved() const { return unsaved_; }
    int DisplayMode() const { return displayMode_; }
    const OutlookDates& Dates() const { return dates_; }
    const OutlookDate& TodayDate(OutlookKind kind) const;
    bool FollowsToday(OutlookKind kind) const;
    const ReferenceSettings& References() const { return references_; }
    const ConstraintSet& Constraints() const { return constraints_; }
    const PositionPriorities& Priorities() const { return priorities_; }
    const PositionPriorities& DefaultPriorities() const { return defaults_; }
    const AgencyChoice& Choice() const { return choice_; }
    const KindSlots& Slots(OutlookKind kind) const;
    int MinimumUserPeriod() const { return minUserPeriod_; }
    bool UseDefaults() const { return useDefaults_; }
    int PositionsInUse() const;

    // The reference settings under "&Reference Settings", in menu order.
    static int ReferenceSettingCount();

private:
    struct KindState {
        KindSlots Slots;
        int RecordNumber = 1;
        OutlookDate Today;
        OutlookDate Entered;
        bool FollowToday = true;
    };
    KindState& State(OutlookKind kind);
    const KindState& State(OutlookKind kind) const;

    bool Enabled(const OutlooksAction& action) const;
    void ReadSettings();
    void SetStatus(char kind, std::string text);
    void ShowProblem(const std::string& problem);

    void SelectArea();
    void LoadArea();
    void ReloadKind(OutlookKind kind);
    void ReloadAll();
    void ReloadPriorities();
    void Refresh(const ConstraintSet& before);
    void Recount();
    bool OpenPriorityDialog(PositionPriorities& priorities, const PositionFlags& changed,
                            bool defaultMode = false);
    void WritePrioritiesIfChanged();

    void DateToday(OutlookKind kind);
    void EnterDate(OutlookKind kind);
    void SelectExisting(OutlookKind kind);
    void TakeDate(OutlookKind kind, const OutlookDate& date);
    void TakeEnteredDate(OutlookKind kind, const OutlookDate& date);
    void WriteDateDefaults(OutlookKind kind);
    void WriteEnteredDate(OutlookKind kind);

    void EnterOutlooks(OutlookKind kind, EntryMode mode);
    void EnterUserStatements();
    void Prioritize();
    void ToggleUseDefaults();
    void SetDefaultPriorities(bool reset);
    void ChangeAgencyOutlooks();
    void ChangeReferenceSetting(int index);
    void ChangeMinimumPeriod();
    void NextDisplayMode();
    void NextColumnCount(int mode);
    void Convert(bool ec3);
    void Save();
    void KeepAreaFiles();
    void KeepAreaFile(const std::string& name);
    void PutBackAreaFiles();
    void ShowInstructions();
    void ShowAbout();

    std::filesystem::path programDir_;
    std::filesystem::path studyDir_;
    OutlookDate systemDate_;
    IMessageBox& messages_;
    IChoiceDialogs& dialogs_;
    IOutlooksDialogs& entries_;
    mutable TProfile profile_;

    AgencyChoice choice_;
    ReferenceSettings references_;
    OutlookDates dates_;
    OneBased<KindState, kKindCount> kinds_;
    ConstraintSet constraints_;
    ConstraintSet accepted_;
    PositionPriorities priorities_;
    PositionPriorities defaults_;
    PositionPriorities written_;

    // The outlook set files and the priority file of the area as they were
    // when it was loaded or last saved (no bytes: the file did not exist), so
    // that discarding the entries puts them back.
    struct KeptFile {
        std::string Name;
        std::optional<std::string> Bytes;
    };
    std::vector<KeptFile> kept_;

    std::string area_;
    char statusKind_ = 'x';
    std::string status_;
    bool unsaved_ = false;
    bool saveEnabled_ = false;
    bool quitRequested_ = false;
    bool useDefaults_ = false;
    bool priorityEquations_ = true;
    bool yrla610Equations_ = true;
    bool ecEquations_ = true;
    int minUserPeriod_ = 2;
    int displayMode_ = 2;
    std::array<int, 4> columns_{0, 0, 4, 3};
    std::array<Size, 4> sizes_{};
    Place place_;
    Size prioritySize_{600, 400};
    Size agencySize_{600, 400};
};

} // namespace tessaret
