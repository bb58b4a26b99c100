// SPDX-License-Identifier: GPL-3.0-or-later
// summary, convert-to-climate, convert-to-text: the study summary of the main
// window and the two climate-file conversion tools, without the desktop.
#include "cli/commands.h"
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "climate/study_summary.h"
#include "foundation/files.h"
#include "foundation/interaction.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;

// Messages of the conversion tools as lines of text: the final count on
// stdout, every message about a file that was not converted on stderr. Line
// breaks inside a message ("\r") become new lines.
class PrintedMessages : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override {
        std::string text = PlainMessageText(request.text);
        for (char& c : text) {
            if (c == '\r') {
                c = '\n';
            }
        }
        const std::string line = request.caption + ": " + text;
        if (toStdout) {
            fmt::print("{}\n", Printable(line));
        } else {
            PrintError(line);
        }
        return Result::OK;
    }
    bool toStdout = false;
};

struct Options {
    std::string dir = ".";
    std::vector<std::string> areas;
};

void AddDirOption(CLI::App* command, Options& options) {
    command->add_option("--dir", options.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
}

void RunSummary(const Options& options) {
    const fs::path dir = fs::absolute(options.dir).lexically_normal();
    SimulateFileContents contents;
    bool readable = false;
    std::string problem;
    try {
        readable = ReadSimulateFile(dir, contents);
        if (!readable) {
            problem = StudyFileExists(dir, kSimulateFileName) ? "SIMULATE.$$$ cannot be read"
                                                              : "SIMULATE.$$$ not found";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    for (const auto& row : StudySummaryRows(dir, readable ? &contents : nullptr)) {
        fmt::print("{:<23}{}\n", row.caption, Printable(row.value));
    }
    if (!readable) {
        PrintError(problem + "\n" + kStudyErrorText);
        SetExitCode(StudyFileExists(dir, kSimulateFileName) ? kExitMalformed : kExitMissing);
    }
}

void RunConversion(const Options& options, const char* sourcePrefix) {
    const fs::path dir = options.dir;
    PrintedMessages messages;
    std::vector<std::string> present;
    bool missing = false;
    for (const auto& area : options.areas) {
        const std::string ext = ToUpper(area);
        const std::string name = std::string(sourcePrefix) + "." + ext;
        if (ext.empty() || ext.find('/') != std::string::npos || !StudyFileExists(dir, name)) {
            PrintError(fmt::format("{} not found in {}", name, PrintablePath(dir)));
            missing = true;
            continue;
        }
        present.push_back(ext);
    }
    ConversionCounts counts;
    if (!present.empty()) {
        counts = ConvertAreaFiles(dir, sourcePrefix, present, messages);
    }
    const int written = counts.written;
    // The count is the result of a tool that converted every file it was
    // given; one that failed has said why for each file, and is no success.
    const std::size_t asked = options.areas.size();
    if (!missing && written == static_cast<int>(present.size())) {
        messages.toStdout = true;
        ShowConversionCount(sourcePrefix, written, messages);
    } else if (written > 0) {
        PrintError(fmt::format("{} of the {} files were converted", written, asked));
    }
    std::fflush(stdout);
    if (counts.outputExists > 0 || counts.writeFailed > 0) {
        SetExitCode(kExitUnwritable); // the tool never overwrites a file
    } else if (missing) {
        SetExitCode(kExitMissing);
    } else if (written < static_cast<int>(present.size())) {
        SetExitCode(kExitMalformed);
    }
}

} // namespace

void RegisterClimateCommands(CLI::App& app) {
    auto options = std::make_shared<Options>();

    auto* summary = app.add_subcommand("summary", "print the study summary of the main window");
    AddDirOption(summary, *options);
    summary->callback([options] { Guarded([&] { RunSummary(*options); }); });

    auto* toClimate =
        app.add_subcommand("convert-to-climate", "build CLIMATE.<area> from ASCIDATA.<area>");
    AddDirOption(toClimate, *options);
    toClimate->add_option("AREA", options->areas, "area names (file extensions)")->required();
    toClimate->callback([options] { Guarded([&] { RunConversion(*options, kTextPrefix); }); });

    auto* toText =
        app.add_subcommand("convert-to-text", "build ASCIDATA.<area> from CLIMATE.<area>");
    AddDirOption(toText, *options);
    toText->add_option("AREA", options->areas, "area names (file extensions)")->required();
    toText->callback([options] { Guarded([&] { RunConversion(*options, kClimatePrefix); }); });
}

} // namespace tessaret::cli
