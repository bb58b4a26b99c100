// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/weights_module.h"

#include "constraints/mixed_areas_file.h"
#include "constraints/statement_texts.h"
#include "engine/engine_files.h"
#include "foundation/files.h"
#include "foundation/version.h"
#include "outlooks/agency_files.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

// Profile section that holds every key of the module.
constexpr const char* kMain = "main";

// Passes the weights priority dialog to the computation and keeps the frame
// it returns and the number of constraints it ranked.
class OrderingThroughDialog : public IPriorityOrdering {
public:
    OrderingThroughDialog(IWeightsModuleDialogs& dialogs, const AgencyChoice& choice,
                          PriorityDialogFrame& frame)
        : dialogs_(dialogs), choice_(choice), frame_(frame) {}
    // Always returns true. It records how many constraints were ranked so Calculate can pass that
    // to NoteRanked.
    bool Order(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
               bool parametric, ConstraintGroups& groups) override {
        dialogs_.OrderConstraints(ranked, failed, parametric, choice_, groups, frame_);
        ranked_ = ranked.size();
        return true;
    }
    std::size_t Ranked() const { return ranked_; }

private:
    IWeightsModuleDialogs& dialogs_;
    const AgencyChoice& choice_;
    PriorityDialogFrame& frame_;
    std::size_t ranked_ = 0;
};

} // namespace

TMixedOutlooksModule::TMixedOutlooksModule(std::filesystem::path programDir,
                                           std::filesystem::path studyDir, TDate today,
                                           IMessageBox& messages, IChoiceDialogs& choices,
                                           IWeightsModuleDialogs& dialogs,
                                           IComputingDisplay& display)
    : programDir_(std::move(programDir)), studyDir_(std::move(studyDir)), today_(today),
      messages_(messages), choices_(choices), dialogs_(dialogs), display_(display) {
    // The profile file lives in the program directory, not the study.
    profile_.FileName = TProfile::PathIn(programDir_.string(), kIniFileName);
    // Every rank starts at 1, so AfterMethodChange's test of a rank in 1..100 holds until
    // NoteRanked changes it.
    order_.fill(1);
}

std::string TMixedOutlooksModule::Caption() const {
    if (computing_) {
        return "Computing Weights.";
    }
    return "Mix Outlooks & Compute Weights Module - [" + ShownDirectory(studyDir_) + "]";
}

void TMixedOutlooksModule::WriteMainKey(const char* key, const std::string& value) {
    profile_.Section = kMain;
    profile_.Entry = key;
    profile_.SetText(value);
}

void TMixedOutlooksModule::ReadSettings() {
    // The lambda only positions profile_ on a key with its fallback. The Value or State call after
    // it does the read.
    auto read = [&](const char* section, const char* key, const std::string& fallback) {
        profile_.Section = section;
        profile_.Entry = key;
        profile_.DefaultText = fallback;
    };
    read(kMain, "ParameterNo1", "10000");
    // Maximum solutions are clamped to 1..1,000,000 and optima to 1..100,000, the same bounds
    // ChangeLimit accepts.
    settings_.MaxSolutions = std::clamp<std::int32_t>(profile_.Value(), 1, 1000000);
    read(kMain, "ParameterNo2", "1000");
    settings_.MaxOptima = std::clamp<std::int32_t>(profile_.Value(), 1, 100000);
    read(kMain, "MinPerAllowForUserEvent", "2");
    minPeriod_ = std::clamp<std::int32_t>(profile_.Value(), 1, 99);
    read(kMain, "DateDefault7", "True");
    settings_.AllYears = profile_.State();
    read(kMain, "ParametricAnalysis", "True");
    settings_.Parametric = profile_.State();
    read(kMain, "DateDefault8", "False");
    maximize_ = profile_.State();
    read(kMain, "DateDefaultf", "False");
    settings_.LinearProgramming = profile_.State();
    read(kMain, "OutputIntermediateDataSamples", "False");
    settings_.SamplesWanted = profile_.State();
    read(kMain, "OutputDefinitionParameters", "False");
    settings_.KeepDefinition = profile_.State();
    read(kMain, "ShowResultsAfterRun", "True");
    showResults_ = profile_.State();
    read(kMain, "PriorityBoxEqnDsply", "False");
    priorityFrame_.EquationDisplay = profile_.State();
    // Exactly one of the two year methods is chosen.
    if (settings_.AllYears == maximize_) {
        settings_.AllYears = !maximize_;
    }

    place_ = ReadWindowPlace(profile_, "MainWindowLoc", "W", "H",
                             {kNoPlace, kNoPlace, 461, DefaultWindowHeight});
    const WindowPlace priority =
        ReadWindowPlace(profile_, "PriorityPickBoxDlgLoc", "W", "H", {0, 0, 600, 400});
    priorityFrame_.Width = priority.w;
    priorityFrame_.Height = priority.h;
    const WindowPlace events =
        ReadWindowPlace(profile_, "ObjtvFuncPickBxDlgLoc", "W", "H", {0, 0, 440, 400});
    eventsWidth_ = events.w;
    eventsHeight_ = events.h;
}

