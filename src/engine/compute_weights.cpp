// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compute_weights.h"

#include "climate/climate_file.h"
#include "constraints/objective_events.h"
#include "engine/definition_file.h"
#include "engine/engine_files.h"
#include "engine/event_indicators.h"
#include "engine/run_equations.h"
#include "engine/samples.h"
#include "foundation/files.h"

#include <algorithm>

namespace tessaret {

namespace {

// Both constraints and period events go through this helper. The same start and end day, month and
// year offset therefore always give the same start and end days.
PeriodDays PeriodOf(const ProbStatement& s) {
    return StatementPeriodDays(s.StartDay, s.StartMonth, s.EndDay, s.EndMonth, s.YearOffset);
}

// A sample is identified by the period's start and end day, the reference begin and end years
// (through OffsetToYear) and the area number. Each is narrowed to int16.
SampleKey KeyOf(const ProbStatement& s, int area) {
    const PeriodDays p = PeriodOf(s);
    return {p.Start, p.End, static_cast<std::int16_t>(OffsetToYear(s.RefBeginOffset)),
            static_cast<std::int16_t>(OffsetToYear(s.RefEndOffset)),
            static_cast<std::int16_t>(area)};
}

// Types 1..10, as UndesignatedType returns them, read temperature, and every other type reads
// precipitation. This matches the split VariableOfCode makes in constraint_rows.cpp.
SampleVariable VariableOfStatement(int code) {
    const int type = UndesignatedType(code);
    return type >= 1 && type <= 10 ? SampleVariable::Temperature : SampleVariable::Precipitation;
}

} // namespace

// The run of the weights computation: the settings and the definition file,
// the climate headers, the usable years, the samples, one row per statement,
// the solver and the result files.
ComputeResult ComputeWeights(const std::filesystem::path& dir, const ComputeOptions& options) {
    // Commit is reached only when the inner run returns normally, so an exception leaves the
    // collected files uncommitted. A failure code still commits whatever files were put before it.
    FileGeneration files(dir);
    const ComputeResult result = ComputeWeights(dir, options, files);
    files.Commit();
    return result;
}

ComputeResult ComputeWeights(const std::filesystem::path& dir, const ComputeOptions& options,
                             FileGeneration& files, const std::string* definition,
                             DefinitionFile* readOut) {
    const bool samplesWanted = options.samplesWanted;
    const int maxOptima = std::max(options.maxOptima, 1);
    const int maxSolutions = std::max(options.maxSolutions, 1);
    ComputeResult result;
    // When `definition` is null the study's own definition file is read. An empty optional ends
    // the run with code 4 before any file is put.
    const std::optional<DefinitionFile> read = ReadDefinitionFile(dir, definition);
    if (!read) {
        result.code = WeightsRunCode::SettingsUnreadable;
        return result;
    }
    const DefinitionFile& f = *read;
    // The copy is made only after a successful read, so on code 4 the caller's object is left
    // unchanged.
    if (readOut != nullptr) {
        *readOut = f;
    }
    // The method is recorded before the later checks, so it is reported with every failure code
    // except 4.
    result.method = f.Method;
    const int areaCount = static_cast<int>(f.Areas.size());
    if (areaCount > MaxRunAreas) {
        result.code = WeightsRunCode::TooManyAreas;
        return result;
    }
    // There is one range per area, in the order of f.Areas, so a 1-based area number minus 1 finds
    // its range. The first unreadable header stops the run with code 3.
    std::vector<AreaDataRange> ranges;
    for (const std::string& area : f.Areas) {
        TDate first;
        TDate last;
        if (!ReadClimateHeader(dir, area, first, last)) {
            result.code = WeightsRunCode::ClimateHeaderUnreadable;
            return result;
        }
        ranges.push_back({first.DayNumber, last.DayNumber});
    }
    // Clamping keeps the 1-based SeriesSelected index in range; a negative count gives no years
    // and so code 5. Only a flag equal to exactly 1 counts as selected.
    const int possible = std::clamp(f.Window.NoFrcstsPssbl, 0, MaxHistoricalYears);
    int selected = 0;
    for (int i = 1; i <= possible; ++i) {
        selected += f.Window.SeriesSelected[static_cast<std::size_t>(i)] == 1 ? 1 : 0;
    }
    if (selected == 0) {
        result.code = WeightsRunCode::NoYearSelected;
        return result;
    }

    std::vector<int> order;
    // Only linear programming uses the objective events. For least squares `order` stays empty, so
    // no period events take part. Table entries are 1-based, and an event with area number below 1
    // gets an empty area name.
    if (f.LinearProgramming) {
        EventTable table;
        for (int e = 1; e <= kDefinitionEvents; ++e) {
            EventEntry& entry = table[static_cast<std::size_t>(e)];
            entry.Record = f.Events[static_cast<std::size_t>(e)];
            const int area = f.EventAreas[static_cast<std::size_t>(e)];
            entry.Area = area >= 1 ? f.Areas[static_cast<std::size_t>(area - 1)] : std::string();
        }
        const auto evaluation = ObjectiveEvaluationOrder(table);
        if (!evaluation) {
            result.code = WeightsRunCode::InvalidObjectiveEvents;
            return result;
        }
        order = *evaluation;
    }
    result.definedCount = f.ConstraintCount;

    // The constraints in slot order: the slots of the file, ascending. A
    // parametric file keeps the slots of the full ranked list, so they need not
    // be 1..n.
    std::vector<int> slots;
    // Slots are collected only where Defined is set. sampleOfSlot and the periods below are filled
    // in this ascending slot order.
    for (int s = 1; s <= kDefinitionSlots; ++s) {
        if (f.BySlot[static_cast<std::size_t>(s)].Defined) {
            slots.push_back(s);
        }
    }
    // Period events are taken in evaluation order. One without an area stops the run with code 1
    // before any climate data is read.
    std::vector<int> periodEvents;
    for (int e : order) {
        if (IsPeriodEvent(f.Events[static_cast<std::size_t>(e)].Code)) {
            // A period event needs the data of an area.
            if (f.EventAreas[static_cast<std::size_t>(e)] < 1) {
                result.code = WeightsRunCode::EquationsNotSetUp;
                return result;
            }
            periodEvents.push_back(e);
        }
    }

    // Each constraint and each period event contributes its area number and day span.
    // FindUsableYears weighs these against the selection window and the areas' data ranges.
    std::vector<AreaPeriod> periods;
    for (int s : slots) {
        const DefinitionConstraint& c = f.BySlot[static_cast<std::size_t>(s)];
        const PeriodDays p = PeriodOf(c.Statement);
        periods.push_back({c.AreaNumber, p.Start, p.End});
    }
    for (int e : periodEvents) {
        const PeriodDays p = PeriodOf(f.Events[static_cast<std::size_t>(e)]);
        periods.push_back({f.EventAreas[static_cast<std::size_t>(e)], p.Start, p.End});
    }
    const UsableYearList usable = FindUsableYears(f.Window, periods, ranges);
    result.usableYears = usable.Count();

    SampleTable samples;
    // The table is indexed by slot 1..kDefinitionSlots, and slots that are not defined keep 0. The
    // rows refer to samples only through this table and sampleOfEvent.
    std::vector<int> sampleOfSlot(kDefinitionSlots + 1, 0);
    for (int s : slots) {
        const DefinitionConstraint& c = f.BySlot[static_cast<std::size_t>(s)];
        sampleOfSlot[static_cast<std::size_t>(s)] = samples.FindOrAddSample(
            KeyOf(c.Statement, c.AreaNumber), VariableOfStatement(c.Statement.Code));
    }
    std::vector<int> sampleOfEvent(kDefinitionEvents + 1, 0);
    for (int e : periodEvents) {
        const ProbStatement& event = f.Events[static_cast<std::size_t>(e)];
        sampleOfEvent[static_cast<std::size_t>(e)] =
            samples.FindOrAddSample(KeyOf(event, f.EventAreas[static_cast<std::size_t>(e)]),
                                    VariableOfStatement(event.Code));
    }
    // This is called once, after every sample of the constraints and period events has been
    // registered, so all of them are filled from the same usable-year list.
    ReadPeriodMeans(samples, usable, areaCount, StudyClimateOpener(dir, f.Areas));
    // The samples file is put before the rows are built, so it is kept even when the run later
    // fails with code 1 or 8.
    if (samplesWanted) {
        files.Put(kSamplesFileName, SamplesFileText(samples, f.Areas));
    }

    RunRowsInput rows;
    rows.LinearProgramming = f.LinearProgramming;
    rows.Distributions = f.Distributions;
    rows.AllYears = f.AllYears;
    // There is one entry per definition-file line, in line order. The parallel vectors are all
    // indexed by line. The area name uses AreaNumber - 1 because area numbers are 1-based.
    for (int slot : f.SlotOfLine) {
        const DefinitionConstraint& c = f.BySlot[static_cast<std::size_t>(slot)];
        rows.Lines.push_back({c.Statement.Code, c.Statement.LowerQuantProb,
                              c.Statement.UpperQuantProb, c.Statement.Probability});
        rows.SampleOfLine.push_back(sampleOfSlot[static_cast<std::size_t>(slot)]);
        rows.SlotOfLine.push_back(slot);
        rows.AreaOfLine.push_back(f.Areas[static_cast<std::size_t>(c.AreaNumber - 1)]);
        rows.AreaSlotOfLine.push_back(c.AreaSlot);
        rows.DistributionOfLine.push_back(c.DistributionCode);
    }
    rows.Groups = {f.GroupSizes, f.GroupMembers};

    RunEquations equations(std::move(rows), usable);
    const RunEquations::Rows built = equations.BuildRows(samples);
    std::vector<float> objective;
    bool eventsOk = true;
    // Indicators are evaluated for FitFailed rows as well. The checks below then give code 8
    // precedence over a failed objective.
    if (f.LinearProgramming && built != RunEquations::Rows::Rejected) {
        const auto indicators =
            EventIndicators(f.Events, order, sampleOfEvent, samples, usable.Count());
        eventsOk = indicators.has_value();
        if (indicators) {
            objective = indicators->ObjectiveVector;
        }
    }
    if (built == RunEquations::Rows::FitFailed) {
        result.code = WeightsRunCode::DistributionNotFitted;
        result.failedMembers = equations.FailedMembers();
        return result;
    }
    if (built == RunEquations::Rows::Rejected || !eventsOk) {
        result.code = WeightsRunCode::EquationsNotSetUp;
        return result;
    }
    // Solve receives the collected files. The run reports 7 when the solution's code equals
    // OptimaAveraged's number and 0 otherwise.
    RunSolution solution = equations.Solve(files, f.Window, objective, maxOptima, maxSolutions);
    result.code = solution.Code == CodeNumber(WeightsRunCode::OptimaAveraged)
                      ? WeightsRunCode::OptimaAveraged
                      : WeightsRunCode::Computed;
    result.solutionsSearched = solution.SolutionsSearched;
    result.optimaAveraged = solution.OptimaAveraged;
    result.usedCount = solution.UsedCount;
    result.lineUsed = std::move(solution.LineUsed);
    result.lineMet = std::move(solution.LineMet);
    return result;
}

} // namespace tessaret
