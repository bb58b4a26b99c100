// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/simulation/import_data_model.h"

#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

#include <cctype>
#include <fmt/format.h>
#include <fstream>

namespace tessaret {

namespace {

using namespace tessaret::ingest;

// Preview lines are cut to this many characters.
constexpr std::size_t kPreviewWidth = 100;
// The question and the result go where the conversion tools' messages go.
constexpr const char* kMessageKey = "InformationDlgLoc";
// Only the first 64 KiB are read for format guessing and raw preview rows. Lines past that point
// are never previewed.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The first bytes of a file (enough for the preview and the guesses).
std::string Head(const std::filesystem::path& path) {
    // If the file can't be opened, the read takes nothing, gcount is 0, and the result is empty.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kHeadBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Up to three letters or digits of `text`, upper case.
std::string CodeFrom(std::string_view text) {
    // Non-alphanumeric characters are skipped, and letters after the third are dropped. For
    // example, "dub-station" gives "DUB" and "a.b_c9" gives "ABC".
    std::string code;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && code.size() < 3) {
            code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return code;
}

} // namespace

void TImportDataModel::ChooseFile(const std::string& path) {
    Fields.File = path;
    // Choosing a file drops the previous format and column names before anything is guessed from
    // the new one.
    Fields.Format = SourceFormat::Guess;
    static_cast<ColumnNames&>(Fields) = {};
    const std::filesystem::path file(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        const std::string head = Head(file);
        Fields.Format = GuessFormat(file, head);
        // Only delimited files get column names guessed. The whole file (up to kSourceTextLimit)
        // is searched, with empty read options so that no earlier setting steers the guess.
        if (Fields.Format == SourceFormat::Delimited) {
            try {
                const std::optional<std::string> content = ReadWholeFile(file, kSourceTextLimit);
                const DelimitedLayout layout =
                    FindDelimitedLayout(file.filename().string(), content.value_or(""), {});
                static_cast<ColumnNames&>(Fields) = layout;
                if (!layout.TMax.empty()) {
                    // When maximum and minimum columns are found, the mean column is cleared so
                    // that the import uses max and min.
                    Fields.TMean.clear(); // the mean only where max and min are not given
                }
            } catch (const EFileError&) {
                // Nothing guessed: the preview says why.
            }
        }
    }
    // The area is cleared before Preview so that Preview derives it from the station name. If that
    // gives nothing, the file name stem is used below.
    Fields.Area.clear(); // guessed again from the new file
    Preview();
    if (Fields.Area.empty()) {
        Fields.Area = CodeFrom(file.stem().string());
    }
}

bool TImportDataModel::Options(ImportOptions& options) {
    // The options are rebuilt from the fields on each call. The first invalid field sets problem_
    // and returns false.
    options = {};
    options.Format = Fields.Format;
    ReadOptions& r = options.Read;
    r.DateColumn = std::string(Trim(Fields.DateColumn));
    r.DateFormat = std::string(Trim(Fields.DateFormat));
    r.TMax = std::string(Trim(Fields.TMax));
    r.TMin = std::string(Trim(Fields.TMin));
    r.TMean = std::string(Trim(Fields.TMean));
    r.Precipitation = std::string(Trim(Fields.Precipitation));
    r.DecimalComma = Fields.DecimalComma;
    r.Missing = Fields.Missing;
    r.TemperatureUnitOfText = Fields.TemperatureUnit;
    r.PrecipitationUnitOfText = Fields.PrecipitationUnit;
    options.FillSingleDays = Fields.FillSingleDays;
    for (auto [text, slot, name] : {std::tuple{&Fields.Latitude, &r.Latitude, "latitude"},
                                    std::tuple{&Fields.Longitude, &r.Longitude, "longitude"}}) {
        if (!Trim(*text).empty()) {
            double value = 0;
            // Degrees must be a number from -360 to 360. An empty field leaves the option unset.
            if (!ParseReal(Trim(*text), value) || value < -360 || value > 360) {
                problem_ = fmt::format("The {} \"{}\" is no number of degrees.", name, *text);
                return false;
            }
            *slot = value;
        }
    }
    for (auto [text, slot, name] : {std::tuple{&Fields.From, &options.From, "first"},
                                    std::tuple{&Fields.To, &options.To, "last"}}) {
        if (!Trim(*text).empty()) {
            *slot = ParseIsoDate(Trim(*text));
            if (!*slot) {
                problem_ = fmt::format("The {} day \"{}\" is no date of the form YYYY-MM-DD.", name,
                                       *text);
                return false;
            }
        }
    }
    return true;
}

bool TImportDataModel::Area(std::string& area) {
    const auto code = AreaCode(Trim(Fields.Area));
    if (!code) {
        problem_ = "The area code must be one to three letters or digits.";
        return false;
    }
    area = *code;
    return true;
}

std::vector<std::string> TImportDataModel::FileRows(std::size_t from) const {
    std::vector<std::string> rows;
    const std::string head = Head(Fields.File);
    std::size_t start = 0;
    // Lines before `from` (the header line) are skipped. At most kPreviewRows lines are kept,
    // taken only from the first kHeadBytes.
    for (std::size_t n = 0; start < head.size() && rows.size() < kPreviewRows; ++n) {
        std::size_t end = head.find('\n', start);
        if (end == std::string::npos) {
            end = head.size();
        }
        if (n >= from) {
            std::string line = head.substr(start, std::min(end - start, kPreviewWidth));
            // The line is cut to kPreviewWidth first, so a '\r' is removed only from lines shorter
            // than the width. Other control characters except tab become '?'.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            for (char& c : line) {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                    c = '?';
                }
            }
            rows.push_back(line);
        }
        start = end + 1;
    }
    return rows;
}

