// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlook_entry_rules.h"

#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

// Scroll bars count in at most four decimals.
int BarDigits() {
    // With Digits() of 5 the bar works in four decimals while the values keep five; with 3 both
    // match.
    return std::min(Digits(), 4);
}

std::string FixedText(std::int32_t value) {
    // Used for the value lists of QuantilesQuestion, at full Digits() precision.
    return FixedToStr(value, Digits(), Digits() + 2);
}

char CategoryLetter(ExcessCategory c) {
    switch (c) {
    case ExcessCategory::A:
        return 'a';
    case ExcessCategory::B:
        return 'b';
    case ExcessCategory::N:
        return 'n';
    case ExcessCategory::CL:
        break;
    }
    // ExcessCategory::CL leaves the switch and gets 'c'.
    return 'c';
}

std::string ExcessText(TailPair tails, std::int32_t climLower, std::int32_t climUpper) {
    const ClassifiedExcess c = ClassifyTails(tails, climLower, climUpper);
    // Climatology carries no excess and is spelled out as "000c".
    if (c.Category == ExcessCategory::CL) {
        return "000c";
    }
    // E.g. an above-normal excess of 0.100 prints "100a".
    return Thousandths(c.Excess) + CategoryLetter(c.Category);
}

int NormalMonth(int month) {
    // Folds months past December: 13 gives 1, 14 gives 2, 12 stays 12. MonthlyOutlookSpan adds
    // (month-1)/12 to the year itself.
    return (month - 1) % 12 + 1;
}

} // namespace

ClassifiedExcess ClassifyTails(TailPair tails, std::int32_t climLower, std::int32_t climUpper) {
    // eA and eB are how far the upper and lower tails exceed their climatological values; eN is
    // how much probability both tails together gave up, which is the gain of the normal category.
    const std::int32_t eA = tails.Upper - climUpper;
    const std::int32_t eB = tails.Lower - climLower;
    const std::int32_t eN = (climLower + climUpper) - (tails.Lower + tails.Upper);
    // The largest excess wins. In ties, A beats N, B beats N, and eA equal to eB, with neither
    // below eN, gives CL with excess 0. With climatology 333/333, tails 233/433 give eA=100,
    // eB=-100, eN=0, hence A with 100; tails at climatology give all zeros and CL.
    if (eB < eN) {
        if (eA < eN) {
            return {ExcessCategory::N, eN};
        }
        return {ExcessCategory::A, eA};
    }
    if (eA < eN || eA < eB) {
        return {ExcessCategory::B, eB};
    }
    if (eB < eA) {
        return {ExcessCategory::A, eA};
    }
    return {ExcessCategory::CL, 0};
}

TailPair TailsFromExcess(ExcessCategory category, std::int32_t excess, std::int32_t climLower,
                         std::int32_t climUpper) {
    // Inverse of ClassifyTails for the tails built here: A moves excess from the lower tail to the
    // upper, B the other way, N takes half from each, so N 100 at 333/333 gives 283/283. An odd N
    // excess loses one unit to integer division.
    switch (category) {
    case ExcessCategory::A:
        return {climLower - excess, climUpper + excess};
    case ExcessCategory::B:
        return {climLower + excess, climUpper - excess};
    case ExcessCategory::N:
        return {climLower - excess / 2, climUpper - excess / 2};
    case ExcessCategory::CL:
        break;
    }
    return {climLower, climUpper};
}

ExcessCheck CheckExcess(std::string_view text, ExcessCategory category, std::int32_t climLower,
                        std::int32_t climUpper) {
    ExcessCheck check;
    // Parse errors become flags: too many digits is reported as such, while any other parse error
    // returns before Valid is set.
    try {
        check.Value = StrToFixed(text, Digits());
    } catch (const ETooManyDgtsErr&) {
        check.TooManyDigits = true;
        return check;
    } catch (const ESgnfDgtsErr&) {
        return check;
    }
    const std::int32_t x = check.Value;
    // The excess of a tail category comes out of the opposite tail, which
    // cannot go below zero; a normal excess comes out of both.
    std::int32_t limit = climLower + climUpper;
    // With climatology 333 and 333 in three digits, B and A accept 0..333 and N accepts 0..666.
    if (category == ExcessCategory::B) {
        limit = climUpper;
    } else if (category == ExcessCategory::A) {
        limit = climLower;
    }
    check.Valid = x >= 0 && x <= limit;
    // Only a valid N excess can be odd, e.g. 101, which TailsFromExcess could not split evenly.
    check.Odd = check.Valid && category == ExcessCategory::N && x / 2 * 2 != x;
    return check;
}

