// SPDX-License-Identifier: GPL-3.0-or-later
#include "ingest/import.h"

#include "climate/climate_file.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "foundation/study_lock.h"

#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>

namespace tessaret::ingest {

namespace {

// The limit passed to GapsText wherever gaps or spans are listed.
constexpr std::size_t kListed = 10;

// Name comes first, with the id in parentheses, or the id alone when there is no name; location
// parts follow after commas. For example, "A (X1), latitude 59.9".
std::string StationText(const StationInfo& s) {
    std::vector<std::string> parts;
    if (!s.Name.empty()) {
        parts.push_back(s.Name);
    }
    if (!s.Id.empty()) {
        parts.push_back(s.Name.empty() ? s.Id : "(" + s.Id + ")");
    }
    std::string text;
    for (const auto& p : parts) {
        text += (text.empty() ? "" : " ") + p;
    }
    std::vector<std::string> where;
    if (!s.Latitude.empty()) {
        where.push_back("latitude " + s.Latitude);
    }
    if (!s.Longitude.empty()) {
        where.push_back("longitude " + s.Longitude);
    }
    if (!s.Elevation.empty()) {
        where.push_back("height " + s.Elevation);
    }
    for (const auto& w : where) {
        text += (text.empty() ? "" : ", ") + w;
    }
    return text.empty() ? "not named in the file" : text;
}

std::string FilledText(const FilledValue& f) {
    return fmt::format("{} {} {} (mean of {} and {})", DateText(TDate{f.Day}),
                       f.IsTemperature ? "temperature" : "precipitation", f.Value, f.Before,
                       f.After);
}

std::string SpansList(const std::vector<DaySpan>& spans) {
    return GapsText(spans, kListed);
}

} // namespace

// The source is read, single days are optionally filled, and gaps are computed; then the written
// span is either the chosen From/To span or the longest complete one.
ImportPlan PlanImport(const std::filesystem::path& file, std::string_view area,
                      const ImportOptions& options) {
    ImportPlan plan;
    plan.SourceFile = file;
    plan.Area = std::string(area);
    plan.Source = ReadSource(file, options.Format, options.Read);
    DailyRecord& days = plan.Source.Days;
    const std::string label = file.filename().string();
    plan.Record = {days.First, days.Last()};
    // Filling runs before Gaps and the span search, so filled days count as complete.
    if (options.FillSingleDays) {
        plan.Filled = FillSingleDays(days);
    }
    plan.Gaps = Gaps(days);
    if (options.From || options.To) {
        // A missing end defaults to the record's edge. For example, --from alone runs to the
        // record's last day.
        const DaySpan chosen{options.From.value_or(days.First), options.To.value_or(days.Last())};
        if (chosen.First > chosen.Last) {
            throw EFileError(fmt::format("{}: the span {} .. {} ends before it starts", label,
                                         DateText(TDate{chosen.First}),
                                         DateText(TDate{chosen.Last})));
        }
        if (chosen.First < days.First || chosen.Last > days.Last()) {
            throw EFileError(fmt::format("{}: the span {} .. {} reaches outside the record, which "
                                         "runs from {} to {}",
                                         label, DateText(TDate{chosen.First}),
                                         DateText(TDate{chosen.Last}), DateText(TDate{days.First}),
                                         DateText(TDate{days.Last()})));
        }
        // A chosen span must be free of gaps, since WriteImport needs both values on every day.
        const auto inside = GapsWithin(days, chosen);
        if (!inside.empty()) {
            throw EFileError(fmt::format(
                "{}: the span {} has {} {} without a temperature or a precipitation: {}", label,
                SpanText(chosen), inside.size(), inside.size() == 1 ? "gap" : "gaps",
                GapsText(inside, kListed)));
        }
        plan.Written = chosen;
        plan.Chosen = true;
    } else {
        const auto longest = LongestCompleteSpan(days);
        if (!longest) {
            throw EFileError(
                fmt::format("{}: no day has both a daily temperature and a precipitation", label));
        }
        plan.Written = *longest;
    }
    // A span is listed only when it lies wholly before or after the written span, so the written
    // span itself is never repeated.
    for (const DaySpan& span : CompleteSpans(days)) {
        if (span.Last < plan.Written.First || span.First > plan.Written.Last) {
            plan.OtherSpans.push_back(span);
        }
    }
    return plan;
}

std::vector<std::string> ReportLines(const ImportPlan& plan) {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Source: {} ({})", plan.SourceFile.filename().string(),
                                FormatName(plan.Source.Format)));
    lines.push_back("Station: " + StationText(plan.Source.Station));
    for (const auto& s : plan.Source.Settings) {
        lines.push_back("Read: " + s);
    }
    lines.push_back(fmt::format("Area: {} ({}, {})", plan.Area,
                                AreaFileName(kClimateTextBase, plan.Area),
                                AreaFileName(kClimateBase, plan.Area)));
    lines.push_back("First day: " + DateText(TDate{plan.Written.First}));
    lines.push_back("Last day: " + DateText(TDate{plan.Written.Last}));
    lines.push_back(fmt::format("Days: {}", plan.Written.Days()));
    for (const auto& f : plan.Filled) {
        lines.push_back("Filled: " + FilledText(f));
    }
    // Both counts are zero only when the whole record was written. A written span has no gaps, so
    // there is nothing more to list.
    const std::int32_t before = plan.Written.First - plan.Record.First;
    const std::int32_t after = plan.Record.Last - plan.Written.Last;
    if (before == 0 && after == 0) {
        lines.push_back("Left out: nothing; the whole record has no gaps");
        return lines;
    }
    lines.push_back(fmt::format("Record in the file: {}", SpanText(plan.Record)));
    lines.push_back(fmt::format("Left out: {} days before and {} days after the {}", before, after,
                                plan.Chosen ? "span chosen" : "longest span without gaps"));
    if (!plan.Gaps.empty()) {
        lines.push_back(fmt::format("Gaps (days without a temperature or a precipitation): {}",
                                    SpansList(plan.Gaps)));
    }
    if (!plan.OtherSpans.empty()) {
        lines.push_back(fmt::format("Other spans without gaps: {}", SpansList(plan.OtherSpans)));
    }
    return lines;
}

