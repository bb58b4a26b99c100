// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tercile outlook entry dialogs without their widgets: the ZPQ
// excess-likelihood dialog, the four-probability dialog and the pick boxes
// that open them (the fourteen 1- and 3-month outlooks, the 6-10-day and the
// 8-14-day outlook). A widget draws what the model exposes and forwards every
// user action to the method of that name; it sets edit texts and scroll bar
// positions it gets from the model without forwarding them back.
//
// API overview
//   TExcessEntryModel        "Enter ZPQ Excess Likelihoods": category radio buttons,
//                            edits and bars per variable, warnings, Ok()
//   TFourProbabilitiesModel  "Enter 4 Probabilities": four edits and bars, two
//                            warnings, Ok()
//   ITercileEntryDialogs     shows one of the two entry dialogs over its model
//   TTercilePickBoxModel     the pick box: Monthly(...) or Day(...), Open() asks the
//                            reference questions, rows (caption, checked, label),
//                            SetChecked(row, checked), Ok() / Cancel()
//   AskReferenceChange       the Yes/No question shared by every entry dialog
#include "foundation/interaction.h"
#include "modules/outlooks/event_entry_rules.h"
#include "modules/outlooks/outlook_entry_rules.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <array>
#include <cstdint>
#include <string>

namespace tessaret {

enum class TercileVariable { Temperature = 0, Precipitation = 1 };

class TExcessEntryModel {
public:
    static constexpr const char* kCaption = "Enter ZPQ Excess Likelihoods";

    // The dialog starts from the category and excess the tails read as.
    TExcessEntryModel(std::string outlookText, std::int32_t climLower, std::int32_t climUpper,
                      TailPair temperature, TailPair precipitation);

    const std::string& RangeText() const { return outlookText_; }

    ExcessCategory Category(TercileVariable v) const { return At(category_, v); }
    const std::string& EditText(TercileVariable v) const { return At(text_, v); }
    // Vertical bars, largest value at the top: position = BarMax() - value.
    std::int32_t BarMax() const;
    std::int32_t BarPosition(TercileVariable v) const { return At(bar_, v); }

    // A radio button click (re-validates), a keystroke in an edit (the bar
    // follows only while the whole dialog validates), a bar movement (writes
    // the value into the edit).
    void SelectCategory(TercileVariable v, ExcessCategory category);
    void EditChanged(TercileVariable v, std::string text);
    void BarMoved(TercileVariable v, std::int32_t position);

    // Visible warning labels of the current entries.
    ExcessDialogVerdict Verdict() const;
    static std::string TooManyDigitsText() { return ExcessTooManyDigitsWarning(); }

    // OK: true when the dialog may close (the results are then set); else the
    // focus goes to FocusTemperature().
    bool Ok();
    bool FocusTemperature() const { return focusTemperature_; }
    TailPair Temperature() const { return result_[0]; }
    TailPair Precipitation() const { return result_[1]; }

private:
    template <class T> static T& At(std::array<T, 2>& a, TercileVariable v) {
        return a[static_cast<std::size_t>(v)];
    }
    template <class T> static const T& At(const std::array<T, 2>& a, TercileVariable v) {
        return a[static_cast<std::size_t>(v)];
    }
    ExcessCheck Check(TercileVariable v) const;

    std::string outlookText_;
    std::int32_t climLower_;
    std::int32_t climUpper_;
    std::array<ExcessCategory, 2> category_{};
    std::array<std::string, 2> text_;
    std::array<std::int32_t, 2> bar_{};
    std::array<TailPair, 2> result_{};
    bool focusTemperature_ = false;
};

class TFourProbabilitiesModel {
public:
    static constexpr const char* kCaption = "Enter 4 Probabilities";
    // Edits in the order of their labels.
    enum Field { TLower = 0, TUpper = 1, PLower = 2, PUpper = 3 };
    static constexpr const char* kLabels[4] = {
        "Prob[T &< t.lwr]:", "Prob[T > t.upr]:", "Prob[P &< p.lwr]:", "Prob[P > p.upr]:"};

    TFourProbabilitiesModel(std::string outlookText, TailPair temperature, TailPair precipitation);

