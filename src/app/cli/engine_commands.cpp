// SPDX-License-Identifier: GPL-3.0-or-later
// weights, calculate, example: the weights computation of the weights module,
// without the desktop. The exit status follows the engine's result code.
#include "cli/commands.h"
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "engine/compute_weights.h"
#include "engine/definition_file.h"
#include "engine/engine_files.h"
#include "engine/weights_run.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "foundation/study_lock.h"
#include "modules/common/example_setup.h"
#include "modules/common/zip_archive.h"
#include "modules/weights/calculate_weights.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace tessaret::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kExampleArchive = "IRELAND.ZIP";
// The weight VEZOZUVA.$$$ lists for a selected year without complete data.
constexpr std::string_view kNoWeightText = "-9.999999";

struct EngineOptions {
    std::string dir = ".";
    int method = 2;
    bool samples = false;
    bool keepDefinition = false;
    bool prepareOnly = false;
    bool quiet = false;
    std::int32_t maxOptima = 1000;
    std::int32_t maxSolutions = 10000;
};

std::string MethodHelp() {
    std::string text = "the method (default 2):";
    for (int m = 1; m <= 6; ++m) {
        text += fmt::format("\n  {}  {}", m, MethodName(m));
    }
    return text;
}

// A message of the weights module as plain text, each "\r" a new line.
std::string MessageLines(const std::string& boxText) {
    std::string text = PlainMessageText(boxText);
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

// Messages as the weights module shows them, kept until the run is over: the
// constraint report belongs to the result on stdout, every other message goes
// to stderr. A question is answered No, so that nothing follows it.
class CollectedMessages : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override {
        if ((request.buttons & Buttons::OK) != 0) {
            texts.push_back(request.text);
            return Result::OK;
        }
        // A window's closing question ("Do you want file format
        // information?") is answered No here, so it is not printed either.
        const std::size_t last = request.text.rfind("\r\r");
        texts.push_back(last != std::string::npos && request.text.ends_with('?')
                            ? request.text.substr(0, last)
                            : request.text);
        return Result::No;
    }
    // Prints every message but `report` (a kind-letter text) on stderr.
    void PrintAllBut(const std::string& report) const {
        std::fflush(stdout);
        for (const std::string& text : texts) {
            if (report.empty() || text != report.substr(1)) {
                PrintError(MessageLines(text));
            }
        }
    }
    std::vector<std::string> texts;
};

// The result on stdout: method, constraint report and the weights file's
// path, then "year weight" per line of `weights`, the VEZOZUVA.$$$ this run
// wrote (another run may have replaced the file since); only the weights
// when quiet.
void PrintResult(const fs::path& dir, int method, const ComputeResult& result,
                 const std::string& weights, bool quiet) {
    const fs::path path = StudyFile(dir, kWeightsFileName);
    if (!quiet) {
        if (method >= 1 && method <= 6) {
            fmt::print("Method {}: {}\n", method, MethodName(method));
        }
        fmt::print("{}\n",
                   MessageLines(ConstraintReport(result.usedCount, result.definedCount).substr(1)));
        fmt::print("Weights file: {}\n", PrintablePath(fs::absolute(path).lexically_normal()));
    }
    const std::vector<std::string> lines = SplitLines(weights);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::string_view weight = Trim(Columns(line, 7, line.size()));
        // The file's mark of a year without complete data is no weight: a
        // script that sums the column must not add it.
        if (weight == kNoWeightText) {
            weight = "NA";
        }
        fmt::print("{} {}\n", Printable(Trim(Columns(line, 1, 6))), Printable(weight));
    }
}

// Why the climate file of one of `areas` cannot be read, naming the file and
// the record; empty when every header is readable. The engine only says that
// one of them could not be read (result code 3).
std::string ClimateHeaderProblem(const fs::path& dir, const std::vector<std::string>& areas) {
    for (const std::string& area : areas) {
        const std::string name = std::string(kClimatePrefix) + "." + area;
        try {
            const std::optional<TClimateFile> file = TClimateFile::Open(StudyFile(dir, name));
            if (!file) {
                return fmt::format("{} not found in {}", name, dir.string());
            }
            file->HeaderDay(0);
            file->HeaderDay(1);
        } catch (const EFileError& e) {
            return fmt::format("{}; expected records 0 and 1 to hold the day of year (1..366) "
                               "and the year of the file's first and last day",
                               e.what());
        }
    }
    return {};
}

