// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Calculate Weights" of the weights module without its window: the saved
// study state (SIMULATE.$$$, CLIMOTLK.<area>, MXDAREAS.$$$, PRIORITY.$$$,
// DSTRBTNS.$$$, LINPUSER.$$$), the ranking and grouping of the constraints,
// the definition files, the engine run, their clean-up and the messages of
// every result.
//
//   WeightsStudy study;
//   if (!LoadWeightsStudy(dir, study, box)) ... // the start message was shown
//   if (!study.ColumnsBuilt) BuildDefaultColumns(dir, study);
//   CalculationOutcome out = CalculateWeights(dir, study, settings, ordering, box);
//
// Messages reach the user through IMessageBox; the priority dialog through
// IPriorityOrdering (SavedPriorityOrder keeps the saved order).
#include "modules/weights/weights_study.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaret {

struct CalculationOutcome {
    bool EngineRun = false;  // false: stopped before the definition files
    bool StudyInUse = false; // another run held the study's lock: nothing was written
    bool Prepared = false;   // PrepareOnly: the definition files were written, no run
    // The engine's result; when stopped before the engine, the code the engine
    // gives for the same fault: no single objective event (6) or no constraint
    // to rank (1).
    ComputeResult Result;
    std::vector<int> FailedRanks;   // code 8: ranked numbers of the failed members
    std::string WeightsText;        // codes 0 and 7: VEZOZUVA.$$$ as this run wrote it
    std::vector<std::string> Shown; // every message shown, kind letter first
};

// The computation of "Calculate Weights": LP objective check, prioritise step,
// the study's lock (StudyLock; when another run holds it past a short wait,
// the StudyInUseMessage is shown and nothing is written), definition files,
// run, clean-up, messages. Raises EMissingClimate ("Internal Error: Missing
// CLIMATE." + area + " file!") for a used area without a climate file; an
// exception of the engine passes on, and the study's result files are then as
// they were before the run (the definition files are settled as after any
// run). The run's files (the engine's, the kept definition and the run
// record) are replaced together.
CalculationOutcome CalculateWeights(const std::filesystem::path& dir, WeightsStudy& study,
                                    const CalculationSettings& settings,
                                    IPriorityOrdering& ordering, IMessageBox& box);

// The two halves of CalculateWeights, for a window that comes back between
// them: the run (LP objective check, prioritise step, definition files, run,
// clean-up) and, once the engine has run, its report (result message,
// constraint report and, for code 8, the priority dialog again with the
// failed members).
// `runEngine`, when given, runs the engine call it is handed (a window runs it
// beside its event loop); otherwise the call runs in place.
using EngineRunner = std::function<ComputeResult(const std::function<ComputeResult()>&)>;
CalculationOutcome RunCalculation(const std::filesystem::path& dir, WeightsStudy& study,
                                  const CalculationSettings& settings, IPriorityOrdering& ordering,
                                  IMessageBox& box, const EngineRunner& runEngine = {});
void ReportCalculation(WeightsStudy& study, const CalculationSettings& settings,
                       CalculationOutcome& outcome, IPriorityOrdering& ordering, IMessageBox& box);

} // namespace tessaret
