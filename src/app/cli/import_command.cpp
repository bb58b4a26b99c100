// SPDX-License-Identifier: GPL-3.0-or-later
// import: a daily record from a GHCN-Daily, delimited-text or NetCDF-CF file
// becomes ASCIDATA.<area>, CLIMATE.<area> and the note IMPORT.<area>.
#include "cli/commands.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "ingest/import.h"

#include <fmt/format.h>
#include <memory>
#include <string>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;
using namespace tessaret::ingest;

// The command line's text as given, filled in by CLI11 during parsing; Resolve later turns the
// text fields into parsed values in `options`, which already holds the flags and column names
// bound directly.
struct ImportArguments {
    std::string dir = ".";
    std::string area;
    std::string file;
    std::string format = "guess";
    std::string from;
    std::string to;
    std::string temperatureUnit = "degC";
    std::string precipitationUnit = "mm";
    std::string latitude;
    std::string longitude;
    ImportOptions options;
};

// A usage error: printed, exit 64, nothing read or written.
bool Refuse(const std::string& text) {
    PrintError(text);
    SetExitCode(kExitUsage);
    // Returning false lets each check in Resolve end with `return Refuse(...)`, so the first bad
    // argument stops every later check.
    return false;
}

// Checks the arguments in a fixed order: area, format, dates, units, then coordinates. Each parsed
// value goes into `a.options` at once, so a refused call can leave the options partly filled. On
// success `area` holds the code that AreaCode gave back, which the file names are built from.
bool Resolve(ImportArguments& a, std::string& area) {
    const auto code = AreaCode(a.area);
    if (!code) {
        return Refuse(fmt::format("\"{}\" is no area code (one to three letters or digits)",
                                  Printable(a.area)));
    }
    area = *code;
    const auto format = ParseFormatName(a.format);
    if (!format) {
        return Refuse(
            fmt::format("unknown format \"{}\"; use ghcnd, csv or netcdf", Printable(a.format)));
    }
    a.options.Format = *format;
    // Both dates go through one check by pairing each text with its slot; an empty text leaves its
    // slot at the value ImportOptions starts with.
    for (auto [text, slot] :
         {std::pair{&a.from, &a.options.From}, std::pair{&a.to, &a.options.To}}) {
        if (!text->empty()) {
            *slot = ParseIsoDate(*text);
            if (!*slot) {
                return Refuse(
                    fmt::format("\"{}\" is no day of the form YYYY-MM-DD", Printable(*text)));
            }
        }
    }
    // Both units are parsed before either is checked, so when both are wrong only the temperature
    // unit is reported.
    const auto tUnit = ParseTemperatureUnit(a.temperatureUnit);
    const auto pUnit = ParsePrecipitationUnit(a.precipitationUnit);
    if (!tUnit) {
        return Refuse(fmt::format("unknown temperature unit \"{}\"; use degC, degF or K",
                                  Printable(a.temperatureUnit)));
    }
    if (!pUnit) {
        return Refuse(fmt::format("unknown precipitation unit \"{}\"; use mm, cm, in, m or "
                                  "\"kg m-2 s-1\"",
                                  Printable(a.precipitationUnit)));
    }
    a.options.Read.TemperatureUnitOfText = *tUnit;
    a.options.Read.PrecipitationUnitOfText = *pUnit;
    for (auto [text, slot] : {std::pair{&a.latitude, &a.options.Read.Latitude},
                              std::pair{&a.longitude, &a.options.Read.Longitude}}) {
        // `value` is written to the slot only after it parses, so an absent --lat or --lon leaves
        // the read options as they were.
        double value = 0;
        if (!text->empty()) {
            if (!ParseReal(*text, value)) {
                return Refuse(fmt::format("\"{}\" is no number of degrees", Printable(*text)));
            }
            *slot = value;
        }
    }
    return true;
}