void TMixedOutlooksModule::SetLatestEventDate() {
    const StatementLimits limits = UserStatementLimits(today_, minPeriod_);
    // A limit without a positive day number is ignored, and the previous latest date is kept.
    if (limits.Latest.DayNumber > 0) {
        latestEventDate_ = limits.Latest;
    }
}

// Agency choice, settings and latest event date are read before the study is loaded.
// LoadWeightsStudy shows its own message and may set message_ on failure; running_ then stays
// false and calculation disabled.
bool TMixedOutlooksModule::Open() {
    const AgencyChoiceRead choice = ReadAgencyChoice(studyDir_);
    agencyChoice_ = choice.Choice;
    ReadSettings();
    SetLatestEventDate();
    calculateEnabled_ = false;
    if (!LoadWeightsStudy(studyDir_, study_, messages_, &message_)) {
        return false;
    }
    calculateEnabled_ = study_.ColumnsBuilt && AnyPicked();
    order_.fill(1);
    message_ = kStartMessage;
    // eventsCopy_ is the saved event table. SetLPObjective restores it on cancel and compares
    // against it to decide whether to write.
    eventsCopy_ = study_.Events;
    quitFlag_ = false;
    running_ = true;
    return true;
}

bool TMixedOutlooksModule::AnyPicked() const {
    return std::any_of(study_.Picked.begin(), study_.Picked.end(),
                       [](std::uint8_t p) { return p != 0; });
}

std::string TMixedOutlooksModule::MethodLabel() const {
    // Empty when calculation is disabled. Linear programming wins over the two year methods.
    if (!calculateEnabled_) {
        return {};
    }
    if (settings_.LinearProgramming) {
        return "Use linear programming solution";
    }
    return settings_.AllYears ? "Use all input time series" : "Use most climatic outlooks";
}

bool TMixedOutlooksModule::Enabled(WeightsCommand command) const {
    // Nothing is enabled while closed or computing. Settings, picking, quit and help fall to the
    // default and are otherwise always enabled.
    if (!running_ || computing_) {
        return false;
    }
    switch (command) {
    case WeightsCommand::CalculateWeights:
        return calculateEnabled_;
    case WeightsCommand::UseLinearProgramming:
    case WeightsCommand::NonParametric:
    case WeightsCommand::Parametric:
        return calculateEnabled_;
    case WeightsCommand::SetLPObjective:
        return calculateEnabled_ && settings_.LinearProgramming;
    case WeightsCommand::MaximizeOutlooksUsed:
    case WeightsCommand::UseAllInputTimeSeries:
        return calculateEnabled_ && !settings_.LinearProgramming;
    case WeightsCommand::PrioritizeIndividual:
        return calculateEnabled_ && !settings_.Parametric;
    case WeightsCommand::PrioritizeGrouped:
        return calculateEnabled_ && settings_.Parametric;
    case WeightsCommand::None:
        return false;
    default:
        return true;
    }
}

