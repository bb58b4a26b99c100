// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Constraint rows of a weights run. The weights of the J usable years sum to J,
// so the weighted probability of an event is the sum of the weights of the
// years in which it occurs, over J.
//
// Non-parametric: a statement P[lower < X <= upper] rel p becomes one row that
// counts the weights of the years in its class (or out of it for ">=" and ">").
// Parametric: the one-sided equality statements of a group fix points of the
// distribution of X; the fitted distribution's moments become the right-hand
// sides of the group's moment rows.
#include "engine/equations.h"
#include "engine/row_inputs.h"
#include "engine/samples.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tessaret {

// The variable of a statement or event type code: temperature for 1..10 (and
// event types 1, 101), precipitation otherwise.
SampleVariable VariableOfCode(int code);

// Both return false (a rejected row, nothing appended) when a probability lies
// outside 0..Scale, the code is not a statement in use, the sample holds fewer
// than 2 reference values or no usable year.
bool AddStatementRow(WeightEquations& table, const PeriodSample& sample,
                     const RowStatement& statement);
bool AddStatementRow(LpEquations& table, const PeriodSample& sample, const RowStatement& statement);

// Provisional row of a group member: the sample values themselves, the
// threshold and the probability of not exceeding it. Rejected as above and
// when the statement is two-sided or not an equality.
bool AddQuantileRow(WeightEquations& table, const PeriodSample& sample,
                    const RowStatement& statement);
bool AddQuantileRow(LpEquations& table, const PeriodSample& sample, const RowStatement& statement);

// The groups in row order: by ascending largest definition-file line among
// their members (the group whose lowest-priority member ranks highest first).
struct OrderedGroups {
    std::vector<int> Sizes;   // in row order; FitGroups (group_fits.h) negates failed ones
    std::vector<int> Kinds;   // distribution code of each group's first member
    std::vector<int> Members; // slots in row order
};
// `lineOfSlot` and `codeOfSlot` are indexed by slot (entry 0 unused). Throws
// EInternalError when the group tables do not add up.
OrderedGroups OrderGroups(const GroupTable& groups, std::span<const int> lineOfSlot,
                          std::span<const int> codeOfSlot);

// The members of the failed groups, group after group in row order.
std::vector<int> FailedMembers(std::span<const int> sizes, std::span<const int> members);

} // namespace tessaret
