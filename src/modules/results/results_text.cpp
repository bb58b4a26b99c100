#include "modules/results/results_text.h"

#include "foundation/files.h"

#include <cmath>
#include <fmt/format.h>

namespace tessaret {

namespace {

std::string Fixed(const std::optional<double>& v, int decimals, const char* absent) {
    return v ? fmt::format("{:.{}f}", *v, decimals) : std::string(absent);
}

std::string Signed(const std::optional<double>& v, const char* absent) {
    // A difference that rounds to zero shows no sign of its own.
    return v ? fmt::format("{:+.3f}", std::abs(*v) < 0.0005 ? 0.0 : *v) : std::string(absent);
}

std::string CsvField(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += fmt::format("\\u{:04x}", static_cast<int>(c));
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string JsonNumber(const std::optional<double>& v) {
    return v ? fmt::format("{:.6f}", *v) : std::string("null");
}

const char* StateName(YearState s) {
    switch (s) {
    case YearState::Usable:
        return "usable";
    case YearState::Unusable:
        return "unusable";
    case YearState::Unselected:
        return "unselected";
    }
    return "";
}

} // namespace

std::string ResultsTable(const StudyResults& r) {
    std::string out;
    out += fmt::format("Effective ensemble size: {:.1f} of {} usable years\n", r.EffectiveSize,
                       r.UsableCount);
    out += fmt::format("Sum of weights: {:.6f}   sum of squared weights: {:.6f}\n", r.SumOfWeights,
                       r.SumOfSquares);
    out += fmt::format("Study: {}\nForecast start: {}\nMethod: {}\n", r.Dir.string(),
                       r.ForecastStart, r.MethodText);
    if (r.Objective) {
        out += fmt::format("Objective event {}: climatological {:.3f}, achieved {:.3f}\n",
                           r.Objective->Text, r.Objective->Climatological, r.Objective->Achieved);
        for (const std::string& event : r.Objective->Events) {
            out += "  " + event + "\n";
        }
    }
    out += fmt::format("\nConstraints ({}):\n", r.Constraints.size());
    out += fmt::format("{:>4} {:<4} {:>3} {:<33} {:<2} {:>6} {:>6} {:>8} {:>6} {}\n", "Line",
                       "Area", "Pos", "Text", "Rl", "Stated", "Clim.", "Achieved", "Diff.", "Met");
    for (const ConstraintResult& c : r.Constraints) {
        out += fmt::format("{:>4} {:<4} {:>3} {:<33} {:<2} {:>6.3f} {:>6} {:>8} {:>6} {}", c.Line,
                           c.Area, c.Position, c.Text, c.Relation, c.Stated,
                           Fixed(c.Climatological, 3, "-"), Fixed(c.Achieved, 3, "-"),
                           Signed(c.Difference(), "-"), c.Used ? "yes" : "no");
        out += c.Problem.empty() ? "\n" : "  (" + c.Problem + ")\n";
    }
    out += "\nWeights:\n  Year     Weight\n";
    for (const YearWeight& y : r.Years) {
        if (y.State == YearState::Usable) {
            out += fmt::format("{:>6} {:>10.6f}\n", y.Year, y.Weight);
        } else {
            out += fmt::format("{:>6} {:>10}\n", y.Year, StateName(y.State));
        }
    }
    for (const std::string& note : r.Notes) {
        out += "\nNote: " + note + "\n";
    }
    return out;
}

std::string ResultsJson(const StudyResults& r) {
    std::string out = "{\n";
    out += fmt::format("  \"study\": {},\n  \"forecastStart\": {},\n  \"method\": {},\n"
                       "  \"methodText\": {},\n",
                       JsonString(r.Dir.string()), JsonString(r.ForecastStart), r.Method,
                       JsonString(r.MethodText));
    out += fmt::format("  \"effectiveSize\": {:.6f},\n  \"usableYears\": {},\n"
                       "  \"sumOfWeights\": {:.6f},\n  \"sumOfSquares\": {:.6f},\n",
                       r.EffectiveSize, r.UsableCount, r.SumOfWeights, r.SumOfSquares);
    if (r.Objective) {
        out += fmt::format("  \"objective\": {{\"text\": {}, \"climatological\": {:.6f}, "
                           "\"achieved\": {:.6f}}},\n",
                           JsonString(r.Objective->Text), r.Objective->Climatological,
                           r.Objective->Achieved);
    } else {
        out += "  \"objective\": null,\n";
    }
    out += "  \"years\": [";
    for (std::size_t i = 0; i < r.Years.size(); ++i) {
        const YearWeight& y = r.Years[i];
        out += fmt::format("{}\n    {{\"year\": {}, \"state\": \"{}\", \"weight\": {}}}",
                           i == 0 ? "" : ",", y.Year, StateName(y.State),
                           y.State == YearState::Usable ? JsonNumber(y.Weight) : "null");
    }
    out += "\n  ],\n  \"constraints\": [";
    for (std::size_t i = 0; i < r.Constraints.size(); ++i) {
        const ConstraintResult& c = r.Constraints[i];
        out += fmt::format(
            "{}\n    {{\"line\": {}, \"area\": {}, \"position\": {}, \"text\": {}, "
            "\"equation\": {}, \"relation\": {}, \"stated\": {:.6f}, \"climatological\": {}, "
            "\"achieved\": {}, \"difference\": {}, \"used\": {}, \"cdf\": {}, \"problem\": {}}}",
            i == 0 ? "" : ",", c.Line, JsonString(c.Area), c.Position, JsonString(c.Text),
            JsonString(c.Equation), JsonString(c.Relation), c.Stated, JsonNumber(c.Climatological),
            JsonNumber(c.Achieved), JsonNumber(c.Difference()), c.Used ? "true" : "false",
            c.Cdf >= 0 ? std::to_string(c.Cdf) : std::string("null"),
            c.Problem.empty() ? "null" : JsonString(c.Problem));
    }
    // Each sample's steps: value, unweighted and weighted cumulative fraction.
    out += "\n  ],\n  \"cdfs\": [";
    for (std::size_t i = 0; i < r.Cdfs.size(); ++i) {
        const SampleCdf& cdf = r.Cdfs[i];
        out += fmt::format("{}\n    {{\"area\": {}, \"variable\": \"{}\", \"period\": {}, "
                           "\"points\": [",
                           i == 0 ? "" : ",", JsonString(cdf.Area), cdf.Variable,
                           JsonString(cdf.Period));
        for (std::size_t k = 0; k < cdf.Points.size(); ++k) {
            const CdfPoint& p = cdf.Points[k];
            out += fmt::format("{}[{:.6f}, {:.6f}, {:.6f}]", k == 0 ? "" : ", ", p.Value,
                               p.Unweighted, p.Weighted);
        }
        out += "]}";
    }
    out += "\n  ],\n  \"notes\": [";
    for (std::size_t i = 0; i < r.Notes.size(); ++i) {
        out += fmt::format("{}\n    {}", i == 0 ? "" : ",", JsonString(r.Notes[i]));
    }
    out += "\n  ]\n}\n";
    return out;
}

std::string WeightsCsv(const StudyResults& r) {
    std::string out = "year,weight,usable\n";
    for (const YearWeight& y : r.Years) {
        const bool usable = y.State == YearState::Usable;
        out += fmt::format("{},{},{}\n", y.Year, usable ? fmt::format("{:.6f}", y.Weight) : "",
                           usable ? 1 : 0);
    }
    return out;
}

std::string ConstraintsCsv(const StudyResults& r) {
    std::string out = "line,area,position,text,equation,relation,stated,climatological,"
                      "achieved,difference,used\n";
    for (const ConstraintResult& c : r.Constraints) {
        out += fmt::format("{},{},{},{},{},{},{:.3f},{},{},{},{}\n", c.Line, CsvField(c.Area),
                           c.Position, CsvField(c.Text), CsvField(c.Equation), CsvField(c.Relation),
                           c.Stated, Fixed(c.Climatological, 6, ""), Fixed(c.Achieved, 6, ""),
                           Fixed(c.Difference(), 6, ""), c.Used ? 1 : 0);
    }
    return out;
}

std::filesystem::path ConstraintsCsvPath(const std::filesystem::path& weightsCsv) {
    std::filesystem::path p = weightsCsv;
    p.replace_filename(
        weightsCsv.stem().string() + "-constraints" +
        (weightsCsv.has_extension() ? weightsCsv.extension().string() : std::string(".csv")));
    return p;
}

void WriteResultsCsv(const StudyResults& results, const std::filesystem::path& weightsCsv,
                     const std::filesystem::path& constraintsCsv) {
    // Both or neither: each is made in full before either replaces its file.
    FileGeneration pair({}, false);
    pair.Put(weightsCsv.string(), WeightsCsv(results));
    pair.Put(constraintsCsv.string(), ConstraintsCsv(results));
    pair.Commit();
}

} // namespace tessaret
