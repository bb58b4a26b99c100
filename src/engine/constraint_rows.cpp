// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/constraint_rows.h"

#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace tessaret {

// A code above 100 loses 100 before the type test. For example, 103 becomes 3 and reads
// temperature, while 112 becomes 12 and reads precipitation.
SampleVariable VariableOfCode(int code) {
    const int type = code > 100 ? code - 100 : code;
    return type >= 1 && type <= 10 ? SampleVariable::Temperature : SampleVariable::Precipitation;
}

namespace {

// Scale() is the fixed-point value of probability 1, and both ends are accepted. For example, 0
// means probability 0 and Scale() means probability 1.
bool InZeroToScale(std::int32_t p) {
    return p >= 0 && p <= Scale();
}

// Only the raw codes 1..5 and 11..15 pass, so any code above 100 is refused here even though
// VariableOfCode would map it.
bool InUseCode(int code) {
    return (code >= 1 && code <= 5) || (code >= 11 && code <= 15);
}

// The checks every row makes before it is built.
bool Acceptable(const RowStatement& s, const PeriodSample& sample, int years) {
    // Every probability must lie in 0..Scale() and the code must be in use. The sample must have
    // exactly `years` values and the reference at least two, all of them finite. Any failure
    // leaves the table untouched, because the callers return before adding.
    if (!InZeroToScale(s.LowerQuantProb) || !InZeroToScale(s.UpperQuantProb) ||
        !InZeroToScale(s.Probability) || !InUseCode(s.Code)) {
        return false;
    }
    const SampleVariable v = VariableOfCode(s.Code);
    auto finite = [](const std::vector<float>& values) {
        return std::all_of(values.begin(), values.end(), [](float x) { return std::isfinite(x); });
    };
    // A value that is not a number would enter the row unnoticed: refuse it.
    return years > 0 && sample.RefCount >= 2 && sample.Has(v) &&
           static_cast<int>(sample.Sample(v).size()) == years &&
           static_cast<int>(sample.Reference(v).size()) >= 2 && finite(sample.Sample(v)) &&
           finite(sample.Reference(v));
}

// The division is done in long double and narrowed to float only at the end. For example, half of
// Scale() with 30 years gives 15.
float FractionOfYears(std::int32_t probability, int years) {
    return static_cast<float>(static_cast<long double>(probability) / Scale() * years);
}

// 1 for every year in the class ("<", "<=", "=") or out of it (">=", ">"), and
// the right-hand side: p J, or (1 - p) J for the years out of class.
struct CountingRow {
    std::vector<float> Years;
    float RightHandSide = 0;
};

// Class bounds come from the two quantile probabilities applied to the reference values. Each
// sample year scores 1 when its membership differs from outOfClass. For ">=" with p at 0.3 of
// Scale() and 20 years, the row counts years out of class with right-hand side 0.7 × 20 = 14.
CountingRow Counting(const PeriodSample& sample, const RowStatement& s, RowRelation relation,
                     int years) {
    const SampleVariable v = VariableOfCode(s.Code);
    const ClassRange range = ClassBounds(s.LowerQuantProb, s.UpperQuantProb, sample.Reference(v),
                                         v == SampleVariable::Precipitation);
    const bool outOfClass = relation == RowRelation::AtLeast || relation == RowRelation::Greater;
    CountingRow row;
    row.Years.reserve(static_cast<std::size_t>(years));
    for (float x : sample.Sample(v)) {
        row.Years.push_back(range.Contains(x) != outOfClass ? 1.0f : 0.0f);
    }
    row.RightHandSide = outOfClass ? FractionOfYears(Scale() - s.Probability, years)
                                   : FractionOfYears(s.Probability, years);
    return row;
}

} // namespace

// The relation picks both which years are counted and the slack kind. The row is added only after
// Acceptable succeeds.
bool AddStatementRow(WeightEquations& table, const PeriodSample& sample,
                     const RowStatement& statement) {
    if (!Acceptable(statement, sample, table.YearCount())) {
        return false;
    }
    const RowRelation relation = RelationOfCode(statement.Code);
    const CountingRow row = Counting(sample, statement, relation, table.YearCount());
    table.AddRow(row.Years, SlackOfRelation(relation), row.RightHandSide);
    return true;
}

// Only the equality flag reaches the LP table. An inequality keeps the same counting coefficients
// and right-hand side as in the least-squares table.
bool AddStatementRow(LpEquations& table, const PeriodSample& sample,
                     const RowStatement& statement) {
    if (!Acceptable(statement, sample, table.YearCount())) {
        return false;
    }
    // The linear program does not tell strict from non-strict relations.
    const RowRelation relation = RelationOfCode(statement.Code);
    const CountingRow row = Counting(sample, statement, relation, table.YearCount());
    table.AddRow(row.Years, relation == RowRelation::Equal, row.RightHandSide);
    return true;
}

