// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/tercile_entry_models.h"

#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>

namespace tessaret {

namespace {

// Every edit text is produced here, from the constructors and from bar movements, so all of them
// share one FixedToStr form based on Digits().
std::string FixedText(std::int32_t value) {
    return FixedToStr(value, Digits(), Digits() + 2);
}

// Callers pass 1-based slot numbers or Field values straight through as array indexes.
constexpr std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// ---- ZPQ excess likelihoods -------------------------------------------------

TExcessEntryModel::TExcessEntryModel(std::string outlookText, std::int32_t climLower,
                                     std::int32_t climUpper, TailPair temperature,
                                     TailPair precipitation)
    : outlookText_(std::move(outlookText)), climLower_(climLower), climUpper_(climUpper) {
    // Index 0 is temperature and index 1 is precipitation, matching the TercileVariable values
    // that At() casts. result_ starts as the given tails, so Temperature() and Precipitation()
    // return the inputs unchanged until an Ok() succeeds.
    const TailPair tails[2] = {temperature, precipitation};
    for (std::size_t i = 0; i < 2; ++i) {
        const ClassifiedExcess c = ClassifyTails(tails[i], climLower_, climUpper_);
        category_[i] = c.Category;
        text_[i] = FixedText(c.Excess);
        bar_[i] = ExcessBarPosition(c.Excess, climLower_, climUpper_);
        result_[i] = tails[i];
    }
}

std::int32_t TExcessEntryModel::BarMax() const {
    return ExcessBarMax(climLower_, climUpper_);
}

// The edit text is parsed again on every call; text_ is the only stored form of the value, and no
// parsed number is cached.
ExcessCheck TExcessEntryModel::Check(TercileVariable v) const {
    return CheckExcess(At(text_, v), At(category_, v), climLower_, climUpper_);
}

ExcessDialogVerdict TExcessEntryModel::Verdict() const {
    return JudgeExcessEntries(Check(TercileVariable::Temperature),
                              Check(TercileVariable::Precipitation));
}

// Only the category is stored; the warnings change through the next Verdict() call, and the bar
// does not move.
void TExcessEntryModel::SelectCategory(TercileVariable v, ExcessCategory category) {
    At(category_, v) = category;
}

void TExcessEntryModel::EditChanged(TercileVariable v, std::string text) {
    At(text_, v) = std::move(text);
    // The bar follows only when both variables validate, so an unfinished entry in the other edit
    // freezes this bar. Check(v).Value is read only after that acceptance.
    if (Verdict().Accept) {
        At(bar_, v) = ExcessBarPosition(Check(v).Value, climLower_, climUpper_);
    }
}

void TExcessEntryModel::BarMoved(TercileVariable v, std::int32_t position) {
    // Clamping to 0..BarMax() keeps a stray widget position out of ExcessFromBarPosition. The edit
    // is then rewritten to show the value the bar stands for.
    position = std::clamp(position, 0, BarMax());
    At(bar_, v) = position;
    At(text_, v) = FixedText(ExcessFromBarPosition(position, climLower_, climUpper_));
}

bool TExcessEntryModel::Ok() {
    // A refused OK records only which edit gets focus and leaves result_ as it was. An accepted OK
    // converts each category and excess back into a tail pair.
    const ExcessDialogVerdict verdict = Verdict();
    if (!verdict.Accept) {
        focusTemperature_ = verdict.FocusTemperature;
        return false;
    }
    for (TercileVariable v : {TercileVariable::Temperature, TercileVariable::Precipitation}) {
        At(result_, v) = TailsFromExcess(At(category_, v), Check(v).Value, climLower_, climUpper_);
    }
    return true;
}

// ---- Four probabilities ---------------------------------------------------------

TFourProbabilitiesModel::TFourProbabilitiesModel(std::string outlookText, TailPair temperature,
                                                 TailPair precipitation)
    : outlookText_(std::move(outlookText)) {
    // The order TLower, TUpper, PLower, PUpper matches the Field values, so text_[f] and bar_[f]
    // are indexed by Field throughout.
    const std::int32_t values[4] = {temperature.Lower, temperature.Upper, precipitation.Lower,
                                    precipitation.Upper};
    for (std::size_t i = 0; i < 4; ++i) {
        text_[i] = FixedText(values[i]);
        bar_[i] = ProbabilityBarPosition(values[i]);
    }
    result_ = {temperature, precipitation};
}

int TFourProbabilitiesModel::EditWidth() {
    // For example, Digits() of 3 gives 3 * 7 + 36 = 57 pixels.
    return Digits() * 7 + 36;
}

std::int32_t TFourProbabilitiesModel::BarMax() const {
    return ProbabilityBarMax();
}

PairCheck TFourProbabilitiesModel::CheckPair(int first) const {
    // `first` must be TLower or PLower; the pair is the edits `first` and `first + 1`.
    return CheckProbabilityPair(text_[Index(first)], text_[Index(first + 1)]);
}

void TFourProbabilitiesModel::EditChanged(Field f, std::string text) {
    text_[f] = std::move(text);
    // Each edit is checked together with its partner. For f = PUpper (3), first is PLower (2),
    // edits 2 and 3 are checked, and the bar gets check.Values.Upper.
    const int first = f < PLower ? TLower : PLower;
    const PairCheck check = CheckPair(first);
    if (check.Valid) {
        bar_[f] = ProbabilityBarPosition(f == first ? check.Values.Lower : check.Values.Upper);
    }
}

void TFourProbabilitiesModel::BarMoved(Field f, std::int32_t position) {
    // The same clamp as the excess bars keeps the position inside 0..BarMax().
    position = std::clamp(position, 0, BarMax());
    bar_[f] = position;
    text_[f] = FixedText(ProbabilityFromBarPosition(position));
}

std::string TFourProbabilitiesModel::TemperatureWarning() const {
    return TemperaturePairWarning(CheckPair(TLower));
}

std::string TFourProbabilitiesModel::PrecipitationWarning() const {
    return PrecipitationPairWarning(CheckPair(PLower));
}

bool TFourProbabilitiesModel::Ok() {
    const PairCheck t = CheckPair(TLower);
    const PairCheck p = CheckPair(PLower);
    // Both pairs must validate. Focus goes to the temperature lower edit whenever the temperature
    // pair fails, even if both fail; otherwise it goes to the precipitation lower edit.
    if (!t.Valid || !p.Valid) {
        focus_ = t.Valid ? PLower : TLower;
        return false;
    }
    result_ = {t.Values, p.Values};
    return true;
}

// ---- Pick boxes -----------------------------------------------------------------

bool AskReferenceChange(IMessageBox& messages, const std::string& title, const std::string& text) {
    // Any answer other than Yes counts as No.
    return messages.Show(kRefSettingsDialogKey, title, text, Symbol::Question, Buttons::YesNo) ==
           Result::Yes;
}

TTercilePickBoxModel::TTercilePickBoxModel(KindSlots& slots, EntryMode mode, int period,
                                           std::int32_t lower, std::int32_t upper,
                                           const ReferencePeriod& years, const OutlookDate& date,
                                           IMessageBox& messages, ITercileEntryDialogs& dialogs)
    : slots_(slots), copy_(slots), mode_(mode), period_(period), lower_(lower), upper_(upper),
      years_(years), date_(date), messages_(messages), dialogs_(dialogs) {}

TTercilePickBoxModel TTercilePickBoxModel::Monthly(KindSlots& slots, EntryMode mode,
                                                   std::int32_t lower, std::int32_t upper,
                                                   const ReferencePeriod& years,
                                                   const OutlookDate& date, IMessageBox& messages,
                                                   ITercileEntryDialogs& dialogs) {
    // A period of 0 marks the monthly variant in every later branch of this class.
    return TTercilePickBoxModel(slots, mode, 0, lower, upper, years, date, messages, dialogs);
}

TTercilePickBoxModel TTercilePickBoxModel::Day(KindSlots& slots, EntryMode mode, int period,
                                               std::int32_t lower, std::int32_t upper,
                                               const ReferencePeriod& years, IMessageBox& messages,
                                               ITercileEntryDialogs& dialogs) {
    // Only 610 and 814 pass; the 610 box is then forced to four probabilities whatever mode was
    // asked for.
    if (period != 610 && period != 814) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    // The 6-10-day outlook has no excess-likelihood entry.
    if (period == 610) {
        mode = EntryMode::FourProbabilities;
    }
    // The outlook date is read from slot 1, so the slots must already hold the period when Day is
    // called.
    const ProbStatement& first = slots[1];
    const OutlookDate date{first.StartDay, first.StartMonth, PeriodStartYear(first)};
    return TTercilePickBoxModel(slots, mode, period, lower, upper, years, date, messages, dialogs);
}

std::string TTercilePickBoxModel::QuestionSubject() const {
    return period_ == 0 ? MonthlyQuestionSubject(date_.Month, date_.Year)
                        : DayPeriodQuestionSubject(period_, date_.Day, date_.Month, date_.Year);
}

void TTercilePickBoxModel::RebuildDefaults() {
    // Every slot is replaced from defaults. The two builders take the quantiles and the reference
    // years in different argument orders.
    slots_ = period_ == 0 ? BuildMonthlyDefaults(date_.Month, date_.Year, lower_, upper_,
                                                 years_.Begin, years_.End)
                          : BuildDayPeriodDefaults(date_.Day, date_.Month, date_.Year, period_,
                                                   years_.Begin, years_.End, lower_, upper_);
}

void TTercilePickBoxModel::Open() {
    // The copy is taken before any question, so Cancel also undoes changes accepted here.
    copy_ = slots_;
    // Reference years are rewritten across 56 slots for the monthly box and 4 for a day box.
    const int count = period_ == 0 ? 56 : 4;
    const int oldFirst = OffsetToYear(slots_[1].RefBeginOffset);
    const int oldLast = OffsetToYear(slots_[1].RefEndOffset);
    // Slot 1's years stand for the stored reference. Answering Yes writes the new offsets into
    // every slot, and No leaves the slots as stored.
    if (oldFirst != years_.Begin || oldLast != years_.End) {
        if (AskReferenceChange(messages_, kRefYearsTitle,
                               ReferenceYearsQuestion(QuestionSubject(), oldFirst, oldLast,
                                                      years_.Begin, years_.End))) {
            const std::int8_t begin = YearToOffset(years_.Begin);
            const std::int8_t end = YearToOffset(years_.End);
            for (int i = 1; i <= count; ++i) {
                slots_[Index(i)].RefBeginOffset = begin;
                slots_[Index(i)].RefEndOffset = end;
            }
        }
    }
    // The stored quantiles are slot 1's UpperQuantProb and slot 2's LowerQuantProb. This question
    // comes after the years question, and a Yes rebuilds every slot from defaults, which drops all
    // entries.
    const std::int32_t oldLower = slots_[1].UpperQuantProb;
    const std::int32_t oldUpper = slots_[2].LowerQuantProb;
    if (oldLower != lower_ || oldUpper != upper_) {
        if (AskReferenceChange(messages_, kRefQuantilesTitle,
                               QuantilesQuestion(QuestionSubject(), {oldLower, oldUpper},
                                                 {lower_, upper_}, kResetsAllWarning))) {
            RebuildDefaults();
        }
    }
}

std::string TTercilePickBoxModel::Caption() const {
    return period_ == 0 ? "Select YRLA 1- & 3-Mo. Periods & Define Probabilities"
                        : DayPickBoxCaption(period_);
}

std::string TTercilePickBoxModel::DialogKey() const {
    switch (period_) {
    case 0:
        return "PeriodPickBoxDlgLoc";
    case 610:
        return "NewYRLA6to10DayPickBoxDlgLoc";
    // Any period other than 0 or 610 gets the 8-14-day key; the factories let only 814 through.
    default:
        return "YRLA8to14DayPickBoxDlgLoc";
    }
}

std::string TTercilePickBoxModel::PeriodLabel() const {
    if (period_ == 0) {
        return MonthlyPickBoxPeriodText(date_.Month, date_.Year);
    }
    // A day box labels its period from slot 1's start and end.
    const ProbStatement& first = slots_[1];
    return PeriodThroughText(first.StartDay, first.StartMonth, PeriodStartYear(first), first.EndDay,
                             first.EndMonth);
}

std::string TTercilePickBoxModel::RowCaption(int row) const {
    return period_ == 0 ? MonthlyOutlookCheckCaption(row, date_.Month, date_.Year)
                        : DayOutlookCaption(period_);
}

std::string TTercilePickBoxModel::EntryText(int row) const {
    return period_ == 0 ? MonthlyOutlookEntryText(row, date_.Month, date_.Year)
                        : DayOutlookEntryText(period_, date_.Day, date_.Month, date_.Year);
}

void TTercilePickBoxModel::SetChecked(int row, bool checked) {
    // A row outside 1..RowCount() throws. A click that does not change the state returns early, so
    // it never reopens the entry dialog.
    if (row < 1 || row > RowCount()) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    if (checked == RowChecked(row)) {
        return;
    }
    // The outlook is put in use before the dialog opens, and its current tails are read from the
    // slots. Unchecking stops here, without any dialog.
    SetTercileOutlookInUse(slots_, row, checked);
    if (!checked) {
        return;
    }
    const TailPair t = TemperatureTails(slots_, row);
    const TailPair p = PrecipitationTails(slots_, row);
    bool accepted = false;
    if (mode_ == EntryMode::ExcessLikelihood) {
        TExcessEntryModel entry(EntryText(row), ClimLowerOf(slots_), ClimUpperOf(slots_), t, p);
        // The excess dialog is reached only by the monthly and 8-14-day boxes, since Day turns 610
        // into four probabilities.
        accepted = dialogs_.RunExcess(entry, period_ == 0 ? "Entr2ZPQNmbrsDlgLoc"
                                                          : "YRLA8to14DayPickBoxDlg2Loc");
        if (accepted) {
            SetTails(slots_, row, entry.Temperature(), entry.Precipitation());
        }
    } else {
        TFourProbabilitiesModel entry(EntryText(row), t, p);
        const char* key = period_ == 0     ? "Entr4NumbersDlgLoc"
                          : period_ == 610 ? "YRLA6to10DayPickBoxDlg4Loc"
                                           : "YRLA8to14DayPickBoxDlg4Loc";
        accepted = dialogs_.RunFourProbabilities(entry, key);
        if (accepted) {
            SetTails(slots_, row, entry.Temperature(), entry.Precipitation());
        }
    }
    // A cancelled entry dialog leaves the tails untouched, but the outlook goes back out of use.
    if (!accepted) {
        SetTercileOutlookInUse(slots_, row, false);
    }
}

void TTercilePickBoxModel::Cancel() {
    // The slots return to the copy taken in Open(), or at construction if Open() was never called.
    slots_ = copy_;
}

} // namespace tessaret
