// SPDX-License-Identifier: GPL-3.0-or-later
// describe, configure, simulate: a study made and changed without the
// desktop, through the same rules as the module windows.
#include "cli/commands.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/study_areas.h"
#include "foundation/study_lock.h"
#include "modules/scripting/study_description.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <iostream>
#include <iterator>
#include <sstream>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Reads the wall clock and converts it to the local calendar date, dropping the time of day.
// tm_mon counts from 0 and tm_year from 1900, so tm_mon 5 and tm_year 125 become month 6 of 2025.
TDate SystemToday() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    TDate d;
    d.SetDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return d;
}

// The error_code overload does not throw, so a path that cannot be examined is reported as "no
// directory", the same as a missing one. The exit code is set to kExitMissing, and every caller
// returns at once on false.
bool IsStudyDirectory(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        PrintError(fmt::format("{} is no directory", Printable(dir.string())));
        SetExitCode(kExitMissing);
        return false;
    }
    return true;
}

// Applies a description under the study's lock; prints the files written.
// `rename` turns a JSON path into the name the user gave it (an option).
void Apply(const fs::path& dir, const json& description,
           const std::function<std::string(const std::string&)>& rename) {
    // Waits up to kStudyLockWait for the study lock. The optional holds the lock until Apply
    // returns, so all of ConfigureStudy's writes, and the listing of them, happen while it is
    // held.
    const std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
    if (!lock) {
        // The readers' words: no weights computation was started here.
        PrintError(Printable(RunInProgressMessage(dir)));
        SetExitCode(kExitStudyInUse);
        return;
    }
    try {
        // ConfigureStudy returns the names of the files it wrote, and today's date from
        // SystemToday is passed along to it. An EDescriptionError reaches the catch below, and
        // other exceptions pass on to the caller.
        const std::vector<std::string> files = ConfigureStudy(dir, description, SystemToday());
        for (const std::string& name : files) {
            fmt::print("{}\n", Printable(name));
        }
        // An empty list means every value already matched the study. The note goes to stderr, so
        // stdout carries only file names.
        if (files.empty()) {
            std::fputs("The study already holds this description; nothing written.\n", stderr);
        }
    } catch (const EDescriptionError& e) {
        // e.Path() is the JSON path of the offending value. simulate maps it to its option name,
        // while configure passes an empty function, so the path is printed as it is.
        const std::string where = rename ? rename(e.Path()) : e.Path();
        const std::string what = e.what();
        PrintError(fmt::format("{}: {}; nothing written", Printable(where),
                               Printable(what.substr(e.Path().size() + 2))));
        SetExitCode(kExitMalformed);
    }
}

// Filled by CLI11 when the arguments are parsed. An empty area means the whole study.
struct DescribeOptions {
    std::string dir = ".";
    std::string area;
};

struct ConfigureOptions {
    std::string dir = ".";
    std::string file;
};

// Empty strings, an empty area list and a length of 0 all mean "not given", and the simulate
// callback leaves those keys out of its description.
struct SimulateOptions {
    std::string dir = ".";
    std::string start;
    int length = 0;
    std::string historicalStart;
    std::vector<std::string> areas;
};

// "-" reads all of standard input until end of file. Otherwise an unreadable file becomes an
// EFileError with FileFault::Missing, whatever the reason it could not be read.
std::string ReadDescriptionText(const std::string& file) {
    if (file == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        return in.str();
    }
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        throw EFileError(fmt::format("Cannot read {}", file), FileFault::Missing);
    }
    return *text;
}

} // namespace

