// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/event_entry_rules.h"

#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

// Casts a slot or box number to a subscript without a range check, so the slot formulas below must
// stay inside the slot array.
constexpr std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

// Only season 1 passes for the old 6-10-day and EC 1-month dialogs, and seasons 1 to 4 for EC
// 3-month; anything else throws.
void CheckSeason(EventDialog dialog, int season) {
    if (season < 1 || season > SeasonCount(dialog)) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
}

// The slot of temperature (precipitation) box `box` of a season.
int TemperatureSlot(EventDialog dialog, int season, int box) {
    // Old 6-10-day temperature boxes 1..5 sit in slots 4..8 and EC 1-month boxes 1..3 in slots
    // 1..3; EC 3-month leaves the switch for the general formula.
    switch (dialog) {
    case EventDialog::Old6To10Day:
        return 3 + box;
    case EventDialog::Ec1Month:
        return box;
    case EventDialog::Ec3Month:
        break;
    }
    // Each EC 3-month season takes six slots, three temperature then three precipitation: season
    // 2, box 1 gives 6*2-6+1 = slot 7.
    return 6 * season - 6 + box;
}

int PrecipitationSlot(EventDialog dialog, int season, int box) {
    // Old 6-10-day precipitation boxes 1..3 are slots 1..3; an EC 3-month season's follow its
    // temperature slots, so season 2, box 1 is 6*2-3+1 = slot 10. EC 1-month never gets here in
    // this file because its precipitation count is zero.
    return dialog == EventDialog::Old6To10Day ? box : 6 * season - 3 + box;
}

// Checking clears every box first, so at most one stays set; unchecking clears only the clicked
// box and may leave none checked. A box outside 1..count throws before anything changes.
void ClickBox(bool* boxes, int count, int box, bool checked) {
    if (box < 1 || box > count) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    if (checked) {
        for (int i = 0; i < count; ++i) {
            boxes[i] = false;
        }
    }
    boxes[box - 1] = checked;
}

// Short alias for the three-digit quantile text used inside the equation captions.
std::string Q(std::int32_t value) {
    return Thousandths(value);
}

std::string MonthSpanText(const ProbStatement& s) {
    return fmt::format("{}-{}", MonthAbbrevOf(s.StartMonth), MonthAbbrevOf(s.EndMonth));
}

// Statement codes named by variable and relation; the Off names are the out-of-use counterparts.
constexpr std::uint8_t kPEqual = 13, kPEqualOff = 18, kPAtMostOff = 17;
constexpr std::uint8_t kTEqual = 3, kTEqualOff = 8;

} // namespace

int TemperatureBoxCount(EventDialog dialog) {
    return dialog == EventDialog::Old6To10Day ? 5 : 3;
}

int PrecipitationBoxCount(EventDialog dialog) {
    return dialog == EventDialog::Ec1Month ? 0 : 3;
}

int SeasonCount(EventDialog dialog) {
    return dialog == EventDialog::Ec3Month ? 4 : 1;
}

// The master box is set when any temperature or precipitation slot of the season is in use, while
// the category flags ignore the in-use state, so a dialog reopened with its master unchecked still
// shows which category was picked.
EventBoxes BoxesFromSlots(EventDialog dialog, const KindSlots& slots, int season) {
    CheckSeason(dialog, season);
    EventBoxes boxes;
    for (int b = 1; b <= TemperatureBoxCount(dialog); ++b) {
        const int code = slots[Index(TemperatureSlot(dialog, season, b))].Code;
        boxes.Master = boxes.Master || InUse(code);
        // Either of the two codes counts as the checked category; outside the old 6-10-day dialog
        // only the first three flags are touched.
        boxes.Temperature[Index(b - 1)] = code == 5 || code == 10;
    }
    for (int b = 1; b <= PrecipitationBoxCount(dialog); ++b) {
        const int code = slots[Index(PrecipitationSlot(dialog, season, b))].Code;
        boxes.Master = boxes.Master || InUse(code);
        boxes.Precipitation[Index(b - 1)] = code == 15 || code == 20;
    }
    if (dialog == EventDialog::Old6To10Day) {
        // Slot 1 is also precipitation box 1, so this reads the P = 0 code that ApplyBoxes writes,
        // in either use state.
        boxes.NoPrecipitation = slots[1].Code == kPEqual || slots[1].Code == kPEqualOff;
    }
    return boxes;
}

bool TemperatureBoxesEnabled(const EventBoxes& boxes) {
    return boxes.Master;
}

bool PrecipitationBoxesEnabled(EventDialog dialog, const EventBoxes& boxes) {
    // EC 1-month precipitation stays disabled because its box count is zero.
    return boxes.Master && PrecipitationBoxCount(dialog) > 0 && !boxes.NoPrecipitation;
}

bool NoPrecipitationBoxEnabled(const EventBoxes& boxes) {
    return boxes.Master;
}

