// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's area flows: choosing an area, loading its outlooks,
// keeping its files so that discarding the entries puts them back, saving the
// area's information and converting old outlook files.
#include "constraints/area_info_file.h"
#include "foundation/files.h"
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/old_outlook_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

// Offers the known areas with the current one preselected. The index given to the dialog is
// 1-based, and initial stays 0 when area_ is not among the names. For example, names {"A","B"}
// with area_ "B" give initial 2.
void TOutlooksModule::SelectArea() {
    std::vector<std::string> names = KnownOutlookAreas(studyDir_);
    int initial = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == area_) {
            initial = static_cast<int>(i) + 1;
        }
    }
    const int chosen =
        dialogs_.PickOne(kAreaDialogKey, "Pick An Application", initial, false, names, 3);
    // Any result outside 1..names.size() counts as no choice and keeps the current area. Only when
    // no area is loaded does the window fall back to the no-area status and disable saving.
    if (chosen < 1 || chosen > static_cast<int>(names.size())) {
        if (area_.empty()) {
            SetStatus('x', kStatusNoArea);
            unsaved_ = false;
            saveEnabled_ = false;
        }
        return;
    }
    const std::string area = names[static_cast<std::size_t>(chosen) - 1];
    // This runs only when switching away from a loaded area. Unsaved entries are abandoned only
    // after a Yes. The kept files are then written back, so the old area's files are as they were
    // at its last load or save. Picking the same area again skips this and just reloads it.
    if (area != area_ && !area_.empty()) {
        if (unsaved_ &&
            messages_.Show(kQuestionDialogKey, "Exit without saving?",
                           "Do you want to quit old application without saving new information "
                           "entries?",
                           Symbol::Question, Buttons::YesNo) != Result::Yes) {
            return;
        }
        PutBackAreaFiles();
    }
    // A failure to record the current area is shown, but it does not stop the switch.
    try {
        WriteCurrentArea(studyDir_, area);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
    area_ = area;
    LoadArea();
}

// Where an information file exists, its dates and priorities are used, and each dated kind follows
// today only if its stored date equals today. Without one, each kind takes today or its last
// entered date, and the area starts unsaved with Save enabled. After that, outlooks and priorities
// are reloaded and renormalised against the positions in use. Finally the accepted baseline is
// taken and the current files are kept.
void TOutlooksModule::LoadArea() {
    const BusyScope busy(Busy);
    std::string problem;
    const std::optional<AreaInfo> info = ReadAreaInfoFile(studyDir_, area_, &problem);
    ShowProblem(problem);
    if (info) {
        dates_ = info->Dates;
        try {
            // This is written before ReloadPriorities below. A failure is shown and loading
            // carries on.
            WritePriorityFile(studyDir_, PriorityFileName(area_), info->Priorities);
        } catch (const std::exception& e) {
            ShowProblem(e.what());
        }
        for (OutlookKind kind : kDatedKinds) {
            KindState& k = State(kind);
            k.FollowToday = DateOfKind(dates_, kind) == k.Today;
        }
    } else {
        for (OutlookKind kind : kDatedKinds) {
            const KindState& k = State(kind);
            DateOfKind(dates_, kind) = k.FollowToday ? k.Today : k.Entered;
        }
    }
    ReloadAll();
    ReloadPriorities();
    RenormalisePriorities(priorities_, InUseFlags(constraints_), useDefaults_, defaults_);
    WritePrioritiesIfChanged();
    // accepted_ becomes the baseline that the entry flows later pass to Refresh as "before".
    accepted_ = constraints_;
    unsaved_ = !info.has_value();
    saveEnabled_ = unsaved_;
    SetStatus('o', kStatusAreaLoaded);
    // Keeping the files last means the kept bytes include any priority file written during this
    // load.
    KeepAreaFiles();
}

// The files an entry writes: the record files of the agency kinds, the user
// statements and the priorities.
void TOutlooksModule::KeepAreaFiles() {
    kept_.clear();
    for (OutlookKind kind : kDatedKinds) {
        KeepAreaFile(OutlookFileName(kind, area_));
    }
    KeepAreaFile(OutlookFileName(OutlookKind::UserStatements, area_));
    KeepAreaFile(PriorityFileName(area_));
}