void RegisterStudyCommands(CLI::App& app) {
    // The options live in a shared_ptr captured by value, because the callbacks run after this
    // function has returned.
    auto describeOptions = std::make_shared<DescribeOptions>();
    auto* describe = app.add_subcommand(
        "describe", "print the study's description (JSON): the settings of the three windows");
    describe->add_option("--dir", describeOptions->dir, "the study directory (default: .)");
    describe->add_option("--area", describeOptions->area, "describe this area only");
    describe->callback([describeOptions] {
        Guarded([&] {
            const fs::path dir = describeOptions->dir;
            if (!IsStudyDirectory(dir)) {
                return;
            }
            // An empty --area becomes nullopt, so the whole study is described.
            const std::optional<std::string> area =
                describeOptions->area.empty() ? std::nullopt
                                              : std::optional<std::string>(describeOptions->area);
            // A run or a configure replaces several files together: read
            // them under the study's lock shared, never half replaced.
            const json description =
                ReadUnderSharedLock(dir, [&] { return DescribeStudy(dir, area); });
            // ordered_json keeps keys in insertion order, and dump(2) indents by two spaces.
            fmt::print("{}\n", description.dump(2));
        });
    });

    auto configureOptions = std::make_shared<ConfigureOptions>();
    auto* configure = app.add_subcommand(
        "configure",
        "apply a study description (JSON): writes the study files the three windows would; a "
        "partial description changes only what it names. Nothing is written when any value "
        "breaks a rule. Prints the files written.");
    configure->add_option("--dir", configureOptions->dir, "the study directory (default: .)");
    configure
        ->add_option("description", configureOptions->file, "the description file, - for stdin")
        ->required();
    configure->callback([configureOptions] {
        Guarded([&] {
            const fs::path dir = configureOptions->dir;
            if (!IsStudyDirectory(dir)) {
                return;
            }
            json description;
            try {
                // A description that fails to parse is reported against the file name (or "-"),
                // not a JSON path. Nothing is applied.
                description = ParseDescription(ReadDescriptionText(configureOptions->file));
            } catch (const EDescriptionError& e) {
                PrintError(
                    fmt::format("{}: {}", Printable(configureOptions->file), Printable(e.what())));
                SetExitCode(kExitMalformed);
                return;
            }
            // No renaming here: errors name JSON paths, since the user wrote the JSON.
            Apply(dir, description, {});
        });
    });

    auto simulateOptions = std::make_shared<SimulateOptions>();
    auto* simulate = app.add_subcommand(
        "simulate", "set the simulation settings: forecast start and length, historical start, "
                    "areas (SIMULATE.$$$), with the rules of the simulation window");
    simulate->add_option("--dir", simulateOptions->dir, "the study directory (default: .)");
    simulate->add_option("--start", simulateOptions->start, "the forecast start, 2025-06-01");
    simulate->add_option("--length", simulateOptions->length, "the forecast length in months");
    simulate->add_option("--historical-start", simulateOptions->historicalStart,
                         "day and month every historical series starts, 06-01 (default: the "
                         "forecast start's)");
    simulate
        ->add_option("--areas", simulateOptions->areas,
                     "the areas, DUB,SNN (default: the settings' areas, or every area with a "
                     "climate file in a study without settings)")
        ->delimiter(',');
    simulate->callback([simulateOptions] {
        Guarded([&] {
            const SimulateOptions& o = *simulateOptions;
            const fs::path dir = o.dir;
            if (!IsStudyDirectory(dir)) {
                return;
            }
            // Only the options that were given go into the description, so Apply changes just
            // those settings and keeps the rest of SIMULATE.$$$.
            json sim = json::object();
            // --areas wins. Without it, a study that already has SIMULATE.$$$ keeps its areas
            // because the key is left out.
            if (!o.areas.empty()) {
                sim["areas"] = o.areas;
            } else if (!StudyFileExists(dir, "SIMULATE.$$$")) {
                // A study without settings takes every area with a climate file.
                sim["areas"] = AreasWithFiles(dir, {kClimateBase});
            }
            if (!o.start.empty()) {
                sim["forecast_start"] = o.start;
            }
            if (!o.historicalStart.empty()) {
                sim["historical_start"] = o.historicalStart;
            }
            // A length of 0 is treated as absent, so "--length 0" leaves the stored length as it
            // is.
            if (o.length != 0) {
                sim["forecast_length"] = o.length;
            }
            Apply(dir, json{{"simulation", sim}}, [](const std::string& path) {
                // Maps a JSON path prefix to the option that set it, and keeps whatever follows
                // the prefix. For example, "simulation.forecast_start" becomes "--start".
                static const std::pair<const char*, const char*> kOptions[] = {
                    {"simulation.areas", "--areas"},
                    {"simulation.forecast_start", "--start"},
                    {"simulation.historical_start", "--historical-start"},
                    {"simulation.forecast_length", "--length"}};
                for (const auto& [json, option] : kOptions) {
                    if (path.starts_with(json)) {
                        return option + path.substr(std::string_view(json).size());
                    }
                }
                // A path matching no prefix is shown unchanged.
                return path;
            });
        });
    });
}

} // namespace tessaret::cli
