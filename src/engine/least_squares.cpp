#include "engine/least_squares.h"

#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tessaret {

void ReduceRows(FloatRows& rows, std::vector<int>& order, int nU, std::vector<int>* rowIds) {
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

// One linear condition on the weights: c . x >= b, or c . x = b.
struct Condition {
    std::vector<double> c;
    double b = 0;
    bool equality = false;
    int bound = -1;   // x[bound] >= 0 when set (c is then the unit vector)
    double norm2 = 0; // |c|^2
    double tol = 0;   // violation accepted as rounding
};

// Closest point to `target` (Euclidean) that meets every condition: a dual active-set
// method (the conditions are added one at a time while the multipliers stay
// feasible), exact in the sense that it stops at the true minimum or proves that no
// point meets all conditions. The factorisation is kept as an orthonormal basis J
// whose first q columns span the active normals, with R upper triangular
// (active normals = J [R; 0]).
class ClosestPoint {
public:
    ClosestPoint(int n, std::vector<Condition> conditions)
        : n_(n), conds_(std::move(conditions)), jm_(static_cast<std::size_t>(n) * n, 0.0),
          rm_(static_cast<std::size_t>(n) * n, 0.0) {
        for (int i = 0; i < n_; ++i) {
            J(i, i) = 1.0;
        }
    }

    // Returns false when no point meets every condition.
    bool Solve(std::vector<double>& x) {
        start(x);
        for (std::size_t e = 0; e < conds_.size(); ++e) {
            if (conds_[e].equality && !addCondition(static_cast<int>(e))) {
                return false;
            }
        }
        while (true) {
            int p = -1;
            double worst = 0;
            for (std::size_t i = 0; i < conds_.size(); ++i) {
                const Condition& k = conds_[i];
                if (k.equality || inActive_[i]) {
                    continue;
                }
                const double s = k.bound >= 0 ? x_[k.bound] : dot(k.c, x_) - k.b;
                if (s < -k.tol && s / std::sqrt(k.norm2) < worst) {
                    worst = s / std::sqrt(k.norm2);
                    p = static_cast<int>(i);
                }
            }
            if (p < 0) {
                break;
            }
            if (!addCondition(p)) {
                return false;
            }
        }
        x = x_;
        return true;
    }

    // The leading equalities of the list (up to the first other condition), taken one
    // at a time from x exactly as Solve takes them: after[k] receives the closest point
    // meeting the first k of them (after[0] = x). Stops at the first equality that
    // cannot be met with those before it (the return is then true), so
    // after.size() - 1 is the most that can.
    bool LeadingEqualities(const std::vector<double>& x, std::vector<std::vector<double>>& after) {
        start(x);
        after.assign(1, x_);
        for (std::size_t e = 0; e < conds_.size() && conds_[e].equality; ++e) {
            if (!addCondition(static_cast<int>(e))) {
                return true;
            }
            after.push_back(x_);
        }
        return false;
    }

private:
    void start(const std::vector<double>& x) {
        x_ = x;
        inActive_.assign(conds_.size(), false);
        maxSteps_ = 50 * (n_ + static_cast<int>(conds_.size())) + 1000;
    }

    double& J(int row, int col) { return jm_[static_cast<std::size_t>(col) * n_ + row]; }
    double& R(int row, int col) { return rm_[static_cast<std::size_t>(col) * n_ + row]; }
    static double dot(const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            s += a[i] * b[i];
        }
        return s;
    }

    // Brings condition p into the active set, moving x and the multipliers; false when
    // the conditions cannot all be met.
    bool addCondition(int p) {
        Condition& k = conds_[p];
        double sign = 1.0;
        double s = dot(k.c, x_) - k.b;
        if (k.equality && s > 0) {
            sign = -1.0;
            s = -s;
        }
        std::vector<double> np(k.c);
        for (double& v : np) {
            v *= sign;
        }
        double up = 0; // multiplier of p
        std::vector<double> d(n_), z(n_), r;
        while (true) {
            if (++steps_ > maxSteps_) {
                throw EInternalError(
                    "Internal Error: The least-squares solution does not converge!");
            }
            const int q = static_cast<int>(active_.size());
            for (int i = 0; i < n_; ++i) {
                if (k.bound >= 0) {
                    d[i] = J(k.bound, i) * sign; // J^T of a unit vector: one row of J
                    continue;
                }
                double v = 0;
                for (int l = 0; l < n_; ++l) {
                    v += J(l, i) * np[l];
                }
                d[i] = v;
            }
            std::fill(z.begin(), z.end(), 0.0);
            for (int i = q; i < n_; ++i) {
                for (int l = 0; l < n_; ++l) {
                    z[l] += J(l, i) * d[i];
                }
            }
            r.assign(q, 0.0);
            for (int i = q - 1; i >= 0; --i) {
                double v = d[i];
                for (int l = i + 1; l < q; ++l) {
                    v -= R(i, l) * r[l];
                }
                r[i] = v / R(i, i);
            }
            const double zn = dot(z, np);
            const double inf = std::numeric_limits<double>::infinity();
            double t1 = inf;
            int drop = -1;
            for (int i = 0; i < q; ++i) {
                if (!conds_[active_[i]].equality && r[i] > 0 && u_[i] / r[i] < t1) {
                    t1 = u_[i] / r[i];
                    drop = i;
                }
            }
            const bool moves = zn > 1E-20 * k.norm2;
            if (!moves && k.equality && std::fabs(s) <= k.tol) {
                return true; // implied by the active equalities
            }
            const double t2 = moves ? -s / zn : inf;
            if (t1 == inf && t2 == inf) {
                return false;
            }
            const double t = std::min(t1, t2);
            if (moves) {
                for (int l = 0; l < n_; ++l) {
                    x_[l] += t * z[l];
                }
            }
            for (int i = 0; i < q; ++i) {
                u_[i] -= t * r[i];
            }
            up += t;
            if (moves && t2 <= t1) {
                appendActive(p, up, d);
                return true;
            }
            s = sign * (dot(k.c, x_) - k.b);
            removeActive(drop);
        }
    }

    static void rotation(double a, double b, double& c, double& s) {
        const double h = std::hypot(a, b);
        c = a / h;
        s = b / h;
    }

    // d = J^T n of the new normal: rotate d[q+1..] into d[q], the same rotations
    // applied to the columns of J, and d[0..q] becomes column q of R.
    void appendActive(int p, double u, std::vector<double>& d) {
        const int q = static_cast<int>(active_.size());
        for (int j = n_ - 1; j > q; --j) {
            if (d[j] == 0.0) {
                continue;
            }
            double c, s;
            rotation(d[j - 1], d[j], c, s);
            d[j - 1] = std::hypot(d[j - 1], d[j]);
            d[j] = 0.0;
            for (int l = 0; l < n_; ++l) {
                const double a = J(l, j - 1), b = J(l, j);
                J(l, j - 1) = c * a + s * b;
                J(l, j) = -s * a + c * b;
            }
        }
        for (int i = 0; i <= q; ++i) {
            R(i, q) = d[i];
        }
        active_.push_back(p);
        u_.push_back(u);
        inActive_[p] = true;
    }

    // Deletes active condition `pos`; the Hessenberg part of R is made triangular again
    // by rotations of neighbouring rows, applied to the columns of J as well.
    void removeActive(int pos) {
        const int q = static_cast<int>(active_.size());
        inActive_[active_[pos]] = false;
        for (int col = pos; col + 1 < q; ++col) {
            for (int i = 0; i < n_; ++i) {
                R(i, col) = R(i, col + 1);
            }
        }
        for (int i = 0; i < n_; ++i) {
            R(i, q - 1) = 0.0;
        }
        for (int j = pos; j + 1 < q; ++j) {
            const double a = R(j, j), b = R(j + 1, j);
            if (b == 0.0) {
                continue;
            }
            double c, s;
            rotation(a, b, c, s);
            for (int col = j; col + 1 < q; ++col) {
                const double x = R(j, col), y = R(j + 1, col);
                R(j, col) = c * x + s * y;
                R(j + 1, col) = -s * x + c * y;
            }
            for (int l = 0; l < n_; ++l) {
                const double x = J(l, j), y = J(l, j + 1);
                J(l, j) = c * x + s * y;
                J(l, j + 1) = -s * x + c * y;
            }
        }
        active_.erase(active_.begin() + pos);
        u_.erase(u_.begin() + pos);
    }

    int n_;
    std::vector<Condition> conds_;
    std::vector<double> jm_, rm_; // column-major n x n
    std::vector<int> active_;
    std::vector<double> u_;
    std::vector<bool> inActive_;
    std::vector<double> x_;
    int steps_ = 0;
    int maxSteps_ = 0;
};