namespace {

// Threshold B and probability A of P[X <= B] = A of a one-sided equality.
struct QuantilePoint {
    float Threshold = 0;
    float Probability = 0;
};

// Only equality codes with a one-sided class qualify: the lower probability is 0 or the upper is
// Scale().
bool QuantileAcceptable(const RowStatement& s, const PeriodSample& sample, int years) {
    return Acceptable(s, sample, years) && RelationOfCode(s.Code) == RowRelation::Equal &&
           (s.LowerQuantProb == 0 || s.UpperQuantProb == Scale());
}

// The quantile is taken on a sorted copy of the reference, so the sample's own order is kept. When
// the lower probability is 0 the first branch is used, even if the upper probability is also
// Scale().
QuantilePoint PointOf(const RowStatement& s, const PeriodSample& sample) {
    const SampleVariable v = VariableOfCode(s.Code);
    std::vector<float> sorted = sample.Reference(v);
    SortAscending(sorted);
    const bool precipitation = v == SampleVariable::Precipitation;
    auto quantile = [&](std::int32_t p) {
        return ReferenceQuantile(sorted, static_cast<float>(static_cast<long double>(p) / Scale()),
                                 precipitation);
    };
    if (s.LowerQuantProb == 0) {
        return {quantile(s.UpperQuantProb),
                static_cast<float>(static_cast<long double>(s.Probability) / Scale())};
    }
    // P[X > B] = p, so P[X <= B] = 1 - p.
    return {quantile(s.LowerQuantProb),
            static_cast<float>(static_cast<long double>(Scale() - s.Probability) / Scale())};
}

// The row's coefficients are the raw sample values, not 0/1 counts, and the right-hand side is the
// point's probability. `add` must return the new row's index, because the sample size and
// threshold are then stored on that row.
template <typename Table, typename AddRow>
bool AddProvisionalRow(Table& table, const PeriodSample& sample, const RowStatement& s,
                       AddRow add) {
    if (!QuantileAcceptable(s, sample, table.YearCount())) {
        return false;
    }
    const QuantilePoint point = PointOf(s, sample);
    const int r = add(sample.Sample(VariableOfCode(s.Code)), point.Probability);
    table.RowSampleSize(r) = static_cast<std::int16_t>(table.YearCount());
    table.RowThreshold(r) = point.Threshold;
    return true;
}

} // namespace

bool AddQuantileRow(WeightEquations& table, const PeriodSample& sample,
                    const RowStatement& statement) {
    // The quantile row has no slack, so it is an exact equality in the least-squares table.
    return AddProvisionalRow(table, sample, statement, [&](std::span<const float> x, float rhs) {
        return table.AddRow(x, SlackKind::None, rhs);
    });
}

bool AddQuantileRow(LpEquations& table, const PeriodSample& sample, const RowStatement& statement) {
    return AddProvisionalRow(table, sample, statement, [&](std::span<const float> x, float rhs) {
        return table.AddRow(x, true, rhs);
    });
}

OrderedGroups OrderGroups(const GroupTable& groups, std::span<const int> lineOfSlot,
                          std::span<const int> codeOfSlot) {
    const int total = std::accumulate(groups.Sizes.begin(), groups.Sizes.end(), 0);
    if (total != static_cast<int>(groups.Members.size())) {
        throw EInternalError("Internal Error: distribution groups of " + std::to_string(total) +
                             " members list " + std::to_string(groups.Members.size()));
    }
    struct Group {
        int First = 0; // index into Members
        int Size = 0;
        int Top = 0;
    };
    std::vector<Group> order;
    int first = 0;
    for (int size : groups.Sizes) {
        if (size < 1 || size > 3) {
            throw EInternalError("Internal Error: distribution group of " + std::to_string(size) +
                                 " members");
        }
        Group g{first, size, 0};
        for (int m = first; m < first + size; ++m) {
            const int slot = groups.Members[static_cast<std::size_t>(m)];
            if (slot < 1 || slot >= static_cast<int>(lineOfSlot.size()) ||
                slot >= static_cast<int>(codeOfSlot.size()) ||
                lineOfSlot[static_cast<std::size_t>(slot)] < 1) {
                throw EInternalError("Internal Error: distribution group member " +
                                     std::to_string(slot) + " is not a constraint");
            }
            g.Top = std::max(g.Top, lineOfSlot[static_cast<std::size_t>(slot)]);
        }
        order.push_back(g);
        first += size;
    }
    // The tops are distinct lines, so the order is unique.
    std::stable_sort(order.begin(), order.end(),
                     [](const Group& a, const Group& b) { return a.Top < b.Top; });

    OrderedGroups result;
    for (const Group& g : order) {
        result.Sizes.push_back(g.Size);
        const int firstSlot = groups.Members[static_cast<std::size_t>(g.First)];
        // A group's kind is the code of its first listed member.
        result.Kinds.push_back(codeOfSlot[static_cast<std::size_t>(firstSlot)]);
        for (int m = g.First; m < g.First + g.Size; ++m) {
            result.Members.push_back(groups.Members[static_cast<std::size_t>(m)]);
        }
    }
    return result;
}

// A negative size marks a failed group, and its magnitude is still the member count, so the
// position in `members` advances the same way. For example, sizes {2,-1} with members {4,6,9} give
// {9}. Members past the list's end are skipped.
std::vector<int> FailedMembers(std::span<const int> sizes, std::span<const int> members) {
    std::vector<int> failed;
    std::size_t at = 0;
    for (int size : sizes) {
        const auto count = static_cast<std::size_t>(size < 0 ? -size : size);
        for (std::size_t m = at; m < at + count && m < members.size(); ++m) {
            if (size < 0) {
                failed.push_back(members[m]);
            }
        }
        at += count;
    }
    return failed;
}

} // namespace tessaret
