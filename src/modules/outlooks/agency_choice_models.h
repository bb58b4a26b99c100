// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two agency choice dialogs without their widgets: "Change Agency
// Outlooks Used" (the 100 positions, reordered by dragging and deleted by a
// right click) and "Choose Agency Outlooks to Use" (one check box per slot of
// every agency kind). A widget draws the labels the model gives and forwards
// the mouse and the buttons.
//
// API overview
//   TAgencyChoiceModel   edits the program-wide AgencyChoice in place:
//                        NumberLabel/TextLabel/IsNew/IsDragged per position, GridCell,
//                        MouseDown/MouseMove/MouseUp (grid coordinates), Help(),
//                        Reset(), ChooseOutlooks() (opens the check-box dialog),
//                        Changed() when the dialog closes
//   TAddOutlookModel     pages (kinds 1..8), boxes (display order) with caption,
//                        checked, enabled and place; Click(); CountText(); Ok()
//   IAddOutlookDialog    shows the check-box dialog over its model
#include "foundation/interaction.h"
#include "modules/outlooks/agency_choice_rules.h"
#include "outlooks/outlook_kinds.h"

#include <string>

namespace tessaret {

class TAddOutlookModel {
public:
    static constexpr const char* kCaption = "Choose Agency Outlooks to Use";

    TAddOutlookModel(const AgencyChoice& choice, IMessageBox& messages);

    // Pages: agency kinds 1..8.
    static int PageCount() { return kAgencyKindCount; }
    static std::string PageCaption(int page);
    static std::string PageHint(int page);
    // Boxes of a page in display order, n = 1..BoxCount(page).
    static int BoxCount(int page);
    static std::string BoxCaption(int page, int n);
    // The ensemble kinds are listed, never chosen.
    static bool BoxEnabled(int page, int n);
    struct Place {
        int Left = 0;
        int Top = 0;
        int Width = 100;
    };
    static Place BoxPlace(int n);
    bool BoxChecked(int page, int n) const;

    // A click that left box n `checked`. A box beyond 100 is unchecked again
    // with the message "Too many selected; deselect some first.".
    void Click(int page, int n, bool checked);
    std::string CountText() const { return std::to_string(checks_.Count()); }
    const AgencySlotChecks& Checks() const { return checks_; }

private:
    AgencySlotChecks checks_;
    IMessageBox& messages_;
};

// Shows the check-box dialog modally; true on OK.
class IAddOutlookDialog {
public:
    virtual ~IAddOutlookDialog() = default;
    virtual bool Run(TAddOutlookModel& model) = 0;
};

class TAgencyChoiceModel {
public:
    static constexpr const char* kCaption = "Change Agency Outlooks Used";
    static constexpr const char* kHelpDialogKey = "SelectionInfoDlgLoc";
    enum class Button { Left, Right };

    TAgencyChoiceModel(AgencyChoice& choice, IMessageBox& messages, IAddOutlookDialog& addDialog);

    // "01:" .. "00:" and "< YRLA 1-3m Otlk 01: lwr T >".
    static std::string NumberLabel(int position);
    std::string TextLabel(int position) const;
    // Positions added while the dialog was open (active-caption colours) and
    // the one being dragged (highlight colours).
    bool IsNew(int position) const { return editor_.IsNew(position); }
    bool IsDragged(int position) const { return position == editor_.DraggedPosition(); }
    struct Cell {
        int NumberLeft = 0;
        int TextLeft = 0;
        int Top = 0;
    };
    static Cell GridCell(int position);

    // Mouse on the grid label (its own coordinates).
    void MouseDown(Button button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);

    void Help();
    void Reset() { editor_.Reset(); }
    // The check-box dialog; on OK the positions are rebuilt from its boxes.
    void ChooseOutlooks();
    // When the dialog closes (any button): whether the choice differs from
    // the one it opened with.
    bool Changed() const { return editor_.Changed(); }
    const AgencyChoice& Choice() const { return editor_.Choice(); }

private:
    AgencyChoiceEditor editor_;
    IMessageBox& messages_;
    IAddOutlookDialog& addDialog_;
    bool dragging_ = false;
};

} // namespace tessaret
