// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/results/traces.h"

#include "foundation/files.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace tessaret {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Bad(const std::string& file, std::size_t line, const std::string& what) {
    throw EFileError(fmt::format("{}, line {}: {}", file, line, what), FileFault::Malformed);
}

// The fields of one line; a field in double quotes may hold the separator
// and "" for a quote.
std::vector<std::string> Fields(std::string_view line, char separator, const std::string& file,
                                std::size_t number) {
    // Splits one line on `separator` and gives at least one field, so an empty line yields one
    // empty field. Unquoted fields are trimmed; quoted fields keep their spaces.
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one quote and is skipped past; a single quote
        // closes the field.
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trim(field).empty()) {
            quoted = true;
            wasQuoted = true;
            field.clear();
        } else if (c == separator) {
            // A quoted field is pushed as read, so `" a "` stays " a ", while an unquoted ` a `
            // becomes "a".
            out.push_back(wasQuoted ? field : std::string(Trim(field)));
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    // A line that ends inside quotes is rejected; fields never span lines because the text is
    // split into lines first.
    if (quoted) {
        Bad(file, number, "a quoted field does not end");
    }
    // The last field has no separator after it, so "a,b," gives three fields, the last one empty.
    out.push_back(wasQuoted ? field : std::string(Trim(field)));
    return out;
}

bool IsMissing(std::string_view cell) {
    // Missing is decided before parsing, so "na", "NAN" and an empty or all-blank cell (already
    // trimmed by Fields) are absent values, not errors.
    return cell.empty() || EqualsIgnoreCase(cell, "NA") || EqualsIgnoreCase(cell, "NaN");
}

std::optional<double> Cell(const std::string& cell, const std::string& file, std::size_t line,
                           const std::string& column) {
    // The column name is passed only for the message, e.g. "\"x\" in column \"flow\" is not a
    // number".
    if (IsMissing(cell)) {
        return std::nullopt;
    }
    double v = 0;
    if (!ParseReal(cell, v)) {
        Bad(file, line, fmt::format("\"{}\" in column \"{}\" is not a number", cell, column));
    }
    return v;
}

int YearCell(const std::string& cell, const std::string& file, std::size_t line) {
    int year = 0;
    // Only whole numbers from 1 to 9999 are years; "1990.0" or "0" is rejected with the line of
    // the file.
    if (!ParseInteger(cell, year) || year < 1 || year > 9999) {
        Bad(file, line, fmt::format("\"{}\" is not a year", cell));
    }
    return year;
}

// The header decides the separator: a comma outside quotes, else a
// semicolon, else a tab.
char Separator(std::string_view header) {
    // Text inside double quotes is removed first, so a separator inside a quoted header name does
    // not count; e.g. `year;"a,b"` leaves `year;` and gives ';'.
    std::string outside;
    bool quoted = false;
    for (char c : header) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            outside += c;
        }
    }
    // The order of this list is the priority: a comma wins over a semicolon, and a semicolon over
    // a tab, when several occur outside quotes.
    for (const char c : {',', ';', '\t'}) {
        if (outside.find(c) != std::string::npos) {
            return c;
        }
    }
    // A header with none of the three is one column, and the comma is then as good as any.
    return ',';
}

// Number is the 1-based line in the whole text, blank lines included, so messages point at the
// line a user sees in an editor.
struct Line {
    std::size_t Number = 0;
    std::vector<std::string> Fields;
};

} // namespace

