// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's entry flows: entering a kind's outlooks, the user
// statements and the choice of agency outlooks, each written to its file
// before the module takes it.
#include "foundation/errors.h"
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

namespace tessaret {

// The dialog edits a copy of the slots. Only an accepted, changed copy is written, and the
// module's state changes only after the write succeeds. The 6-10 day kind always uses four
// probabilities whatever mode is passed.
void TOutlooksModule::EnterOutlooks(OutlookKind kind, EntryMode mode) {
    KindState& k = State(kind);
    KindSlots slots = k.Slots;
    const OutlookDate& date = DateOfKind(dates_, kind);
    const ReferenceSettings& r = references_;
    bool accepted = false;
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        accepted =
            entries_.MonthlyOutlooks(slots, mode, r.MonthlyLower, r.MonthlyUpper, r.Monthly, date);
        break;
    case OutlookKind::Yrla6To10Day:
        accepted = entries_.DayOutlook(slots, EntryMode::FourProbabilities, 610, r.New6To10Lower,
                                       r.New6To10Upper, r.New6To10, date);
        break;
    case OutlookKind::Yrla8To14Day:
        accepted = entries_.DayOutlook(slots, mode, 814, r.Day8To14Lower, r.Day8To14Upper,
                                       r.Day8To14, date);
        break;
    case OutlookKind::OldYrla6To10Day:
    case OutlookKind::Ec1Month:
    case OutlookKind::Ec3Month: {
        const EventDialog dialog = kind == OutlookKind::OldYrla6To10Day ? EventDialog::Old6To10Day
                                   : kind == OutlookKind::Ec1Month      ? EventDialog::Ec1Month
                                                                        : EventDialog::Ec3Month;
        // The old 6-10 day kind shares yrla610Equations_, and both EC kinds share ecEquations_.
        // flag is a reference, so assigning it updates that member. A changed equations setting is
        // stored to the profile even when the entry is not accepted.
        bool& flag = dialog == EventDialog::Old6To10Day ? yrla610Equations_ : ecEquations_;
        bool equations = flag;
        accepted = entries_.MostProbableEvent(dialog, slots, date, r, equations);
        if (equations != flag) {
            flag = equations;
            StoreSwitch(profile_,
                        dialog == EventDialog::Old6To10Day ? "YRLA610PckDlgEqnDsply"
                                                           : "EC1n3PckDlgEqnDsply",
                        equations);
        }
        break;
    }
    // User statements and any other kind not listed throw here; user statements go through
    // EnterUserStatements.
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    if (!accepted || slots == k.Slots) {
        return;
    }
    try {
        WriteOutlookRecord(studyDir_, area_, kind, k.RecordNumber, date, slots);
    } catch (const std::exception& e) {
        // Nothing was stored: the module keeps what it had.
        ShowProblem(e.what());
        return;
    }
    k.Slots = slots;
    // The baseline is the constraints as last accepted, not those just before this fill.
    const ConstraintSet before = accepted_;
    FillPositionsFromKind(constraints_, choice_, kind, k.Slots);
    Refresh(before);
}

void TOutlooksModule::EnterUserStatements() {
    KindState& k = State(OutlookKind::UserStatements);
    KindSlots statements = k.Slots;
    // This is the same count ReloadKind reads with, so the statement file is written and read with
    // the same number of slots.
    const int count = choice_.UserPositionCount();
    if (!entries_.UserStatements(statements, count, minUserPeriod_) || statements == k.Slots) {
        return;
    }
    try {
        WriteUserStatements(studyDir_, area_, statements, count);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    k.Slots = statements;
    const ConstraintSet before = accepted_;
    FillPositionsFromKind(constraints_, choice_, OutlookKind::UserStatements, k.Slots);
    Refresh(before);
}

// The dialog's size is stored whenever it changed, even if the choice was not accepted. A new
// choice is applied only if it was accepted, differs from the current one and is consistent. The
// choice is written and the former positions' files removed before any module state changes, so a
// failure leaves the module as it was.
void TOutlooksModule::ChangeAgencyOutlooks() {
    AgencyChoice edited = choice_;
    Size size = agencySize_;
    const bool changed = entries_.AgencyOutlooks(edited, size.Width, size.Height);
    if (size.Width != agencySize_.Width || size.Height != agencySize_.Height) {
        agencySize_ = size;
        StoreDialogSize(profile_, "sPriorityPickBoxDlgLoc", size);
    }
    if (!changed || edited == choice_ || !edited.IsConsistent()) {
        return;
    }
    const BusyScope busy(Busy);
    try {
        WriteAgencyChoice(studyDir_, edited);
        RemoveFilesOfFormerPositions(studyDir_);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    choice_ = edited;
    // The built-in priorities become the defaults whether or not an area is loaded.
    defaults_ = BuiltInPriorities();
    if (area_.empty()) {
        return;
    }
    ReloadAll();
    priorities_ = BuiltInPriorities();
    written_ = PositionPriorities{}; // the priority file was removed
    RenormalisePriorities(priorities_, InUseFlags(constraints_), useDefaults_, defaults_);
    accepted_ = constraints_;
    // Because written_ was just emptied, the renormalised priorities differ from it and are
    // written to a new priority file.
    WritePrioritiesIfChanged();
    Recount();
    // The information files of the former positions are gone: the files as
    // they are now are what a discard goes back to.
    KeepAreaFiles();
}

} // namespace tessaret
