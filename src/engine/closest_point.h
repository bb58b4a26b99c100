// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The point closest to a target (Euclidean distance) that meets linear
// conditions, or the proof that no point meets them all: the exact solve under
// the least-squares weights. Internal to the engine.
#include "engine/vector_clones.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace tessaret {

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
        if (!settle(conds_.size())) {
            return false;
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
    // Adds the most violated inequality among the first `limit` conditions until
    // none is violated; false when they cannot all be met.
    bool settle(std::size_t limit) {
        while (true) {
            int p = -1;
            double worst = 0;
            for (std::size_t i = 0; i < limit; ++i) {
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
                return true;
            }
            if (!addCondition(p)) {
                return false;
            }
        }
    }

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
    TESSARET_VECTOR_CLONES bool addCondition(int p) {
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
        // The normal's non-zero entries: a counting row touches a part of the years
        // only. A skipped term is a zero product, and a sum that starts at +0 never
        // becomes -0, so adding the zero would not change a single bit.
        std::vector<int> support;
        for (int l = 0; l < n_; ++l) {
            if (np[l] != 0.0) {
                support.push_back(l);
            }
        }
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
                for (const int l : support) {
                    v += J(l, i) * np[l];
                }
                d[i] = v;
            }
            std::fill(z.begin(), z.end(), 0.0);
            for (int i = q; i < n_; ++i) {
                if (d[i] == 0.0) {
                    continue; // adds zeros only
                }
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
    TESSARET_VECTOR_CLONES void appendActive(int p, double u, std::vector<double>& d) {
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
    TESSARET_VECTOR_CLONES void removeActive(int pos) {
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

// Violation of a condition that counts as rounding, relative to the row's scale.
constexpr double FeasibilityTolerance = 1E-9;

// Scale of a row: the larger of its right-hand side and the sum of its coefficients'
// magnitudes (a weight sum for counting rows), at least 1.
inline double RowScale(const std::vector<double>& c, double b) {
    double s = 0;
    for (double v : c) {
        s += std::fabs(v);
    }
    return std::max({s, std::fabs(b), 1.0});
}

// A condition c . x >= b (or = b) with its norm and rounding tolerance filled in.
inline Condition MakeCondition(std::vector<double> c, double b, bool equality, int bound = -1) {
    Condition k;
    k.c = std::move(c);
    k.b = b;
    k.equality = equality;
    k.bound = bound;
    for (double v : k.c) {
        k.norm2 += v * v;
    }
    k.tol = FeasibilityTolerance * RowScale(k.c, k.b);
    return k;
}

} // namespace tessaret