ExcessDialogVerdict JudgeExcessEntries(const ExcessCheck& temperature,
                                       const ExcessCheck& precipitation) {
    ExcessDialogVerdict v;
    v.ShowTooManyDigits = temperature.TooManyDigits || precipitation.TooManyDigits;
    // Any failure other than too many digits shows the excess warning, including other parse
    // errors.
    v.ShowExcessWarning = (!temperature.Valid && !temperature.TooManyDigits) ||
                          (!precipitation.Valid && !precipitation.TooManyDigits);
    v.ShowEvenWarning = temperature.Odd || precipitation.Odd;
    // Both entries must be valid and even to accept. Focus goes to temperature whenever it fails;
    // otherwise the flag stays false, even when precipitation failed.
    const bool tOk = temperature.Valid && !temperature.Odd;
    const bool pOk = precipitation.Valid && !precipitation.Odd;
    v.Accept = tOk && pOk;
    v.FocusTemperature = !tOk;
    return v;
}

std::string ExcessTooManyDigitsWarning() {
    return fmt::format("Only {}-Digit Probability Allowed!", Digits());
}

std::int32_t ExcessBarMax(std::int32_t climLower, std::int32_t climUpper) {
    // The bar's range is the largest N excess, climLower + climUpper, in bar digits.
    return Rescale(climLower + climUpper, Digits(), BarDigits());
}

std::int32_t ExcessBarPosition(std::int32_t excess, std::int32_t climLower,
                               std::int32_t climUpper) {
    // The bar runs backwards: zero excess sits at the maximum position and the largest excess at
    // 0. With three digits and climatology 333/333, excess 100 is position 666-100 = 566.
    return ExcessBarMax(climLower, climUpper) - Rescale(excess, Digits(), BarDigits());
}

std::int32_t ExcessFromBarPosition(std::int32_t position, std::int32_t climLower,
                                   std::int32_t climUpper) {
    // Undoes ExcessBarPosition: position 566 gives 666-566 = 100 back at Digits() precision.
    return Rescale(ExcessBarMax(climLower, climUpper) - position, BarDigits(), Digits());
}

PairCheck CheckProbabilityPair(std::string_view lowerText, std::string_view upperText) {
    PairCheck check;
    // If the lower text fails, the upper one is never parsed.
    try {
        check.Values.Lower = StrToFixed(lowerText, Digits());
        check.Values.Upper = StrToFixed(upperText, Digits());
    } catch (const ETooManyDgtsErr&) {
        check.TooManyDigits = true;
        return check;
    } catch (const ESgnfDgtsErr&) {
        return check;
    }
    // The sum is taken in 64 bits, so two large 32-bit values cannot overflow before the
    // comparison with Scale().
    const auto sum = static_cast<std::int64_t>(check.Values.Lower) + check.Values.Upper;
    check.Valid = check.Values.Lower >= 0 && check.Values.Upper >= 0 && sum <= Scale();
    return check;
}

namespace {

std::string PairWarning(const PairCheck& check, const char* variable, const char* lowerCase) {
    // Valid pairs give an empty string; a too-many-digits failure names the variable capitalised,
    // and any other failure names the distribution in lower case.
    if (check.Valid) {
        return {};
    }
    if (check.TooManyDigits) {
        return fmt::format("Only {}-Digit {} Probability Allowed!", Digits(), variable);
    }
    return fmt::format("Invalid {} probability distribution!", lowerCase);
}

} // namespace

std::string TemperaturePairWarning(const PairCheck& check) {
    return PairWarning(check, "Temperature", "temperature");
}

std::string PrecipitationPairWarning(const PairCheck& check) {
    return PairWarning(check, "Precipitation", "precipitation");
}

std::int32_t ProbabilityBarMax() {
    // Full bar range in bar digits, e.g. 1000 for three digits and 10000 for five or more.
    return PowerOfTen(BarDigits());
}

std::int32_t ProbabilityBarPosition(std::int32_t value) {
    return Rescale(value, Digits(), BarDigits());
}

std::int32_t ProbabilityFromBarPosition(std::int32_t position) {
    return Rescale(position, BarDigits(), Digits());
}

std::string Thousandths(std::int32_t value) {
    // Three-decimal text without integer part or sign: 0.05 gives "050", and 1 (1000 thousandths)
    // gives "000".
    const std::int32_t t = Rescale(value, Digits(), 3);
    return fmt::format("{:03d}", (t < 0 ? -t : t) % 1000);
}

std::string TercileOutlookLabel(bool inUse, EntryMode mode, TailPair temperature,
                                TailPair precipitation, std::int32_t climLower,
                                std::int32_t climUpper) {
    // Outlooks out of use get an empty label.
    if (!inUse) {
        return {};
    }
    if (mode == EntryMode::FourProbabilities) {
        // Four-probability mode lists temperature lower and upper, then precipitation lower and
        // upper, e.g. "233,433,333,333"; otherwise each variable shows its classified excess, e.g.
        // "T:100a,P:000c".
        return fmt::format("{},{},{},{}", Thousandths(temperature.Lower),
                           Thousandths(temperature.Upper), Thousandths(precipitation.Lower),
                           Thousandths(precipitation.Upper));
    }
    return "T:" + ExcessText(temperature, climLower, climUpper) +
           ",P:" + ExcessText(precipitation, climLower, climUpper);
}

