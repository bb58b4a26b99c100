// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's model: construction, opening, the state the window
// reads, the dispatch of menu commands, the help texts and closing. What each
// command does lives in the outlooks_module_*.cpp files beside this one.
#include "modules/outlooks/outlooks_module.h"

#include "foundation/files.h"
#include "foundation/version.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

namespace tessaret {

TOutlooksModule::TOutlooksModule(std::filesystem::path programDir, std::filesystem::path studyDir,
                                 OutlookDate systemDate, IMessageBox& messages,
                                 IChoiceDialogs& dialogs, IOutlooksDialogs& entries)
    : programDir_(std::move(programDir)), studyDir_(std::move(studyDir)), systemDate_(systemDate),
      messages_(messages), dialogs_(dialogs), entries_(entries) {
    // OUTLOOKS.INI lives in the program directory, not the study directory.
    profile_.FileName = TProfile::PathIn(programDir_.string(), kIniFileName);
    // All three priority sets start from the built-in priorities. Open later replaces the defaults
    // with those read from the study.
    priorities_ = BuiltInPriorities();
    defaults_ = priorities_;
    written_ = priorities_;
}

TOutlooksModule::KindState& TOutlooksModule::State(OutlookKind kind) {
    // kinds_ is one-based, indexed by KindNumber of the kind.
    return kinds_[static_cast<std::size_t>(KindNumber(kind))];
}
const TOutlooksModule::KindState& TOutlooksModule::State(OutlookKind kind) const {
    return kinds_[static_cast<std::size_t>(KindNumber(kind))];
}
const KindSlots& TOutlooksModule::Slots(OutlookKind kind) const {
    return State(kind).Slots;
}
const OutlookDate& TOutlooksModule::TodayDate(OutlookKind kind) const {
    return State(kind).Today;
}
bool TOutlooksModule::FollowsToday(OutlookKind kind) const {
    return State(kind).FollowToday;
}

void TOutlooksModule::SetStatus(char kind, std::string text) {
    // Kind 'x' marks an error state: ShowInstructions then titles its dialog "Application Error".
    statusKind_ = kind;
    status_ = std::move(text);
}

void TOutlooksModule::ShowProblem(const std::string& problem) {
    // An empty problem text means the read succeeded, so no dialog is shown.
    if (!problem.empty()) {
        messages_.Show(kErrorDialogKey, "File Error", problem, Symbol::Exclamation, Buttons::OK);
    }
}

void TOutlooksModule::Open() {
    const AgencyChoiceRead read = ReadAgencyChoice(studyDir_);
    choice_ = read.Choice;
    ShowProblem(read.Problem);
    // A missing current-area file leaves area_ empty, which takes the no-area branch below.
    area_ = ReadCurrentArea(studyDir_).value_or("");
    ReadSettings();
    defaults_ = ReadDefaultPriorities(studyDir_);
    // Runs after ReadSettings so that each dated kind's state is filled in. Each date is then
    // today's date when the kind follows today, else the entered date.
    for (OutlookKind kind : kDatedKinds) {
        const KindState& k = State(kind);
        DateOfKind(dates_, kind) = k.FollowToday ? k.Today : k.Entered;
    }
    // Without an area there is nothing to save, and LoadArea is skipped.
    if (area_.empty()) {
        SetStatus('x', kStatusNoArea);
        unsaved_ = false;
        saveEnabled_ = false;
        return;
    }
    LoadArea();
}

std::string TOutlooksModule::Caption() const {
    return "Climatic Outlooks Settings Module - [" + ShownPath(studyDir_) + "]";
}

void TOutlooksModule::Execute(const OutlooksAction& action) {
    // Disabled actions are ignored here as well as in the menus, so a stale action from an old
    // menu build does nothing.
    if (!Enabled(action)) {
        return;
    }
    switch (action.command) {
    case OutlooksCommand::None:
        return;
    case OutlooksCommand::SaveInformation:
        Save();
        return;
    case OutlooksCommand::ChangeAgencyOutlooks:
        ChangeAgencyOutlooks();
        return;
    // `setting` indexes the reference settings in menu order.
    case OutlooksCommand::ReferenceSetting:
        ChangeReferenceSetting(action.setting);
        return;
    case OutlooksCommand::UserMinimumPeriod:
        ChangeMinimumPeriod();
        return;
    case OutlooksCommand::UseDefaultPriorities:
        ToggleUseDefaults();
        return;
    case OutlooksCommand::SetDefaultPriorities:
        SetDefaultPriorities(false);
        return;
    case OutlooksCommand::ResetDefaultPriorities:
        SetDefaultPriorities(true);
        return;
    case OutlooksCommand::InformationDisplay:
        NextDisplayMode();
        return;
    // `setting` is the display mode, 2 or 3, whose column count is changed.
    case OutlooksCommand::DisplayColumns:
        NextColumnCount(action.setting);
        return;
    case OutlooksCommand::Quit:
        // Only sets the flag; the window reads QuitRequested and then goes through CanClose.
        quitRequested_ = true;
        return;
    case OutlooksCommand::SelectArea:
        SelectArea();
        return;
    case OutlooksCommand::DateToday:
        DateToday(action.kind);
        return;
    case OutlooksCommand::EnterDate:
        EnterDate(action.kind);
        return;
    case OutlooksCommand::SelectExisting:
        SelectExisting(action.kind);
        return;
    case OutlooksCommand::EnterOutlooks:
        EnterOutlooks(action.kind, action.mode);
        return;
    case OutlooksCommand::UserStatements:
        EnterUserStatements();
        return;
    case OutlooksCommand::Prioritize:
        Prioritize();
        return;
    case OutlooksCommand::ConvertOldMonthly:
        // false converts the old monthly outlooks, true the old EC 3-month outlooks.
        Convert(false);
        return;
    case OutlooksCommand::ConvertOldEc3:
        Convert(true);
        return;
    case OutlooksCommand::Instructions:
        ShowInstructions();
        return;
    case OutlooksCommand::About:
        ShowAbout();
        return;
    }
}

void TOutlooksModule::ShowInstructions() {
    // The instructions are the current status text, so they show the next step or the error.
    messages_.Show("InstructionsDlgLoc", statusKind_ == 'x' ? "Application Error" : "Instructions",
                   status_, Symbol::Information, Buttons::OK);
}

void TOutlooksModule::ShowAbout() {
    messages_.Show("AboutMessageDlgLoc", "About Tessaret",
                   std::string("\r\rCLIMATIC OUTLOOKS SETTINGS MODULE\r\rVersion ") +
                       kProgramVersion +
                       "\rTessaret: weights for ensemble forecasts from historical weather\rThe "
                       "Tessaret developers, GPL-3.0-or-later",
                   Symbol::Agency, Buttons::OK);
}

bool TOutlooksModule::CanClose() {
    if (!unsaved_) {
        // Nothing that could be saved, yet an entry may have taken every
        // outlook out of use: the set files go back to what CLIMOTLK lists.
        PutBackAreaFiles();
        return true;
    }
    if (messages_.Show(kQuestionDialogKey, "Quit Without Weights?",
                       "Do you want to quit without saving climatic outlook information "
                       "entries?",
                       Symbol::Question, Buttons::YesNo) != Result::Yes) {
        // Any answer other than Yes keeps the window open and the entries unsaved.
        return false;
    }
    PutBackAreaFiles();
    // Cleared so that a repeated close attempt does not ask again.
    unsaved_ = false;
    return true;
}

} // namespace tessaret
