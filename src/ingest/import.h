// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Importing a daily record into an area: the source file is read, its gaps
// found, single missing days filled when asked, one gap-free span chosen, and
// ASCIDATA.<area>, CLIMATE.<area> and the note IMPORT.<area> written.
//
//   ImportPlan plan = PlanImport(file, "DUB", options);   // reads, writes nothing
//   ReportLines(plan)                                      // what will be written
//   WriteImport(dir, plan, options, ImportTimeNow());      // the three files
//
// Nothing is written unless the whole record is read and a span without gaps
// chosen; each file is replaced as a whole. An existing ASCIDATA or CLIMATE
// file of the area is kept unless options.Force.
#include "ingest/daily_record.h"
#include "ingest/sources.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaret::ingest {

inline constexpr std::string_view kImportNoteBase = "IMPORT";

struct ImportOptions {
    SourceFormat Format = SourceFormat::Guess;
    ReadOptions Read;
    // The span to write (day counts); without them the longest gap-free span.
    std::optional<std::int32_t> From;
    std::optional<std::int32_t> To;
    bool FillSingleDays = false;
    bool Force = false;
};

struct ImportPlan {
    std::filesystem::path SourceFile;
    std::string Area;
    SourceRecord Source; // single days filled when asked
    DaySpan Record;      // first to last day of the source with a value
    std::vector<FilledValue> Filled;
    std::vector<DaySpan> Gaps;       // of the whole record, after filling
    std::vector<DaySpan> OtherSpans; // gap-free spans not written
    DaySpan Written;
    bool Chosen = false; // the span was given, not the longest without gaps
};

// Throws EFileError naming the file (and line) for a source that cannot be
// read, and when the chosen span has gaps or no span is free of them.
ImportPlan PlanImport(const std::filesystem::path& file, std::string_view area,
                      const ImportOptions& options);

// The report: source, station, how it was read, the days written, what was
// filled and what was left out and why.
std::vector<std::string> ReportLines(const ImportPlan& plan);

// The options as a command line would give them ("--format csv --tmax maxtp").
std::string OptionsText(const ImportOptions& options);

// ASCIDATA.<area> and CLIMATE.<area> of the area that exist in `dir`.
std::vector<std::string> ExistingAreaFiles(const std::filesystem::path& dir, std::string_view area);

// Writes ASCIDATA.<area>, CLIMATE.<area> and IMPORT.<area>. EFileError
// (Unwritable) when one of the first two exists and !options.Force, or when
// writing fails; EStudyInUse when a run keeps the study's lock past its wait.
void WriteImport(const std::filesystem::path& dir, const ImportPlan& plan,
                 const ImportOptions& options, std::string_view importTime);

// A day given as "YYYY-MM-DD" (as --from and --to take it); nothing when
// the text is no day of the calendar.
std::optional<std::int32_t> ParseIsoDate(std::string_view text);
std::string IsoDate(std::int32_t day);

// "2026-12-17 03:40:00 UTC".
std::string ImportTimeNow();

// The note IMPORT.<area>: "Key: value" lines.
std::string ImportNoteText(const ImportPlan& plan, const ImportOptions& options,
                           std::string_view importTime);

struct ImportNote {
    std::vector<std::pair<std::string, std::string>> Entries;
    // The value of the first entry with that key, "" when there is none.
    std::string Value(std::string_view key) const;
};
// Nothing when the area has no note; EFileError when it cannot be read.
std::optional<ImportNote> ReadImportNote(const std::filesystem::path& dir, std::string_view area);
// "Imported from dly532.csv (csv), 1 Jan 1942 .. 31 May 2025, on 2026-12-17 ...".
std::string ImportNoteSummary(const ImportNote& note);

} // namespace tessaret::ingest