Traces ParseTraces(std::string_view text, const std::string& file, bool wide) {
    // Stripped before splitting, so the first header cell compares equal to "year".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3); // a byte-order mark some spreadsheets write
    }
    const std::vector<std::string> raw = SplitLines(text);
    std::vector<Line> lines;
    char separator = ',';
    // Blank lines are skipped anywhere. The separator is taken from the first non-blank line, the
    // header, and used for every later line.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (Trim(raw[i]).empty()) {
            continue;
        }
        if (lines.empty()) {
            separator = Separator(raw[i]);
        }
        lines.push_back({i + 1, Fields(raw[i], separator, file, i + 1)});
    }
    if (lines.empty()) {
        throw EFileError(file + " holds no traces", FileFault::Malformed);
    }
    const Line& header = lines.front();
    // Every row must have exactly as many fields as the header, so a trailing separator on one row
    // but not on the header is an error.
    for (const Line& l : lines) {
        if (l.Fields.size() != header.Fields.size()) {
            Bad(file, l.Number,
                fmt::format("{} fields where the header has {}", l.Fields.size(),
                            header.Fields.size()));
        }
    }
    Traces t;
    std::set<int> seen;
    if (!wide) {
        std::size_t yearColumn = header.Fields.size();
        // No break: when several header cells read "year" in any case, the last one is the year
        // column.
        for (std::size_t c = 0; c < header.Fields.size(); ++c) {
            if (EqualsIgnoreCase(header.Fields[c], "year")) {
                yearColumn = c;
            }
        }
        if (yearColumn == header.Fields.size()) {
            Bad(file, header.Number,
                "no \"year\" column (a file with one column per year needs --wide)");
        }
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < header.Fields.size(); ++c) {
            if (c != yearColumn) {
                columns.push_back(c);
                // An unnamed column is called by its 1-based position in the file, counting the
                // year column; e.g. header "year,,flow" names its second column "column 2".
                t.Columns.push_back(header.Fields[c].empty() ? fmt::format("column {}", c + 1)
                                                             : header.Fields[c]);
            }
        }
        t.Values.resize(columns.size());
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const int year = YearCell(l.Fields[yearColumn], file, l.Number);
            // A year may appear once only; set::insert reports a repeat through its second member.
            if (!seen.insert(year).second) {
                Bad(file, l.Number, fmt::format("the year {} is listed twice", year));
            }
            t.Years.push_back(year);
            for (std::size_t k = 0; k < columns.size(); ++k) {
                // Values[k] grows one row per data line, so Values[k][row] lines up with
                // Years[row].
                t.Values[k].push_back(Cell(l.Fields[columns[k]], file, l.Number, t.Columns[k]));
            }
        }
    } else {
        // The header's first cell only labels the row names and is never read as a year; each
        // later header cell must be a year.
        for (std::size_t c = 1; c < header.Fields.size(); ++c) {
            const int year = YearCell(header.Fields[c], file, header.Number);
            if (!seen.insert(year).second) {
                Bad(file, header.Number, fmt::format("the year {} is listed twice", year));
            }
            t.Years.push_back(year);
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const Line& l = lines[i];
            // Each data row becomes one column of values, named by its first cell or, when that is
            // empty, by its line, e.g. "row 5".
            t.Columns.push_back(l.Fields[0].empty() ? fmt::format("row {}", l.Number)
                                                    : l.Fields[0]);
            std::vector<std::optional<double>> values;
            for (std::size_t c = 1; c < l.Fields.size(); ++c) {
                values.push_back(Cell(l.Fields[c], file, l.Number, t.Columns.back()));
            }
            t.Values.push_back(std::move(values));
        }
    }
    // Left empty by a long file whose only column is "year", or by a wide file with a header and
    // no data rows.
    if (t.Columns.empty()) {
        throw EFileError(file + " holds no column of values", FileFault::Malformed);
    }
    return t;
}

Traces ReadTraces(const fs::path& file, bool wide) {
    // An unreadable file is reported as Missing, apart from content faults, which ParseTraces
    // reports as Malformed.
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        throw EFileError("Cannot read the traces file " + file.string(), FileFault::Missing);
    }
    return ParseTraces(*text, file.string(), wide);
}

Traces ReadTracesEitherLayout(const fs::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        throw EFileError("Cannot read the traces file " + file.string(), FileFault::Missing);
    }
    bool year = false;
    for (const std::string& line : SplitLines(*text)) {
        if (Trim(line).empty()) {
            continue;
        }
        for (const std::string& field : Fields(line, Separator(line), file.string(), 1)) {
            year = year || EqualsIgnoreCase(field, "year") ||
                   EqualsIgnoreCase(field, "\xEF\xBB\xBFyear");
        }
        break;
    }
    // The whole text is parsed again, in the long layout when the header had a "year" field and in
    // the wide layout otherwise.
    return ParseTraces(*text, file.string(), !year);
}