// Why SIMULATE.$$$ of `dir` cannot be used, naming the file and the line where
// the reader says so.
std::string SimulateProblem(const fs::path& dir) {
    if (!StudyFileExists(dir, kSimulateFileName)) {
        return fmt::format("{} not found in {}", kSimulateFileName, dir.string());
    }
    try {
        SimulateFileContents contents;
        if (!ReadSimulateFile(dir, contents)) {
            return fmt::format("{}: the forecast start is no valid date",
                               StudyFile(dir, kSimulateFileName).string());
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The areas SIMULATE.$$$ names; empty when it cannot be read.
std::vector<std::string> SimulateAreas(const fs::path& dir) {
    try {
        SimulateFileContents contents;
        if (ReadSimulateFile(dir, contents)) {
            return contents.Areas;
        }
    } catch (const std::exception&) {
    }
    return {};
}

// Says on stderr what the engine's result code leaves unsaid.
void ExplainResult(const fs::path& dir, WeightsRunCode code,
                   const std::vector<std::string>& areas) {
    if (code == WeightsRunCode::ClimateHeaderUnreadable) {
        const std::string problem = ClimateHeaderProblem(dir, areas);
        if (!problem.empty()) {
            PrintError(problem);
        }
    }
}

// The exit status of a computation: 0 when the weights file was written,
// otherwise the result code's number.
int ExitStatus(WeightsRunCode code) {
    return HasWeights(code) ? 0 : CodeNumber(code);
}

// The first of `names` that the study directory lacks; empty when all are there.
std::string MissingStudyFile(const fs::path& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!StudyFileExists(dir, name)) {
            return name;
        }
    }
    return {};
}

CalculationSettings SettingsOf(const EngineOptions& o) {
    CalculationSettings s;
    SetMethod(s, o.method);
    s.SamplesWanted = o.samples;
    s.KeepDefinition = o.keepDefinition;
    s.PrepareOnly = o.prepareOnly;
    s.MaxOptima = o.maxOptima;
    s.MaxSolutions = o.maxSolutions;
    return s;
}

void RunWeights(const EngineOptions& o) {
    const fs::path dir = o.dir;
    // The engine only says that one of its files could not be read.
    const std::string missing = MissingStudyFile(dir, {kSimulateFileName, kDefinitionFileName});
    if (!missing.empty()) {
        PrintError(fmt::format("{} not found in {}", missing, PrintablePath(dir)));
        SetExitCode(ExitStatus(WeightsRunCode::SettingsUnreadable));
        return;
    }
    CollectedMessages box;
    // One run at a time in a study, as the weights window's computation does.
    const std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
    if (!lock) {
        ShowKindMessage(box, StudyInUseMessage(dir));
        box.PrintAllBut({});
        SetExitCode(kExitStudyInUse);
        return;
    }
    const std::optional<DefinitionFile> definition = ReadDefinitionFile(dir);
    WeightsRunRequest request;
    request.Options.samplesWanted = o.samples;
    request.Options.maxOptima = o.maxOptima;
    request.Options.maxSolutions = o.maxSolutions;
    const WeightsRunOutcome run = RunWeightsGeneration(dir, request);
    const ComputeResult& result = run.Result;
    const std::string message = ResultMessage(result, SettingsOf(o));
    if (!message.empty()) {
        ShowKindMessage(box, message);
    }
    box.PrintAllBut({});
    ExplainResult(dir, result.code, definition ? definition->Areas : SimulateAreas(dir));
    if (HasWeights(result.code)) {
        PrintResult(dir, result.method, result, run.WeightsText, o.quiet);
    }
    SetExitCode(ExitStatus(result.code));
}

void Calculate(const EngineOptions& o) {
    const fs::path dir = o.dir;
    CollectedMessages box;
    WeightsStudy study;
    const WeightsStudyLoad loaded = LoadWeightsStudy(dir, study, box);
    if (!loaded) {
        box.PrintAllBut({});
        if (loaded.Refusal == WeightsStudyRefusal::NoAreaInfo) {
            PrintError(fmt::format("no CLIMOTLK file in {} for the areas SIMULATE.$$$ names",
                                   PrintablePath(dir)));
            SetExitCode(kExitMissing);
            return;
        }
        // An unusable SIMULATE.$$$ stops the engine with code 4 as well.
        const std::string problem = SimulateProblem(dir);
        if (!problem.empty()) {
            PrintError(problem);
        }
        SetExitCode(ExitStatus(WeightsRunCode::SettingsUnreadable));
        return;
    }
    if (!study.ColumnsBuilt) {
        BuildDefaultColumns(dir, study);
    }
    SavedPriorityOrder order;
    CalculationOutcome out;
    try {
        out = CalculateWeights(dir, study, SettingsOf(o), order, box);
    } catch (const EMissingClimate& e) {
        // The engine's code for a climate file it cannot read, as `weights` gives it.
        box.PrintAllBut({});
        PrintError(e.what());
        SetExitCode(ExitStatus(WeightsRunCode::ClimateHeaderUnreadable));
        return;
    }
    if (out.StudyInUse) {
        box.PrintAllBut({});
        SetExitCode(kExitStudyInUse);
        return;
    }
    if (out.Prepared) {
        box.PrintAllBut({});
        if (!o.quiet) {
            for (const char* name : {kDefinitionFileName, kReadableDefinitionFileName}) {
                fmt::print(
                    "Written: {}\n",
                    Printable(fs::absolute(StudyFile(dir, name)).lexically_normal().string()));
            }
        }
        return;
    }
    if (!out.EngineRun) {
        // Stopped before the engine, with the code the engine gives for the
        // same fault.
        box.PrintAllBut({});
        SetExitCode(ExitStatus(out.Result.code));
        return;
    }
    if (HasWeights(out.Result.code)) {
        box.PrintAllBut(ConstraintReport(out.Result.usedCount, out.Result.definedCount));
        PrintResult(dir, o.method, out.Result, out.WeightsText, o.quiet);
    } else {
        box.PrintAllBut({});
        ExplainResult(dir, out.Result.code, SimulateAreas(dir));
    }
    if (out.Result.code == WeightsRunCode::DistributionNotFitted) {
        // The constraints the priority dialog would show in red.
        const RankResult ranked = RankConstraints(study.Table);
        for (int k : out.FailedRanks) {
            if (k >= 1 && k <= static_cast<int>(ranked.Ranked.size())) {
                const RankedConstraint& c = ranked.Ranked[static_cast<std::size_t>(k - 1)];
                PrintError(
                    fmt::format("Distribution not fitted: {:>2}) {}#{:02}", k, c.Area, c.Position));
            }
        }
    }
    SetExitCode(ExitStatus(out.Result.code));
}

// The example archive, looked for where the desktop program looks: next to
// this executable, in the installation's data folder, in the user's data
// folder. Raises EFileError (missing) naming the places when none holds it.
fs::path ExampleArchive() {
    const std::vector<fs::path> candidates =
        ExamplesFolderCandidatesFromEnvironment(ProgramDirectory());
    std::error_code ec;
    for (const fs::path& folder : candidates) {
        const fs::path archive = folder / kExampleArchive;
        if (fs::is_regular_file(archive, ec)) {
            return archive;
        }
    }
    std::string places;
    for (const fs::path& folder : candidates) {
        places += (places.empty() ? "" : ", ") + folder.string();
    }
    throw EFileError(
        fmt::format("Cannot find the example archive {} in {}", kExampleArchive, places),
        FileFault::Missing);
}

// True when `dir` holds a file of a study: setting up the example there would
// overwrite it.
bool HoldsStudyFiles(const fs::path& dir) {
    static constexpr std::string_view kStudyPrefixes[] = {"SIMULATE.", "CLIMATE.",  "CLIMOTLK.",
                                                          "ASCIDATA.", "VEZOZUVA.", "LINPUSER."};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = ToUpper(entry.path().filename().string());
        for (const std::string_view prefix : kStudyPrefixes) {
            if (name.starts_with(prefix)) {
                return true;
            }
        }
    }
    return false;
}