// The flags are rebuilt so the note shows how to repeat the import. Empty texts and the default
// units (Celsius, mm) are left out; for example, Fahrenheit adds " --temperature-unit degF".
std::string OptionsText(const ImportOptions& options) {
    std::string text = "--format " + FormatName(options.Format);
    const ReadOptions& r = options.Read;
    const auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            text += fmt::format(" {} {}", name, value);
        }
    };
    add("--date-column", r.DateColumn);
    add("--date-format", r.DateFormat);
    add("--tmax", r.TMax);
    add("--tmin", r.TMin);
    add("--tmean", r.TMean);
    add("--precip", r.Precipitation);
    add("--missing", r.Missing);
    if (r.DecimalComma) {
        text += " --decimal-comma";
    }
    if (r.TemperatureUnitOfText != TemperatureUnit::Celsius) {
        add("--temperature-unit", UnitName(r.TemperatureUnitOfText));
    }
    if (r.PrecipitationUnitOfText != PrecipitationUnit::Millimetre) {
        add("--precipitation-unit", UnitName(r.PrecipitationUnitOfText));
    }
    if (r.Latitude) {
        add("--lat", fmt::format("{}", *r.Latitude));
    }
    if (r.Longitude) {
        add("--lon", fmt::format("{}", *r.Longitude));
    }
    if (options.From) {
        add("--from", IsoDate(*options.From));
    }
    if (options.To) {
        add("--to", IsoDate(*options.To));
    }
    if (options.FillSingleDays) {
        text += " --fill-single-days";
    }
    return text;
}

// Only the text and binary climate files are looked for; the note file is not.
std::vector<std::string> ExistingAreaFiles(const std::filesystem::path& dir,
                                           std::string_view area) {
    std::vector<std::string> names;
    for (const auto base : {kClimateTextBase, kClimateBase}) {
        const std::string name = AreaFileName(base, area);
        if (StudyFileExists(dir, name)) {
            names.push_back(name);
        }
    }
    return names;
}

// The steps run in order: lock, refuse existing files unless Force is set, build all three
// contents, then put and commit them together.
void WriteImport(const std::filesystem::path& dir, const ImportPlan& plan,
                 const ImportOptions& options, std::string_view importTime) {
    // One writer at a time in a study: a run reading the area's climate file
    // while it is replaced, or a second import, waits or is refused.
    const std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
    if (!lock) {
        throw EStudyInUse(RunInProgressMessage(dir));
    }
    if (!options.Force) {
        const auto existing = ExistingAreaFiles(dir, plan.Area);
        if (!existing.empty()) {
            throw EFileError(fmt::format("{} already exists in {}; it is kept (replace it with "
                                         "--force)",
                                         existing.front(), dir.string()),
                             FileFault::Unwritable);
        }
    }
    const DailyRecord& days = plan.Source.Days;
    const auto valueOf = [&](std::int32_t day) {
        // The index is the day's offset from the record's first day. PlanImport only picks a span
        // without gaps, so both values that are dereferenced are present.
        const auto i = static_cast<std::size_t>(day - days.First);
        return ClimateValues{*days.Temperature[i], *days.Precipitation[i]};
    };
    // Everything is built before the first file is replaced.
    const std::string text = ClimateText(plan.Written.First, plan.Written.Last, valueOf);
    const std::string bytes = ClimateFileBytes(plan.Written.First, plan.Written.Last, valueOf);
    const std::string note = ImportNoteText(plan, options, importTime);
    // The three are prepared in full before any replaces its file, so a full
    // disk or a read-only file leaves the area's old files together.
    FileGeneration files(dir);
    files.Put(AreaFileName(kClimateTextBase, plan.Area), text);
    files.Put(AreaFileName(kClimateBase, plan.Area), bytes);
    files.Put(AreaFileName(kImportNoteBase, plan.Area), note);
    // Nothing is replaced until Commit, after all three Puts have succeeded.
    files.Commit();
}