    const std::string& RangeText() const { return outlookText_; }
    // Edits are Digits x 7 + 36 pixels wide, each bar 6 pixels to the right.
    static int EditWidth();
    const std::string& EditText(Field f) const { return text_[f]; }
    std::int32_t BarMax() const;
    std::int32_t BarPosition(Field f) const { return bar_[f]; }

    // A keystroke moves the bar only while the edit's pair is valid; a bar
    // movement writes the value into the edit.
    void EditChanged(Field f, std::string text);
    void BarMoved(Field f, std::int32_t position);

    // Warning label texts ("" = hidden).
    std::string TemperatureWarning() const;
    std::string PrecipitationWarning() const;

    bool Ok();
    // After a refused OK: the edit to focus.
    Field Focus() const { return focus_; }
    TailPair Temperature() const { return result_[0]; }
    TailPair Precipitation() const { return result_[1]; }

private:
    PairCheck CheckPair(int first) const;

    std::string outlookText_;
    std::array<std::string, 4> text_;
    std::array<std::int32_t, 4> bar_{};
    std::array<TailPair, 2> result_{};
    Field focus_ = TLower;
};

// Shows an entry dialog modally over its model (placed under `dialogKey`);
// returns true when it closed with an accepted Ok().
class ITercileEntryDialogs {
public:
    virtual ~ITercileEntryDialogs() = default;
    virtual bool RunExcess(TExcessEntryModel& model, const std::string& dialogKey) = 0;
    virtual bool RunFourProbabilities(TFourProbabilitiesModel& model,
                                      const std::string& dialogKey) = 0;
};

// The reference question (Yes/No, key "RefSettingsChangeMsgDlgLoc"): true for Yes.
bool AskReferenceChange(IMessageBox& messages, const std::string& title, const std::string& text);

class TTercilePickBoxModel {
public:
    // The 1- and 3-month pick box (kind 1) for the outlook date `date`.
    static TTercilePickBoxModel Monthly(KindSlots& slots, EntryMode mode, std::int32_t lower,
                                        std::int32_t upper, const ReferencePeriod& years,
                                        const OutlookDate& date, IMessageBox& messages,
                                        ITercileEntryDialogs& dialogs);
    // The 6-10-day (610, always four probabilities) or 8-14-day (814) pick
    // box. Another period raises EBadCallIntErr.
    static TTercilePickBoxModel Day(KindSlots& slots, EntryMode mode, int period,
                                    std::int32_t lower, std::int32_t upper,
                                    const ReferencePeriod& years, IMessageBox& messages,
                                    ITercileEntryDialogs& dialogs);

    // Keeps the copy for Cancel and asks the reference questions.
    void Open();

    std::string Caption() const;
    std::string DialogKey() const;
    std::string PeriodLabel() const;
    EntryMode Mode() const { return mode_; }
    int RowCount() const { return period_ == 0 ? 14 : 1; }
    std::string RowCaption(int row) const;
    bool RowChecked(int row) const { return TercileOutlookInUse(slots_, row); }
    std::string RowLabel(int row) const { return TercileOutlookLabel(slots_, row, mode_); }

    // A check box click: unchecking takes the outlook out of use; checking
    // puts it in use and opens the entry dialog, whose Cancel takes it out
    // again.
    void SetChecked(int row, bool checked);

    void Ok() {}
    // Restores the slots as they were when the pick box opened.
    void Cancel();

private:
    TTercilePickBoxModel(KindSlots& slots, EntryMode mode, int period, std::int32_t lower,
                         std::int32_t upper, const ReferencePeriod& years, const OutlookDate& date,
                         IMessageBox& messages, ITercileEntryDialogs& dialogs);
    std::string QuestionSubject() const;
    void RebuildDefaults();
    std::string EntryText(int row) const;

    KindSlots& slots_;
    KindSlots copy_;
    EntryMode mode_;
    int period_; // 0 for the 1- and 3-month outlooks
    std::int32_t lower_;
    std::int32_t upper_;
    ReferencePeriod years_;
    OutlookDate date_;
    IMessageBox& messages_;
    ITercileEntryDialogs& dialogs_;
};

} // namespace tessaret