void SetUpExample(EngineOptions o, const std::string& target, bool force) {
    fs::path dir = target;
    if (dir.empty()) {
        dir = "TessaretExample";
        for (int n = 2; fs::exists(dir); ++n) {
            dir = "TessaretExample" + std::to_string(n);
        }
    }
    if (!force && fs::is_directory(dir) && HoldsStudyFiles(dir)) {
        PrintError(fmt::format("{} already holds a study; the example would overwrite it. Give "
                               "another directory, or --force to overwrite.",
                               PrintablePath(dir)));
        SetExitCode(kExitUnwritable);
        return;
    }
    const fs::path archive = ExampleArchive();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        throw EFileError("Cannot create the directory " + dir.string(), FileFault::Unwritable);
    }
    const ZipExtraction x = ExtractZip(archive, dir);
    if (!x.archiveProblem.empty()) {
        throw EFileError(fmt::format("{}: {}", archive.string(), x.archiveProblem));
    }
    if (x.failed > 0) {
        throw EFileError(fmt::format("{} of {} entries could not be extracted; the first: {}",
                                     x.failed, x.entries, FirstFailureText(archive, x)),
                         FileFault::Unwritable);
    }
    if (x.extracted == 0) {
        throw EFileError(archive.string() + ": no files to extract");
    }
    if (!o.quiet) {
        fmt::print("{} files extracted into {}\n", x.extracted, PrintablePath(dir));
    }
    o.dir = dir.string();
    Calculate(o);
}