std::vector<WeightsMenu> TMixedOutlooksModule::Menus() const {
    auto item = [&](WeightsCommand c, std::string caption, bool checked = false) {
        WeightsMenuItem i;
        i.command = c;
        i.caption = std::move(caption);
        i.enabled = Enabled(c);
        // A check mark is shown only on an enabled item, so disabled choices never look checked.
        i.checked = checked && i.enabled;
        return i;
    };
    const bool lp = settings_.LinearProgramming;
    WeightsMenuItem reference;
    reference.caption = "&Reference Settings";
    reference.children = {
        item(WeightsCommand::MinimumPeriod,
             fmt::format("User Event &Minimum Period...\t({} yrs)", minPeriod_)),
        item(WeightsCommand::MaxSolutions,
             fmt::format("Set &Max Solutions\t({})", settings_.MaxSolutions)),
        item(WeightsCommand::MaxOptima, fmt::format("Set Max &Optima\t({})", settings_.MaxOptima)),
        item(WeightsCommand::OutputIntermediateData, "Output &Intermediate Data (Samples.$$$)",
             settings_.SamplesWanted),
        item(WeightsCommand::OutputDefinitionParameters,
             "Output &Definition Parameters (ClimOtlk.$$$)", settings_.KeepDefinition),
        item(WeightsCommand::ShowResultsAfterRun, "Show &Results After Each Run", showResults_),
    };
    // The submenu follows only running and computing. Its children follow Enabled, where they fall
    // to the default.
    reference.enabled = running_ && !computing_;
    WeightsMenuItem quit = item(WeightsCommand::Quit, "&Quit");
    quit.shortcut = "Alt+X";
    return {
        {"&File", {item(WeightsCommand::CalculateWeights, "&Calculate Weights"), reference, quit}},
        {"&Weights",
         {item(WeightsCommand::PickOutlooks, "Pick &Outlook(s)..."),
          item(WeightsCommand::UseLinearProgramming, "&Use Linear Programming Solution", lp),
          item(WeightsCommand::SetLPObjective, "&Set LP Objective Probability..."),
          item(WeightsCommand::MaximizeOutlooksUsed, "&Maximize Climatic Outlooks Used",
               !lp && maximize_),
          item(WeightsCommand::UseAllInputTimeSeries, "Use &All Input Time Series",
               !lp && settings_.AllYears),
          item(WeightsCommand::NonParametric, "&Non-Parametric Analysis", !settings_.Parametric),
          item(WeightsCommand::Parametric, "&Parametric Analysis", settings_.Parametric),
          item(WeightsCommand::PrioritizeIndividual, "Prioritize &Individual Climatic Outlooks..."),
          item(WeightsCommand::PrioritizeGrouped, "Prioritize &Grouped Climatic Outlooks...")}},
        {"&Help",
         {item(WeightsCommand::Instructions, "&Instructions..."),
          item(WeightsCommand::Note, "&Note..."), item(WeightsCommand::About, "&About...")}},
    };
}

WeightsMenuItem TMixedOutlooksModule::Item(WeightsCommand command) const {
    // Builds the whole menu tree on each call and looks the command up in it.
    return MenuItemOf(Menus(), command);
}

void TMixedOutlooksModule::StoreMethodFlags() {
    // All four method flags are rewritten on every change, keeping the profile consistent with the
    // pair rule applied in ReadSettings.
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    WriteMainKey("DateDefaultf", flag(settings_.LinearProgramming));
    WriteMainKey("DateDefault7", flag(settings_.AllYears));
    WriteMainKey("DateDefault8", flag(maximize_));
    WriteMainKey("ParametricAnalysis", flag(settings_.Parametric));
}

void TMixedOutlooksModule::AfterMethodChange() {
    StoreMethodFlags();
    // Calculation needs a picked area and at least one rank in 1..100. When enabled, quitFlag_
    // makes CanClose ask before quitting without weights.
    calculateEnabled_ = AnyPicked() && std::any_of(order_.begin(), order_.end(),
                                                   [](int r) { return r >= 1 && r <= 100; });
    if (calculateEnabled_) {
        quitFlag_ = true;
        message_ = kCanComputeMessage;
    } else {
        message_ = kInformationNeededMessage;
    }
}

