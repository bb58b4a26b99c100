// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a computation hands to the definition file writer, in terms that do not
// depend on the weights module's tables (its ranked-constraint record and the
// definition writer's share a name, so the two are kept in separate units).
#include "foundation/one_based.h"
#include "outlooks/prob_statement.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

struct RunConstraint {
    ProbStatement Statement;
    int AreaNumber = 0;   // 1-based into RunDefinition::Areas
    int Position = 0;     // constraint position in its area, 1..100
    int Distribution = 0; // 0..9
    bool Used = true;     // a parametric run uses only group members
};

struct RunEvent {
    ProbStatement Record;
    int AreaNumber = 0; // 0 for composite and empty entries
};

struct RunDefinition {
    std::vector<std::string> Areas;
    std::vector<RunConstraint> Ranked; // rank k = index + 1
    std::vector<int> GroupSizes;
    std::vector<int> GroupMembers; // ranks, group after group
    OneBased<RunEvent, 100> Events;
    bool Parametric = false;
    bool LinearProgramming = false;
    bool AllYears = false;
};

// Writes ClimOtlk.$$$ and Cli$Otl$.$$$ (EBadCallIntErr / EFileError as the
// writer raises them).
void WriteRunDefinition(const std::filesystem::path& dir, const RunDefinition& run);

// The texts of ClimOtlk.$$$ (for the engine) and Cli$Otl$.$$$ (for people),
// for a run that keeps them in memory until its files are replaced together.
struct RunDefinitionTexts {
    std::string Definition;
    std::string Readable;
};
RunDefinitionTexts DefinitionTextsOf(const RunDefinition& run);

} // namespace tessaret