// Runs the stages in order: resolve the arguments, refuse an existing record unless --force is
// given, plan from the file, write, then print the report. A usage or existing-file refusal
// returns before PlanImport reads the input file.
void RunImport(ImportArguments& a) {
    std::string area;
    if (!Resolve(a, area)) {
        return;
    }
    const fs::path dir = a.dir;
    // An existing record of the area is kept: say so before reading anything.
    if (!a.options.Force) {
        // Only the first existing file is named, though more of the area's files may be there.
        const auto existing = ExistingAreaFiles(dir, area);
        if (!existing.empty()) {
            PrintError(fmt::format("{} already exists in {}; it is kept (replace it with --force)",
                                   existing.front(), Printable(dir.string())));
            SetExitCode(kExitUnwritable);
            return;
        }
    }
    // The plan is built once and used twice: WriteImport writes it with the current time, and
    // ReportLines prints it afterwards, so the report appears only after the write has returned.
    const ImportPlan plan = PlanImport(a.file, area, a.options);
    WriteImport(dir, plan, a.options, ImportTimeNow());
    for (const auto& line : ReportLines(plan)) {
        fmt::print("{}\n", Printable(line));
    }
    // These names come from the area code and the fixed bases, not from the plan, so they always
    // name the same three files for the area.
    fmt::print("Written: {}, {}, {}\n", AreaFileName(kClimateTextBase, area),
               AreaFileName(kClimateBase, area), AreaFileName(kImportNoteBase, area));
}

} // namespace

void RegisterImportCommand(CLI::App& app) {
    // Shared ownership keeps the arguments alive after registration returns: CLI11 writes into the
    // fields during parsing, and the callback reads them afterwards through its own copy of the
    // pointer.
    auto a = std::make_shared<ImportArguments>();
    auto* command = app.add_subcommand(
        "import", "import a daily record (GHCN-Daily .dly, delimited text, NetCDF-CF) as the "
                  "climate files of an area");
    // CLI11 rejects a --dir that is not an existing directory during parsing, before the callback
    // and so before RunImport runs.
    command->add_option("--dir", a->dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
    command->add_option("--area", a->area, "area code (one to three characters)")->required();
    command->add_option("FILE", a->file, "the daily record")->required();
    command->add_option("--format", a->format, "ghcnd, csv or netcdf (default: guessed)");
    command->add_flag("--force", a->options.Force,
                      "replace an existing ASCIDATA/CLIMATE file of the area");
    command->add_option("--from", a->from, "first day to write (YYYY-MM-DD)");
    command->add_option("--to", a->to, "last day to write (YYYY-MM-DD)");
    command->add_flag("--fill-single-days", a->options.FillSingleDays,
                      "fill a value missing on one day only with the mean of its neighbours");
    command->add_option("--date-column", a->options.Read.DateColumn, "csv: the date column");
    command->add_option("--date-format", a->options.Read.DateFormat,
                        "csv: the date form, e.g. %Y-%m-%d, %d-%b-%Y, %d/%m/%Y");
    command->add_option("--tmax", a->options.Read.TMax,
                        "daily maximum temperature column or variable");
    command->add_option("--tmin", a->options.Read.TMin,
                        "daily minimum temperature column or variable");
    command->add_option("--tmean", a->options.Read.TMean,
                        "daily mean temperature column or variable");
    command->add_option("--precip", a->options.Read.Precipitation,
                        "daily precipitation column or variable");
    command->add_flag("--decimal-comma", a->options.Read.DecimalComma,
                      "csv: numbers have a decimal comma");
    command->add_option("--missing", a->options.Read.Missing,
                        "csv: a text that means no value (blank, NA and NaN always do)");
    command->add_option("--temperature-unit", a->temperatureUnit, "csv: degC (default), degF or K");
    command->add_option("--precipitation-unit", a->precipitationUnit,
                        "csv: mm (default), cm, in, m or \"kg m-2 s-1\"");
    command->add_option("--lat", a->latitude, "netcdf grid: latitude of the point (nearest cell)");
    command->add_option("--lon", a->longitude, "netcdf grid: longitude of the point");
    // The lambda captures the pointer by value, so `*a` holds the values parsed for this run when
    // RunImport reads them.
    command->callback([a] { Guarded([&] { RunImport(*a); }); });
}

} // namespace tessaret::cli
