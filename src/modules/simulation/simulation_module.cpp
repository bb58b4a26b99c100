// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/simulation/simulation_module.h"

#include "climate/climate_file.h"
#include "foundation/files.h"
#include "foundation/version.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

constexpr const char* kMain = "main";
constexpr const char* kPlacePrefix = "MainWindowLoc";
constexpr int kNoPlace = -10000;

// Joins a menu caption and its value with a tab, so the value is right-aligned. For example,
// ("&Change Forecast Length...", "12 months") gives "&Change Forecast Length...\t(12 months)".
std::string WithValue(const std::string& base, const std::string& value) {
    return base + "\t(" + value + ")";
}

// Only the day and month are kept; the year from GetDate is dropped, for menu entries that compare
// or show an annual start.
std::string DayMonthOf(const TDate& date) {
    int d = 0, m = 0, y = 0;
    date.GetDate(d, m, y);
    return DayMonthText(d, m);
}

} // namespace

// The profile file lives in the program directory, not the study directory, so window places and
// date defaults are shared across studies. Today is handed to the settings before anything is
// loaded.
TSimulationModule::TSimulationModule(std::filesystem::path programDir,
                                     std::filesystem::path studyDir, TDate today,
                                     IMessageBox& messages, IChoiceDialogs& dialogs)
    : programDir_(std::move(programDir)), studyDir_(std::move(studyDir)), messages_(messages),
      dialogs_(dialogs) {
    settings_.Today = today;
    profile_.FileName = TProfile::PathIn(programDir_.string(), kIniFileName);
}

void TSimulationModule::Open() {
    // profile_ works as a shared cursor: section, entry and default must all be set again before
    // each Value() call, or the previous key would be read.
    const auto read = [&](const char* key, const char* defaultText) {
        profile_.Section = kMain;
        profile_.Entry = key;
        profile_.DefaultText = defaultText;
        return profile_.Value();
    };
    // Any stored value other than 0 counts as mode 1, so a damaged entry falls back to the full
    // display.
    displayMode_ = read("DisplayMode", "1") == 0 ? 0 : 1;
    // Stored values are forced into range. For example, 0 becomes 1 and 150 becomes 99, so the
    // menu text and later dialogs never see an out-of-range year count.
    settings_.MinPerAllowForFrcstStrt =
        static_cast<std::int16_t>(std::clamp(read("MinPerAllowForFrcstStrt", "2"), 1, 99));
    settings_.DefaultForecastLength =
        static_cast<std::int16_t>(std::clamp(read("DefaultForecastLength", "12"), 1, 32767));
    // The initial check marks form two pairs, (0,1) and (2,3), with the first of each pair checked
    // when the profile has no entry.
    const char* defaults[4] = {"True", "False", "True", "False"};
    for (int i = 0; i < 4; ++i) {
        profile_.Section = kMain;
        profile_.Entry = "DateDefault" + std::to_string(i + 1);
        profile_.DefaultText = defaults[i];
        dateDefault_[i] = profile_.State();
    }
    // Both modes default to width 461 and to the main window's position (kNoPlace). Mode 0 uses
    // the compact height the window set before Open; mode 1 uses 238.
    place_[0] = ReadWindowPlace(profile_, kPlacePrefix, "W0", "H0",
                                {kNoPlace, kNoPlace, 461, DefaultCompactHeight});
    place_[1] = ReadWindowPlace(profile_, kPlacePrefix, "W1", "H1", {kNoPlace, kNoPlace, 461, 238});

    // The study is read last, because SetUpMenus inside it rewrites the date defaults just read
    // from the profile.
    ReadStudy();
}

void TSimulationModule::ReadStudy() {
    climateFileCount_ = static_cast<int>(ListClimateAreas(studyDir_).size());
    // Settings are reset before the count is checked, so a study without climate files shows no
    // settings left over from an earlier state.
    settings_.Reset();
    if (climateFileCount_ == 0) {
        instruction_ = kNoClimateFilesText;
        instructionIsError_ = true;
    } else {
        instruction_ = kInstructionsText;
        instructionIsError_ = false;
        try {
            settings_.Load(studyDir_);
        } catch (const std::exception&) {
            // A damaged settings file is treated as a missing one: the user
            // sets the study up afresh and saving replaces it.
            settings_.Reset();
        }
        // The check marks are reconciled with the loaded settings only when a settings file
        // actually set the study up.
        if (settings_.IsSetUp()) {
            SetUpMenus();
        }
    }
}