// Tolerance on the sign of a strict variable: 1E-6 of the scale of its row.
constexpr double StrictTolerance = 1E-6;
// Violation of a condition that counts as rounding, relative to the row's scale.
constexpr double FeasibilityTolerance = 1E-9;

// Scale of a row: the larger of its right-hand side and the sum of its coefficients'
// magnitudes (a weight sum for counting rows), at least 1.
double RowScale(const std::vector<double>& c, double b) {
    double s = 0;
    for (double v : c) {
        s += std::fabs(v);
    }
    return std::max({s, std::fabs(b), 1.0});
}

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
    auto solve = [&](std::size_t count, std::vector<double>& x) {
        const std::vector<int> prefix(kept.begin(), kept.begin() + 1 + count);
        std::vector<Condition> conditions = ConditionsOf(table, prefix);
        const bool equalities = std::all_of(conditions.begin(), conditions.end(),
                                            [](const Condition& k) { return k.equality; });
        x.assign(nYears, 1.0);
        if (equalities) {
            if (!leadingDone) {
                ClosestPoint all(nYears, ConditionsOf(table, kept));
                leadingFailed = all.LeadingEqualities(x, leading);
                leadingDone = true;
            }
            if (conditions.size() < leading.size()) {
                x = leading[conditions.size()];
                return true;
            }
            if (leadingFailed) {
                return false; // one of them cannot be met with those before it
            }
        }
        ClosestPoint problem(nYears, std::move(conditions));
        return problem.Solve(x);
    };
    // Constraints go from the lowest priority upward until the rest can be met and
    // every strict variable is positive. Fewer constraints can always be met when more
    // can, so the largest feasible prefix is found by bisection; from there the strict
    // condition is tested one drop at a time.
    std::size_t count = kept.size() - 1;
    std::vector<double> w;
    bool feasible = solve(count, w);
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
