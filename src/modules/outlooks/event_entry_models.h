// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The most-probable-event dialogs without their widgets (old YRLA 6-10-day,
// EC 1-month, EC 3-month): reference questions on opening, the master and
// category boxes of every season with their captions and enabled states, the
// clicks, the equation-display button, OK and Cancel.
//
// API overview
//   TEventDialogModel(dialog, slots, date, settings, equations, messages)
//     Open()                 keeps the copy for Cancel, asks the reference questions
//     Caption() / DialogKey() / SeasonCount() / PeriodLabel(s) / PageCaption(s)
//     Boxes(s)               the box states of season s (1 unless EC 3-month)
//     TemperatureEnabled(s) / PrecipitationEnabled(s) / NoPrecipitationEnabled()
//     Captions()             category names or quantile equations (of the
//                            current display, or of either)
//     ClickMaster / ClickTemperature / ClickPrecipitation / ClickNoPrecipitation
//     ToggleDisplay()        flips the shared equation-display flag
//     Ok() / Cancel()
#include "foundation/interaction.h"
#include "modules/outlooks/event_entry_rules.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <string>
#include <vector>

namespace tessaret {

class TEventDialogModel {
public:
    // `slots` are edited in place; `equations` is the dialog family's display
    // flag ("YRLA610PckDlgEqnDsply" or "EC1n3PckDlgEqnDsply"), in/out.
    TEventDialogModel(EventDialog dialog, KindSlots& slots, const OutlookDate& date,
                      const ReferenceSettings& settings, bool& equations, IMessageBox& messages);

    void Open();

    EventDialog Dialog() const { return dialog_; }
    std::string Caption() const;
    std::string DialogKey() const;
    int SeasonCount() const { return tessaret::SeasonCount(dialog_); }
    std::string PeriodLabel(int season = 1) const;
    // EC 3-month pages: "1: Jun-Aug".
    std::string PageCaption(int season) const { return Ec3PageCaption(slots_, season); }

    const EventBoxes& Boxes(int season = 1) const { return boxes_[Index(season)]; }
    bool TemperatureEnabled(int season = 1) const;
    bool PrecipitationEnabled(int season = 1) const;
    bool NoPrecipitationEnabled() const;
    EventCaptions Captions() const { return Captions(equations_); }
    // The captions of either display, so that a view can make room for both.
    EventCaptions Captions(bool equations) const {
        return EventBoxCaptions(dialog_, slots_, equations);
    }
    bool EquationDisplay() const { return equations_; }

    void ClickMaster(int season, bool checked);
    void ClickTemperature(int season, int box, bool checked);
    void ClickPrecipitation(int season, int box, bool checked);
    void ClickNoPrecipitation(bool checked);
    void ToggleDisplay() { equations_ = !equations_; }

    // OK: the boxes become the codes of every season.
    void Ok();
    // Restores the slots as they were when the dialog opened.
    void Cancel();

private:
    std::size_t Index(int season) const;
    void AskOld6To10();
    void AskEc1();
    void AskEc3();
    void SetYears(int first, int last, const ReferencePeriod& years);
    ReferencePeriod YearsOf(int slot) const;

    EventDialog dialog_;
    KindSlots& slots_;
    KindSlots copy_;
    OutlookDate date_;
    ReferenceSettings settings_;
    bool& equations_;
    IMessageBox& messages_;
    std::vector<EventBoxes> boxes_;
};

} // namespace tessaret
