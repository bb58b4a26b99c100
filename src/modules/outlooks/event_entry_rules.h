// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The most-probable-event dialogs without widgets (old 6-10-day, EC 1-month,
// EC 3-month): the boxes an outlook's slots show, the clicks that keep at
// most one category per variable, the codes the boxes give on OK, and the
// captions and period labels. Also the slot-level rules of the tercile pick
// boxes (1- and 3-month, 6-10-day and 8-14-day outlooks).
#include "modules/outlooks/outlook_entry_rules.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

enum class EventDialog { Old6To10Day, Ec1Month, Ec3Month };

// Category boxes, lowest category first: old 6-10-day five temperature and
// three precipitation boxes and "no precipitation", EC 1-month three
// temperature boxes, EC 3-month three of each per season.
struct EventBoxes {
    bool Master = false;
    std::array<bool, 5> Temperature{};
    std::array<bool, 3> Precipitation{};
    bool NoPrecipitation = false;
    friend bool operator==(const EventBoxes&, const EventBoxes&) = default;
};

int TemperatureBoxCount(EventDialog dialog);
int PrecipitationBoxCount(EventDialog dialog);
// Seasons of the dialog: 4 for EC 3-month, else 1.
int SeasonCount(EventDialog dialog);

// The boxes of one outlook (season 1..4 for EC 3-month): the master box when
// any statement is in use, a category box when its slot holds the ">" code
// in use or not, "no precipitation" when slot 1 holds that statement.
EventBoxes BoxesFromSlots(EventDialog dialog, const KindSlots& slots, int season = 1);

// Enabled states: categories only under a checked master box, precipitation
// categories of the old 6-10-day dialog only without "no precipitation".
bool TemperatureBoxesEnabled(const EventBoxes& boxes);
bool PrecipitationBoxesEnabled(EventDialog dialog, const EventBoxes& boxes);
bool NoPrecipitationBoxEnabled(const EventBoxes& boxes);

// A click on category box `box` (1-based) that left it `checked`: checking
// clears the other boxes of the variable. Ignored while disabled.
void ClickTemperatureBox(EventBoxes& boxes, int box, bool checked);
void ClickPrecipitationBox(EventDialog dialog, EventBoxes& boxes, int box, bool checked);

// OK: the checked category gets the ">" code, the others of the variable
// "<=", in use under a checked master box and out of use otherwise; the old
// 6-10-day "no precipitation" turns slot 1 into P = 0 with probability one.
void ApplyBoxes(EventDialog dialog, const EventBoxes& boxes, KindSlots& slots, int season = 1);

// Box captions: category names or their quantile equations ("{T &< t.333}").
struct EventCaptions {
    std::vector<std::string> Temperature;
    std::vector<std::string> Precipitation;
    std::string NoPrecipitation; // old 6-10-day only
};
EventCaptions EventBoxCaptions(EventDialog dialog, const KindSlots& slots, bool equations);

// "For Period 1 Jul 1996 through 5 Jul 1996:" (old 6-10-day, EC 1-month).
std::string EventPeriodText(const KindSlots& slots);
// EC 3-month season: "Jun 1995 Outlook, Jun 1995 through Aug 1995:" and the
// page caption "1: Jun-Aug".
std::string Ec3SeasonText(const OutlookDate& date, const KindSlots& slots, int season);
std::string Ec3PageCaption(const KindSlots& slots, int season);

// ---- Tercile outlooks (kind 1 outlooks 1..14; kinds 3 and 4 outlook 1) ----

// Climatological tails: slot 1's upper quantile and 1 - slot 2's lower one.
std::int32_t ClimLowerOf(const KindSlots& slots);
std::int32_t ClimUpperOf(const KindSlots& slots);
bool TercileOutlookInUse(const KindSlots& slots, int outlook);
// Checking puts all four statements in use ("="), unchecking takes them out;
// the probabilities stay.
void SetTercileOutlookInUse(KindSlots& slots, int outlook, bool inUse);
TailPair TemperatureTails(const KindSlots& slots, int outlook);
TailPair PrecipitationTails(const KindSlots& slots, int outlook);
void SetTails(KindSlots& slots, int outlook, TailPair temperature, TailPair precipitation);
// The row or value label of the outlook in its pick box.
std::string TercileOutlookLabel(const KindSlots& slots, int outlook, EntryMode mode);

// Subjects of the reference questions.
std::string MonthlyQuestionSubject(int month, int year); // "YRLA 1- && 3-mo Jan 1999 outlook"
std::string DayPeriodQuestionSubject(int period, int day, int month,
                                     int year); // "YRLA 8-14 Day 15 Jul 1999 outlook"
std::string Old6To10QuestionSubject(int day, int month, int year,
                                    const char* variable = ""); // "YRLA 6-10 day ..."
std::string Ec1QuestionSubject(int day, int month, int year);   // "EC 1-mo 1 Jan 1996 outlook"
std::string Ec3QuestionSubject(int month, int year,
                               const char* variables); // "EC 3-mo Jun 1995 temperature outlook"

} // namespace tessaret
