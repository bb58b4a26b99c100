// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's definition file of the seed study (seed_study.h): a
// least-squares run over the statements in use of both areas, in the order of
// their area information files, with the objective events of LINPUSER.$$$.
#include "constraints/area_info_file.h"
#include "constraints/objective_events.h"
#include "engine/definition_file.h"
#include "support/seed_study.h"

#include <filesystem>

namespace tessaret::testing {

// Needs the area information and event files of the seed study in `dir`.
// `method` 1..6 as the weights module numbers them.
inline void WriteSeedDefinition(const std::filesystem::path& dir, int method = 2) {
    DefinitionInput in;
    in.Areas = {kSeedAreas[0], kSeedAreas[1]};
    for (int a = 1; a <= 2; ++a) {
        const auto info = ReadAreaInfoFile(dir, in.Areas[static_cast<std::size_t>(a - 1)]);
        for (int rank = 1; info && rank <= kPositionCount; ++rank) {
            for (int p = 1; p <= kPositionCount; ++p) {
                const ProbStatement& s = info->Constraints[static_cast<std::size_t>(p)];
                if (info->Priorities[static_cast<std::size_t>(p)] == rank && InUse(s.Code)) {
                    in.Ranked.push_back({s, a, p, 0, static_cast<int>(in.Ranked.size()) + 1, true});
                }
            }
        }
    }
    in.LinearProgramming = method == 3 || method == 6;
    in.Distributions = method >= 4;
    in.AllYears = method == 1 || method == 4;
    if (in.Distributions) {
        // one two-member normal group of the first two temperature statements
        in.Ranked[0].DistributionCode = 1;
        in.Ranked[1].DistributionCode = 1;
        in.GroupSizes = {2};
        in.GroupMembers = {1, 2};
    }
    const EventTable events = ReadObjectiveEvents(dir);
    for (std::size_t e = 1; e <= kDefinitionEvents; ++e) {
        const EventEntry& entry = events[e];
        int area = 0;
        for (std::size_t a = 0; a < in.Areas.size(); ++a) {
            if (entry.Area == in.Areas[a]) {
                area = static_cast<int>(a) + 1;
            }
        }
        in.Events[e] = {entry.Record, area};
    }
    WriteDefinitionFiles(dir, in);
}

} // namespace tessaret::testing