void TImportDataModel::Preview() {
    // Every preview starts from empty output and an unguessed read format, so a failure below
    // leaves no stale rows.
    preview_.clear();
    report_.clear();
    problem_.clear();
    formatRead_ = SourceFormat::Guess;
    if (Trim(Fields.File).empty()) {
        problem_ = "Choose the file of daily data.";
        return;
    }
    ImportOptions options;
    if (!Options(options)) {
        return;
    }
    try {
        std::string area;
        // If the area code is invalid, Area sets problem_ and the plan uses "?". The next line
        // clears that problem so that file errors are reported first.
        ImportPlan plan = PlanImport(Fields.File, Area(area) ? area : "?", options);
        problem_.clear();
        formatRead_ = plan.Source.Format;
        // An empty area is filled from the station name in the file, or from the file name stem
        // when the name has no letters or digits.
        if (Trim(Fields.Area).empty()) {
            const std::string fromName = CodeFrom(plan.Source.Station.Name);
            Fields.Area = fromName.empty()
                              ? CodeFrom(std::filesystem::path(Fields.File).stem().string())
                              : fromName;
            plan.Area = Fields.Area;
        }
        report_ = ingest::ReportLines(plan);
        // NetCDF files are binary, so the preview shows the decoded days instead: date,
        // temperature and precipitation per row, with "-" for a missing value.
        if (formatRead_ == SourceFormat::NetCdf) {
            const DailyRecord& r = plan.Source.Days;
            const auto text = [](const std::optional<std::int16_t>& v) {
                return v ? std::to_string(*v) : std::string("-");
            };
            for (std::size_t i = 0; i < r.Temperature.size() && preview_.size() < kPreviewRows;
                 ++i) {
                preview_.push_back(fmt::format(
                    "{:<12}{:>7}{:>7}", DateText(TDate{r.First + static_cast<std::int32_t>(i)}),
                    text(r.Temperature[i]), text(r.Precipitation[i])));
            }
        } else {
            preview_ = FileRows(HeaderLine(options));
        }
        // An area code that is none is said once the file was read.
        Area(area);
    } catch (const EFileError& e) {
        problem_ = e.what();
        const std::filesystem::path file(Fields.File);
        // Raw rows are still shown after a read error so the user can see the file, except for
        // NetCDF, whose bytes are not text.
        if ((Fields.Format == SourceFormat::Guess ? GuessFormat(file, Head(file))
                                                  : Fields.Format) != SourceFormat::NetCdf) {
            preview_ = FileRows(HeaderLine(options));
        }
    } catch (const std::bad_alloc&) {
        problem_ = "Not enough memory to read the file.";
    }
}

std::size_t TImportDataModel::HeaderLine(const ImportOptions& options) const {
    const std::filesystem::path file(Fields.File);
    if (Fields.Format != SourceFormat::Delimited &&
        !(Fields.Format == SourceFormat::Guess &&
          GuessFormat(file, Head(file)) == SourceFormat::Delimited)) {
        return 0;
    }
    try {
        const std::optional<std::string> content = ReadWholeFile(file, kSourceTextLimit);
        // The header line depends on the current read options, for example a chosen date column. A
        // read error gives 0.
        return FindDelimitedLayout(file.filename().string(), content.value_or(""), options.Read)
            .HeaderLine;
    } catch (const EFileError&) {
        return 0;
    }
}

bool TImportDataModel::Import(IMessageBox& messages) {
    problem_.clear();
    ImportOptions options;
    std::string area;
    // Invalid options or area stop the import before the file is read.
    if (!Options(options) || !Area(area)) {
        return false;
    }
    try {
        const ImportPlan plan = PlanImport(Fields.File, area, options);
        report_ = ingest::ReportLines(plan);
        const auto existing = ExistingAreaFiles(studyDir_, area);
        // Existing files of the area are replaced only after a Yes. On No, nothing is written and
        // false is returned; the report is still set.
        if (!existing.empty()) {
            std::string names;
            for (const auto& n : existing) {
                names += (names.empty() ? "" : " and ") + n;
            }
            if (messages.Show(kMessageKey, "Replace Record?",
                              names +
                                  (existing.size() == 1 ? " already exists" : " already exist") +
                                  ". Do you want to replace the record of area " + area + "?",
                              Symbol::Question, Buttons::YesNo) != Result::Yes) {
                return false;
            }
            // Force lets WriteImport replace the files the user agreed to replace.
            options.Force = true;
        }
        WriteImport(studyDir_, plan, options, ImportTimeNow());
        // The success message names the three files written and the span of days written.
        messages.Show(
            kMessageKey, "Operation Successful",
            fmt::format("{}, {} and {} written: {} days from {} to {}.",
                        AreaFileName(kClimateTextBase, area), AreaFileName(kClimateBase, area),
                        AreaFileName(kImportNoteBase, area), plan.Written.Days(),
                        DateText(TDate{plan.Written.First}), DateText(TDate{plan.Written.Last})),
            Symbol::Information, Buttons::OK);
        return true;
    } catch (const EFileError& e) {
        problem_ = e.what();
    } catch (const std::bad_alloc&) {
        problem_ = "Not enough memory to read the file.";
    }
    return false;
}

} // namespace tessaret
