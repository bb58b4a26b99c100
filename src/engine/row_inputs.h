// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the constraint rows need to know of a constraint and of the groups,
// without the statement record itself.
#include <cstdint>
#include <vector>

namespace tessaret {

// The fields of a constraint that its rows use.
struct RowStatement {
    int Code = 0; // 1..5 temperature, 11..15 precipitation
    std::int32_t LowerQuantProb = 0;
    std::int32_t UpperQuantProb = 0;
    std::int32_t Probability = 0;
};

// Distribution groups as the definition file gives them.
struct GroupTable {
    std::vector<int> Sizes;   // per group, 1..3
    std::vector<int> Members; // constraint slots, group after group
};

} // namespace tessaret
