// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_definition.h"

#include "engine/definition_file.h"

#include <utility>

namespace tessaret {

namespace {

// Converts the run into the definition writer's input. The k-th entry of Ranked gets rank k (the
// first is 1). Events are copied for positions 1..100 only, each with its record and area number.
DefinitionInput InputOf(const RunDefinition& run) {
    DefinitionInput in;
    in.Areas = run.Areas;
    int rank = 0;
    for (const RunConstraint& c : run.Ranked) {
        ++rank;
        in.Ranked.push_back({c.Statement, c.AreaNumber, c.Position, c.Distribution, rank, c.Used});
    }
    in.GroupSizes = run.GroupSizes;
    in.GroupMembers = run.GroupMembers;
    for (int e = 1; e <= 100; ++e) {
        const RunEvent& event = run.Events[static_cast<std::size_t>(e)];
        in.Events[static_cast<std::size_t>(e)] = {event.Record, event.AreaNumber};
    }
    // The run's Parametric flag becomes the writer's Distributions flag.
    in.Distributions = run.Parametric;
    in.LinearProgramming = run.LinearProgramming;
    in.AllYears = run.AllYears;
    return in;
}

} // namespace

void WriteRunDefinition(const std::filesystem::path& dir, const RunDefinition& run) {
    WriteDefinitionFiles(dir, InputOf(run));
}

RunDefinitionTexts DefinitionTextsOf(const RunDefinition& run) {
    // Uses the same conversion as WriteRunDefinition, so the kept texts and the written files
    // start from one input.
    auto [definition, readable] = DefinitionAndReadableTexts(InputOf(run));
    return {std::move(definition), std::move(readable)};
}

} // namespace tessaret