MonthSpan MonthlyOutlookSpan(int outlook, int month, int year) {
    // Outlook 1 is the 1-month outlook; outlooks 2..14 are the thirteen 3-month outlooks.
    if (outlook < 1 || outlook > 14) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    // The 1-month outlook and the first 3-month outlook start in the month of
    // the outlook date; the later 3-month outlooks one month apart.
    const int first = outlook <= 2 ? month : month + outlook - 2;
    // With month 11 and year 1999, outlook 4 gives first = 13 and last = 15, folded to Jan 2000
    // through Mar 2000; outlook 1 gives Nov 1999 alone.
    const int last = outlook == 1 ? first : first + 2;
    return {NormalMonth(first), year + (first - 1) / 12, NormalMonth(last), year + (last - 1) / 12};
}

std::string MonthlyOutlookCheckCaption(int outlook, int month, int year) {
    const MonthSpan s = MonthlyOutlookSpan(outlook, month, year);
    std::string caption = MonthAbbrevOf(s.FirstMonth);
    if (outlook > 1) {
        caption += fmt::format("-{}", MonthAbbrevOf(s.LastMonth));
    }
    // ASCII-only upper-casing, e.g. "JAN-MAR".
    for (char& c : caption) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return caption;
}

std::string MonthlyOutlookEntryText(int outlook, int month, int year) {
    const MonthSpan s = MonthlyOutlookSpan(outlook, month, year);
    std::string text =
        fmt::format("{} {} Outlook: {}", MonthAbbrevOf(month), year, MonthAbbrevOf(s.FirstMonth));
    if (outlook > 1) {
        text += fmt::format("-{}", MonthAbbrevOf(s.LastMonth));
    }
    // Only the first month's year is appended: month 11, year 1999, outlook 3 spans Dec 1999 to
    // Feb 2000 but reads "Nov 1999 Outlook: Dec-Feb 1999".
    return text + fmt::format(" {}", s.FirstYear);
}

std::string MonthlyPickBoxPeriodText(int month, int year) {
    return fmt::format("For {} {} Outlook:", MonthAbbrevOf(month), year);
}

std::string DayPeriodText(int period) {
    // Only the codes 610 and 814 are known; every other period throws.
    switch (period) {
    case 610:
        return "6-10";
    case 814:
        return "8-14";
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
}

std::string DayOutlookCaption(int period) {
    // For 814 the fixed caption is returned without calling DayPeriodText; other periods go
    // through it and may throw.
    return period == 814 ? "YRLA 8-14d (week-2) Outlook"
                         : "YRLA " + DayPeriodText(period) + "d Outlook";
}

std::string DayPickBoxCaption(int period) {
    return "Define YRLA " + DayPeriodText(period) + " Day Probabilities";
}

std::string DayOutlookEntryText(int period, int day, int month, int year) {
    return fmt::format("{} {} {} {} Day Outlook: ", day, MonthAbbrevOf(month), year,
                       DayPeriodText(period));
}

std::string PeriodThroughText(int startDay, int startMonth, int startYear, int endDay,
                              int endMonth) {
    // An end date earlier in the calendar than the start means the period runs into the next year:
    // 28 Dec 1996 through 3 Jan gives 3 Jan 1997. Equal dates stay in the start year.
    const bool endsNextYear =
        endMonth < startMonth || (endMonth == startMonth && endDay < startDay);
    return fmt::format("For Period {} through {}:", DateText(startDay, startMonth, startYear),
                       DateText(endDay, endMonth, endsNextYear ? startYear + 1 : startYear));
}

std::string ReferenceYearsQuestion(std::string_view subject, int oldFirst, int oldLast,
                                   int newFirst, int newLast) {
    // Lines break with CR LF, and the indented lines hold the old and new year ranges.
    return fmt::format(
        "Change reference years for {}:\r\n   {}-{}\r\nto the current defaults:\r\n   {}-{} ?\r\n"
        "(This will not effect outlook probability selections.)",
        subject, oldFirst, oldLast, newFirst, newLast);
}

std::string QuantilesQuestion(std::string_view subject, const std::vector<std::int32_t>& oldValues,
                              const std::vector<std::int32_t>& newValues,
                              std::string_view warning) {
    // Joins the values as comma-separated fixed-point text; an empty list gives an empty line.
    auto join = [](const std::vector<std::int32_t>& values) {
        std::string s;
        for (std::size_t i = 0; i < values.size(); ++i) {
            s += (i == 0 ? "" : ", ") + FixedText(values[i]);
        }
        return s;
    };
    // The warning is appended after the question as given, so an empty warning leaves a trailing
    // line break.
    return fmt::format(
        "Change quantiles for {}:\r\n   {}\r\nto the current defaults:\r\n   {} ?\r\n{}", subject,
        join(oldValues), join(newValues), warning);
}

} // namespace tessaret