void AddCommon(CLI::App* command, EngineOptions& o) {
    command
        ->add_option("--max-optima", o.maxOptima,
                     "maximum number of optimum solutions to consider (default 1000)")
        ->check(CLI::Range(1, 100000));
    command
        ->add_option("--max-solutions", o.maxSolutions,
                     "maximum number of solutions to search for optima (default 10000)")
        ->check(CLI::Range(1, 1000000));
    command->add_flag("--samples", o.samples, "write Samples.$$$");
    command->add_flag("--quiet,-q", o.quiet, "print only the years and their weights");
}

void AddDir(CLI::App* command, EngineOptions& o) {
    command->add_option("--dir", o.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
}

// --method 1..6; a text that is no number says so.
void AddCalculateOptions(CLI::App* command, EngineOptions& o) {
    command
        ->add_option_function<std::string>(
            "--method",
            [&o](const std::string& text) {
                o.method = 0;
                ParseInteger(text, o.method);
            },
            MethodHelp())
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int method = 0;
                if (!ParseInteger(text, method)) {
                    return "'" + text + "' is not a number; give a method 1..6";
                }
                if (method < 1 || method > 6) {
                    return "there is no method " + text + "; give a method 1..6";
                }
                return {};
            },
            "1..6"));
    command->add_flag("--keep-definition", o.keepDefinition,
                      "keep the readable definition file as ClimOtlk.$$$");
    AddCommon(command, o);
}

} // namespace

void RegisterEngineCommands(CLI::App& app) {
    static EngineOptions weights;
    auto* w = app.add_subcommand(
        "weights", "compute the weights from the definition file ClimOtlk.$$$ of the study");
    AddDir(w, weights);
    AddCommon(w, weights);
    w->callback([] { Guarded([] { RunWeights(weights); }); });

    static EngineOptions calculate;
    auto* c = app.add_subcommand("calculate",
                                 "compute the weights as the weights window's Calculate Weights "
                                 "does, with the study's saved priorities and selections");
    AddDir(c, calculate);
    AddCalculateOptions(c, calculate);
    c->add_flag("--prepare-only", calculate.prepareOnly,
                "write the definition file ClimOtlk.$$$ (and its readable twin Cli$Otl$.$$$) as "
                "the run would, and stop; 'weights' then runs on it");
    c->callback([] { Guarded([] { Calculate(calculate); }); });

    static EngineOptions example;
    static std::string exampleDir;
    static bool force = false;
    auto* e = app.add_subcommand("example", "set up the example study in DIR and calculate it");
    e->add_option("DIR", exampleDir, "directory of the example (default: a new directory)");
    e->add_flag("--force", force, "overwrite a study already in DIR");
    AddCalculateOptions(e, example);
    e->callback([] { Guarded([] { SetUpExample(example, exampleDir, force); }); });
}

} // namespace tessaret::cli
