#pragma once
// One weights computation: from the definition file and the settings of a
// study to one weight per usable historical year in VEZOZUVA.$$$.
#include <filesystem>
#include <vector>

namespace tessaret {

// Result codes of a run.
enum WeightsRunCode : int {
    kWeightsComputed = 0,
    kEquationsNotSetUp = 1,
    kTooManyAreas = 2,
    kClimateHeaderUnreadable = 3,
    kDefinitionUnreadable = 4,
    kNoYearSelected = 5,
    kInvalidObjectiveEvents = 6,
    kOptimaAveraged = 7,
    kDistributionNotFitted = 8,
};

struct WeightsRunResult {
    int Code = kWeightsComputed;
    int SolutionsSearched = 0; // linear programming only
    int OptimaAveraged = 0;
    int UsedCount = 0;              // constraints in the final solution
    int DefinedCount = 0;           // constraints in the definition file
    std::vector<int> FailedMembers; // code 8: the slots of the groups not fitted
};

// Reads SIMULATE.$$$, CLIMOTLK.$$$ and the climate files of `dir`; writes
// EQUATION.$$$ and VEZOZUVA.$$$ there (and Samples.$$$ when wanted). Solver
// failures (EInternalError), input/output errors and malformed definition
// lines are raised, not turned into codes.
WeightsRunResult ComputeWeights(const std::filesystem::path& dir, bool samplesWanted, int maxOptima,
                                int maxSolutions);

} // namespace tessaret