std::string TSimulationModule::Caption() const {
    return "Simulation Settings Module - [" + ShownDirectory(studyDir_) + "]";
}

// Keeps each pair exclusive: first must be 0 or 2. For example, (2, false) sets
// dateDefault_[2]=false and [3]=true, then writes DateDefault3 and DateDefault4 to the profile.
void TSimulationModule::WriteDateDefaults(int first, bool firstChecked) {
    dateDefault_[first] = firstChecked;
    dateDefault_[first + 1] = !firstChecked;
    for (int i = first; i <= first + 1; ++i) {
        profile_.Section = kMain;
        profile_.Entry = "DateDefault" + std::to_string(i + 1);
        profile_.SetState(dateDefault_[i]);
    }
}

// Unchecks a "follows automatically" entry whose condition no longer holds in the loaded settings.
// It never checks one: a forecast start other than the earliest cannot be "at data end", and a
// historical day/month that differs from the forecast start's cannot be "matched".
void TSimulationModule::SetUpMenus() {
    const TSimulationSettings& s = settings_;
    if (s.ForecastStart.DayNumber != s.EarliestForecastStart.DayNumber) {
        WriteDateDefaults(0, false);
    }
    int d = 0, m = 0, y = 0;
    s.ForecastStart.GetDate(d, m, y);
    if (s.HistStartDay != d || s.HistStartMonth != m) {
        WriteDateDefaults(2, false);
    }
}

// Rebuilt from the current state on every call, so captions, values, enabled states and check
// marks are always current; nothing is cached.
std::vector<SimulationMenu> TSimulationModule::Menus() const {
    const TSimulationSettings& s = settings_;
    const bool setUp = s.IsSetUp();
    const auto item = [&](SimulationCommand command, std::string caption,
                          std::string shortcut = {}) {
        SimulationMenuItem i;
        i.command = command;
        i.caption = std::move(caption);
        i.enabled = Enabled(command);
        i.shortcut = std::move(shortcut);
        return i;
    };
    const auto valued = [&](SimulationCommand command, const std::string& base,
                            const std::string& value, bool checked) {
        // Until the settings are set up, these items show the bare caption and are never checked,
        // because there is no value to show.
        SimulationMenuItem i = item(command, setUp ? WithValue(base, value) : base);
        i.checked = setUp && checked;
        return i;
    };

    SimulationMenuItem reference = item(SimulationCommand::None, "&Reference Settings");
    reference.children = {
        item(SimulationCommand::MinForecastStartPeriod,
             WithValue("&Min. Forecast Start Period...",
                       fmt::format("{} yrs", s.MinPerAllowForFrcstStrt))),
        item(SimulationCommand::InformationDisplay,
             fmt::format("&Information Display = {};\tSet = {}", displayMode_, 1 - displayMode_)),
    };
    SimulationMenu file{"&File",
                        {item(SimulationCommand::SaveInformation, "&Save Information"), reference,
                         item(SimulationCommand::Quit, "&Quit", "Alt+X")}};

    SimulationMenu simulations{
        "&Simulations",
        {item(SimulationCommand::SelectAreas, "Select &Areas..."),
         valued(SimulationCommand::StartAtDataEnd, "&Start Forecast at Data End",
                DateText(s.EarliestForecastStart), dateDefault_[0]),
         valued(SimulationCommand::EnterForecastStart, "&Enter Forecast Start Date...",
                DateText(s.ForecastStart), dateDefault_[1]),
         valued(SimulationCommand::MatchHistoricalStarts, "&Match Historical Starts w/ Forecast",
                DayMonthOf(s.ForecastStart), dateDefault_[2]),
         valued(SimulationCommand::InputHistoricalStart, "&Input Historical Data Start...",
                DayMonthText(s.HistStartDay, s.HistStartMonth), dateDefault_[3]),
         valued(SimulationCommand::ChangeForecastLength, "&Change Forecast Length...",
                fmt::format("{} months", s.ForecastLength), false),
         valued(SimulationCommand::ReselectInputTimeSeries, "&Reselect Input Time Series...",
                fmt::format("{} of {}", s.SelectedSeries(), s.ShownSeries()), false)}};
    SimulationMenu tools{"&Tools",
                         {item(SimulationCommand::BuildClimateFile, "Build &CLIMATE.??? File..."),
                          item(SimulationCommand::BuildAsciiFile, "Build &ASCII Data File..."),
                          item(SimulationCommand::ImportDailyData, "Import Daily Data...")}};
    SimulationMenu help{"&Help",
                        {item(SimulationCommand::Instructions, "&Instructions..."),
                         item(SimulationCommand::About, "&About...")}};
    return {file, simulations, tools, help};
}

