// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights module's "MXDAREAS.$$$", "PRIORITY.$$$" and "DSTRBTNS.$$$" of the seed study
// (seed_study.h): both areas picked, their statements in use listed in the
// order of the area information files, the first four of each selected.
#include "constraints/area_info_file.h"
#include "constraints/mixed_areas_file.h"
#include "constraints/priority_table.h"
#include "support/seed_study.h"

#include <filesystem>
#include <vector>

namespace tessaret::testing {

inline WeightsPriorities SeedWeightsTable(const std::filesystem::path& dir) {
    std::vector<PickedArea> picked;
    for (const char* area : kSeedAreas) {
        const auto info = ReadAreaInfoFile(dir, area);
        PickedArea a;
        a.Name = area;
        for (int p = 1; p <= kPositionCount && info; ++p) {
            const ProbStatement& s = info->Constraints[static_cast<std::size_t>(p)];
            if (InUse(s.Code)) {
                a.List.push_back({s, p, a.List.size() < 4});
            }
        }
        a.Distributions[1] = 1;
        a.Distributions[2] = 1;
        picked.push_back(a);
    }
    WeightsPriorities table;
    table.SetAreas(picked);
    DefaultPriorities(table);
    return table;
}

// Needs the area information files of the seed study in `dir`.
inline void WriteSeedWeightsFiles(const std::filesystem::path& dir) {
    WeightsPriorities table = SeedWeightsTable(dir);
    WriteMixedAreas(dir, {kSeedAreas[0], kSeedAreas[1]});
    WritePriorities(dir, table);
    WriteDistributions(dir, table);
}

} // namespace tessaret::testing
