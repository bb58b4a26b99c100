// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/event_entry_models.h"

#include "foundation/errors.h"
#include "foundation/fixed_point.h"
#include "modules/outlooks/outlook_entry_rules.h"
#include "modules/outlooks/tercile_entry_models.h"

namespace tessaret {

namespace {

constexpr std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// boxes_ is built here as well as in Open, so the accessors work before Open. copy_ starts as the
// slots given here.
TEventDialogModel::TEventDialogModel(EventDialog dialog, KindSlots& slots, const OutlookDate& date,
                                     const ReferenceSettings& settings, bool& equations,
                                     IMessageBox& messages)
    : dialog_(dialog), slots_(slots), copy_(slots), date_(date), settings_(settings),
      equations_(equations), messages_(messages) {
    for (int s = 1; s <= SeasonCount(); ++s) {
        boxes_.push_back(BoxesFromSlots(dialog_, slots_, s));
    }
}

// Turns a one-based season into a boxes_ index, and throws EBadCallIntErr outside 1..SeasonCount.
// PeriodLabel calls it only for this check.
std::size_t TEventDialogModel::Index(int season) const {
    if (season < 1 || season > SeasonCount()) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    return At(season - 1);
}

// Slots store their reference years as offsets. This converts both ends to years, and SetYears
// writes one converted pair into slots first..last inclusive.
ReferencePeriod TEventDialogModel::YearsOf(int slot) const {
    return {OffsetToYear(slots_[At(slot)].RefBeginOffset),
            OffsetToYear(slots_[At(slot)].RefEndOffset)};
}

void TEventDialogModel::SetYears(int first, int last, const ReferencePeriod& years) {
    const std::int8_t begin = YearToOffset(years.Begin);
    const std::int8_t end = YearToOffset(years.End);
    for (int i = first; i <= last; ++i) {
        slots_[At(i)].RefBeginOffset = begin;
        slots_[At(i)].RefEndOffset = end;
    }
}

void TEventDialogModel::Open() {
    // copy_ is taken before the questions, so Cancel also undoes the reference changes accepted
    // here. boxes_ is rebuilt afterwards, so the boxes follow any rebuilt slots.
    copy_ = slots_;
    switch (dialog_) {
    case EventDialog::Old6To10Day:
        AskOld6To10();
        break;
    case EventDialog::Ec1Month:
        AskEc1();
        break;
    case EventDialog::Ec3Month:
        AskEc3();
        break;
    }
    boxes_.clear();
    for (int s = 1; s <= SeasonCount(); ++s) {
        boxes_.push_back(BoxesFromSlots(dialog_, slots_, s));
    }
}

// Asks up to three questions, each only when the stored values differ from the settings: reference
// years for slots 1..8, precipitation quantiles for slots 1..3, and temperature quantiles for
// slots 4..8.
void TEventDialogModel::AskOld6To10() {
    const ProbStatement& first = slots_[1];
    const int day = first.StartDay, month = first.StartMonth, year = PeriodStartYear(first);
    const ReferencePeriod& current = settings_.Old6To10;
    // The years are compared using slot 1 only, but an accepted change is written to all eight
    // slots.
    const ReferencePeriod old = YearsOf(1);
    if (!(old == current) &&
        AskReferenceChange(messages_, kRefYearsTitle,
                           ReferenceYearsQuestion(Old6To10QuestionSubject(day, month, year),
                                                  old.Begin, old.End, current.Begin,
                                                  current.End))) {
        SetYears(1, 8, current);
    }
    // Slot 2 (normal precipitation) keeps both precipitation quantiles even
    // when slot 1 holds the no-precipitation statement.
    const std::vector<std::int32_t> oldP{slots_[2].LowerQuantProb, slots_[2].UpperQuantProb};
    const std::vector<std::int32_t> newP{settings_.Old6To10PLower, settings_.Old6To10PUpper};
    // Read after the years question, so both rebuilds below use any years just accepted.
    const ReferencePeriod years = YearsOf(1);
    if (oldP != newP &&
        AskReferenceChange(
            messages_, kRefQuantilesTitle,
            QuantilesQuestion(Old6To10QuestionSubject(day, month, year, "precipitation"), oldP,
                              newP,
                              "Warning: This RESETS all precipitation outlook probabilities."))) {
        // The rebuild is given the current temperature quantiles of slots 4..7, and only slots
        // 1..3 are copied, so the temperature probabilities stay.
        const KindSlots rebuilt =
            BuildOld6To10Defaults(day, month, year, years.Begin, years.End, newP[0], newP[1],
                                  {slots_[4].UpperQuantProb, slots_[5].UpperQuantProb,
                                   slots_[6].UpperQuantProb, slots_[7].UpperQuantProb});
        for (int i = 1; i <= 3; ++i) {
            slots_[At(i)] = rebuilt[At(i)];
        }
    }
    const std::vector<std::int32_t> oldT{slots_[4].UpperQuantProb, slots_[5].UpperQuantProb,
                                         slots_[6].UpperQuantProb, slots_[7].UpperQuantProb};
    const std::vector<std::int32_t> newT(settings_.Old6To10T.begin(), settings_.Old6To10T.end());
    if (oldT != newT &&
        AskReferenceChange(
            messages_, kRefQuantilesTitle,
            QuantilesQuestion(Old6To10QuestionSubject(day, month, year, "temperature"), oldT, newT,
                              "Warning: This RESETS all temperature outlook probabilities."))) {
        // Slot 2 may just have been rebuilt with new precipitation quantiles, which are passed on
        // here. Only slots 4..8 are copied.
        const KindSlots rebuilt = BuildOld6To10Defaults(
            day, month, year, years.Begin, years.End, slots_[2].LowerQuantProb,
            slots_[2].UpperQuantProb, settings_.Old6To10T);
        for (int i = 4; i <= 8; ++i) {
            slots_[At(i)] = rebuilt[At(i)];
        }
    }
}

// For EC 1-month, accepted years go to slots 1..3. Accepted quantiles replace every slot with
// defaults built from slot 1's years, which may have changed just above.
void TEventDialogModel::AskEc1() {
    const ProbStatement& first = slots_[1];
    const int day = first.StartDay, month = first.StartMonth, year = PeriodStartYear(first);
    const std::string subject = Ec1QuestionSubject(day, month, year);
    const ReferencePeriod& current = settings_.EcTemperature;
    const ReferencePeriod old = YearsOf(1);
    if (!(old == current) &&
        AskReferenceChange(
            messages_, kRefYearsTitle,
            ReferenceYearsQuestion(subject, old.Begin, old.End, current.Begin, current.End))) {
        SetYears(1, 3, current);
    }
    const std::vector<std::int32_t> oldQ{slots_[2].LowerQuantProb, slots_[2].UpperQuantProb};
    const std::vector<std::int32_t> newQ{settings_.EcLower, settings_.EcUpper};
    if (oldQ != newQ &&
        AskReferenceChange(messages_, kRefQuantilesTitle,
                           QuantilesQuestion(subject, oldQ, newQ, kResetsAllWarning))) {
        const ReferencePeriod years = YearsOf(1);
        slots_ = BuildEc1Defaults(day, month, year, years.Begin, years.End, newQ[0], newQ[1]);
    }
}

// Four seasons of six slots each: temperature in slots 1..3 and precipitation in slots 4..6 of
// every season. Each variable is compared using its first season only. For example, precipitation
// in season 2 writes SetYears(10, 12).
void TEventDialogModel::AskEc3() {
    const int month = date_.Month, year = date_.Year;
    struct Variable {
        const char* Title;
        const char* Name;
        int FirstSlot; // within a season
        const ReferencePeriod* Current;
    };
    const Variable variables[2] = {
        {"Temp. Reference Years Differ From Defaults!", "temperature", 1, &settings_.EcTemperature},
        {"Prec. Reference Years Differ From Defaults!", "precipitation", 4,
         &settings_.EcPrecipitation},
    };
    for (const Variable& v : variables) {
        const ReferencePeriod old = YearsOf(v.FirstSlot);
        if (!(old == *v.Current) &&
            AskReferenceChange(messages_, v.Title,
                               ReferenceYearsQuestion(Ec3QuestionSubject(month, year, v.Name),
                                                      old.Begin, old.End, v.Current->Begin,
                                                      v.Current->End))) {
            for (int s = 1; s <= 4; ++s) {
                SetYears(6 * s - 6 + v.FirstSlot, 6 * s - 4 + v.FirstSlot, *v.Current);
            }
        }
    }
    // The quantiles are compared using slot 2 only. Accepting them rebuilds every slot, with the
    // temperature years of slot 1 and the precipitation years of slot 4 as they stand after the
    // questions above.
    const std::vector<std::int32_t> oldQ{slots_[2].LowerQuantProb, slots_[2].UpperQuantProb};
    const std::vector<std::int32_t> newQ{settings_.EcLower, settings_.EcUpper};
    if (oldQ != newQ &&
        AskReferenceChange(
            messages_, kRefQuantilesTitle,
            QuantilesQuestion(Ec3QuestionSubject(month, year, "temperature and precipitation"),
                              oldQ, newQ, kResetsAllWarning))) {
        const ReferencePeriod t = YearsOf(1);
        const ReferencePeriod p = YearsOf(4);
        slots_ = BuildEc3Defaults(month, year, newQ[0], newQ[1], t.Begin, t.End, p.Begin, p.End);
    }
}

// Ec3Month leaves the switch, so the return after it also covers any value outside the three.
std::string TEventDialogModel::Caption() const {
    switch (dialog_) {
    case EventDialog::Old6To10Day:
        return "Set YRLA 6-10d Most-Probable Event";
    case EventDialog::Ec1Month:
        return "Select EC 1-Month Most-Probable Event";
    case EventDialog::Ec3Month:
        break;
    }
    return "Select EC 3-Month Most-Probable Events";
}

std::string TEventDialogModel::DialogKey() const {
    switch (dialog_) {
    case EventDialog::Old6To10Day:
        return "SelectYRLAMostProbableEventDlgLoc";
    case EventDialog::Ec1Month:
        return "SelectEC1MostProbableEventDlgLoc";
    case EventDialog::Ec3Month:
        break;
    }
    return "SelectEC3MostProbableEventDlgLoc";
}

std::string TEventDialogModel::PeriodLabel(int season) const {
    Index(season);
    return dialog_ == EventDialog::Ec3Month ? Ec3SeasonText(date_, slots_, season)
                                            : EventPeriodText(slots_);
}

bool TEventDialogModel::TemperatureEnabled(int season) const {
    return TemperatureBoxesEnabled(Boxes(season));
}

bool TEventDialogModel::PrecipitationEnabled(int season) const {
    return PrecipitationBoxesEnabled(dialog_, Boxes(season));
}

// Only the old 6-10 day dialog has the no-precipitation box, and it sits in the first season.
bool TEventDialogModel::NoPrecipitationEnabled() const {
    return dialog_ == EventDialog::Old6To10Day && NoPrecipitationBoxEnabled(Boxes(1));
}

// Clicks change only boxes_. The slots change when Ok applies the boxes.
void TEventDialogModel::ClickMaster(int season, bool checked) {
    boxes_[Index(season)].Master = checked;
}

void TEventDialogModel::ClickTemperature(int season, int box, bool checked) {
    ClickTemperatureBox(boxes_[Index(season)], box, checked);
}

void TEventDialogModel::ClickPrecipitation(int season, int box, bool checked) {
    ClickPrecipitationBox(dialog_, boxes_[Index(season)], box, checked);
}

// A click is ignored while the box is disabled.
void TEventDialogModel::ClickNoPrecipitation(bool checked) {
    if (NoPrecipitationEnabled()) {
        boxes_[0].NoPrecipitation = checked;
    }
}

// Writes every season's boxes into slots_. Before this, box clicks have not touched the slots.
void TEventDialogModel::Ok() {
    for (int s = 1; s <= SeasonCount(); ++s) {
        ApplyBoxes(dialog_, boxes_[Index(s)], slots_, s);
    }
}

// Restores the slots as they were when the last Open began, or at construction when Open was never
// called.
void TEventDialogModel::Cancel() {
    slots_ = copy_;
}

} // namespace tessaret