SimulationMenuItem TSimulationModule::Item(SimulationCommand command) const {
    // Builds every menu just to find one item, so the result matches exactly what Menus() shows.
    return MenuItemOf(Menus(), command);
}

bool TSimulationModule::Enabled(SimulationCommand command) const {
    switch (command) {
    case SimulationCommand::SaveInformation:
        return settings_.Dirty;
    case SimulationCommand::SelectAreas:
        return climateFileCount_ > 0;
    case SimulationCommand::StartAtDataEnd:
    case SimulationCommand::EnterForecastStart:
    case SimulationCommand::MatchHistoricalStarts:
    case SimulationCommand::InputHistoricalStart:
    case SimulationCommand::ChangeForecastLength:
    case SimulationCommand::ReselectInputTimeSeries:
        return settings_.IsSetUp();
    case SimulationCommand::None:
        return true;
    // Tools, help, Quit and the reference-settings commands are always available.
    default:
        return true;
    }
}

void TSimulationModule::Execute(SimulationCommand command, bool fromPane) {
    // A disabled command is ignored here too, so pane double-clicks and stray calls cannot bypass
    // the menu state.
    if (!Enabled(command)) {
        return;
    }
    switch (command) {
    case SimulationCommand::SaveInformation:
        Save();
        break;
    case SimulationCommand::MinForecastStartPeriod:
        ChangeMinPeriod();
        break;
    case SimulationCommand::InformationDisplay:
        ToggleDisplayMode();
        break;
    case SimulationCommand::Quit:
        quitRequested_ = true;
        break;
    case SimulationCommand::SelectAreas:
        SelectAreas();
        break;
    case SimulationCommand::StartAtDataEnd:
        StartAtDataEnd();
        break;
    case SimulationCommand::EnterForecastStart:
        EnterForecastStart(fromPane);
        break;
    case SimulationCommand::MatchHistoricalStarts:
        MatchHistoricalStarts();
        break;
    case SimulationCommand::InputHistoricalStart:
        InputHistoricalStart(fromPane);
        break;
    case SimulationCommand::ChangeForecastLength:
        ChangeForecastLength();
        break;
    case SimulationCommand::ReselectInputTimeSeries:
        ReselectSeries();
        break;
    case SimulationCommand::BuildClimateFile:
        RunConversionTool(studyDir_, kTextPrefix, messages_, dialogs_);
        // Either tool may write climate files into the study, so the count, and possibly the whole
        // study state, are refreshed afterwards.
        AfterToolRun();
        break;
    case SimulationCommand::BuildAsciiFile:
        RunConversionTool(studyDir_, kClimatePrefix, messages_, dialogs_);
        AfterToolRun();
        break;
    case SimulationCommand::ImportDailyData:
        // A new model is made for each run, so no fields or preview carry over from a previous
        // import. Without a callback the command does nothing.
        if (RunImportDialog) {
            TImportDataModel model(studyDir_);
            if (RunImportDialog(model)) {
                AfterToolRun();
            }
        }
        break;
    case SimulationCommand::Instructions:
        ShowInstructions();
        break;
    case SimulationCommand::About:
        ShowAbout();
        break;
    case SimulationCommand::None:
        break;
    }
}

void TSimulationModule::AfterToolRun() {
    // Only a study that had no climate files is reread in full: its instructions switch from the
    // error text, and a settings file may load. Otherwise only the count is refreshed and the
    // loaded settings stay untouched.
    if (climateFileCount_ == 0) {
        // The study's first climate files: the module reads the study as if
        // it had just been opened on them.
        ReadStudy();
        return;
    }
    climateFileCount_ = static_cast<int>(ListClimateAreas(studyDir_).size());
}