// An earlier entry with the same name is dropped first, so each name is kept at most once. If
// reading throws, the name is not kept at all, and PutBackAreaFiles leaves that file untouched. An
// empty Bytes is what PutBackAreaFiles turns into a delete.
void TOutlooksModule::KeepAreaFile(const std::string& name) {
    std::erase_if(kept_, [&](const KeptFile& k) { return k.Name == name; });
    try {
        kept_.push_back({name, ReadWholeFile(StudyFile(studyDir_, name))});
    } catch (const std::exception&) {
        // A file that cannot be read is not ours to put back.
    }
}

// Discarding the entries: every kept file that changed since goes back to
// its kept bytes, and a file that did not exist then is removed again, so
// that the set files agree with "CLIMOTLK." + area once more.
void TOutlooksModule::PutBackAreaFiles() {
    // Problems are joined with "\r" and shown once, after every kept file has been tried. A
    // failure on one file therefore does not stop the others.
    std::string problems;
    for (const KeptFile& k : kept_) {
        const fs::path path = StudyFile(studyDir_, k.Name);
        bool same = false;
        // An unchanged file is not rewritten. A read failure leaves same false, so the file is
        // rewritten or deleted.
        try {
            same = ReadWholeFile(path) == k.Bytes;
        } catch (const std::exception&) {
            // Unreadable now: replaced below.
        }
        if (same) {
            continue;
        }
        std::string problem;
        // DeleteStudyFile reports no message, so its failure shows as "cannot delete".
        if (k.Bytes ? !WriteFileAtomically(path, *k.Bytes, &problem)
                    : !DeleteStudyFile(studyDir_, k.Name)) {
            problems += fmt::format("{}{} could not be restored: {}", problems.empty() ? "" : "\r",
                                    path.string(), problem.empty() ? "cannot delete" : problem);
        }
    }
    kept_.clear();
    ShowProblem(problems);
}

// User statements are read with as many slots as the agency choice has user positions. Every other
// kind reads the record for its current date, and its RecordNumber is kept so that later writes go
// to the same record.
void TOutlooksModule::ReloadKind(OutlookKind kind) {
    KindState& k = State(kind);
    if (kind == OutlookKind::UserStatements) {
        const UserStatementsRead read =
            ReadUserStatements(studyDir_, area_, choice_.UserPositionCount());
        ShowProblem(read.Problem);
        k.Slots = read.Statements;
    } else {
        const OutlookRecordRead read =
            ReadOutlookRecord(studyDir_, area_, kind, DateOfKind(dates_, kind), references_);
        ShowProblem(read.Problem);
        k.Slots = read.Slots;
        k.RecordNumber = read.RecordNumber;
    }
    if (KindCanOccupyPositions(kind)) {
        FillPositionsFromKind(constraints_, choice_, kind, k.Slots);
    }
}

void TOutlooksModule::ReloadAll() {
    // Emptied first because ReloadKind only adds positions. Without this, positions from a
    // previous area or agency choice would remain.
    constraints_ = ConstraintSet{};
    for (OutlookKind kind : kDatedKinds) {
        ReloadKind(kind);
    }
    ReloadKind(OutlookKind::UserStatements);
}

void TOutlooksModule::ReloadPriorities() {
    priorities_ = PrioritiesOfArea(studyDir_, area_, useDefaults_, defaults_);
    written_ = priorities_;
}

// Converts every old file of the chosen layout in the study directory. Only when the current area
// is among the converted areas is its kind reloaded and the window refreshed against accepted_.
void TOutlooksModule::Convert(bool ec3) {
    const std::vector<std::string> areas =
        ec3 ? ConvertAllOldEc3Files(studyDir_, references_.EcPrecipitation.Begin,
                                    references_.EcPrecipitation.End, messages_)
            : ConvertAllOldMonthlyFiles(studyDir_, messages_);
    if (area_.empty() || std::find(areas.begin(), areas.end(), area_) == areas.end()) {
        return;
    }
    const OutlookKind kind = ec3 ? OutlookKind::Ec3Month : OutlookKind::Yrla1To3Month;
    // The converted file is the one to go back to: its old layout is gone.
    KeepAreaFile(OutlookFileName(kind, area_));
    const ConstraintSet before = accepted_;
    ReloadKind(kind);
    Refresh(before);
}

// On a write failure the area stays unsaved and the kept files are left as they were, so a discard
// still returns to the last load or save. On success, the files now on disk become the new point
// that a discard returns to.
void TOutlooksModule::Save() {
    try {
        WriteAreaInfoFile(studyDir_, area_, priorities_, constraints_, dates_);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    unsaved_ = false;
    saveEnabled_ = false;
    SetStatus('o', kStatusSaved);
    KeepAreaFiles();
}

} // namespace tessaret
