#include "engine/compute_weights.h"

#include "engine/weights_run.h"

#include <algorithm>

namespace tessaret {

// The run itself lives in weights_run.cpp; this is the entry point the weights
// module and the command-line tool call. Limits below 1 would make the
// linear-programming search examine nothing, so they are raised to 1.
ComputeResult ComputeWeights(const std::filesystem::path& studyDir, const ComputeOptions& options) {
    const WeightsRunResult run =
        ComputeWeights(studyDir, options.samplesWanted, std::max(options.maxOptima, 1),
                       std::max(options.maxSolutions, 1));
    ComputeResult result;
    result.code = run.Code;
    result.solutionsSearched = run.SolutionsSearched;
    result.optimaAveraged = run.OptimaAveraged;
    result.usedCount = run.UsedCount;
    result.definedCount = run.DefinedCount;
    if (run.Code == kDistributionNotFitted) {
        result.failedMembers = run.FailedMembers;
    }
    return result;
}

} // namespace tessaret
