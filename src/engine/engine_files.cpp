// Samples.$$$ and EQUATION.$$$.
#include "engine/engine_files.h"

#include "engine/equations.h"
#include "foundation/dates.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/numbers.h"

#include <cmath>
#include <string>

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

namespace {

// Row 1 and counting rows show whole numbers, one character each; moment rows
// of a distributions run three decimals in ten characters.
std::string RowText(const EquationRows& table, int r) {
    const bool wide = table.Distributions() && r > 1;
    std::string text = IntW(r, 2) + " ";
    const std::span<const float> row = table.Row(r);
    for (std::size_t c = 0; c + 1 < row.size(); ++c) {
        RequireFinite(row[c], kEquationFileName);
        text += wide ? RealW(row[c], 10, 3) : RealW(row[c], 1, 0);
    }
    RequireFinite(row.back(), kEquationFileName);
    return text + RealW(row.back(), 10, 3);
}

} // namespace

std::string EquationFileText(const WeightEquations& table) {
    CrlfText text;
    for (int r = 1; r <= table.RowCount(); ++r) {
        text.Line(RowText(table, r));
    }
    return text.Content();
}

std::string EquationFileText(const LpEquations& table, std::span<const float> objective) {
    CrlfText text;
    std::string line = " 0 ";
    for (float v : objective) {
        RequireFinite(v, kEquationFileName);
        line += RealW(v, 1, 0);
    }
    text.Line(line + "        (objective function)");
    for (int r = 1; r <= table.RowCount(); ++r) {
        text.Line(RowText(table, r));
    }
    return text.Content();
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