void TSimulationModule::AfterChange() {
    if (settings_.IsSetUp()) {
        SetUpMenus();
    }
}

void TSimulationModule::Save() {
    try {
        settings_.WriteSimulateFile(studyDir_);
    } catch (const std::exception& e) {
        // The old file stays as it was; the changes stay unsaved.
        messages_.Show("InternalErrorMessageDlgLoc", "File I/O Error", e.what(), Symbol::StopHand,
                       Buttons::OK);
    }
}

void TSimulationModule::ChangeMinPeriod() {
    std::int16_t value = settings_.MinPerAllowForFrcstStrt;
    // A cancelled dialog or an unchanged value writes nothing. The dialog offers 10 to 99 years.
    if (!dialogs_.SelectInteger16("SlctMinPerAllowDlgLoc", "Enter A Number",
                                  "Minimum Period for Forecast Start?", 10, 99, 1, value,
                                  "Years") ||
        value == settings_.MinPerAllowForFrcstStrt) {
        return;
    }
    settings_.SetMinPerAllowForFrcstStrt(studyDir_, value);
    profile_.Section = kMain;
    profile_.Entry = "MinPerAllowForFrcstStrt";
    // Also stored as the profile default, so the next Open starts with this value.
    profile_.SetValue(value);
    AfterChange();
}

void TSimulationModule::ToggleDisplayMode() {
    // The window keeps its position across modes; only the size comes from the stored place of the
    // new mode.
    const int left = displayMode_;
    displayMode_ = 1 - displayMode_;
    // The window keeps the place; each mode keeps its own size.
    place_[displayMode_].x = place_[left].x;
    place_[displayMode_].y = place_[left].y;
    profile_.Section = kMain;
    profile_.Entry = "DisplayMode";
    // The new mode is written immediately, so it survives a close without saving.
    profile_.SetValue(displayMode_);
}

WindowPlace TSimulationModule::ModePlace() const {
    return place_[displayMode_];
}

void TSimulationModule::WindowResized(const WindowPlace& now) {
    WindowPlace& last = place_[displayMode_];
    const std::string mode = std::to_string(displayMode_);
    // Stores the user's new size and position for the current mode via WriteWindowPlace, which is
    // given the place held for this mode.
    WriteWindowPlace(profile_, kPlacePrefix, "W" + mode, "H" + mode, now, last);
    // The other mode takes the same position, so a later mode switch leaves the window where the
    // user put it.
    place_[1 - displayMode_].x = now.x;
    place_[1 - displayMode_].y = now.y;
}

void TSimulationModule::SelectAreas() {
    const auto names = ListClimateAreas(studyDir_);
    climateFileCount_ = static_cast<int>(names.size());
    // Areas whose climate file is gone leave the list first.
    std::vector<std::string> current;
    for (const auto& area : settings_.Areas) {
        // Climate area names are compared in upper case here, but the selection marks below match
        // case-insensitively.
        if (std::find(names.begin(), names.end(), ToUpper(area)) != names.end()) {
            current.push_back(area);
        }
    }
    std::vector<std::uint8_t> flags(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (const auto& area : current) {
            if (EqualsIgnoreCase(area, names[i])) {
                flags[i] = 1;
            }
        }
    }
    const auto before = flags;
    // Dropped areas are removed from memory before the dialog, and persisted even if the user
    // cancels, so the settings file never names areas that no longer have a climate file.
    const bool dropped = current.size() != settings_.Areas.size();
    if (dropped) {
        settings_.Areas = current;
    }
    if (!dialogs_.PickNames("PickAppDlgLoc", names, flags) || flags == before) {
        if (dropped) {
            settings_.SetAreas(studyDir_, current);
            AfterChange();
        }
        return;
    }
    std::vector<std::string> chosen;
    // Bounded by both sizes in case the dialog returns a flag vector of a different length.
    for (std::size_t i = 0; i < names.size() && i < flags.size(); ++i) {
        if (flags[i] != 0) {
            chosen.push_back(names[i]);
        }
    }
    settings_.SetAreas(studyDir_, chosen);
    AfterChange();
}