// A disabled click returns before ClickBox, so then not even an out-of-range box throws.
void ClickTemperatureBox(EventBoxes& boxes, int box, bool checked) {
    if (TemperatureBoxesEnabled(boxes)) {
        ClickBox(boxes.Temperature.data(), static_cast<int>(boxes.Temperature.size()), box,
                 checked);
    }
}

void ClickPrecipitationBox(EventDialog dialog, EventBoxes& boxes, int box, bool checked) {
    if (PrecipitationBoxesEnabled(dialog, boxes)) {
        ClickBox(boxes.Precipitation.data(), PrecipitationBoxCount(dialog), box, checked);
    }
}

// Temperature codes are written before the old 6-10-day branch, so they are stored even when "no
// precipitation" returns early.
void ApplyBoxes(EventDialog dialog, const EventBoxes& boxes, KindSlots& slots, int season) {
    CheckSeason(dialog, season);
    const bool on = boxes.Master;
    for (int b = 1; b <= TemperatureBoxCount(dialog); ++b) {
        const bool more = boxes.Temperature[Index(b - 1)];
        // The checked box gets Greater and every other LessEqual; the in-use state of all of them
        // follows the master box.
        slots[Index(TemperatureSlot(dialog, season, b))].Code = StatementCode(
            StatementVariable::Temperature, more ? Relation::Greater : Relation::LessEqual, on);
    }
    if (dialog == EventDialog::Old6To10Day) {
        ProbStatement& first = slots[1];
        if (boxes.NoPrecipitation) {
            // Precipitation at or below its minimum with probability one.
            first.UpperQuantProb = 0;
            first.Probability = Scale();
            first.Code = on ? kPEqual : kPEqualOff;
            // Precipitation boxes 2 and 3 are taken out of use, and the early return keeps the
            // loop below from overwriting slot 1's P = 0 code.
            slots[2].Code = kPAtMostOff;
            slots[3].Code = kPAtMostOff;
            return;
        }
        // Without "no precipitation", slot 1 gets its quantile and probability back from slot 2's
        // lower quantile, undoing an earlier P = 0; the loop then rewrites its code.
        first.UpperQuantProb = slots[2].LowerQuantProb;
        first.Probability = slots[2].LowerQuantProb;
    }
    for (int b = 1; b <= PrecipitationBoxCount(dialog); ++b) {
        const bool more = boxes.Precipitation[Index(b - 1)];
        slots[Index(PrecipitationSlot(dialog, season, b))].Code = StatementCode(
            StatementVariable::Precipitation, more ? Relation::Greater : Relation::LessEqual, on);
    }
}

EventCaptions EventBoxCaptions(EventDialog dialog, const KindSlots& slots, bool equations) {
    EventCaptions c;
    const bool old = dialog == EventDialog::Old6To10Day;
    if (PrecipitationBoxCount(dialog) > 0) {
        // Precipitation captions come from the middle category's slot of season 1 (slot 2 for old
        // 6-10-day, slot 5 for EC 3-month), so every EC 3-month page shares them.
        const ProbStatement& normal = slots[Index(PrecipitationSlot(dialog, 1, 2))];
        const std::string lo = Q(normal.LowerQuantProb), up = Q(normal.UpperQuantProb);
        if (equations) {
            c.Precipitation = {"{P &< p." + lo + "}", "{p." + lo + " < P &< p." + up + "}",
                               "{P > p." + up + "}"};
        } else {
            c.Precipitation = {"below normal P", "normal P", "above normal P"};
        }
    }
    if (old) {
        c.NoPrecipitation = equations ? "{P = 0}" : "no precipitation";
        std::array<std::string, 4> t;
        for (std::size_t i = 0; i < 4; ++i) {
            // Slots 4..7 are temperature boxes 1..4; their upper quantiles are the four boundaries
            // between the five categories.
            t[i] = Q(slots[4 + i].UpperQuantProb);
        }
        if (equations) {
            c.Temperature = {"{T &< t." + t[0] + "}", "{t." + t[0] + " < T &< t." + t[1] + "}",
                             "{t." + t[1] + " < T &< t." + t[2] + "}",
                             "{t." + t[2] + " < T &< t." + t[3] + "}", "{T > t." + t[3] + "}"};
        } else {
            c.Temperature = {"much below normal T", "below normal T", "normal T", "above normal T",
                             "much above normal T"};
        }
        return c;
    }
    // For EC 1-month and EC 3-month the first two temperature slots of season 1 give the two
    // boundaries: upper quantiles 333 and 667 yield "{T &< t.333}", "{t.333 < T &< t.667}" and "{T
    // > t.667}".
    const std::string lo = Q(slots[1].UpperQuantProb), up = Q(slots[2].UpperQuantProb);
    if (equations) {
        c.Temperature = {"{T &< t." + lo + "}", "{t." + lo + " < T &< t." + up + "}",
                         "{T > t." + up + "}"};
    } else {
        c.Temperature = {"below normal T", "normal T", "above normal T"};
    }
    return c;
}