ApplyResult ApplyWeights(const StudyResults& results, const Traces& traces,
                         const ApplyOptions& options) {
    ApplyResult a;
    a.Study = results.Dir;
    a.Quantiles = options.Quantiles;
    a.Thresholds = options.Thresholds;
    // weightOf holds only usable years, and known holds every historical year of the settings.
    // Example: the traces list 1990, 1991 and 2030, 1990 is usable, 1991 unselected, 2030 unknown,
    // and 1995 usable. The result is YearsNotInStudy {2030}, YearsWithoutWeight {1991} and
    // UsableYearsMissing {1995}.
    std::map<int, double> weightOf;
    std::set<int> known;
    for (const YearWeight& y : results.Years) {
        known.insert(y.Year);
        if (y.State == YearState::Usable) {
            weightOf[y.Year] = y.Weight;
        }
    }
    std::set<int> listed(traces.Years.begin(), traces.Years.end());
    for (int year : traces.Years) {
        if (known.count(year) == 0) {
            a.YearsNotInStudy.push_back(year);
        } else if (weightOf.count(year) == 0) {
            a.YearsWithoutWeight.push_back(year);
        }
    }
    std::sort(a.YearsNotInStudy.begin(), a.YearsNotInStudy.end());
    std::sort(a.YearsWithoutWeight.begin(), a.YearsWithoutWeight.end());
    // std::map iterates in ascending year order, so this list needs no sort.
    for (const auto& [year, weight] : weightOf) {
        if (listed.count(year) == 0) {
            a.UsableYearsMissing.push_back(year);
        }
    }

    std::vector<std::size_t> chosen;
    // With no names given every column is taken in file order; named columns are taken in the
    // order given, repeats included.
    if (options.Columns.empty()) {
        for (std::size_t c = 0; c < traces.Columns.size(); ++c) {
            chosen.push_back(c);
        }
    }
    for (const std::string& name : options.Columns) {
        // The match is exact and case-sensitive; with duplicate column names the first one is
        // used.
        const auto it = std::find(traces.Columns.begin(), traces.Columns.end(), name);
        if (it == traces.Columns.end()) {
            throw std::invalid_argument(fmt::format("The traces have no column \"{}\"", name));
        }
        chosen.push_back(static_cast<std::size_t>(it - traces.Columns.begin()));
    }
    for (std::size_t c : chosen) {
        TraceColumnResult col;
        col.Column = traces.Columns[c];
        std::vector<double> values;
        std::vector<double> weights;
        // A year enters a column only with both a weight and a value. A usable year whose weight
        // is 0 is still included, with weight 0.
        for (std::size_t row = 0; row < traces.Years.size(); ++row) {
            const auto w = weightOf.find(traces.Years[row]);
            if (w == weightOf.end()) {
                continue;
            }
            const std::optional<double>& v = traces.Values[c][row];
            if (!v) {
                col.UsableYearsWithoutValue.push_back(traces.Years[row]);
                continue;
            }
            values.push_back(*v);
            weights.push_back(w->second);
        }
        std::sort(col.UsableYearsWithoutValue.begin(), col.UsableYearsWithoutValue.end());
        col.Count = static_cast<int>(values.size());
        // The unweighted statistics are the same sample with every weight set to 1.
        const std::vector<double> ones(values.size(), 1.0);
        const WeightedSample weighted(values, weights);
        const WeightedSample plain(values, ones);
        if (!values.empty()) {
            col.WeightedMean = weighted.Mean();
            col.Mean = plain.Mean();
            for (double q : options.Quantiles) {
                col.Quantiles.push_back({q, weighted.Quantile(q), plain.Quantile(q)});
            }
            for (double t : options.Thresholds) {
                col.Exceedance.push_back({t, weighted.Exceedance(t), plain.Exceedance(t)});
            }
            // The curve has one point per distinct value, in ascending order, so tied values give
            // a single point.
            std::vector<double> distinct = values;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            for (double x : distinct) {
                col.Curve.push_back({x, weighted.Exceedance(x), plain.Exceedance(x)});
            }
        }
        a.Columns.push_back(std::move(col));
    }
    return a;
}

namespace {

// Joins the years with ", ", e.g. {1991, 2030} gives "1991, 2030".
std::string YearList(const std::vector<int>& years) {
    std::string out;
    for (int y : years) {
        out += (out.empty() ? "" : ", ") + std::to_string(y);
    }
    return out;
}

std::string Num(double v, int decimals) {
    return fmt::format("{:.{}f}", MachineNumber(v), decimals);
}

} // namespace

std::vector<std::string> ApplyNotes(const ApplyResult& a) {
    std::vector<std::string> notes;
    // The notes come in a fixed order: first the years missing from the traces, then years without
    // a weight, then years outside the study, then each column's usable years without a value.
    if (!a.UsableYearsMissing.empty()) {
        notes.push_back("Years with a weight that the traces do not list (left out): " +
                        YearList(a.UsableYearsMissing));
    }
    if (!a.YearsWithoutWeight.empty()) {
        notes.push_back("Years of the traces without a weight (not usable or not selected; left "
                        "out): " +
                        YearList(a.YearsWithoutWeight));
    }
    if (!a.YearsNotInStudy.empty()) {
        notes.push_back("Years of the traces that are no historical year of the study (left "
                        "out): " +
                        YearList(a.YearsNotInStudy));
    }
    for (const TraceColumnResult& c : a.Columns) {
        if (!c.UsableYearsWithoutValue.empty()) {
            notes.push_back(fmt::format("Column \"{}\": years with a weight but no value (left "
                                        "out): {}",
                                        c.Column, YearList(c.UsableYearsWithoutValue)));
        }
    }
    return notes;
}