void TMixedOutlooksModule::Execute(WeightsCommand command) {
    // Disabled commands are ignored, so callers may pass any command.
    if (!Enabled(command)) {
        return;
    }
    switch (command) {
    case WeightsCommand::CalculateWeights:
        Calculate();
        break;
    case WeightsCommand::MinimumPeriod:
        ChangeMinimumPeriod();
        break;
    case WeightsCommand::MaxSolutions:
        ChangeLimit(true);
        break;
    case WeightsCommand::MaxOptima:
        ChangeLimit(false);
        break;
    case WeightsCommand::OutputIntermediateData:
        ToggleOutput(true);
        break;
    case WeightsCommand::OutputDefinitionParameters:
        ToggleOutput(false);
        break;
    case WeightsCommand::ShowResultsAfterRun:
        showResults_ = !showResults_;
        WriteMainKey("ShowResultsAfterRun", showResults_ ? "True" : "False");
        break;
    case WeightsCommand::Quit:
        quitRequested_ = true;
        break;
    case WeightsCommand::PickOutlooks:
        PickOutlooks();
        break;
    case WeightsCommand::UseLinearProgramming:
        settings_.LinearProgramming = !settings_.LinearProgramming;
        AfterMethodChange();
        break;
    case WeightsCommand::UseAllInputTimeSeries:
        // These two commands act only when they switch methods, keeping AllYears and maximize_
        // opposite.
        if (!settings_.AllYears) {
            settings_.AllYears = true;
            maximize_ = false;
            AfterMethodChange();
        }
        break;
    case WeightsCommand::MaximizeOutlooksUsed:
        if (settings_.AllYears) {
            settings_.AllYears = false;
            maximize_ = true;
            AfterMethodChange();
        }
        break;
    case WeightsCommand::NonParametric:
    case WeightsCommand::Parametric:
        settings_.Parametric = command == WeightsCommand::Parametric;
        AfterMethodChange();
        break;
    case WeightsCommand::PrioritizeIndividual:
    case WeightsCommand::PrioritizeGrouped:
        // Both prioritise commands open the same dialog, with no failed members.
        Prioritise({});
        break;
    case WeightsCommand::SetLPObjective:
        SetLPObjective();
        break;
    case WeightsCommand::Instructions:
        ShowKindMessage(messages_, message_);
        break;
    case WeightsCommand::Note:
        ShowNote();
        break;
    case WeightsCommand::About:
        ShowAbout();
        break;
    case WeightsCommand::None:
        break;
    }
}

void TMixedOutlooksModule::ClickWindowPane(int y, int scrollY) {
    const int line = y + scrollY;
    if (line < 0 || line > 15 || !running_ || computing_ || !calculateEnabled_) {
        return;
    }
    // Cycles the method: LP → maximize → all years → LP. Entering LP keeps AllYears true, so
    // leaving LP always lands on maximize.
    if (settings_.LinearProgramming) {
        settings_.LinearProgramming = false;
        settings_.AllYears = false;
        maximize_ = true;
    } else if (!settings_.AllYears) {
        settings_.AllYears = true;
        maximize_ = false;
    } else {
        settings_.LinearProgramming = true;
    }
    AfterMethodChange();
}

std::string TMixedOutlooksModule::ListEntryText(const AgencyChoice& choice, int position,
                                                const ProbStatement& statement) {
    std::string info = InfoText(choice, position, statement);
    // Padding to 20 keeps the fixed indices 0..19 valid for short text. The entry is four
    // characters (user slot as "U-07", else characters 0, 5, 8, 9), then character 11 and
    // characters 15..19.
    if (info.size() < 20) {
        info.resize(20, ' ');
    }
    std::string text;
    if (KindOfPosition(choice, position) == OutlookKind::UserStatements) {
        text = fmt::format("U-{:02}", choice.PositionSlot[static_cast<std::size_t>(position)]);
    } else {
        text = {info[0], info[5], info[8], info[9]};
    }
    text += info[11];
    text += info.substr(15, 5);
    return text;
}

