// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/agency_choice_models.h"

#include "constraints/statement_texts.h"
#include "foundation/errors.h"

namespace tessaret {

namespace {

// Turns a one-based page into its agency kind. A page outside 1..kAgencyKindCount throws
// EBadCallIntErr, so every page accessor below rejects a bad page in the same way.
OutlookKind PageKind(int page) {
    if (page < 1 || page > kAgencyKindCount) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    return KindFromNumber(page);
}

} // namespace

// ---- Check boxes ------------------------------------------------------------

TAddOutlookModel::TAddOutlookModel(const AgencyChoice& choice, IMessageBox& messages)
    : checks_(AgencySlotChecks::FromChoice(choice)), messages_(messages) {}

std::string TAddOutlookModel::PageCaption(int page) {
    return KindShortName(PageKind(page));
}

std::string TAddOutlookModel::PageHint(int page) {
    return KindDescription(PageKind(page));
}

int TAddOutlookModel::BoxCount(int page) {
    return KindSlotCount(PageKind(page));
}

std::string TAddOutlookModel::BoxCaption(int page, int n) {
    return DisplayLabel(PageKind(page), n);
}

bool TAddOutlookModel::BoxEnabled(int page, int) {
    return KindCanOccupyPositions(PageKind(page));
}

// Boxes fill columns of 16 rows, each column 100 wide and each row 16 high. For example, n = 17
// gives column (16 / 16) = 1 and row 0, so Left 110 and Top 10.
TAddOutlookModel::Place TAddOutlookModel::BoxPlace(int n) {
    return {10 + 100 * ((n - 1) / 16), 10 + 16 * ((n - 1) % 16), 100};
}

bool TAddOutlookModel::BoxChecked(int page, int n) const {
    const OutlookKind kind = PageKind(page);
    return checks_.Checked(kind, DisplayToInternal(kind, n));
}

void TAddOutlookModel::Click(int page, int n, bool checked) {
    // A click on a disabled box, or on a number outside 1..BoxCount, leaves the checks untouched.
    if (!BoxEnabled(page, n) || n < 1 || n > BoxCount(page)) {
        return;
    }
    const OutlookKind kind = PageKind(page);
    // When Set throws because the limit is reached, the box stays unchecked in checks_, so
    // BoxChecked reports it unchecked after the message.
    try {
        checks_.Set(kind, DisplayToInternal(kind, n), checked);
    } catch (const EOtlkRangeError& e) {
        messages_.Show("AgencyOutlookErrorDlgLoc", "Application Error", e.what(),
                       Symbol::Exclamation, Buttons::OK);
    }
}

// ---- Positions --------------------------------------------------------------

TAgencyChoiceModel::TAgencyChoiceModel(AgencyChoice& choice, IMessageBox& messages,
                                       IAddOutlookDialog& addDialog)
    : editor_(choice), messages_(messages), addDialog_(addDialog) {}

std::string TAgencyChoiceModel::NumberLabel(int position) {
    return PositionNumberText(position) + ":";
}

std::string TAgencyChoiceModel::TextLabel(int position) const {
    return "< " + PositionLabel(editor_.Choice(), position) + " >";
}

// Positions fill columns of 34 rows, and the columns are 220 apart. For example, position 35 gives
// column 1 and row 0, so the number is at 230, the text at 255 and the top at 29.
TAgencyChoiceModel::Cell TAgencyChoiceModel::GridCell(int position) {
    const int column = (position - 1) / 34;
    const int row = (position - 1) % 34;
    return {10 + 220 * column, 35 + 220 * column, 29 + 16 * row};
}

void TAgencyChoiceModel::MouseDown(Button button, int x, int y) {
    // AgencyGridPositionAt gives 0 off the grid, so a press there does nothing.
    const int position = AgencyGridPositionAt(x, y);
    if (position == 0) {
        return;
    }
    // A right press deletes at once and never starts a drag.
    if (button == Button::Right) {
        editor_.DeletePosition(position);
        return;
    }
    editor_.BeginDrag(position);
    // BeginDrag leaves DraggedPosition at 0 on a user position, so dragging_ stays false and the
    // later moves and the release are ignored.
    dragging_ = editor_.DraggedPosition() != 0;
}

void TAgencyChoiceModel::MouseMove(int x, int y) {
    if (dragging_) {
        editor_.HoverOver(AgencyGridPositionAt(x, y));
    }
}

void TAgencyChoiceModel::MouseUp(int x, int y) {
    if (!dragging_) {
        return;
    }
    // dragging_ is cleared first, so a second MouseUp without a MouseDown does nothing.
    dragging_ = false;
    editor_.Release(AgencyGridPositionAt(x, y));
}

void TAgencyChoiceModel::Help() {
    messages_.Show(kHelpDialogKey, kAgencyChoiceHelpTitle, kAgencyChoiceHelpText,
                   Symbol::Information, Buttons::OK);
}

void TAgencyChoiceModel::ChooseOutlooks() {
    // The check boxes start from the choice as already edited here. When the dialog is not
    // accepted, the positions are left as they were.
    TAddOutlookModel add(editor_.Choice(), messages_);
    if (addDialog_.Run(add)) {
        editor_.ApplyChecks(add.Checks());
    }
}

} // namespace tessaret
