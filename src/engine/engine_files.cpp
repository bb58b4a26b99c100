// SPDX-License-Identifier: GPL-3.0-or-later
// Samples.$$$ and EQUATION.$$$.
#include "engine/engine_files.h"

#include "engine/equations.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace tessaret {

namespace {

std::string DayMonthYear(std::int32_t dayNumber) {
    TDate date;
    date.DayNumber = dayNumber;
    int d = 0;
    int m = 0;
    int y = 0;
    date.GetDate(d, m, y);
    return IntW(d, 3) + IntW(m, 3) + IntW(y, 5);
}

std::string Hundredths(std::span<const float> values) {
    std::string text;
    for (float v : values) {
        text += RealW(static_cast<long double>(v) / 100, 8, 2);
    }
    return text;
}

// A number that has none cannot be shown; it would hide a fault upstream.
void RequireFinite(float v, const char* file) {
    if (!std::isfinite(v)) {
        throw EInternalError(std::string("Internal Error: a value that is not a number for ") +
                             file);
    }
}

} // namespace

std::string SamplesFileText(const SampleTable& samples, std::span<const std::string> areaNames) {
    CrlfText text;
    for (int j = 1; j <= samples.Count(); ++j) {
        const PeriodSample& r = samples[j];
        for (const auto* values : {&r.RefT, &r.RefP, &r.SampleT, &r.SampleP}) {
            for (float v : *values) {
                RequireFinite(v, kSamplesFileName);
            }
        }
        const std::string area =
            r.AreaIndex >= 1 && r.AreaIndex <= static_cast<int>(areaNames.size())
                ? areaNames[static_cast<std::size_t>(r.AreaIndex - 1)]
                : std::string();
        text.Line("Sample No. " + IntW(j, 3) + "; Application No. " + IntW(r.AreaIndex, 3) + " (" +
                  area + ")");
        text.Line("Climate Outlook Start Date :" + DayMonthYear(r.PeriodStart));
        text.Line("Climate Outlook End Date :  " + DayMonthYear(r.PeriodEnd));
        text.Line("Number of Reference Years:  " + IntW(r.RefCount, 3) + "; from " +
                  IntW(r.RefBegin, 4) + " to " + IntW(r.RefEnd, 4));
        text.Line(r.HasT ? "Reference Temperatures:  " + Hundredths(r.RefT)
                         : std::string("No Reference Temperatures"));
        text.Line(r.HasP ? "Reference Precipitation: " + Hundredths(r.RefP)
                         : std::string("No Reference Precipitation"));
        // The last year follows from the count, also when years in between were not usable.
        text.Line("Number of Sample Years:      " + IntW(r.SampleCount, 3) + "; from " +
                  IntW(r.FirstSampleYear, 4) + " to " +
                  IntW(r.FirstSampleYear + r.SampleCount - 1, 4));
        text.Line(r.HasT ? "   Sample Temperatures:  " + Hundredths(r.SampleT)
                         : std::string("   No Sample Temperatures"));
        text.Line(r.HasP ? "   Sample Precipitation: " + Hundredths(r.SampleP)
                         : std::string("   No Sample Precipitation"));
    }
    return text.Content();
}

void WriteSamplesFile(const std::filesystem::path& dir, const SampleTable& samples,
                      std::span<const std::string> areaNames) {
    WriteFileAtomicallyOrThrow(StudyFile(dir, kSamplesFileName),
                               SamplesFileText(samples, areaNames));
}

void AppendRealW(std::string& out, float value, int width, int decimals) {
    const std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    const std::size_t d = decimals < 0 ? 0 : static_cast<std::size_t>(decimals);
    const bool negative = std::signbit(value);
    const auto pad = [&](std::size_t length) {
        if (length < w) {
            out.append(w - length, ' ');
        }
    };
    // A whole number below 2^24 has no digits after the point to round: its digits,
    // the point and d zeros. The sign bit gives "-0" for a negative zero, as the
    // general route does.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value)) {
        char digits[16];
        const auto whole = static_cast<std::uint32_t>(std::fabs(value));
        const char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        pad(length + (negative ? 1 : 0) + (d > 0 ? d + 1 : 0));
        if (negative) {
            out += '-';
        }
        out.append(digits, length);
        if (d > 0) {
            out += '.';
            out.append(d, '0');
        }
        return;
    }
    // With few decimals the float times 10^d is exact in a double (24 + 20 bits), so
    // rounding it to a whole number, ties to even, is rounding the float's exact value
    // at d decimals as to_chars does: the whole number's digits with the point put in.
    if (d <= 6 && std::fabs(value) < 1.0e9f) {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
        const double units =
            std::nearbyint(std::fabs(static_cast<double>(value)) * kPowersOfTen[d]);
        // At least d + 1 digits, so that a number below 1 shows its "0".
        char digits[32];
        const std::size_t least = d + 1;
        char* end =
            std::to_chars(digits + least, digits + sizeof digits, static_cast<std::uint64_t>(units))
                .ptr;
        char* begin = digits + least;
        while (static_cast<std::size_t>(end - begin) < least) {
            *--begin = '0';
        }
        const auto length = static_cast<std::size_t>(end - begin);
        pad(length + (negative ? 1 : 0) + (d > 0 ? 1 : 0));
        if (negative) {
            out += '-';
        }
        out.append(begin, length - d);
        if (d > 0) {
            out += '.';
            out.append(end - d, d);
        }
        return;
    }
    // A float widened to double is the same number, and to_chars rounds that number
    // exactly at the given decimals, just as the extended route of RealW does.
    char text[128];
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                            std::chars_format::fixed, static_cast<int>(d));
    if (error != std::errc{}) {
        out += RealW(value, width, decimals);
        return;
    }
    const auto length = static_cast<std::size_t>(end - text);
    pad(length);
    out.append(text, length);
}

namespace {

// Row 1 and counting rows show whole numbers, one character each; moment rows
// of a distributions run three decimals in ten characters.
void AppendRow(std::string& text, const EquationRows& table, int r) {
    const bool wide = table.Distributions() && r > 1;
    text += IntW(r, 2);
    text += ' ';
    const std::span<const float> row = table.Row(r);
    for (std::size_t c = 0; c + 1 < row.size(); ++c) {
        RequireFinite(row[c], kEquationFileName);
        AppendRealW(text, row[c], wide ? 10 : 1, wide ? 3 : 0);
    }
    RequireFinite(row.back(), kEquationFileName);
    AppendRealW(text, row.back(), 10, 3);
    text += "\r\n";
}

} // namespace

std::string EquationFileText(const WeightEquations& table) {
    std::string text;
    for (int r = 1; r <= table.RowCount(); ++r) {
        AppendRow(text, table, r);
    }
    return text;
}

std::string EquationFileText(const LpEquations& table, std::span<const float> objective) {
    std::string text = " 0 ";
    for (float v : objective) {
        RequireFinite(v, kEquationFileName);
        AppendRealW(text, v, 1, 0);
    }
    text += "        (objective function)\r\n";
    for (int r = 1; r <= table.RowCount(); ++r) {
        AppendRow(text, table, r);
    }
    return text;
}

void WriteEquationFile(const std::filesystem::path& dir, const WeightEquations& table) {
    WriteFileAtomicallyOrThrow(StudyFile(dir, kEquationFileName), EquationFileText(table));
}

void WriteEquationFile(const std::filesystem::path& dir, const LpEquations& table,
                       std::span<const float> objective) {
    WriteFileAtomicallyOrThrow(StudyFile(dir, kEquationFileName),
                               EquationFileText(table, objective));
}

} // namespace tessaret