std::vector<AreaColumnView> TMixedOutlooksModule::Columns() const {
    std::vector<AreaColumnView> columns;
    // Without built columns there is nothing to show. Otherwise there is one view per table area,
    // entries and selection flags in list order.
    if (!study_.ColumnsBuilt) {
        return columns;
    }
    for (const PickedArea& area : study_.Table.Areas()) {
        AreaColumnView view;
        view.Title = area.Name;
        for (const AreaConstraint& c : area.List) {
            view.Entries.push_back(ListEntryText(agencyChoice_, c.Position, c.Statement));
            view.Selected.push_back(c.Selected);
        }
        columns.push_back(std::move(view));
    }
    return columns;
}

void TMixedOutlooksModule::SetListSelection(int column, int entry, bool selected) {
    // Column and entry are 1-based; out-of-range values are ignored.
    if (!study_.ColumnsBuilt || column < 1 || column > study_.Table.AreaCount()) {
        return;
    }
    std::vector<AreaConstraint>& list = study_.Table.Area(column).List;
    if (entry < 1 || entry > static_cast<int>(list.size())) {
        return;
    }
    list[static_cast<std::size_t>(entry - 1)].Selected = selected;
}

void TMixedOutlooksModule::RebuildColumns() {
    BuildDefaultColumns(studyDir_, study_);
    // quitFlag_ follows the enable state, so a fresh column set with picks makes quitting ask.
    calculateEnabled_ = AnyPicked();
    quitFlag_ = calculateEnabled_;
}

void TMixedOutlooksModule::PickOutlooks() {
    // The dialog works on a copy, so cancelling leaves the picks untouched.
    std::vector<std::uint8_t> flags = study_.Picked;
    if (!choices_.PickNames("PickAppDlgLoc", study_.AvailableAreas, flags)) {
        return;
    }
    // The result is fitted to the available area count, padding unpicked with 0, so Close can
    // index Picked for every area.
    flags.resize(study_.AvailableAreas.size(), 0);
    // Unchanged picks with built columns keep the current columns and their selections.
    if (flags == study_.Picked && study_.ColumnsBuilt) {
        return;
    }
    study_.Picked = flags;
    RebuildColumns();
}

void TMixedOutlooksModule::NoteRanked(std::size_t count) {
    // Ranks 1..count are set in place, capped by the size of order_. Ranks past count keep their
    // value.
    for (std::size_t k = 0; k < count && k < order_.size(); ++k) {
        order_[k] = static_cast<int>(k) + 1;
    }
}

void TMixedOutlooksModule::Prioritise(const std::vector<int>& failed) {
    RankResult ranking = RankConstraints(study_.Table);
    // A ranking failure is kept as message_ and shown without its first character. The dialog does
    // not open and the table is unchanged.
    if (!ranking.Ok()) {
        message_ = ranking.Message;
        messages_.Show("InternalErrorMessageDlgLoc", "Dimension Warning", ranking.Message.substr(1),
                       Symbol::StopHand, Buttons::OK);
        return;
    }
    // The frame is copied before the dialog so StorePriorityFrame writes only what the dialog
    // changed.
    const PriorityDialogFrame before = priorityFrame_;
    ConstraintGroups groups;
    dialogs_.OrderConstraints(ranking.Ranked, failed, settings_.Parametric, agencyChoice_, groups,
                              priorityFrame_);
    // The dialog's new order goes back into the table. The groups it returns are not kept here.
    WriteBackOrder(study_.Table, ranking.Ranked);
    NoteRanked(ranking.Ranked.size());
    StorePriorityFrame(before);
}

