// weights, calculate, example: the weights computation of the weights module,
// without the desktop. The exit status follows the engine's result code.
#include "cli/commands.h"
#include "engine/compute_weights.h"
#include "engine/engine_files.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "foundation/study_lock.h"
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

struct EngineOptions {
    std::string dir = ".";
    int method = 2;
    bool samples = false;
    bool keepDefinition = false;
    std::int32_t maxOptima = 1000;
    std::int32_t maxSolutions = 10000;
};

// Messages as the weights module shows them, as plain text on stdout. A
// question is answered No, so that nothing follows it.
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
        fmt::print("{}\n", Printable(text));
        return (request.buttons & Buttons::OK) != 0 ? Result::OK : Result::No;
    }
};

// The weights of VEZOZUVA.$$$, year and weight, read by column.
void PrintWeights(const fs::path& dir) {
    const fs::path path = StudyFile(dir, kWeightsFileName);
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content) {
        throw EFileError("Cannot read " + path.string());
    }
    const std::vector<std::string> lines = SplitLines(*content);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        fmt::print("{} {}\n", Printable(Trim(Columns(line, 1, 6))),
                   Printable(Trim(Columns(line, 7, line.size()))));
    }
}

// The exit status of a computation: the result code's number 0..8 (70 is
// kept for a run that raised).
int ExitStatus(WeightsRunCode code) {
    return CodeNumber(code);
}

void ShowResult(IMessageBox& box, const ComputeResult& result,
                const CalculationSettings& settings) {
    const std::string message = ResultMessage(result, settings);
    if (!message.empty()) {
        ShowKindMessage(box, message);
    }
    if (HasWeights(result.code)) {
        ShowKindMessage(box, ConstraintReport(result.usedCount, result.definedCount));
    }
}

CalculationSettings SettingsOf(const EngineOptions& o) {
    CalculationSettings s;
    SetMethod(s, o.method);
    s.SamplesWanted = o.samples;
    s.KeepDefinition = o.keepDefinition;
    s.MaxOptima = o.maxOptima;
    s.MaxSolutions = o.maxSolutions;
    return s;
}

// Runs `body`, turning its exceptions into exit status 70.
template <typename F> void Guarded(F body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        fmt::print(stderr, "tessaret-cli: {}\n", Printable(e.what()));
        SetExitCode(kExitInternal);
    }
}

void RunWeights(const EngineOptions& o) {
    Guarded([&] {
        const fs::path dir = o.dir;
        PrintedMessages box;
        const std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
        if (!lock) {
            ShowKindMessage(box, StudyInUseMessage(dir));
            SetExitCode(kExitStudyInUse);
            return;
        }
        ComputeOptions options;
        options.samplesWanted = o.samples;
        options.maxOptima = o.maxOptima;
        options.maxSolutions = o.maxSolutions;
        const ComputeResult result = ComputeWeights(dir, options);
        ShowResult(box, result, SettingsOf(o));
        if (HasWeights(result.code)) {
            PrintWeights(dir);
        }
        SetExitCode(ExitStatus(result.code));
    });
}

void Calculate(const EngineOptions& o) {
    const fs::path dir = o.dir;
    PrintedMessages box;
    WeightsStudy study;
    if (!LoadWeightsStudy(dir, study, box)) {
        SetExitCode(ExitStatus(WeightsRunCode::SettingsUnreadable)); // as the engine reports them
        return;
    }
    if (!study.ColumnsBuilt) {
        BuildDefaultColumns(dir, study);
    }
    SavedPriorityOrder order;
    const CalculationOutcome out = CalculateWeights(dir, study, SettingsOf(o), order, box);
    if (out.StudyInUse) {
        SetExitCode(kExitStudyInUse);
        return;
    }
    if (!out.EngineRun) {
        // Stopped before the engine, with the code the engine gives for the
        // same fault.
        SetExitCode(ExitStatus(out.Result.code));
        return;
    }
    if (HasWeights(out.Result.code)) {
        PrintWeights(dir);
    }
    if (out.Result.code == WeightsRunCode::DistributionNotFitted) {
        // The constraints the priority dialog would show in red.
        const RankResult ranked = RankConstraints(study.Table);
        for (int k : out.FailedRanks) {
            if (k >= 1 && k <= static_cast<int>(ranked.Ranked.size())) {
                const RankedConstraint& c = ranked.Ranked[static_cast<std::size_t>(k - 1)];
                fmt::print("Distribution not fitted: {:>2}) {}#{:02}\n", k, Printable(c.Area),
                           c.Position);
            }
        }
    }
    SetExitCode(ExitStatus(out.Result.code));
}

void SetUpExample(EngineOptions o, const std::string& target) {
    Guarded([&] {
        fs::path dir = target;
        if (dir.empty()) {
            dir = "TessaretExample";
            for (int n = 2; fs::exists(dir); ++n) {
                dir = "TessaretExample" + std::to_string(n);
            }
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir)) {
            throw EFileError("Cannot create the directory " + dir.string());
        }
        const fs::path archive = ProgramDirectory() / "EXAMPLES DATA" / kExampleArchive;
        if (!fs::exists(archive)) {
            throw EFileError("Cannot find the example archive " + archive.string());
        }
        const ui::ZipExtraction x = ui::ExtractZip(archive, dir);
        if (x.failed > 0) {
            throw EFileError(fmt::format("{} of {} entries could not be extracted; the first: {}",
                                         x.failed, x.entries, ui::FirstFailureText(archive, x)));
        }
        if (x.extracted == 0) {
            throw EFileError(archive.string() + ": no files to extract");
        }
        fmt::print("{} files extracted into {}\n", x.extracted, Printable(dir.string()));
        o.dir = dir.string();
        Calculate(o);
    });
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
}

void AddDir(CLI::App* command, EngineOptions& o) {
    command->add_option("--dir", o.dir, "study directory (default: the current directory)")
        ->check(CLI::ExistingDirectory);
}

void AddCalculateOptions(CLI::App* command, EngineOptions& o) {
    command
        ->add_option("--method", o.method,
                     "1, 2 least squares (all years, all constraints possible), 3 linear "
                     "programming; 4..6 the same with distributions (default 2)")
        ->check(CLI::Range(1, 6));
    command->add_flag("--keep-definition", o.keepDefinition,
                      "keep the readable definition file as ClimOtlk.$$$");
    AddCommon(command, o);
}

} // namespace

void RegisterEngineCommands(CLI::App& app) {
    static EngineOptions weights;
    auto* w = app.add_subcommand("weights", "compute the weights from ClimOtlk.$$$ of the study");
    AddDir(w, weights);
    AddCommon(w, weights);
    w->callback([] { RunWeights(weights); });

    static EngineOptions calculate;
    auto* c = app.add_subcommand(
        "calculate", "what Calculate Weights does, with the saved priorities and selections");
    AddDir(c, calculate);
    AddCalculateOptions(c, calculate);
    c->callback([] { Guarded([] { Calculate(calculate); }); });

    static EngineOptions example;
    static std::string exampleDir;
    auto* e = app.add_subcommand("example", "set up the example study in DIR and calculate it");
    e->add_option("DIR", exampleDir, "directory of the example (default: a new directory)");
    AddCalculateOptions(e, example);
    e->callback([] { SetUpExample(example, exampleDir); });
}

} // namespace tessaret::cli