void TSimulationModule::StartAtDataEnd() {
    // Already checked means the start is at data end; clicking again changes nothing.
    if (dateDefault_[0]) {
        return;
    }
    // When the date already matches, only the check mark moves; nothing is written to the settings
    // file.
    if (settings_.ForecastStart.DayNumber == settings_.EarliestForecastStart.DayNumber) {
        WriteDateDefaults(0, true);
        return;
    }
    // dateDefault_[2] tells the settings whether historical starts follow the forecast start. The
    // check marks change only when the settings accept the date, which can involve a message to
    // the user.
    if (settings_.TryForecastStart(studyDir_, settings_.EarliestForecastStart, dateDefault_[2],
                                   messages_) == ChangeOutcome::Accepted) {
        WriteDateDefaults(0, true);
        AfterChange();
    }
}

void TSimulationModule::EnterForecastStart(bool fromPane) {
    int d = 0, m = 0, y = 0;
    settings_.ForecastStart.GetDate(d, m, y);
    // The date dialog is limited to the range from the earliest to the latest allowed forecast
    // start.
    if (!dialogs_.SelectDate(
            "EntrFrcstStrtDateDlgLoc", "Enter Date", "What is the Forecast Start Date?", false,
            settings_.LatestForecastStart, settings_.EarliestForecastStart, y, m, d)) {
        return;
    }
    TDate entered;
    // A date that TDate rejects is dropped without a message.
    if (!entered.SetDate(d, m, y)) {
        return;
    }
    // Re-entering the same date from the menu means the user chose this entry, so its mark
    // replaces "at data end". From a pane double-click, the marks are left as they were.
    if (entered.DayNumber == settings_.ForecastStart.DayNumber) {
        if (!fromPane) {
            WriteDateDefaults(0, false);
        }
        return;
    }
    if (settings_.TryForecastStart(studyDir_, entered, dateDefault_[2], messages_) ==
        ChangeOutcome::Accepted) {
        WriteDateDefaults(0, false);
        AfterChange();
    }
}

void TSimulationModule::MatchHistoricalStarts() {
    // Already matched: the historical start follows the forecast start, so there is nothing to do.
    if (dateDefault_[2]) {
        return;
    }
    int d = 0, m = 0, y = 0;
    settings_.ForecastStart.GetDate(d, m, y);
    if (settings_.HistStartDay == d && settings_.HistStartMonth == m) {
        WriteDateDefaults(2, true);
        return;
    }
    // The forecast start's day and month become the historical start. The marks move only when the
    // settings accept them.
    if (settings_.TryHistoricalStart(studyDir_, d, m, messages_) == ChangeOutcome::Accepted) {
        WriteDateDefaults(2, true);
        AfterChange();
    }
}

void TSimulationModule::InputHistoricalStart(bool fromPane) {
    int month = settings_.HistStartMonth;
    int day = settings_.HistStartDay;
    if (!dialogs_.SelectDayMonth("InputHistoricalDataStartDlgLoc", "Enter Abbreviated Date",
                                 "What is the Historical Start Date?", month, day)) {
        return;
    }
    // The same pane-versus-menu rule as EnterForecastStart: only a menu pick of an unchanged date
    // takes the check mark.
    if (day == settings_.HistStartDay && month == settings_.HistStartMonth) {
        if (!fromPane) {
            WriteDateDefaults(2, false);
        }
        return;
    }
    if (settings_.TryHistoricalStart(studyDir_, day, month, messages_) == ChangeOutcome::Accepted) {
        WriteDateDefaults(2, false);
        AfterChange();
    }
}

void TSimulationModule::ChangeForecastLength() {
    std::int16_t value = settings_.ForecastLength;
    // The upper bound comes from the settings and is narrowed to 16 bits for the dialog.
    const int maximum = settings_.MaxForecastLength();
    if (!dialogs_.SelectInteger16("ChangeForecastLengthDlgLoc", "Enter A Number",
                                  "What is the Length of Forecast?", 10,
                                  static_cast<std::int16_t>(maximum), 1, value, "Months") ||
        value == settings_.ForecastLength) {
        return;
    }
    settings_.SetForecastLength(studyDir_, value);
    profile_.Section = kMain;
    profile_.Entry = "DefaultForecastLength";
    // Also saved as DefaultForecastLength, the value Open reads for later studies.
    profile_.SetValue(value);
    AfterChange();
}