// A changed size or display flag of the priority dialog is stored at once.
void TMixedOutlooksModule::StorePriorityFrame(const PriorityDialogFrame& before) {
    if (priorityFrame_.Width != before.Width || priorityFrame_.Height != before.Height) {
        // The old size is passed as the last place for WriteWindowPlace.
        WindowPlace last{0, 0, before.Width, before.Height};
        WriteWindowPlace(profile_, "PriorityPickBoxDlgLoc", "W", "H",
                         {0, 0, priorityFrame_.Width, priorityFrame_.Height}, last);
    }
    if (priorityFrame_.EquationDisplay != before.EquationDisplay) {
        WriteMainKey("PriorityBoxEqnDsply", priorityFrame_.EquationDisplay ? "True" : "False");
    }
}

void TMixedOutlooksModule::SetLPObjective() {
    StatementLimits limits;
    // Event dates are limited from 1 Jan 1995 to the latest date that SetLatestEventDate derived
    // from the minimum period.
    limits.Earliest.SetDate(1, 1, 1995);
    limits.Latest = latestEventDate_;
    const int width = eventsWidth_;
    const int height = eventsHeight_;
    // The dialog edits study_.Events in place and may change the stored size through the two
    // references.
    const bool accepted = dialogs_.EditObjectiveEvents(study_.Events, study_.ClimateAreas, limits,
                                                       eventsWidth_, eventsHeight_);
    if (accepted) {
        // The events file is written only when the table differs from the saved copy.
        // AfterMethodChange runs on any accept.
        if (!(study_.Events == eventsCopy_)) {
            WriteObjectiveEvents(studyDir_, study_.Events);
            eventsCopy_ = study_.Events;
        }
        AfterMethodChange();
    } else {
        study_.Events = eventsCopy_;
    }
    // The dialog size is stored whether it was accepted or not.
    if (eventsWidth_ != width || eventsHeight_ != height) {
        WindowPlace last{0, 0, width, height};
        WriteWindowPlace(profile_, "ObjtvFuncPickBxDlgLoc", "W", "H",
                         {0, 0, eventsWidth_, eventsHeight_}, last);
    }
}

void TMixedOutlooksModule::ChangeMinimumPeriod() {
    std::int16_t value = static_cast<std::int16_t>(minPeriod_);
    // Cancelling, an unchanged value or one outside 1..99 leaves everything as it was. A new
    // period moves the latest event date before it is stored.
    if (!choices_.SelectInteger16("SlctMinPerAllowDlgLoc", "Enter A Number",
                                  "Minimum Period for User-Defined Event?", 10, 99, 1, value,
                                  "Years") ||
        value == minPeriod_ || value < 1 || value > 99) {
        return;
    }
    minPeriod_ = value;
    SetLatestEventDate();
    WriteMainKey("MinPerAllowForUserEvent", std::to_string(minPeriod_));
}

void TMixedOutlooksModule::ChangeLimit(bool solutions) {
    std::int32_t value = solutions ? settings_.MaxSolutions : settings_.MaxOptima;
    const std::int32_t maximum = solutions ? 1000000 : 100000;
    const bool chosen = choices_.SelectInteger32(
        "CstmMssgDlgLoc", "Enter A Number",
        solutions ? "What is the maximum number of solutions to search for optima?"
                  : "What is the maximum number of optimum solutions to consider?",
        solutions ? 500 : 50, maximum, 1, value, "");
    // A cancelled or out-of-range value is dropped. The conditional picks which field receives an
    // accepted value and which key stores it.
    if (!chosen || value < 1 || value > maximum) {
        return;
    }
    (solutions ? settings_.MaxSolutions : settings_.MaxOptima) = value;
    WriteMainKey(solutions ? "ParameterNo1" : "ParameterNo2", std::to_string(value));
}

void TMixedOutlooksModule::ToggleOutput(bool samples) {
    // The reference picks which output flag is flipped and stored.
    bool& flag = samples ? settings_.SamplesWanted : settings_.KeepDefinition;
    flag = !flag;
    WriteMainKey(samples ? "OutputIntermediateDataSamples" : "OutputDefinitionParameters",
                 flag ? "True" : "False");
}

