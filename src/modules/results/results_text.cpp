#include "modules/results/results_text.h"

#include "foundation/files.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

// A number of the JSON output: six decimals, as the table has at most;
// nothing (null) for a value that does not exist.
nlohmann::ordered_json JsonNumber(const std::optional<double>& v) {
    if (!v || !std::isfinite(*v)) {
        return nullptr;
    }
    return std::round(*v * 1e6) / 1e6;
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
    using json = nlohmann::ordered_json;
    json out = json::object();
    out["study"] = r.Dir.string();
    out["forecastStart"] = r.ForecastStart;
    out["method"] = r.Method;
    out["methodText"] = r.MethodText;
    out["effectiveSize"] = JsonNumber(r.EffectiveSize);
    out["usableYears"] = r.UsableCount;
    out["sumOfWeights"] = JsonNumber(r.SumOfWeights);
    out["sumOfSquares"] = JsonNumber(r.SumOfSquares);
    if (r.Objective) {
        out["objective"] = {{"text", r.Objective->Text},
                            {"climatological", JsonNumber(r.Objective->Climatological)},
                            {"achieved", JsonNumber(r.Objective->Achieved)}};
    } else {
        out["objective"] = nullptr;
    }
    json years = json::array();
    for (const YearWeight& y : r.Years) {
        years.push_back(
            {{"year", y.Year},
             {"state", StateName(y.State)},
             {"weight", y.State == YearState::Usable ? JsonNumber(y.Weight) : json(nullptr)}});
    }
    out["years"] = years;
    json constraints = json::array();
    for (const ConstraintResult& c : r.Constraints) {
        constraints.push_back({{"line", c.Line},
                               {"area", c.Area},
                               {"position", c.Position},
                               {"text", c.Text},
                               {"equation", c.Equation},
                               {"relation", c.Relation},
                               {"stated", JsonNumber(c.Stated)},
                               {"climatological", JsonNumber(c.Climatological)},
                               {"achieved", JsonNumber(c.Achieved)},
                               {"difference", JsonNumber(c.Difference())},
                               {"used", c.Used},
                               {"cdf", c.Cdf >= 0 ? json(c.Cdf) : json(nullptr)},
                               {"problem", c.Problem.empty() ? json(nullptr) : json(c.Problem)}});
    }
    out["constraints"] = constraints;
    // Each sample's steps: value, unweighted and weighted cumulative fraction.
    json cdfs = json::array();
    for (const SampleCdf& cdf : r.Cdfs) {
        json points = json::array();
        for (const CdfPoint& p : cdf.Points) {
            points.push_back(
                {JsonNumber(p.Value), JsonNumber(p.Unweighted), JsonNumber(p.Weighted)});
        }
        cdfs.push_back({{"area", cdf.Area},
                        {"variable", std::string(1, cdf.Variable)},
                        {"period", cdf.Period},
                        {"points", points}});
    }
    out["cdfs"] = cdfs;
    out["notes"] = r.Notes;
    // Texts from study files that are not UTF-8 are replaced, never a failure.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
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
    WriteFileAtomicallyOrThrow(weightsCsv, WeightsCsv(results));
    WriteFileAtomicallyOrThrow(constraintsCsv, ConstraintsCsv(results));
}

} // namespace tessaret
