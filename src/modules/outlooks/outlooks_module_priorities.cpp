// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's priorities: renumbering after every change, the
// priority dialog, the default priorities and the area's priority file.
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/outlook_files.h"

namespace tessaret {

// Index 0 is left as default-constructed because positions run from 1 to kPositionCount. A
// position counts as in use when InUse accepts its statement's code.
PositionFlags InUseFlags(const ConstraintSet& constraints) {
    PositionFlags f;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        f[p] = InUse(constraints[p].Code);
    }
    return f;
}

// The dialog works on copies of the equation switch and the dialog size. Each is stored to
// OUTLOOKS.INI only when it differs afterwards, and that happens whether the user accepts or
// cancels. The result only says whether the priorities in the caller's copy were accepted.
bool TOutlooksModule::OpenPriorityDialog(PositionPriorities& priorities,
                                         const PositionFlags& changed, bool defaultMode) {
    bool equations = priorityEquations_;
    Size size = prioritySize_;
    const bool accepted = entries_.Priorities(constraints_, choice_, priorities, changed,
                                              defaultMode, equations, size.Width, size.Height);
    if (equations != priorityEquations_) {
        priorityEquations_ = equations;
        StoreSwitch(profile_, "PriorityBoxEqnDsply", equations);
    }
    if (size.Width != prioritySize_.Width || size.Height != prioritySize_.Height) {
        prioritySize_ = size;
        StoreDialogSize(profile_, "PriorityPickBoxDlgLoc", size);
    }
    return accepted;
}

void TOutlooksModule::WritePrioritiesIfChanged() {
    // There is nothing to write without an area, or when the priorities equal the last ones
    // written. written_ is updated only after WritePriorityFile returns, so a failed write is
    // tried again on the next change.
    if (area_.empty() || priorities_ == written_) {
        return;
    }
    try {
        WritePriorityFile(studyDir_, PriorityFileName(area_), priorities_);
        written_ = priorities_;
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

// before is the constraint set as it was before the change. The priorities are first renormalised
// to the positions now in use, passing useDefaults_. The dialog then opens only if some position's
// constraint differs from before, with those positions marked. Cancelling keeps the renormalised
// priorities, and they are still written.
void TOutlooksModule::Refresh(const ConstraintSet& before) {
    RenormalisePriorities(priorities_, InUseFlags(constraints_), useDefaults_, defaults_);
    PositionFlags changed;
    bool any = false;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        changed[p] = !(constraints_[p] == before[p]);
        any = any || changed[p];
    }
    if (any) {
        PositionPriorities edited = priorities_;
        if (OpenPriorityDialog(edited, changed)) {
            priorities_ = edited;
            // The dialog reorders; the ranks stay those of the statements in use.
            RenormalisePriorities(priorities_, InUseFlags(constraints_), false, defaults_);
        }
        // accepted_ takes the new constraints whether the dialog was accepted or cancelled.
        accepted_ = constraints_;
    }
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::Recount() {
    // Saving becomes possible once at least one position takes part in the priorities; otherwise
    // the status asks for more information.
    unsaved_ = PositionsTakingPart(priorities_) > 0;
    saveEnabled_ = unsaved_;
    SetStatus('o', unsaved_ ? kStatusCanSave : kStatusNeedsInformation);
}

int TOutlooksModule::PositionsInUse() const {
    // Without an area the built-in priorities rank positions that hold nothing.
    return area_.empty() ? 0 : PositionsTakingPart(priorities_);
}

void TOutlooksModule::Prioritize() {
    PositionPriorities edited = priorities_;
    // Empty flags: no row is marked as changed in the dialog.
    if (!OpenPriorityDialog(edited, PositionFlags{})) {
        return;
    }
    // Renormalising before the comparison lets an acceptance of the same ordering compare equal to
    // priorities_.
    RenormalisePriorities(edited, InUseFlags(constraints_), false, defaults_);
    if (edited == priorities_) {
        return; // accepted as it was: nothing new to save
    }
    priorities_ = edited;
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::ToggleUseDefaults() {
    useDefaults_ = !useDefaults_;
    StoreSwitch(profile_, "UseDefaultPriorities", useDefaults_);
    // Turning the switch off, or toggling without an area, only stores the switch; the current
    // priorities are left as they are.
    if (!useDefaults_ || area_.empty()) {
        return;
    }
    // The old priorities are kept so that each position whose priority moved when the defaults
    // were applied can be marked in the dialog.
    const PositionPriorities old = priorities_;
    RenormalisePriorities(priorities_, InUseFlags(constraints_), true, defaults_);
    PositionFlags changed;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        changed[p] = priorities_[p] != old[p];
    }
    PositionPriorities edited = priorities_;
    // If the dialog is cancelled, the priorities with the defaults applied stay in place and are
    // written.
    if (OpenPriorityDialog(edited, changed)) {
        priorities_ = edited;
        RenormalisePriorities(priorities_, InUseFlags(constraints_), false, defaults_);
    }
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::SetDefaultPriorities(bool reset) {
    // Reset starts from the built-in priorities, otherwise from the stored defaults. With reset
    // the file is written even when the dialog is cancelled, so the built-in ordering replaces the
    // defaults file. defaults_ changes only after that write succeeds.
    PositionPriorities edited = reset ? BuiltInPriorities() : defaults_;
    if (!OpenPriorityDialog(edited, PositionFlags{}, true) && !reset) {
        return;
    }
    try {
        WritePriorityFile(studyDir_, kDefaultPriorityFile, edited);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    defaults_ = edited;
}

} // namespace tessaret