void TMixedOutlooksModule::Calculate() {
    // The window shrinks to its caption while the engine runs and comes back
    // whatever happens, an exception of the engine included; the results are
    // reported over the whole window.
    struct Restore {
        // Its destructor ends the computing state on leaving the block, by return or by exception.
        TMixedOutlooksModule& m;
        ~Restore() {
            m.computing_ = false;
            m.display_.ShowComputing(false);
        }
    };
    computing_ = true;
    display_.ShowComputing(true);
    // The pane message is restored after a normal run. An exception from the engine leaves
    // Calculate once the window is restored, and skips the rest.
    const std::string kept = message_;
    CalculationOutcome outcome;
    OrderingThroughDialog ordering(dialogs_, agencyChoice_, priorityFrame_);
    const PriorityDialogFrame before = priorityFrame_;
    {
        // The inner block restores the window before ReportCalculation shows its messages over the
        // full window.
        Restore restore{*this};
        outcome = RunCalculation(
            studyDir_, study_, settings_, ordering, messages_,
            [this](const std::function<ComputeResult()>& run) { return display_.RunEngine(run); });
    }
    // Once the engine has run, quitting no longer asks. The report may reopen the priority dialog
    // through the same ordering.
    if (outcome.EngineRun) {
        quitFlag_ = false;
        ReportCalculation(study_, settings_, outcome, ordering, messages_);
        // The results view follows the run's messages, never comes between them.
        resultsRequested_ = showResults_ && HasWeights(outcome.Result.code);
    }
    // Ranks and the priority frame are updated from whatever the dialog did during this run, even
    // when the engine did not run.
    NoteRanked(ordering.Ranked());
    StorePriorityFrame(before);
    message_ = kept;
}

void TMixedOutlooksModule::ShowNote() {
    messages_.Show("NoteDlgLoc", "Note",
                   "After calculation of weights (in file: VEZOZUVA.$$$), files SIMULATE.$$$, "
                   "CLIMOTLK.$$$, and SAMPLES.$$$ contain all information sufficient to "
                   "characterize the weights.  (The latter two are specified under the "
                   "\"&Reference Settings\" menu).",
                   Symbol::Information, Buttons::OK);
}

void TMixedOutlooksModule::ShowAbout() {
    messages_.Show("AboutMessageDlgLoc", "About Tessaret",
                   std::string("\r\rMIX OUTLOOKS and COMPUTE WEIGHTS MODULE\rTessaret version ") +
                       kProgramVersion + "\rThe Tessaret developers, GPL-3.0-or-later",
                   Symbol::Agency, Buttons::OK);
}

bool TMixedOutlooksModule::CanClose() {
    // quitFlag_ is set when weights could be computed but have not been since. Only then is the
    // user asked.
    if (!quitFlag_) {
        return true;
    }
    return messages_.Show("AbortMessageDlgLoc", "Quit Without Weights?",
                          "Do you want to quit without computing the outlook weights?",
                          Symbol::Question, Buttons::YesNo) == Result::Yes;
}

void TMixedOutlooksModule::Close() {
    // running_ makes a second Close do nothing.
    if (!running_) {
        return;
    }
    running_ = false;
    // Picked area names are written in available-area order, together with the table's priorities
    // and distributions.
    std::vector<std::string> picked;
    for (std::size_t i = 0; i < study_.AvailableAreas.size(); ++i) {
        if (study_.Picked[i] != 0) {
            picked.push_back(study_.AvailableAreas[i]);
        }
    }
    WriteMixedAreas(studyDir_, picked);
    WritePriorities(studyDir_, study_.Table);
    WriteDistributions(studyDir_, study_.Table);
}

bool TMixedOutlooksModule::ResultsAvailable() const {
    // Results count as available when the weights file exists in the study directory.
    return StudyFileExists(studyDir_, kWeightsFileName);
}

void TMixedOutlooksModule::WindowResized(const WindowPlace& now) {
    // While computing the window is shrunk to its caption, so that size is never stored. place_ is
    // passed as the last place.
    if (!running_ || computing_) {
        return;
    }
    WriteWindowPlace(profile_, "MainWindowLoc", "W", "H", now, place_);
}

} // namespace tessaret
