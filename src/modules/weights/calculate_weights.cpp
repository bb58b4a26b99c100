// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/calculate_weights.h"

#include "engine/run_definition.h"
#include "engine/weights_run.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/study_lock.h"

namespace tessaret {

namespace {

// Records every message shown, so that callers and tests see them in order.
class RecordingBox : public IMessageBox {
public:
    // Both references belong to the caller and must outlive the box.
    RecordingBox(IMessageBox& inner, std::vector<std::string>& shown)
        : inner_(inner), shown_(shown) {}
    using IMessageBox::Show;
    // Forwards without recording. Callers call Note with the text first to keep it in the outcome.
    // The using declaration keeps the base class's other Show overloads visible despite this
    // override.
    int Show(const MessageRequest& request) override { return inner_.Show(request); }
    void Note(const std::string& message) { shown_.push_back(message); }

private:
    IMessageBox& inner_;
    std::vector<std::string>& shown_;
};

// Ranks the selected constraints and lets the user order them; empty after a
// dimension warning.
std::vector<RankedConstraint> Prioritise(WeightsStudy& study, const std::vector<int>& failed,
                                         bool parametric, IPriorityOrdering& ordering,
                                         RecordingBox& box, ConstraintGroups& groups) {
    // When ranking fails, no ordering is asked for and the table is left unchanged.
    RankResult ranking = RankConstraints(study.Table);
    if (!ranking.Ok()) {
        box.Note(ranking.Message);
        // The dialog shows the message without its first character; the recorded copy keeps it
        // whole.
        box.Show("InternalErrorMessageDlgLoc", "Dimension Warning", ranking.Message.substr(1),
                 Symbol::StopHand, Buttons::OK);
        return {};
    }
    // The groups are cleared so that Order fills them from scratch.
    groups = ConstraintGroups{};
    ordering.Order(ranking.Ranked, failed, parametric, groups);
    WriteBackOrder(study.Table, ranking.Ranked);
    return ranking.Ranked;
}

} // namespace

CalculationOutcome RunCalculation(const std::filesystem::path& dir, WeightsStudy& study,
                                  const CalculationSettings& settings, IPriorityOrdering& ordering,
                                  IMessageBox& messages, const EngineRunner& runEngine) {
    CalculationOutcome out;
    RecordingBox box(messages, out.Shown);
    // This code stays in place when prioritising returns no constraints.
    out.Result.code = WeightsRunCode::EquationsNotSetUp;
    if (settings.LinearProgramming) {
        int designated = 0;
        for (int e = 1; e <= kEventEntryCount; ++e) {
            // Linear programming needs exactly one designated event to act as the objective.
            designated += IsDesignatedEvent(study.Events[static_cast<std::size_t>(e)].Record.Code);
        }
        if (designated != 1) {
            const std::string text =
                "Objective function is undefined!\r\rWeights computation aborted!";
            box.Note(text);
            box.Show("ObjctvFunctionErrMsgDlgLoc", "Linear Programming Error", text,
                     Symbol::Information, Buttons::OK);
            out.Result.code = WeightsRunCode::InvalidObjectiveEvents;
            return out;
        }
    }
    ConstraintGroups groups;
    const std::vector<RankedConstraint> ranked =
        Prioritise(study, {}, settings.Parametric, ordering, box, groups);
    if (ranked.empty()) {
        return out;
    }

    RunDefinition run;
    run.Parametric = settings.Parametric;
    run.LinearProgramming = settings.LinearProgramming;
    run.AllYears = settings.AllYears;
    // Without parametric groups every ranked constraint is used. With them, only group members are
    // used.
    std::vector<bool> used(ranked.size(), !settings.Parametric);
    if (settings.Parametric) {
        for (std::size_t g = 0; g < groups.Members.size(); ++g) {
            run.GroupSizes.push_back(static_cast<int>(groups.Members[g].size()));
            for (int member : groups.Members[g]) {
                // Group members are 1-based positions in the ranked list. Any other value throws
                // before the run is built.
                if (member < 1 || member > static_cast<int>(ranked.size())) {
                    throw EInternalError("Internal Error: group member " + std::to_string(member) +
                                         " is not a ranked constraint!");
                }
                used[static_cast<std::size_t>(member - 1)] = true;
                run.GroupMembers.push_back(member);
            }
        }
    }
    // Adds an area once, in upper case, and returns its 1-based index in run.Areas. An area
    // without a climate file in the study throws.
    auto useArea = [&](const std::string& area) {
        if (IndexOfName(run.Areas, area) == 0) {
            if (IndexOfName(study.ClimateAreas, area) == 0) {
                throw EMissingClimate("Internal Error: Missing CLIMATE." + area + " file!");
            }
            run.Areas.push_back(ToUpper(area));
        }
        return IndexOfName(run.Areas, area);
    };
    for (std::size_t k = 0; k < ranked.size(); ++k) {
        const RankedConstraint& c = ranked[k];
        run.Ranked.push_back(
            {c.Statement, used[k] ? useArea(c.Area) : 0, c.Position, c.Distribution, used[k]});
    }
    for (int e = 1; e <= kEventEntryCount; ++e) {
        const EventEntry& entry = study.Events[static_cast<std::size_t>(e)];
        RunEvent& event = run.Events[static_cast<std::size_t>(e)];
        event.Record = entry.Record;
        if (!entry.Area.empty()) {
            // Without linear programming, an event only refers to an area already added by a
            // constraint; otherwise its number is 0.
            event.AreaNumber = settings.LinearProgramming ? useArea(entry.Area)
                                                          : IndexOfName(run.Areas, entry.Area);
        }
    }

    // One run at a time in a study: its files have fixed names.
    const std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
    if (!lock) {
        out.StudyInUse = true;
        const std::string text = StudyInUseMessage(dir);
        box.Note(text);
        ShowKindMessage(box, text);
        return out;
    }
    if (settings.PrepareOnly) {
        // Only the definition files, for a later `weights` run.
        WriteRunDefinition(dir, run);
        // EngineRun stays false, so CalculateWeights shows no report.
        out.Prepared = true;
        return out;
    }
    // The definition files stay in memory: the engine reads the definition
    // from there, and the readable twin is kept, or both deleted, with the
    // run's other files.
    const RunDefinitionTexts texts = DefinitionTextsOf(run);
    WeightsRunRequest request;
    request.Options.samplesWanted = settings.SamplesWanted;
    request.Options.maxOptima = settings.MaxOptima;
    request.Options.maxSolutions = settings.MaxSolutions;
    // The pointers refer to texts, which lives until return. The engine call below runs before
    // then.
    request.Definition = &texts.Definition;
    request.OwnsDefinition = true;
    request.Keep = settings.KeepDefinition ? &texts.Readable : nullptr;
    const auto engine = [&] {
        WeightsRunOutcome done = RunWeightsGeneration(dir, request);
        out.WeightsText = std::move(done.WeightsText);
        return done.Result;
    };
    // A supplied runner is handed the engine call to invoke; without one, the engine runs
    // directly.
    out.Result = runEngine ? runEngine(engine) : engine();
    out.EngineRun = true;
    if (out.Result.code == WeightsRunCode::DistributionNotFitted) {
        // The failed ranks are kept so that ReportCalculation can ask for a new order with them
        // marked.
        out.FailedRanks = out.Result.failedMembers;
    }
    return out;
}

void ReportCalculation(WeightsStudy& study, const CalculationSettings& settings,
                       CalculationOutcome& out, IPriorityOrdering& ordering,
                       IMessageBox& messages) {
    RecordingBox box(messages, out.Shown);
    // The result message comes first, then the constraint report, then any re-prioritisation.
    const std::string message = ResultMessage(out.Result, settings);
    if (!message.empty()) {
        box.Note(message);
        ShowKindMessage(box, message);
    }
    if (HasWeights(out.Result.code)) {
        const std::string report = ConstraintReport(out.Result.usedCount, out.Result.definedCount);
        box.Note(report);
        ShowKindMessage(box, report);
    }
    if (out.Result.code == WeightsRunCode::DistributionNotFitted) {
        ConstraintGroups again;
        // The groups from this second ordering are discarded. Only the new order written back to
        // the study table remains.
        Prioritise(study, out.FailedRanks, settings.Parametric, ordering, box, again);
    }
}

CalculationOutcome CalculateWeights(const std::filesystem::path& dir, WeightsStudy& study,
                                    const CalculationSettings& settings,
                                    IPriorityOrdering& ordering, IMessageBox& messages) {
    CalculationOutcome out = RunCalculation(dir, study, settings, ordering, messages);
    // Nothing is reported when the run stopped before the engine, since those paths have already
    // shown their own messages.
    if (out.EngineRun) {
        ReportCalculation(study, settings, out, ordering, messages);
    }
    return out;
}

} // namespace tessaret
