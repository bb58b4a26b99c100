// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moment rows of the distribution groups of a parametric weights run.
#include "engine/equations.h"

#include <span>
#include <vector>

namespace tessaret {

// Turns each group's provisional rows (consecutive, the first group from row 2)
// into moment rows of its fitted distribution. A group that cannot be fitted
// keeps its rows and gets its size negated; true when every group was fitted.
bool FitGroups(EquationRows& table, std::vector<int>& sizes, std::span<const int> kinds);

} // namespace tessaret