void TSimulationModule::ReselectSeries() {
    // One flag per series shown. SeriesSelected is 1-based, so flag i comes from entry i + 1.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(settings_.ShownSeries()));
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = settings_.SeriesSelected[i + 1] != 0 ? 1 : 0;
    }
    const auto before = flags;
    // A cancelled dialog, or one with the same selection, writes nothing.
    if (!dialogs_.PickNumbers("PickBoxDlgLoc", settings_.HistStrtYr, flags) || flags == before) {
        return;
    }
    settings_.SetSelection(studyDir_, flags);
    AfterChange();
}

void TSimulationModule::ShowInstructions() {
    // The error form asks Yes/No, and Yes opens the climate file format description as a second
    // message.
    if (instructionIsError_) {
        if (messages_.Show("InstructionsDlgLoc", "Application Error", instruction_,
                           Symbol::Exclamation, Buttons::YesNo) == Result::Yes) {
            messages_.Show("InstructionsDlgLoc", "CLIMATE.??? File Format", kClimateFileFormatText,
                           Symbol::Information, Buttons::OK);
        }
        return;
    }
    messages_.Show("InstructionsDlgLoc", "Instructions", instruction_, Symbol::Information,
                   Buttons::OK);
}

void TSimulationModule::ShowAbout() {
    messages_.Show("AboutMessageDlgLoc", "About Tessaret",
                   std::string("\r\rSIMULATION SETTINGS MODULE\r\rVersion ") + kProgramVersion +
                       "\rThe Tessaret developers, GPL-3.0-or-later",
                   Symbol::Agency, Buttons::OK);
}

std::string TSimulationModule::PaneMarker() const {
    return settings_.Invalid ? kInvalidMarker : "";
}

// The row order must match DoubleClickPane: rows 1 to 4 are these settings, row 5 the
// applications, and the area labels follow below.
std::vector<PaneRow> TSimulationModule::PaneRows() const {
    const TSimulationSettings& s = settings_;
    if (displayMode_ != 1 || !s.IsSetUp()) {
        return {};
    }
    return {
        {"Forecast Start Date:", DateText(s.ForecastStart)},
        {"Historical Start Date:", DayMonthText(s.HistStartDay, s.HistStartMonth)},
        {"Forecast Length:", std::to_string(s.ForecastLength)},
        {"Input Time Series:", fmt::format("{} of {}", s.SelectedSeries(), s.ShownSeries())},
        {"Current Applications:", fmt::format("{} of {}", s.Areas.size(), climateFileCount_)},
    };
}

std::vector<std::string> TSimulationModule::AreaLabels() const {
    if (displayMode_ != 1 || !settings_.IsSetUp()) {
        return {};
    }
    return settings_.Areas;
}

void TSimulationModule::DoubleClickPane(int row) {
    // Only the detailed mode has a pane to click. Row 0 or less comes from a position above the
    // first row.
    if (displayMode_ != 1 || row < 1) {
        return;
    }
    // For example, y 40 with no scroll gives PaneRowAt = 40/16+1 = 3, which changes the forecast
    // length. Execute still checks Enabled, so settings rows do nothing until the study is set up.
    switch (row) {
    case 1:
        Execute(SimulationCommand::EnterForecastStart, true);
        break;
    case 2:
        Execute(SimulationCommand::InputHistoricalStart, true);
        break;
    case 3:
        Execute(SimulationCommand::ChangeForecastLength, true);
        break;
    case 4:
        Execute(SimulationCommand::ReselectInputTimeSeries, true);
        break;
    // Row 5 and every area label below it open the area selection.
    default:
        Execute(SimulationCommand::SelectAreas, true);
        break;
    }
}

bool TSimulationModule::CanClose() {
    // Unsaved changes ask the user first; only Yes allows the close, and nothing is saved here.
    if (!settings_.Dirty) {
        return true;
    }
    return messages_.Show("AbortMessageDlgLoc", "Quit Without Saving?",
                          "Do you want to quit without saving simulate file information?",
                          Symbol::Question, Buttons::YesNo) == Result::Yes;
}

} // namespace tessaret