std::string ApplyTable(const ApplyResult& a) {
    std::string out = fmt::format("Study: {}\n", a.Study.string());
    for (const TraceColumnResult& c : a.Columns) {
        out += fmt::format("\n{} ({} years with a weight and a value)\n", c.Column, c.Count);
        // A column with no year that has both a weight and a value gets one line and none of the
        // rows of figures.
        if (c.Count == 0) {
            out += "  no year has both a weight and a value\n";
            continue;
        }
        out += fmt::format("  {:<12} {:>14} {:>14}\n", "", "Weighted", "Unweighted");
        out +=
            fmt::format("  {:<12} {:>14} {:>14}\n", "Mean", Num(c.WeightedMean, 4), Num(c.Mean, 4));
        for (const QuantileValue& q : c.Quantiles) {
            // The probability is shown as a percentage, e.g. 0.25 gives "25% quantile". Means and
            // quantiles have 4 decimals, exceedances 3.
            out += fmt::format("  {:<12} {:>14} {:>14}\n",
                               fmt::format("{:g}% quantile", MachineNumber(q.Probability * 100)),
                               Num(q.Weighted, 4), Num(q.Climatological, 4));
        }
        for (const ExceedanceValue& e : c.Exceedance) {
            out += fmt::format("  {:<12} {:>14} {:>14}\n", fmt::format("P[x > {:g}]", e.Threshold),
                               Num(e.Weighted, 3), Num(e.Climatological, 3));
        }
    }
    return out;
}

std::string ApplyJson(const ApplyResult& a) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps the keys in insertion order, so the output always lists study, then
    // columns, then the year lists.
    Json j;
    j["study"] = a.Study.string();
    Json columns = Json::array();
    for (const TraceColumnResult& c : a.Columns) {
        Json col;
        col["column"] = c.Column;
        col["years"] = c.Count;
        // null rather than 0 when no year has both a weight and a value. Curve is not written to
        // the JSON.
        col["weightedMean"] = c.Count > 0 ? Json(MachineNumber(c.WeightedMean)) : Json(nullptr);
        col["mean"] = c.Count > 0 ? Json(MachineNumber(c.Mean)) : Json(nullptr);
        Json quantiles = Json::array();
        for (const QuantileValue& q : c.Quantiles) {
            quantiles.push_back({{"probability", MachineNumber(q.Probability)},
                                 {"weighted", MachineNumber(q.Weighted)},
                                 {"unweighted", MachineNumber(q.Climatological)}});
        }
        col["quantiles"] = quantiles;
        Json exceedance = Json::array();
        for (const ExceedanceValue& e : c.Exceedance) {
            exceedance.push_back({{"threshold", MachineNumber(e.Threshold)},
                                  {"weighted", MachineNumber(e.Weighted)},
                                  {"unweighted", MachineNumber(e.Climatological)}});
        }
        col["exceedance"] = exceedance;
        col["usableYearsWithoutValue"] = c.UsableYearsWithoutValue;
        columns.push_back(col);
    }
    j["columns"] = columns;
    j["usableYearsMissing"] = a.UsableYearsMissing;
    j["yearsWithoutWeight"] = a.YearsWithoutWeight;
    j["yearsNotInStudy"] = a.YearsNotInStudy;
    return j.dump(2) + "\n";
}

std::string ApplyCsv(const ApplyResult& a) {
    std::string out = "column,quantity,probability,threshold,weighted,unweighted\n";
    // Every column name is quoted, with inner quotes doubled, so names holding commas stay one
    // field.
    const auto field = [](const std::string& text) {
        std::string quoted = "\"";
        for (char ch : text) {
            quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        }
        return quoted + "\"";
    };
    for (const TraceColumnResult& c : a.Columns) {
        // Columns without any year that has both a weight and a value give no rows at all, unlike
        // the table, which says so.
        if (c.Count == 0) {
            continue;
        }
        const std::string name = field(c.Column);
        // Cells that do not apply to a row, the probability for mean and exceedance rows and the
        // threshold for mean and quantile rows, are left empty, so every row has six fields.
        out += fmt::format("{},mean,,,{},{}\n", name, Num(c.WeightedMean, 6), Num(c.Mean, 6));
        for (const QuantileValue& q : c.Quantiles) {
            out += fmt::format("{},quantile,{},,{},{}\n", name, Num(q.Probability, 6),
                               Num(q.Weighted, 6), Num(q.Climatological, 6));
        }
        for (const ExceedanceValue& e : c.Exceedance) {
            out += fmt::format("{},exceedance,,{},{},{}\n", name, Num(e.Threshold, 6),
                               Num(e.Weighted, 6), Num(e.Climatological, 6));
        }
    }
    return out;
}

} // namespace tessaret
