// SPDX-License-Identifier: GPL-3.0-or-later
// What every command of tessaret-cli shares: output that cannot fail
// silently, --version and help, usage errors that name what is wrong, and
// error lines a user can act on.
#include "cli_run.h"
#include "engine/definition_file.h"
#include "foundation/files.h"
#include "foundation/version.h"
#include "support/small_study.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::Quoted;
using testing::RunCli;
using testing::RunProgram;
using testing::TempDir;

// The example study, computed once with method 2, copied for each test that
// changes it.
const TempDir& ExampleStudy() {
    static const TempDir study;
    static const bool ready = [] {
        TempDir work;
        return RunCli(work, "example --quiet " + Quoted(study.path())).status == 0;
    }();
    EXPECT_TRUE(ready);
    return study;
}

void CopyStudy(const TempDir& from, const TempDir& to) {
    fs::copy(from.path(), to.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// True when every line of `err` begins with the program's prefix.
bool EveryLinePrefixed(const std::string& err) {
    for (const std::string& line : SplitLines(err)) {
        if (!line.empty() && line.rfind("tessaret-cli: ", 0) != 0) {
            return false;
        }
    }
    return true;
}

// A command whose output cannot be written ends with status 74 and says so in
// one line, whatever it was printing: weights, a table, a help text.
TEST(CliConventions, AFailedWriteToStdoutIsStatus74) {
    TempDir work;
    const std::string dir = " --dir " + Quoted(ExampleStudy().path());
    for (const std::string& arguments : std::vector<std::string>{
             "version", "--version", "--help", "--help-all", "summary" + dir, "calculate" + dir,
             "calculate --quiet" + dir, "report" + dir, "report --json" + dir}) {
        const CliRun r = RunCli(work, arguments, "/dev/full");
        EXPECT_EQ(r.status, 74) << arguments << "\n" << r.err;
        EXPECT_EQ(r.err, "tessaret-cli: cannot write to standard output: No space left on device\n")
            << arguments;
    }
    // An error that cannot be said still fails.
    EXPECT_EQ(RunCli(work, "calculate --dir " + Quoted(work.path()), {}, "/dev/full").status, 74);
    // Output that went out is no failure.
    EXPECT_EQ(RunCli(work, "calculate --quiet" + dir, "/dev/null").status, 0);
}

TEST(CliConventions, VersionHelpAndUsageErrors) {
    TempDir work;
    const std::string version = std::string("tessaret-cli ") + kProgramVersion + "\n";
    for (const char* arguments : {"--version", "-V", "version"}) {
        const CliRun r = RunCli(work, arguments);
        EXPECT_EQ(r.status, 0) << arguments;
        EXPECT_EQ(r.out, version) << arguments;
        EXPECT_EQ(r.err, "");
    }
    CliRun r = RunCli(work, "help calculate");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--prepare-only"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("74      writing to stdout or stderr failed"), std::string::npos);
    EXPECT_EQ(RunCli(work, "help").out, RunCli(work, "--help").out);

    // Without a command: the list of commands, and a usage error.
    r = RunCli(work, "");
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.err, "tessaret-cli: a command is required; the commands are:\n");
    for (const char* command : {"calculate", "weights", "report", "summary", "help"}) {
        EXPECT_NE(r.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
    }

    // The unknown word is named, on one line with the prefix.
    const struct {
        const char* arguments;
        const char* named;
    } wrong[] = {
        {"--bogus", "--bogus"},
        {"calculate --bogus", "--bogus"},
        {"-x", "-x"},
        {"frobnicate", "'frobnicate' is not a command"},
        {"help frobnicate", "'frobnicate' is not a command"},
        {"calculate --method", "--method"},
    };
    for (const auto& w : wrong) {
        r = RunCli(work, w.arguments);
        EXPECT_EQ(r.status, 64) << w.arguments;
        EXPECT_NE(r.err.find(w.named), std::string::npos) << w.arguments << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tessaret-cli: ", 0), 0u) << r.err;
        EXPECT_EQ(SplitLines(r.err).size(), 1u) << r.err;
    }
}

// The desktop program and the PDF helper answer --help and --version without
// a window.
TEST(CliConventions, OtherProgramsAnswerVersionAndHelp) {
    TempDir work;
    const std::string pdf = Quoted(fs::path(TESSARET_CLI).parent_path() / "tessaret-cli-pdf");
    const std::string gui =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 '") + TESSARET_GUI + "'";
    const struct {
        std::string program;
        const char* arguments;
        std::string out;
    } cases[] = {
        {gui, "--version", std::string("tessaret ") + kProgramVersion + "\n"},
        {gui, "-V", std::string("tessaret ") + kProgramVersion + "\n"},
        {gui, "--help", "Usage: tessaret [OPTION]\n"},
        {pdf, "--version", std::string("tessaret-cli-pdf ") + kProgramVersion + "\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunProgram(work, c.program, c.arguments);
        EXPECT_EQ(r.status, 0) << c.program << " " << c.arguments << "\n" << r.err;
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.arguments;
    }
    EXPECT_EQ(RunProgram(work, gui, "--version", "/dev/full").status, 74);
}

// Asked to by TESSARET_QUIT_AFTER_FIRST_PAINT (what bench/startup-cost
// measures), the desktop program opens the study its settings name, paints its
// main window once and ends by itself with status 0; it would otherwise run
// until the timeout.
TEST(CliConventions, DesktopEndsAfterItsFirstPaintWhenAsked) {
    TempDir work;
    TempDir program; // the settings lie beside the program
    fs::copy_file(TESSARET_GUI, program / "tessaret");
    const std::string settings =
        "[main]\r\nApplicationDirectory=" + ExampleStudy().path().string() + "\r\n";
    program.Write("ROZUZIZA.INI", settings);
    const CliRun r = RunProgram(work,
                                "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "TESSARET_QUIT_AFTER_FIRST_PAINT=1 timeout 30 " +
                                    Quoted(program / "tessaret"),
                                "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(program.Read("ROZUZIZA.INI"), settings); // the same study, nothing else written
}

// The two steps give what the one step gives: the definition file written by
// --prepare-only, run by `weights`, writes the same weights file.
TEST(CliConventions, PrepareOnlyThenWeightsIsCalculate) {
    TempDir work;
    TempDir study;
    CopyStudy(ExampleStudy(), study);
    const std::string dir = " --dir " + Quoted(study.path());
    for (int method = 1; method <= 6; ++method) {
        SCOPED_TRACE("method " + std::to_string(method));
        const std::string m = " --method " + std::to_string(method);
        ASSERT_EQ(RunCli(work, "calculate --quiet" + m + dir).status, 0);
        const std::string calculated = study.Read("VEZOZUVA.$$$");
        fs::remove(study / "VEZOZUVA.$$$");

        CliRun r = RunCli(work, "calculate --prepare-only" + m + dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Written: " + (study / "ClimOtlk.$$$").string() +
                             "\nWritten: " + (study / "Cli$Otl$.$$$").string() + "\n");
        EXPECT_FALSE(fs::exists(study / "VEZOZUVA.$$$")); // no run
        EXPECT_NE(study.Read("Cli$Otl$.$$$").find("Optimization method used:"), std::string::npos);

        r = RunCli(work, "weights --quiet" + dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(study.Read("VEZOZUVA.$$$"), calculated);
        EXPECT_TRUE(fs::exists(study / "ClimOtlk.$$$")); // for the next run
    }
}

// The text up to the end of line `n` (1-based) of `text`, and `extra` bytes more.
std::string FirstLines(const std::string& text, int n, std::size_t extra = 0) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = text.find('\n', end) + 1;
    }
    return text.substr(0, end + extra);
}

// Each error names the file and the line or record, and what was expected.
TEST(CliConventions, ErrorsNameTheFileAndWhatWasExpected) {
    TempDir work;
    const struct {
        const char* name;
        std::string (*damage)(const std::string& bytes);
        std::string arguments;
        int status;
        std::string said;
    } cases[] = {
        {"SIMULATE.$$$",
         [](const std::string& b) {
             return FirstLines(b, 4) + "  x" + b.substr(FirstLines(b, 4).size() + 3);
         },
         "calculate", 4, "SIMULATE.$$$, line 5"},
        {"CLIMATE.SNN", [](const std::string&) { return std::string("garbage"); }, "calculate", 3,
         "CLIMATE.SNN: record 0 holds no valid day of year and year; expected"},
        {"VEZOZUVA.$$$", [](const std::string& b) { return FirstLines(b, 12); }, "report", 65,
         "VEZOZUVA.$$$: the file ends after line 12"},
        {"VEZOZUVA.$$$", [](const std::string& b) { return FirstLines(b, 12, 12); }, "report", 65,
         "VEZOZUVA.$$$: line 13: \"  1956 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.arguments);
        TempDir study;
        CopyStudy(ExampleStudy(), study);
        study.Write(c.name, c.damage(study.Read(c.name)));
        // A damaged file in a study without a run record (an older study): the
        // record would refuse the mix before the file is read.
        std::filesystem::remove(study / "WEIGHTS.RUN");
        const CliRun r = RunCli(work, c.arguments + " --dir " + Quoted(study.path()));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(EveryLinePrefixed(r.err)) << r.err;
        EXPECT_EQ(r.err.find("settings changed"), std::string::npos) << r.err;
        // A window's question ("Do you want file format information?") has
        // nobody to answer it here.
        EXPECT_EQ(r.err.find('?'), std::string::npos) << r.err;
    }

    // A conversion that wrote nothing reports no success.
    TempDir study;
    study.Write("ASCIDATA.BAD", "  1  1 1990\r\n 31 12 1990\r\n     12 x\r\n");
    const CliRun r = RunCli(work, "convert-to-climate --dir " + Quoted(study.path()) + " BAD");
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("Operation Successful"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ASCIDATA.BAD"), std::string::npos) << r.err;
    EXPECT_TRUE(EveryLinePrefixed(r.err)) << r.err;
}

// report --pdf: a missing helper is unavailable (69), not a study at fault;
// Qt's own remarks never reach stderr.
TEST(CliConventions, PdfHelperMissingOrFailing) {
    TempDir work;
    TempDir alone;
    fs::copy_file(TESSARET_CLI, alone / "tessaret-cli");
    const std::string study = Quoted(ExampleStudy().path());
    CliRun r = RunProgram(work, Quoted(alone / "tessaret-cli"),
                          "report --dir " + study + " --pdf " + Quoted(work / "r.pdf"));
    EXPECT_EQ(r.status, 69);
    EXPECT_NE(r.err.find("tessaret-cli-pdf is missing"), std::string::npos) << r.err;
    EXPECT_TRUE(EveryLinePrefixed(r.err)) << r.err;

    r = RunProgram(work, std::string("env -u XDG_RUNTIME_DIR '") + TESSARET_CLI + "'",
                   "report --dir " + study + " --pdf " + Quoted(work / "none" / "r.pdf"));
    EXPECT_EQ(r.status, 73);
    EXPECT_TRUE(EveryLinePrefixed(r.err)) << r.err;
    r = RunProgram(work, std::string("env -u XDG_RUNTIME_DIR '") + TESSARET_CLI + "'",
                   "report --dir " + study + " --pdf " + Quoted(work / "r.pdf"));
    EXPECT_EQ(r.status, 0);
    // The report's own notes may follow; Qt's messages never.
    EXPECT_TRUE(EveryLinePrefixed(r.err)) << r.err;
    EXPECT_EQ(r.err.find("QStandardPaths"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("QPainter"), std::string::npos) << r.err;
}

// A selected year without complete data has no weight: NA, never the file's
// mark, which a script would add.
TEST(CliConventions, AYearWithoutWeightIsNA) {
    TempDir work;
    TempDir study;
    WriteClimateFile(study.path(), "ABC", TDate::Of(1, 1, 1950), TDate::Of(31, 1, 1998),
                     [](std::int32_t d) {
                         return ClimateValues{static_cast<std::int16_t>(d % 200 - 100),
                                              static_cast<std::int16_t>(d % 7)};
                     });
    testing::WriteSmallSettings(study, {"ABC"});
    DefinitionInput in;
    in.Areas = {"ABC"};
    in.Ranked = {{testing::JanMar(3, 0, 333, 250), 1, 1, 0, 1, true}};
    WriteDefinitionFiles(study.path(), in);
    const CliRun r = RunCli(work, "weights --quiet --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(study.Read("VEZOZUVA.$$$").find("  1998 -9.999999"), std::string::npos);
    EXPECT_NE(r.out.find("\n1998 NA\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("-9.999999"), std::string::npos);
}

} // namespace
} // namespace tessaret