std::string EventPeriodText(const KindSlots& slots) {
    const ProbStatement& s = slots[1];
    // Only slot 1's dates are read; PeriodThroughText works out whether the end date falls in the
    // next year.
    return PeriodThroughText(s.StartDay, s.StartMonth, PeriodStartYear(s), s.EndDay, s.EndMonth);
}

std::string Ec3SeasonText(const OutlookDate& date, const KindSlots& slots, int season) {
    CheckSeason(EventDialog::Ec3Month, season);
    // Slot 6*season-5 is the season's first temperature slot (season 3 gives slot 13), and its
    // month span names the season.
    const ProbStatement& s = slots[Index(6 * season - 5)];
    return fmt::format("{} {} Outlook, {} {} through {} {}:", MonthAbbrevOf(date.Month), date.Year,
                       MonthAbbrevOf(s.StartMonth), PeriodStartYear(s), MonthAbbrevOf(s.EndMonth),
                       PeriodEndYear(s));
}

std::string Ec3PageCaption(const KindSlots& slots, int season) {
    CheckSeason(EventDialog::Ec3Month, season);
    // Same slot as Ec3SeasonText, so the page caption and the season text show the same months.
    return fmt::format("{}: {}", season, MonthSpanText(slots[Index(6 * season - 5)]));
}

std::int32_t ClimLowerOf(const KindSlots& slots) {
    return slots[1].UpperQuantProb;
}

std::int32_t ClimUpperOf(const KindSlots& slots) {
    return Scale() - slots[2].LowerQuantProb;
}

bool TercileOutlookInUse(const KindSlots& slots, int outlook) {
    // Tercile outlook n owns slots 4n-3..4n, e.g. outlook 3 owns slots 9..12: two precipitation
    // then two temperature statements, as SetTails lays them out. One statement in use makes the
    // whole outlook in use.
    for (int i = 4 * outlook - 3; i <= 4 * outlook; ++i) {
        if (InUse(slots[Index(i)].Code)) {
            return true;
        }
    }
    return false;
}

void SetTercileOutlookInUse(KindSlots& slots, int outlook, bool inUse) {
    const int first = 4 * outlook - 3;
    // Both precipitation slots get the precipitation "=" code and both temperature slots the
    // temperature one; only codes change.
    slots[Index(first)].Code = slots[Index(first + 1)].Code = inUse ? kPEqual : kPEqualOff;
    slots[Index(first + 2)].Code = slots[Index(first + 3)].Code = inUse ? kTEqual : kTEqualOff;
}

TailPair TemperatureTails(const KindSlots& slots, int outlook) {
    return {slots[Index(4 * outlook - 1)].Probability, slots[Index(4 * outlook)].Probability};
}

TailPair PrecipitationTails(const KindSlots& slots, int outlook) {
    return {slots[Index(4 * outlook - 3)].Probability, slots[Index(4 * outlook - 2)].Probability};
}

void SetTails(KindSlots& slots, int outlook, TailPair temperature, TailPair precipitation) {
    // Lower and upper tails: precipitation in slots 4n-3 and 4n-2, temperature in 4n-1 and 4n.
    slots[Index(4 * outlook - 3)].Probability = precipitation.Lower;
    slots[Index(4 * outlook - 2)].Probability = precipitation.Upper;
    slots[Index(4 * outlook - 1)].Probability = temperature.Lower;
    slots[Index(4 * outlook)].Probability = temperature.Upper;
}

std::string TercileOutlookLabel(const KindSlots& slots, int outlook, EntryMode mode) {
    return TercileOutlookLabel(TercileOutlookInUse(slots, outlook), mode,
                               TemperatureTails(slots, outlook), PrecipitationTails(slots, outlook),
                               ClimLowerOf(slots), ClimUpperOf(slots));
}

std::string MonthlyQuestionSubject(int month, int year) {
    return fmt::format("YRLA 1- && 3-mo {} {} outlook", MonthAbbrevOf(month), year);
}

std::string DayPeriodQuestionSubject(int period, int day, int month, int year) {
    // DayPeriodText throws for any period other than 610 or 814.
    return fmt::format("YRLA {} Day {} {} {} outlook", DayPeriodText(period), day,
                       MonthAbbrevOf(month), year);
}

std::string Old6To10QuestionSubject(int day, int month, int year, const char* variable) {
    // The first character of variable is read, so it must not be null. An empty variable adds
    // nothing, so no double space appears: day 1, month 7, year 1996 with "temperature" give "YRLA
    // 6-10 day 1 Jul 1996 temperature outlook", and without it "YRLA 6-10 day 1 Jul 1996 outlook".
    return fmt::format("YRLA 6-10 day {} {} {} {}outlook", day, MonthAbbrevOf(month), year,
                       *variable ? std::string(variable) + " " : std::string());
}

std::string Ec1QuestionSubject(int day, int month, int year) {
    return fmt::format("EC 1-mo {} {} {} outlook", day, MonthAbbrevOf(month), year);
}

std::string Ec3QuestionSubject(int month, int year, const char* variables) {
    return fmt::format("EC 3-mo {} {} {} outlook", MonthAbbrevOf(month), year, variables);
}

} // namespace tessaret
