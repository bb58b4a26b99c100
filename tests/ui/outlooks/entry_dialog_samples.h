// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of every outlook entry dialog over a model with some outlooks in use,
// for the pictures and the layout checks.
#include "support/scripted_ui.h"
#include "ui/outlooks/event_entry_dlgs.h"
#include "ui/outlooks/tercile_entry_dlgs.h"

#include <QDialog>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessaret::ui {

// An entry dialog set that declines both kinds of entry: each run returns false and leaves the
// model as it is.
struct NoEntryDialogs : ITercileEntryDialogs {
    bool RunExcess(TExcessEntryModel&, const std::string&) override { return false; }
    bool RunFourProbabilities(TFourProbabilitiesModel&, const std::string&) override {
        return false;
    }
};

// Owns a set of models and the dialogs built over them. Each model holds references into the
// deques below, and each dialog holds a reference to its model.
class EntryDialogSamples {
public:
    // The dialogs with a name each; `equations` picks the caption display of
    // the event dialogs.
    explicit EntryDialogSamples(bool equations) : equations_(equations) {
        // Monthly slots with outlooks 1 and 9 already in use, each with its own temperature and
        // precipitation tails.
        KindSlots monthly = BuildMonthlyDefaults(1, 1999, 333, 667, 1961, 1990);
        SetTercileOutlookInUse(monthly, 1, true);
        SetTails(monthly, 1, {233, 433}, {333, 333});
        SetTercileOutlookInUse(monthly, 9, true);
        SetTails(monthly, 9, {383, 183}, {283, 283});
        for (EntryMode mode : {EntryMode::ExcessLikelihood, EntryMode::FourProbabilities}) {
            // Each pick box gets its own copy of the monthly slots through Keep, so the two entry
            // modes never share slots.
            auto& box = picks_.emplace_back(TTercilePickBoxModel::Monthly(
                Keep(monthly), mode, 333, 667, {1961, 1990}, {1, 1, 1999}, messages_, entries_));
            Add(mode == EntryMode::ExcessLikelihood ? "pickbox_zpq" : "pickbox_full",
                std::make_unique<TPeriodPickBoxDlg>(box, nullptr));
        }
        for (int period : {610, 814}) {
            // One set of slots for each day period, 610 and 814, with outlook 1 in use in each.
            KindSlots day = BuildDayPeriodDefaults(29, 12, 1999, period, 1961, 1990, 333, 667);
            SetTercileOutlookInUse(day, 1, true);
            auto& box = picks_.emplace_back(
                TTercilePickBoxModel::Day(Keep(day), EntryMode::ExcessLikelihood, period, 333, 667,
                                          {1961, 1990}, messages_, entries_));
            Add("daypickbox_" + std::to_string(period),
                std::make_unique<TYRLA8to14DayPickBoxDlg>(box, nullptr));
        }
        // excess_ and four_ are set up by their member initializers before the constructor body
        // runs, so they can be handed to dialogs here.
        Add("zpq", std::make_unique<TEntr2ZPQNmbrsDlg>(excess_, nullptr));
        Add("four", std::make_unique<TEntr4NumbersDlg>(four_, nullptr));
        AddEvent("event_old610", EventDialog::Old6To10Day,
                 BuildOld6To10Defaults(29, 12, 1999, 1961, 1990, 333, 667, {100, 300, 700, 900}),
                 {29, 12, 1999});
        AddEvent("event_ec1", EventDialog::Ec1Month,
                 BuildEc1Defaults(16, 1, 1996, 1963, 1993, 333, 667), {16, 1, 1996});
        AddEvent("event_ec3", EventDialog::Ec3Month,
                 BuildEc3Defaults(6, 1995, 333, 667, 1963, 1993, 1961, 1990), {1, 6, 1995});
    }

    const std::vector<std::pair<std::string, std::unique_ptr<QDialog>>>& Dialogs() const {
        return dialogs_;
    }
    // Finds the first dialog with that name. It gives nullptr when no dialog has the name, or when
    // qobject_cast finds that the dialog is not a T.
    template <typename T> T* Get(const std::string& name) const {
        for (const auto& [n, d] : dialogs_) {
            if (n == name) {
                return qobject_cast<T*>(d.get());
            }
        }
        return nullptr;
    }

private:
    // emplace_back on a deque leaves references to earlier elements valid, so the reference
    // returned here stays usable while more slots are kept.
    KindSlots& Keep(const KindSlots& s) { return slots_.emplace_back(s); }
    void Add(const std::string& name, std::unique_ptr<QDialog> dialog) {
        dialogs_.emplace_back(name, std::move(dialog));
    }
    void AddEvent(const std::string& name, EventDialog dialog, const KindSlots& s,
                  const OutlookDate& date) {
        auto& model =
            events_.emplace_back(dialog, Keep(s), date, ReferenceSettings{}, equations_, messages_);
        // Any dialog value other than the first two gets the three-month dialog.
        if (dialog == EventDialog::Old6To10Day) {
            Add(name, std::make_unique<TSelectYRLAMostProbableEventDlg>(model, nullptr));
        } else if (dialog == EventDialog::Ec1Month) {
            Add(name, std::make_unique<TSelectEC1MostProbableEventDlg>(model, nullptr));
        } else {
            Add(name, std::make_unique<TSelectEC3xMostProbableEventDlg>(model, nullptr));
        }
    }

    bool equations_;
    testing::ScriptedMessageBox messages_;
    NoEntryDialogs entries_;
    // Stable addresses: the models hold references into these.
    std::deque<KindSlots> slots_;
    std::deque<TTercilePickBoxModel> picks_;
    std::deque<TEventDialogModel> events_;
    TExcessEntryModel excess_{"Jan 1999 Outlook: Feb-Apr 1999", 333, 333, {233, 433}, {333, 333}};
    TFourProbabilitiesModel four_{"15 Jul 1999 8-14 Day Outlook: ", {333, 333}, {333, 333}};
    // Declared last, so it is destroyed first: each dialog goes before the model it refers to.
    std::vector<std::pair<std::string, std::unique_ptr<QDialog>>> dialogs_;
};

} // namespace tessaret::ui
