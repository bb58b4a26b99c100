// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/results/results_text.h"

#include "foundation/files.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tessaret {

namespace {

using Json = nlohmann::ordered_json;

// Formats a present value with `decimals` places after passing it through MachineNumber. An absent
// one becomes the `absent` text: "-" in the table, "" in the CSV, so an unknown number stays an
// empty CSV field.
std::string Fixed(const std::optional<double>& v, int decimals, const char* absent) {
    return v ? fmt::format("{:.{}f}", MachineNumber(*v), decimals) : std::string(absent);
}

// Always three decimals with an explicit sign, for the table's difference column; for example
// -0.0004 prints +0.000 rather than -0.000. An absent value prints `absent`.
std::string Signed(const std::optional<double>& v, const char* absent) {
    // A difference that rounds to zero shows no sign of its own.
    return v ? fmt::format("{:+.3f}", std::abs(*v) < 0.0005 ? 0.0 : *v) : std::string(absent);
}

// Quotes every field and doubles each quote inside it, so a"b becomes "a""b" and a comma or quote
// in a text cannot split the row. An empty text gives two quote characters.
std::string CsvField(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

// JSON counterpart of Fixed: an absent value becomes null rather than a placeholder string, so
// scripts can test for it.
Json Number(const std::optional<double>& v) {
    return v ? Json(MachineNumber(*v)) : Json(nullptr);
}

// Lower-case state words shared by the table and the JSON "state" field. The trailing empty string
// is reached only for a value outside the three enumerators.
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

// True when at least one constraint knows whether the engine kept it. The table and the
// constraints CSV then add a "used" column to every row, with "-" or an empty field where a row
// does not know.
bool AnyUsedKnown(const StudyResults& r) {
    return std::any_of(r.Constraints.begin(), r.Constraints.end(),
                       [](const ConstraintResult& c) { return c.Used.has_value(); });
}

// Relation glued to the probability, as ">=0.400"; "-" when no statement stated that class.
std::string StatedText(const std::optional<StatedShare>& s) {
    return s ? fmt::format("{}{:.3f}", s->Relation, s->Probability) : std::string("-");
}

// A probability as a percentage without trailing zeros: 0.25 gives "25%" and 0.1 gives "10%".
std::string Percent(double q) {
    return fmt::format("{:g}%", MachineNumber(q * 100));
}

// Products are numbered from 1, matching the [n] column headings of the years-by-weight table. A
// product from --period is marked "period asked for".
std::string ProductHeading(std::size_t index, const ForecastProduct& p) {
    return fmt::format("[{}] {}, reference {}-{} ({} years){}", index + 1, p.Title(), p.RefBegin,
                       p.RefEnd, p.RefCount, p.FromRun ? "" : ", period asked for");
}

// One block per product. It starts with the heading. With no values it holds only the problem.
// Otherwise it shows the terciles and tercile probabilities, or the problem when a tercile is
// missing, then the quantile and exceedance tables.
std::string ProductTable(std::size_t index, const ForecastProduct& p) {
    std::string out = ProductHeading(index, p) + "\n";
    // Without values no quantile or exceedance row has anything to show, so the block ends after
    // the reason.
    if (p.Values.empty()) {
        return out + "  (" + p.Problem + ")\n";
    }
    const char* unit = p.Unit();
    // Both terciles are needed, because the Below/Near/Above shares are defined against the two
    // bounds.
    if (p.LowerTercile && p.UpperTercile) {
        out += fmt::format("  Terciles: lower {:.2f} {}, upper {:.2f} {}\n", *p.LowerTercile, unit,
                           *p.UpperTercile, unit);
        out += fmt::format("  {:<16} {:>7} {:>7} {:>7}\n", "Probability", "Below", "Near", "Above");
        const auto row = [&](const char* what, const TercileShares& s) {
            out +=
                fmt::format("  {:<16} {:>7.3f} {:>7.3f} {:>7.3f}\n", what, MachineNumber(s.Below),
                            MachineNumber(s.Near), MachineNumber(s.Above));
        };
        row("Weighted", p.Weighted);
        row("Climatological", p.Climatological);
        // The Stated row appears only when some constraint stated one of the three classes; a
        // class no statement gave shows "-".
        if (p.StatedBelow || p.StatedNear || p.StatedAbove) {
            out += fmt::format("  {:<16} {:>7} {:>7} {:>7}\n", "Stated", StatedText(p.StatedBelow),
                               StatedText(p.StatedNear), StatedText(p.StatedAbove));
        }
    } else {
        out += "  (" + p.Problem + ")\n";
    }
    out += fmt::format("  {:<8} {:>16} {:>16}", "Quantile", fmt::format("Weighted {}", unit),
                       fmt::format("Climat. {}", unit));
    // Precipitation adds two period-total columns in mm next to the per-day ones; temperature ends
    // the heading here.
    out += p.Precipitation()
               ? fmt::format(" {:>16} {:>16}\n", "Total weighted mm", "Total climat. mm")
               : "\n";
    for (std::size_t i = 0; i < p.Quantiles.size(); ++i) {
        const QuantileValue& q = p.Quantiles[i];
        out += fmt::format("  {:<8} {:>16.2f} {:>16.2f}", Percent(q.Probability),
                           MachineNumber(q.Weighted), MachineNumber(q.Climatological));
        // Total quantiles are paired with the per-day quantiles by index. A row without a matching
        // total ends after the climatological column.
        if (i < p.TotalQuantiles.size()) {
            out += fmt::format(" {:>17.1f} {:>16.1f}", MachineNumber(p.TotalQuantiles[i].Weighted),
                               MachineNumber(p.TotalQuantiles[i].Climatological));
        }
        out += "\n";
    }
    // Each exceedance row gives a threshold in the product unit and the weighted and
    // climatological shares of years above it.
    out += fmt::format("  {:<22} {:>17} {:>15}\n", fmt::format("Exceeding ({})", unit),
                       "Weighted prob.", "Climat. prob.");
    for (const ExceedanceValue& e : p.Exceedance) {
        out += fmt::format("  {:<22.2f} {:>17.3f} {:>15.3f}\n", MachineNumber(e.Threshold),
                           MachineNumber(e.Weighted), MachineNumber(e.Climatological));
    }
    return out;
}

} // namespace

// Serves as the Met column heading. For fitted-distribution methods it tells the reader that "met"
// means matched moments, as kFittedMetExplanation says.
const char* MetHeading(const StudyResults& r) {
    return r.Parametric() ? "Met (fitted distribution)" : "Met";
}

std::string ResultsTable(const StudyResults& r) {
    std::string out;
    out += fmt::format("Effective ensemble size: {:.1f} of {} usable years\n", r.EffectiveSize,
                       r.UsableCount);
    out += fmt::format("Sum of weights: {:.6f}   sum of squared weights: {:.6f}\n",
                       MachineNumber(r.SumOfWeights), MachineNumber(r.SumOfSquares));
    out += fmt::format("Study: {}\nForecast start: {}\nMethod: {}\n", r.Dir.string(),
                       r.ForecastStartIso, r.MethodText.empty() ? "unknown" : r.MethodText);
    // The explanation follows the method line only for fitted-distribution methods, where Met and
    // Achieved can disagree.
    if (r.Parametric()) {
        out += std::string(kFittedMetExplanation) + "\n";
    }
    // An objective is set only for linear-programming runs whose objective vector was read; an
    // empty text is shown as not known.
    if (r.Objective) {
        out += fmt::format(
            "Objective event: {}\n  climatological {:.3f}, achieved {:.3f}\n",
            r.Objective->Text.empty() ? "(its text is not known)" : r.Objective->Text,
            MachineNumber(r.Objective->Climatological), MachineNumber(r.Objective->Achieved));
    }
    if (!r.Sources.empty()) {
        out += "Imported climate records:\n";
        for (const RecordSource& source : r.Sources) {
            out += fmt::format("  {}: {} ({})\n", source.Area, source.Summary, source.NoteFile);
        }
    }
    // Computed once, so that the heading and every row agree on whether the Used column is
    // present.
    const bool used = AnyUsedKnown(r);
    out += fmt::format("\nConstraints ({}):\n", r.Constraints.size());
    out += fmt::format("{:>4} {:<4} {:>3} {:<33} {:<2} {:>6} {:>6} {:>8} {:>6} {}{}\n", "Line",
                       "Area", "Pos", "Text", "Rl", "Stated", "Clim.", "Achieved", "Diff.",
                       MetHeading(r), used ? "  Used" : "");
    for (const ConstraintResult& c : r.Constraints) {
        // Stated is always known. Climatological, achieved and difference show "-" when the
        // constraint has no sample, and a constraint's problem is appended in parentheses.
        out += fmt::format("{:>4} {:<4} {:>3} {:<33} {:<2} {:>6.3f} {:>6} {:>8} {:>6} {:<3}",
                           c.Line, c.Area, c.Position, c.Text, c.Relation, c.Stated,
                           Fixed(c.Climatological, 3, "-"), Fixed(c.Achieved, 3, "-"),
                           Signed(c.Difference(), "-"), c.Met ? "yes" : "no");
        if (used) {
            out += fmt::format(" {:>5}", c.Used ? (*c.Used ? "yes" : "no") : "-");
        }
        out += c.Problem.empty() ? "\n" : "  (" + c.Problem + ")\n";
    }
    if (!r.Products.empty()) {
        out += "\nForecast products (terciles of the reference years; weighted quantile: the "
               "smallest value whose weighted non-exceedance reaches q):\n";
        for (std::size_t i = 0; i < r.Products.size(); ++i) {
            out += ProductTable(i, r.Products[i]);
        }
    }
    out += "\nWeights:\n  Year     Weight\n";
    // Every historical year is listed. Only usable ones show a weight; the others show their state
    // word in the weight column.
    for (const YearWeight& y : r.Years) {
        if (y.State == YearState::Usable) {
            out += fmt::format("{:>6} {:>10.6f}\n", y.Year, MachineNumber(y.Weight));
        } else {
            out += fmt::format("{:>6} {:>10}\n", y.Year, StateName(y.State));
        }
    }
    // RankedYears holds usable years only. Each product column picks the year's value through
    // Index, the year's position among the usable years. It prints "-" when that product has fewer
    // values, for example none because its climate file could not be read.
    if (!r.RankedYears.empty()) {
        out += "\nYears by weight (period statistics by product number):\n";
        out += fmt::format("{:>4} {:>6} {:>10} {:>6}", "Rank", "Year", "Weight", "Share");
        for (std::size_t p = 0; p < r.Products.size(); ++p) {
            out += fmt::format(" {:>9}", fmt::format("[{}]", p + 1));
        }
        out += "\n";
        for (std::size_t k = 0; k < r.RankedYears.size(); ++k) {
            const RankedYear& y = r.RankedYears[k];
            out += fmt::format("{:>4} {:>6} {:>10.6f} {:>6.3f}", k + 1, y.Year,
                               MachineNumber(y.Weight), MachineNumber(y.Share));
            for (const ForecastProduct& p : r.Products) {
                out += y.Index < p.Values.size()
                           ? fmt::format(" {:>9.2f}", MachineNumber(p.Values[y.Index]))
                           : fmt::format(" {:>9}", "-");
            }
            out += "\n";
        }
    }
    return out;
}

namespace {

Json Shares(const TercileShares& s) {
    return {{"below", MachineNumber(s.Below)},
            {"near", MachineNumber(s.Near)},
            {"above", MachineNumber(s.Above)}};
}

// A tercile class no statement stated is null in the "stated" object, not an object of its own.
Json Stated(const std::optional<StatedShare>& s) {
    if (!s) {
        return nullptr;
    }
    return {{"relation", s->Relation}, {"probability", MachineNumber(s->Probability)}};
}

Json Quantiles(const std::vector<QuantileValue>& values) {
    Json out = Json::array();
    for (const QuantileValue& q : values) {
        out.push_back({{"probability", MachineNumber(q.Probability)},
                       {"weighted", MachineNumber(q.Weighted)},
                       {"climatological", MachineNumber(q.Climatological)}});
    }
    return out;
}

// Terciles and probabilities are both null unless both terciles exist. totalQuantiles appears only
// for precipitation, and problem is null when empty.
Json ProductJson(const ForecastProduct& p) {
    Json j;
    j["area"] = p.Area;
    j["variable"] = std::string(1, p.Variable);
    j["unit"] = p.Unit();
    j["start"] = p.StartText();
    j["end"] = p.EndText();
    j["days"] = p.Days();
    j["fromRun"] = p.FromRun;
    j["referenceYears"] = {{"first", p.RefBegin}, {"last", p.RefEnd}, {"count", p.RefCount}};
    if (p.LowerTercile && p.UpperTercile) {
        j["terciles"] = {{"lower", MachineNumber(*p.LowerTercile)},
                         {"upper", MachineNumber(*p.UpperTercile)}};
        j["probabilities"] = {{"weighted", Shares(p.Weighted)},
                              {"climatological", Shares(p.Climatological)},
                              {"stated",
                               {{"below", Stated(p.StatedBelow)},
                                {"near", Stated(p.StatedNear)},
                                {"above", Stated(p.StatedAbove)}}}};
    } else {
        j["terciles"] = nullptr;
        j["probabilities"] = nullptr;
    }
    j["quantiles"] = Quantiles(p.Quantiles);
    if (p.Precipitation()) {
        j["totalQuantiles"] = {{"unit", "mm"}, {"values", Quantiles(p.TotalQuantiles)}};
    }
    Json exceedance = Json::array();
    for (const ExceedanceValue& e : p.Exceedance) {
        exceedance.push_back({{"threshold", MachineNumber(e.Threshold)},
                              {"weighted", MachineNumber(e.Weighted)},
                              {"climatological", MachineNumber(e.Climatological)}});
    }
    j["exceedance"] = exceedance;
    j["problem"] = p.Problem.empty() ? Json(nullptr) : Json(p.Problem);
    return j;
}

} // namespace

// Unlike the table, the JSON holds the notes, each constraint's equation and the distributions
// ("cdfs") that each constraint's "cdf" index points into.
std::string ResultsJson(const StudyResults& r) {
    Json j;
    j["study"] = r.Dir.string();
    j["forecastStart"] = r.ForecastStartIso;
    // A method of 0 or less means neither the definition file nor the run record gave one; it is
    // written as null.
    j["method"] = r.Method > 0 ? Json(r.Method) : Json(nullptr);
    j["methodText"] = r.MethodText;
    j["linearProgramming"] = r.LinearProgramming;
    j["fittedDistributions"] = r.Parametric();
    j["effectiveSize"] = MachineNumber(r.EffectiveSize);
    j["usableYears"] = r.UsableCount;
    j["sumOfWeights"] = MachineNumber(r.SumOfWeights);
    j["sumOfSquares"] = MachineNumber(r.SumOfSquares);
    if (r.Objective) {
        j["objective"] = {{"text", r.Objective->Text},
                          {"climatological", MachineNumber(r.Objective->Climatological)},
                          {"achieved", MachineNumber(r.Objective->Achieved)}};
    } else {
        j["objective"] = nullptr;
    }
    Json sources = Json::array();
    for (const RecordSource& source : r.Sources) {
        sources.push_back(
            {{"area", source.Area}, {"note", source.NoteFile}, {"summary", source.Summary}});
    }
    j["importedRecords"] = sources;
    Json years = Json::array();
    // The weight is null for every year that is not usable, so a script can tell an unselected or
    // unusable year from a zero weight.
    for (const YearWeight& y : r.Years) {
        years.push_back({{"year", y.Year},
                         {"state", StateName(y.State)},
                         {"weight", y.State == YearState::Usable ? Json(MachineNumber(y.Weight))
                                                                 : Json(nullptr)}});
    }
    j["years"] = years;
    Json constraints = Json::array();
    for (const ConstraintResult& c : r.Constraints) {
        Json row;
        row["line"] = c.Line;
        row["area"] = c.Area;
        row["position"] = c.Position;
        row["text"] = c.Text;
        row["equation"] = c.Equation;
        row["relation"] = c.Relation;
        row["stated"] = MachineNumber(c.Stated);
        row["climatological"] = Number(c.Climatological);
        row["achieved"] = Number(c.Achieved);
        row["difference"] = Number(c.Difference());
        row["met"] = c.Met;
        // The "used" key is left out entirely when unknown, rather than written as null.
        if (c.Used) {
            row["used"] = *c.Used;
        }
        // Cdf is an index into the "cdfs" array below. A negative index means no distribution and
        // becomes null.
        row["cdf"] = c.Cdf >= 0 ? Json(c.Cdf) : Json(nullptr);
        row["problem"] = c.Problem.empty() ? Json(nullptr) : Json(c.Problem);
        constraints.push_back(row);
    }
    j["constraints"] = constraints;
    Json cdfs = Json::array();
    for (const SampleCdf& cdf : r.Cdfs) {
        Json points = Json::array();
        for (const CdfPoint& p : cdf.Points) {
            points.push_back({{"value", MachineNumber(p.Value)},
                              {"weighted", MachineNumber(p.Weighted)},
                              {"climatological", MachineNumber(p.Unweighted)}});
        }
        cdfs.push_back({{"area", cdf.Area},
                        {"variable", std::string(1, cdf.Variable)},
                        {"unit", cdf.Unit()},
                        {"start", IsoDate(cdf.PeriodStart)},
                        {"end", IsoDate(cdf.PeriodEnd)},
                        {"points", points}});
    }
    j["cdfs"] = cdfs;
    Json products = Json::array();
    for (const ForecastProduct& p : r.Products) {
        products.push_back(ProductJson(p));
    }
    j["products"] = products;
    Json ranked = Json::array();
    // Rank starts at 1. "values" holds one entry per product in product order, null where that
    // product has no value at the year's index.
    for (std::size_t k = 0; k < r.RankedYears.size(); ++k) {
        const RankedYear& y = r.RankedYears[k];
        Json values = Json::array();
        for (const ForecastProduct& p : r.Products) {
            values.push_back(y.Index < p.Values.size() ? Json(MachineNumber(p.Values[y.Index]))
                                                       : Json(nullptr));
        }
        ranked.push_back({{"rank", k + 1},
                          {"year", y.Year},
                          {"weight", MachineNumber(y.Weight)},
                          {"share", MachineNumber(y.Share)},
                          {"values", values}});
    }
    j["yearsByWeight"] = ranked;
    j["notes"] = r.Notes;
    // Indented by two spaces, with a final newline.
    return j.dump(2) + "\n";
}

// "usable" is 1 or 0. The weight field stays empty for years without a weight; it never holds a
// placeholder number.
std::string WeightsCsv(const StudyResults& r) {
    std::string out = "year,weight,usable\n";
    for (const YearWeight& y : r.Years) {
        const bool usable = y.State == YearState::Usable;
        out += fmt::format("{},{},{}\n", y.Year,
                           usable ? fmt::format("{:.6f}", MachineNumber(y.Weight)) : "",
                           usable ? 1 : 0);
    }
    return out;
}

// Stated keeps three decimals, as statements hold thousandths; the computed columns take six and
// are empty when unknown. Text columns are quoted with CsvField; numbers are not.
std::string ConstraintsCsv(const StudyResults& r) {
    const bool used = AnyUsedKnown(r);
    std::string out = "line,area,position,text,equation,relation,stated,climatological,"
                      "achieved,difference,met";
    out += used ? ",used\n" : "\n";
    for (const ConstraintResult& c : r.Constraints) {
        out += fmt::format("{},{},{},{},{},{},{:.3f},{},{},{},{}", c.Line, CsvField(c.Area),
                           c.Position, CsvField(c.Text), CsvField(c.Equation), CsvField(c.Relation),
                           c.Stated, Fixed(c.Climatological, 6, ""), Fixed(c.Achieved, 6, ""),
                           Fixed(c.Difference(), 6, ""), c.Met ? 1 : 0);
        if (used) {
            // Three-state used: 1, 0 or an empty field, so the column count matches the header.
            out += c.Used ? (*c.Used ? ",1" : ",0") : ",";
        }
        out += "\n";
    }
    return out;
}

// Every row starts with the same six product columns. The lambda fills the rest, so each kind of
// value lands in the same columns.
std::string ProductsCsv(const StudyResults& r) {
    std::string out = "area,variable,start,end,reference_first,reference_last,quantity,"
                      "probability,threshold,unit,weighted,climatological,stated\n";
    for (const ForecastProduct& p : r.Products) {
        const std::string lead = fmt::format("{},{},{},{},{},{}", CsvField(p.Area), p.Variable,
                                             p.StartText(), p.EndText(), p.RefBegin, p.RefEnd);
        const auto row = [&](const std::string& quantity, const std::string& probability,
                             const std::string& threshold, const std::string& unit,
                             const std::string& weighted, const std::string& climatological,
                             const std::string& stated) {
            out += fmt::format("{},{},{},{},{},{},{},{}\n", lead, quantity, probability, threshold,
                               unit, weighted, climatological, stated);
        };
        // Six decimals for every number of this file.
        const auto n = [](double v) { return fmt::format("{:.6f}", MachineNumber(v)); };
        // The tercile bounds go in the climatological column, since they come from the unweighted
        // reference years. Their probability column holds the nominal text 0.333 and 0.667.
        if (p.LowerTercile && p.UpperTercile) {
            row("lower tercile", "0.333", "", p.Unit(), "", n(*p.LowerTercile), "");
            row("upper tercile", "0.667", "", p.Unit(), "", n(*p.UpperTercile), "");
            // Unlike the table's "-", an unstated class leaves the stated field empty.
            const auto stated = [](const std::optional<StatedShare>& s) {
                return s ? fmt::format("{}{:.3f}", s->Relation, s->Probability) : std::string();
            };
            row("below", "", "", "probability", n(p.Weighted.Below), n(p.Climatological.Below),
                stated(p.StatedBelow));
            row("near", "", "", "probability", n(p.Weighted.Near), n(p.Climatological.Near),
                stated(p.StatedNear));
            row("above", "", "", "probability", n(p.Weighted.Above), n(p.Climatological.Above),
                stated(p.StatedAbove));
        }
        for (const QuantileValue& q : p.Quantiles) {
            row("quantile", n(q.Probability), "", p.Unit(), n(q.Weighted), n(q.Climatological), "");
        }
        // Only precipitation products fill TotalQuantiles, so temperature products have no total
        // rows.
        for (const QuantileValue& q : p.TotalQuantiles) {
            row("total quantile", n(q.Probability), "", "mm", n(q.Weighted), n(q.Climatological),
                "");
        }
        for (const ExceedanceValue& e : p.Exceedance) {
            row("exceedance", "", n(e.Threshold), "probability", n(e.Weighted), n(e.Climatological),
                "");
        }
    }
    return out;
}

// One header column per product, quoted because the label has spaces, as in "DUB T
// 2025-06-01..2025-08-31 (°C)".
std::string RankedYearsCsv(const StudyResults& r) {
    std::string out = "rank,year,weight,share";
    for (const ForecastProduct& p : r.Products) {
        out += "," + CsvField(fmt::format("{} {} {}..{} ({})", p.Area, p.Variable, p.StartText(),
                                          p.EndText(), p.Unit()));
    }
    out += "\n";
    for (std::size_t k = 0; k < r.RankedYears.size(); ++k) {
        const RankedYear& y = r.RankedYears[k];
        out += fmt::format("{},{},{:.6f},{:.6f}", k + 1, y.Year, MachineNumber(y.Weight),
                           MachineNumber(y.Share));
        for (const ForecastProduct& p : r.Products) {
            // A product without a value at this year's index leaves an empty field, keeping the
            // columns aligned.
            out += y.Index < p.Values.size()
                       ? fmt::format(",{:.6f}", MachineNumber(p.Values[y.Index]))
                       : std::string(",");
        }
        out += "\n";
    }
    return out;
}

// Sections are separated by an empty line, and each keeps its own header row.
std::string AllCsv(const StudyResults& r) {
    return WeightsCsv(r) + "\n" + ConstraintsCsv(r) + "\n" + ProductsCsv(r) + "\n" +
           RankedYearsCsv(r);
}

// Keeps the directory and inserts "-what" before the extension. A name without an extension gets
// ".csv": "out/weights" and "years" give "out/weights-years.csv", while "w.txt" and "products"
// give "w-products.txt".
std::filesystem::path CompanionCsvPath(const std::filesystem::path& weightsCsv,
                                       const std::string& what) {
    std::filesystem::path p = weightsCsv;
    p.replace_filename(
        weightsCsv.stem().string() + "-" + what +
        (weightsCsv.has_extension() ? weightsCsv.extension().string() : std::string(".csv")));
    return p;
}

std::filesystem::path ConstraintsCsvPath(const std::filesystem::path& weightsCsv) {
    return CompanionCsvPath(weightsCsv, "constraints");
}

// The weights CSV keeps the given name; the other three are its companions ending in -constraints,
// -products and -years.
void WriteResultsCsv(const StudyResults& results, const std::filesystem::path& weightsCsv) {
    // All or none: each is made in full before any replaces its file.
    FileGeneration files({}, false);
    files.Put(weightsCsv.string(), WeightsCsv(results));
    files.Put(ConstraintsCsvPath(weightsCsv).string(), ConstraintsCsv(results));
    files.Put(CompanionCsvPath(weightsCsv, "products").string(), ProductsCsv(results));
    files.Put(CompanionCsvPath(weightsCsv, "years").string(), RankedYearsCsv(results));
    files.Commit();
}

} // namespace tessaret