// The date is zero-padded year-month-day. For example, 5 March 2021 gives "2021-03-05", the form
// ParseIsoDate reads back.
std::string IsoDate(std::int32_t day) {
    int d = 0, m = 0, y = 0;
    TDate{day}.GetDate(d, m, y);
    return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

// The text must be exactly 10 characters with dashes at positions 4 and 7, so "2021-3-05" is
// refused. IsValidDate rejects "2021-02-30".
std::optional<std::int32_t> ParseIsoDate(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ParseInteger(text.substr(0, 4), y) || !ParseInteger(text.substr(5, 2), m) ||
        !ParseInteger(text.substr(8, 2), d) || y < 1 || !IsValidDate(d, m, y)) {
        return std::nullopt;
    }
    return TDate::Of(d, m, y);
}

std::string ImportTimeNow() {
    // Flooring to whole seconds keeps fractional seconds out of the text.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", now);
}

// Entries are written in a fixed order as "key: value" lines. ReadImportNote splits at the first
// colon, so values such as the time may hold colons.
std::string ImportNoteText(const ImportPlan& plan, const ImportOptions& options,
                           std::string_view importTime) {
    CrlfText text;
    const auto entry = [&](std::string_view key, const std::string& value) {
        // One line per entry, whatever the source's texts hold.
        std::string v = value;
        for (char& c : v) {
            if (c == '\r' || c == '\n') {
                c = ' ';
            }
        }
        text.Line(fmt::format("{}: {}", key, v));
    };
    const StationInfo& s = plan.Source.Station;
    entry("Source", plan.SourceFile.filename().string());
    entry("Format", FormatName(plan.Source.Format));
    entry("Station", s.Name);
    entry("Station id", s.Id);
    entry("Latitude", s.Latitude);
    entry("Longitude", s.Longitude);
    entry("Height", s.Elevation);
    for (const auto& setting : plan.Source.Settings) {
        entry("Read", setting);
    }
    entry("Options", OptionsText(options));
    entry("First day", IsoDate(plan.Written.First));
    entry("Last day", IsoDate(plan.Written.Last));
    entry("Days", std::to_string(plan.Written.Days()));
    entry("Record in the file",
          fmt::format("{} .. {}", IsoDate(plan.Record.First), IsoDate(plan.Record.Last)));
    entry("Gaps", plan.Gaps.empty() ? "none" : SpansList(plan.Gaps));
    entry("Filled days", std::to_string(plan.Filled.size()));
    for (const auto& f : plan.Filled) {
        entry("Filled", FilledText(f));
    }
    entry("Imported", std::string(importTime));
    return text.Content();
}

// The first entry with that key wins. An absent key gives an empty string, the same as an empty
// value.
std::string ImportNote::Value(std::string_view key) const {
    for (const auto& [k, v] : Entries) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

// A note that cannot be read gives nothing. Lines without a colon are skipped, and both key and
// value are trimmed.
std::optional<ImportNote> ReadImportNote(const std::filesystem::path& dir, std::string_view area) {
    const auto content = ReadWholeFile(StudyFile(dir, AreaFileName(kImportNoteBase, area)));
    if (!content) {
        return std::nullopt;
    }
    ImportNote note;
    for (const auto& line : SplitLines(*content)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        note.Entries.emplace_back(std::string(Trim(std::string_view(line).substr(0, colon))),
                                  std::string(Trim(std::string_view(line).substr(colon + 1))));
    }
    return note;
}

// "Filled days" is shown only when present and not "0"; the station and the import time are shown
// only when non-empty.
std::string ImportNoteSummary(const ImportNote& note) {
    std::string text =
        fmt::format("imported from {} ({})", note.Value("Source"), note.Value("Format"));
    if (!note.Value("Station").empty()) {
        text += ", station " + note.Value("Station");
    }
    text += fmt::format(", {} .. {}", note.Value("First day"), note.Value("Last day"));
    const std::string filled = note.Value("Filled days");
    if (!filled.empty() && filled != "0") {
        text += fmt::format(", {} values filled", filled);
    }
    if (!note.Value("Imported").empty()) {
        text += ", on " + note.Value("Imported");
    }
    return text;
}

} // namespace tessaret::ingest
