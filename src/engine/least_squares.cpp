// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/least_squares.h"

#include "engine/closest_point.h"
#include "engine/row_prefix_guess.h"
#include "engine/vector_clones.h"
#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tessaret {

TESSARET_VECTOR_CLONES void ReduceRows(FloatRows& rows, std::vector<int>& order, int nU,
                                       std::vector<int>* rowIds) {
    order.resize(static_cast<std::size_t>(std::max(nU, 0)));
    for (int c = 1; c <= nU; ++c) {
        order[c - 1] = c;
    }
    std::size_t r = 0; // 0-based position of the current pivot row
    while (r < rows.size()) {
        std::vector<float>& pivotRow = rows[r];
        std::size_t j = r;
        while (j < order.size() && pivotRow[order[j] - 1] == 0.0f) {
            ++j;
        }
        if (j >= order.size()) {
            // Dependent on the rows above, or contradicting them: either way it goes.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
            if (rowIds != nullptr) {
                rowIds->erase(rowIds->begin() + static_cast<std::ptrdiff_t>(r));
            }
            continue;
        }
        if (j > r) {
            std::rotate(order.begin() + static_cast<std::ptrdiff_t>(r),
                        order.begin() + static_cast<std::ptrdiff_t>(j),
                        order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        }
        const std::size_t c = static_cast<std::size_t>(order[r] - 1);
        const float pivot = pivotRow[c];
        for (std::size_t k = 0; k < rows.size(); ++k) {
            std::vector<float>& row = rows[k];
            if (k == r || row[c] == 0.0f) {
                continue;
            }
            const float f = row[c] / pivot;
            for (int l = 0; l <= nU; ++l) {
                row[l] = row[l] - pivotRow[l] * f;
            }
            row[c] = 0.0f;
            // Flushing the dust keeps exact zeros exact in the 0/1 counting rows.
            for (int l = 0; l < nU; ++l) {
                if (std::fabs(row[l]) < 1E-10f) {
                    row[l] = 0.0f;
                }
            }
        }
        ++r;
    }
}

namespace {

// Tolerance on the sign of a strict variable: 1E-6 of the scale of its row.
constexpr double StrictTolerance = 1E-6;
// The rows kept (table row numbers, sum row first) as conditions on the weights,
// each inequality row turned into a bound on its slack.
std::vector<Condition> ConditionsOf(const WeightEquations& t, const std::vector<int>& rows) {
    const int nYears = t.YearCount();
    std::vector<Condition> out;
    for (int row : rows) {
        Condition k;
        k.c.resize(nYears);
        for (int j = 1; j <= nYears; ++j) {
            k.c[j - 1] = t.Coefficient(row, j);
        }
        k.b = t.RightHandSide(row);
        const int slack = t.SlackColumnOfRow(row);
        if (slack == 0) {
            k.equality = true;
        } else if (t.MustBePositive(slack)) {
            continue; // a strict slack is free in the problem and checked afterwards
        } else if (t.Coefficient(row, slack) > 0) {
            // a.w + sigma s = b with s >= 0:  -a.w >= -b
            for (double& v : k.c) {
                v = -v;
            }
            k.b = -k.b;
        }
        out.push_back(std::move(k));
    }
    for (int j = 1; j <= nYears; ++j) {
        if (!t.MustBePositive(j)) {
            Condition k;
            k.c.assign(nYears, 0.0);
            k.c[j - 1] = 1.0;
            k.bound = j - 1;
            out.push_back(std::move(k));
        }
    }
    for (Condition& k : out) {
        k.norm2 = 0;
        for (double v : k.c) {
            k.norm2 += v * v;
        }
        k.tol = FeasibilityTolerance * RowScale(k.c, k.b);
    }
    return out;
}

// True when every strict variable (weight or slack) is positive beyond the tolerance.
bool StrictVariablesPositive(const WeightEquations& t, const std::vector<int>& rows,
                             const std::vector<double>& w) {
    const int nYears = t.YearCount();
    for (int j = 1; j <= nYears; ++j) {
        if (t.MustBePositive(j) && !(w[j - 1] > StrictTolerance)) {
            return false;
        }
    }
    for (int row : rows) {
        const int slack = t.SlackColumnOfRow(row);
        if (slack == 0 || !t.MustBePositive(slack)) {
            continue;
        }
        std::vector<double> c(nYears);
        double s = t.RightHandSide(row);
        for (int j = 1; j <= nYears; ++j) {
            c[j - 1] = t.Coefficient(row, j);
            s -= c[j - 1] * w[j - 1];
        }
        s /= t.Coefficient(row, slack);
        if (!(s > StrictTolerance * RowScale(c, t.RightHandSide(row)))) {
            return false;
        }
    }
    return true;
}

// The most constraints of `kept` (table rows, the sum row first) that can be met
// together, guessed quickly; kept.size() - 1 when all of them or no guess. A wrong
// guess costs a solve or two, never a result: the solves confirm it.
std::size_t LongestFeasiblePrefixGuess(const WeightEquations& t, const std::vector<int>& kept) {
    const int nYears = t.YearCount();
    // A weight that must be positive has no bound in the closest-point problem: it is
    // free, the difference of two variables >= 0, the second with a column of its own.
    std::vector<int> freeYears;
    for (int j = 1; j <= nYears; ++j) {
        if (t.MustBePositive(j)) {
            freeYears.push_back(j);
        }
    }
    struct Joining {
        int row;
        bool condition; // false for a row whose slack is free
        LpRowKind kind;
    };
    std::vector<Joining> joining;
    bool equalities = freeYears.size() == static_cast<std::size_t>(nYears);
    for (int row : kept) {
        const int slack = t.SlackColumnOfRow(row);
        if (slack == 0) {
            joining.push_back({row, true, LpRowKind::Equality});
        } else if (t.MustBePositive(slack)) {
            joining.push_back({row, false, LpRowKind::Equality});
        } else {
            // a.w + sigma s = b with s >= 0: a.w <= b for sigma > 0, a.w >= b else
            joining.push_back(
                {row, true,
                 t.Coefficient(row, slack) > 0 ? LpRowKind::AtMost : LpRowKind::AtLeast});
            equalities = false;
        }
    }
    if (equalities) {
        return kept.size() - 1; // their solves take no longer than the guess
    }
    const std::size_t n = static_cast<std::size_t>(nYears) + freeYears.size();
    RowPrefixGuess guess(static_cast<int>(n), static_cast<int>(kept.size()));
    std::vector<double> c(n);
    for (std::size_t i = 0; i < joining.size(); ++i) {
        if (!joining[i].condition) {
            continue;
        }
        const int row = joining[i].row;
        for (int j = 1; j <= nYears; ++j) {
            c[static_cast<std::size_t>(j - 1)] = t.Coefficient(row, j);
        }
        for (std::size_t f = 0; f < freeYears.size(); ++f) {
            c[static_cast<std::size_t>(nYears) + f] =
                -c[static_cast<std::size_t>(freeYears[f] - 1)];
        }
        switch (guess.Join(c, t.RightHandSide(row), joining[i].kind)) {
        case RowPrefixGuess::Outcome::Met:
            break;
        case RowPrefixGuess::Outcome::NotMet:
            return i == 0 ? kept.size() - 1 : i - 1;
        case RowPrefixGuess::Outcome::GaveUp:
            return kept.size() - 1;
        }
    }
    return kept.size() - 1;
}

} // namespace

LeastSquaresResult SolveLeastSquares(const WeightEquations& table) {
    LeastSquaresResult result;
    const int nYears = table.YearCount();
    const int nRows = table.RowCount();
    const int nCols = table.ColumnCount();

    // First reduction: a constraint row that vanishes depends on (or contradicts)
    // rows of higher priority and stays out of the problem.
    FloatRows rows;
    std::vector<int> ids;
    for (int r = 1; r <= nRows; ++r) {
        const std::span<const float> row = table.Row(r);
        rows.emplace_back(row.begin(), row.end());
        ids.push_back(r);
    }
    std::vector<int> order;
    ReduceRows(rows, order, nCols, &ids);
    std::vector<int> kept{1}; // table rows in the problem, the sum row always
    for (int id : ids) {
        if (id > 1) {
            kept.push_back(id);
        }
    }

    // The closest point meeting the first `count` kept constraints (and the sum row).
    // Conditions that are all equalities are taken one at a time in their order, so
    // the solve of a shorter list of them is a stage of the solve of a longer one: one
    // pass over the equalities of all kept rows gives every such solution, the very
    // numbers a solve of its own would give.
    std::vector<std::vector<double>> leading;
    bool leadingDone = false;
    bool leadingFailed = false;
    // Per prefix of the kept rows: its conditions (a strict slack's row brings none)
    // and whether they are all equalities (no weight is bounded, no slack is free).
    bool bounded = false;
    for (int j = 1; j <= nYears; ++j) {
        bounded = bounded || !table.MustBePositive(j);
    }
    std::vector<std::size_t> conditionsUpTo;
    std::vector<bool> equalitiesUpTo;
    {
        std::size_t n = 0;
        bool equalities = !bounded;
        for (int row : kept) {
            const int slack = table.SlackColumnOfRow(row);
            n += slack == 0 || !table.MustBePositive(slack);
            equalities = equalities && (slack == 0 || table.MustBePositive(slack));
            conditionsUpTo.push_back(n);
            equalitiesUpTo.push_back(equalities);
        }
    }
    auto solve = [&](std::size_t count, std::vector<double>& x) {
        x.assign(nYears, 1.0);
        if (equalitiesUpTo[count]) {
            const std::size_t conditions = conditionsUpTo[count];
            if (!leadingDone) {
                ClosestPoint all(nYears, ConditionsOf(table, kept));
                leadingFailed = all.LeadingEqualities(x, leading);
                leadingDone = true;
            }
            if (conditions < leading.size()) {
                x = leading[conditions];
                return true;
            }
            if (leadingFailed) {
                return false; // one of them cannot be met with those before it
            }
        }
        const std::vector<int> prefix(kept.begin(), kept.begin() + 1 + count);
        ClosestPoint problem(nYears, ConditionsOf(table, prefix));
        return problem.Solve(x);
    };
    // Constraints go from the lowest priority upward until the rest can be met and
    // every strict variable is positive. Fewer constraints can always be met when more
    // can, so the largest feasible prefix is found by bisection; from there the strict
    // condition is tested one drop at a time.
    std::size_t count = kept.size() - 1;
    std::vector<double> w;
    // A guess of the most constraints that can be met, confirmed by the solves of that
    // many and one more, spares the bisection its solves.
    const std::size_t guess = LongestFeasiblePrefixGuess(table, kept);
    bool feasible = false;
    bool confirmed = false;
    if (guess < count) {
        std::vector<double> x;
        confirmed = !solve(guess + 1, x) && solve(guess, w);
    }
    if (confirmed) {
        count = guess;
        feasible = true;
    } else {
        feasible = solve(count, w);
    }
    if (!feasible) {
        std::size_t lo = 0, hi = count; // the sum row alone is always met
        std::vector<double> x;
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (solve(mid, x)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        count = lo;
        feasible = solve(count, w);
    }
    while (count > 0 &&
           !(feasible && StrictVariablesPositive(
                             table, std::vector<int>(kept.begin(), kept.begin() + 1 + count), w))) {
        --count;
        feasible = solve(count, w);
    }
    if (count == 0 && !(feasible && StrictVariablesPositive(table, {1}, w))) {
        w.assign(nYears, 1.0); // the sum row alone: 1 for every year
    }
    kept.resize(count + 1);

    for (int j = 1; j <= nYears; ++j) {
        float v = static_cast<float>(w[j - 1]);
        // A weight bounded at zero sits on its bound: rounding in the solve may
        // leave it a hair below, which must not reach the weights file as a
        // negative weight ("-0.000000").
        if (!table.MustBePositive(j) && !(v > 0.0f)) {
            v = 0.0f;
        }
        result.weights[j] = v;
    }
    for (std::size_t i = 1; i < kept.size(); ++i) {
        result.kept[kept[i] - 1] = 1;
    }
    result.usedCount = static_cast<int>(kept.size()) - 1;
    result.constraintState = CheckConstraints(
        table, std::span<const float>(result.weights.begin(), result.weights.begin() + nYears));
    return result;
}

ConstraintFlags CheckConstraints(const WeightEquations& table, std::span<const float> weights) {
    if (static_cast<int>(weights.size()) < table.YearCount()) {
        throw EBadCallIntErr("CheckConstraints: fewer weights than years");
    }
    ConstraintFlags state{};
    const float tol = 1.0f / static_cast<float>(Scale());
    const int nYears = table.YearCount();
    for (int c = 1; c + 1 <= table.RowCount(); ++c) {
        const int row = c + 1;
        float s = 0.0f;
        for (int j = 1; j <= nYears; ++j) {
            s += table.Coefficient(row, j) * weights[j - 1];
        }
        const float b = table.RightHandSide(row);
        bool inequality = false;
        for (int k = nYears + 1; k <= table.ColumnCount(); ++k) {
            inequality = inequality || table.Coefficient(row, k) != 0.0f;
        }
        bool met;
        if (inequality) {
            met = s <= b + tol / 2.0f;
        } else if (table.Distributions() && std::fabs(s) > 0.001f) {
            met = std::fabs((s - b) / s) <= tol;
        } else {
            met = std::fabs(s - b) <= tol;
        }
        state[c] = met ? 1 : 0;
    }
    return state;
}

} // namespace tessaret
