// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Groups of one-sided equality statements for the parametric methods.
//
// API overview
//   IsGroupable(statement)             code 3 or 13 with an open lower or upper end
//   ConstraintGroups                   group number per ranked constraint (0 none, +g
//                                      contiguous, -g separated), sizes, members (ranked
//                                      numbers 1..K in rank order) and allowed distributions
//   BuildGroups(ranked, display)       groups of the ranked constraints; `display` lists the
//                                      ranked numbers (1..K) in their current display order
//   CheckGroups(groups, display)       renews the signs after a reordering
//   AllowedDistributions(size, code)   the distribution codes a group of that size allows
#include "constraints/distribution_codes.h"
#include "constraints/priority_table.h"

#include <string>
#include <vector>

namespace tessaret {

bool IsGroupable(const ProbStatement& statement);

struct ConstraintGroups {
    std::vector<int> GroupOf;              // per ranked constraint k (index k-1)
    std::vector<int> Sizes;                // per group g (index g-1)
    std::vector<std::vector<int>> Members; // per group: ranked numbers in rank order
    std::vector<DstrbtnSet> Allowed;       // per ranked constraint
    int Count() const { return static_cast<int>(Sizes.size()); }
};

// Raises EBadCallIntErr when `display` is not a permutation of 1..K.
ConstraintGroups BuildGroups(const std::vector<RankedConstraint>& ranked,
                             const std::vector<int>& display);

void CheckGroups(ConstraintGroups& groups, const std::vector<int>& display);

// Temperature equalities (code 3): size 2 No2, DE2; size 3 Ga3. Precipitation
// equalities (code 13): size 1 Ex1, CS1; size 2 No2, Ga2, LN2, LG2, DE2;
// size 3 Ga3, LG3. Anything else allows nothing.
DstrbtnSet AllowedDistributions(int groupSize, int code);

} // namespace tessaret
