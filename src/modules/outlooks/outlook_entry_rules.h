// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules behind the outlook entry dialogs, free of any widget: the reading
// of four tercile probabilities as one category with its excess likelihood,
// the checks of both entry dialogs with their warning texts, the labels of the
// pick boxes and the questions asked when an outlook was saved with other
// reference settings. All probabilities are fixed point with the current
// Digits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// How the tercile probabilities of an outlook are entered.
enum class EntryMode { ExcessLikelihood, FourProbabilities };

// The category of an excess-likelihood entry.
enum class ExcessCategory { A, B, N, CL };

struct ClassifiedExcess {
    ExcessCategory Category = ExcessCategory::CL;
    std::int32_t Excess = 0;
    friend bool operator==(const ClassifiedExcess&, const ClassifiedExcess&) = default;
};

// The lower and upper tail probabilities of one variable.
struct TailPair {
    std::int32_t Lower = 0;
    std::int32_t Upper = 0;
    friend bool operator==(const TailPair&, const TailPair&) = default;
};

// The category whose excess over climatology dominates (lo, up): the
// reading of four probabilities that the excess-likelihood dialog starts from
// and that the row labels show.
ClassifiedExcess ClassifyTails(TailPair tails, std::int32_t climLower, std::int32_t climUpper);

// The tails an accepted excess x of a category gives. A normal category takes
// half of its excess from each tail.
TailPair TailsFromExcess(ExcessCategory category, std::int32_t excess, std::int32_t climLower,
                         std::int32_t climUpper);

// The check of one variable's excess text.
struct ExcessCheck {
    bool Valid = false;
    bool TooManyDigits = false;
    bool Odd = false; // a valid N excess that cannot be halved
    std::int32_t Value = 0;
};
ExcessCheck CheckExcess(std::string_view text, ExcessCategory category, std::int32_t climLower,
                        std::int32_t climUpper);

// Which warnings of the excess-likelihood dialog show and whether OK closes it.
struct ExcessDialogVerdict {
    bool ShowEvenWarning = false;
    bool ShowTooManyDigits = false;
    bool ShowExcessWarning = false;
    bool Accept = false;
    bool FocusTemperature = false; // else precipitation, when not accepted
};
ExcessDialogVerdict JudgeExcessEntries(const ExcessCheck& temperature,
                                       const ExcessCheck& precipitation);

inline constexpr const char* kEvenWarning =
    "Normal probabilities must be EVEN due to internal programming considerations!";
inline constexpr const char* kExcessWarning = "Invalid Excess Likelihood!";
std::string ExcessTooManyDigitsWarning();

// The scroll bars of the excess dialog run from 0 (bottom) to the combined
// climatological tails (top), in units of at most four decimals.
std::int32_t ExcessBarMax(std::int32_t climLower, std::int32_t climUpper);
std::int32_t ExcessBarPosition(std::int32_t excess, std::int32_t climLower, std::int32_t climUpper);
std::int32_t ExcessFromBarPosition(std::int32_t position, std::int32_t climLower,
                                   std::int32_t climUpper);

// The four-probability dialog: one pair of a variable.
struct PairCheck {
    bool Valid = false;
    bool TooManyDigits = false;
    TailPair Values;
};
PairCheck CheckProbabilityPair(std::string_view lowerText, std::string_view upperText);
// Warning texts of the pair check ("" when valid).
std::string TemperaturePairWarning(const PairCheck& check);
std::string PrecipitationPairWarning(const PairCheck& check);
std::int32_t ProbabilityBarMax();
std::int32_t ProbabilityBarPosition(std::int32_t value);
std::int32_t ProbabilityFromBarPosition(std::int32_t position);

// The three decimals of a probability in thousandths: 0.333 gives "333".
std::string Thousandths(std::int32_t value);

// The value label of one tercile outlook: empty when not in use; in
// four-probability mode "lowerT,upperT,lowerP,upperP" in thousandths; in
// excess mode "T:100a,P:000c".
std::string TercileOutlookLabel(bool inUse, EntryMode mode, TailPair temperature,
                                TailPair precipitation, std::int32_t climLower,
                                std::int32_t climUpper);

// The months of outlook k (1..14) of a 1- and 3-month outlook dated month/year.
struct MonthSpan {
    int FirstMonth = 1;
    int FirstYear = 1;
    int LastMonth = 1;
    int LastYear = 1;
};
MonthSpan MonthlyOutlookSpan(int outlook, int month, int year);
// "FEB" for the 1-month outlook, "FEB-APR" for a 3-month outlook.
std::string MonthlyOutlookCheckCaption(int outlook, int month, int year);
// "Jan 1999 Outlook: Feb-Apr 1999".
std::string MonthlyOutlookEntryText(int outlook, int month, int year);
// "For Jan 1999 Outlook:".
std::string MonthlyPickBoxPeriodText(int month, int year);

// The 6-10-day (610) and 8-14-day (814) pick box.
std::string DayPeriodText(int period);     // "6-10" or "8-14"
std::string DayOutlookCaption(int period); // "YRLA 6-10d Outlook"
std::string DayPickBoxCaption(int period); // "Define YRLA 6-10 Day Probabilities"
// "15 Jul 1999 8-14 Day Outlook: ".
std::string DayOutlookEntryText(int period, int day, int month, int year);
// "For Period 29 Dec 1999 through 2 Jan 2000:" (the end falls in the next year
// when its day and month come before the start's).
std::string PeriodThroughText(int startDay, int startMonth, int startYear, int endDay,
                              int endMonth);

// The questions asked when an outlook was saved with other reference years or
// quantile probabilities. `subject` names the outlook ("YRLA 1- && 3-mo Jan
// 1999 outlook").
inline constexpr const char* kRefYearsTitle = "Reference Years Differ From Defaults!";
inline constexpr const char* kRefQuantilesTitle = "Reference Quantiles Differ From Defaults!";
inline constexpr const char* kRefSettingsDialogKey = "RefSettingsChangeMsgDlgLoc";
std::string ReferenceYearsQuestion(std::string_view subject, int oldFirst, int oldLast,
                                   int newFirst, int newLast);
std::string QuantilesQuestion(std::string_view subject, const std::vector<std::int32_t>& oldValues,
                              const std::vector<std::int32_t>& newValues, std::string_view warning);
inline constexpr const char* kResetsAllWarning = "Warning: This RESETS all outlook probabilities.";

} // namespace tessaret
