// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/lp_solver.h"

#include "engine/row_prefix_guess.h"
#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <set>

namespace tessaret {

// ---------------------------------------------------------------------------------
// TMemory

// The store and the look-up table grow with the entries: a search usually stops far
// below its capacity.
TMemory::TMemory(int capacity, int words)
    : capacity_(std::max(capacity, 1)), words_(std::max(words, 1)),
      slots_(std::min<std::size_t>(std::bit_ceil(static_cast<std::size_t>(capacity_) * 2), 64),
             Slot{}) {}

int TMemory::Bucket(std::span<const std::uint32_t> v) const {
    if (static_cast<int>(v.size()) != words_) {
        throw EBadCallIntErr("TMemory: vector of " + std::to_string(v.size()) + " words for " +
                             std::to_string(words_));
    }
    const int q = (words_ * 32) / 31;
    std::uint32_t key = 0;
    for (int i = 0; i < 31; ++i) {
        const int p = i * q;
        const std::uint32_t bit = (v[p / 32] >> (31 - p % 32)) & 1u;
        key |= bit << i;
    }
    return static_cast<int>(key % static_cast<std::uint32_t>(capacity_));
}

std::uint64_t TMemory::Hash(std::span<const std::uint32_t> v) const {
    if (static_cast<int>(v.size()) != words_) {
        throw EBadCallIntErr("TMemory: vector of " + std::to_string(v.size()) + " words for " +
                             std::to_string(words_));
    }
    // Every word counts: bases that differ in a few columns differ in their hash.
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint32_t word : v) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

std::size_t TMemory::SlotOf(std::span<const std::uint32_t> v, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.number < 0) {
            return i;
        }
        if (slot.hash == hash) {
            const std::uint32_t* stored =
                store_.data() + static_cast<std::ptrdiff_t>(slot.number) * words_;
            if (std::equal(v.begin(), v.end(), stored)) {
                return i;
            }
        }
    }
}

bool TMemory::Add(std::span<const std::uint32_t> v, int number) {
    if (static_cast<int>(v.size()) != words_) {
        return false;
    }
    return Store(v, number, Hash(v));
}

bool TMemory::AddIfNew(std::span<const std::uint32_t> v, int number) {
    const std::uint64_t hash = Hash(v);
    return slots_[SlotOf(v, hash)].number < 0 && Store(v, number, hash);
}

bool TMemory::Store(std::span<const std::uint32_t> v, int number, std::uint64_t hash) {
    if (number < 0 || number >= capacity_ ||
        (static_cast<std::size_t>(number) < used_.size() && used_[number] != 0)) {
        return false;
    }
    if (static_cast<std::size_t>(number) >= used_.size()) {
        // Grown by doubling: numbers usually come one after another.
        const std::size_t size =
            std::max(static_cast<std::size_t>(number) + 1,
                     std::min(used_.size() * 2, static_cast<std::size_t>(capacity_)));
        used_.resize(size, 0);
        store_.resize(size * static_cast<std::size_t>(words_), 0u);
    }
    std::copy(v.begin(), v.end(), store_.begin() + static_cast<std::ptrdiff_t>(number) * words_);
    used_[number] = 1;
    if ((static_cast<std::size_t>(count_) + 1) * 2 > slots_.size()) {
        // At most half full, so that a look-up meets few occupied slots.
        std::vector<Slot> previous(slots_.size() * 2, Slot{});
        previous.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& kept : previous) {
            if (kept.number >= 0) {
                std::size_t i = static_cast<std::size_t>(kept.hash) & mask;
                while (slots_[i].number >= 0) {
                    i = (i + 1) & mask;
                }
                slots_[i] = kept;
            }
        }
    }
    Slot& slot = slots_[SlotOf(v, hash)];
    if (slot.number < 0) {
        // An equal vector stored earlier keeps answering Find.
        slot = Slot{hash, number};
    }
    ++count_;
    return true;
}

int TMemory::Find(std::span<const std::uint32_t> v) const {
    return slots_[SlotOf(v, Hash(v))].number;
}

std::span<const std::uint32_t> TMemory::Load(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= used_.size() || used_[number] == 0) {
        throw EBadCallIntErr("TMemory: no entry " + std::to_string(number));
    }
    return std::span<const std::uint32_t>(store_).subspan(static_cast<std::size_t>(number) * words_,
                                                          words_);
}

// ---------------------------------------------------------------------------------
// TaLinearProgrammingSolution

namespace {

// Bit of column j (1-based) in a basis set: position j - 1, counted from the most
// significant bit of each word.
void SetBit(std::vector<std::uint32_t>& v, int col, bool on) {
    const int p = col - 1;
    const std::uint32_t mask = 1u << (31 - p % 32);
    if (on) {
        v[p / 32] |= mask;
    } else {
        v[p / 32] &= ~mask;
    }
}

bool TestBit(std::span<const std::uint32_t> v, int col) {
    const int p = col - 1;
    return ((v[p / 32] >> (31 - p % 32)) & 1u) != 0;
}

constexpr long double Dust = 1E-10L;

// v == 0 for the values arithmetic leaves in the tableau. In the x87 extended format
// every finite non-zero, infinite or NaN value has a non-zero significand (the integer
// bit is explicit), and both zeros have a clear one: a test of one word instead of an
// extended comparison.
bool IsZero(const long double& v) {
    if constexpr (std::numeric_limits<long double>::digits == 64 &&
                  sizeof(long double) >= sizeof(std::uint64_t)) {
        std::uint64_t significand;
        std::memcpy(&significand, &v, sizeof significand);
        return significand == 0;
    } else {
        return v == 0.0L;
    }
}

} // namespace

TaLinearProgrammingSolution::TaLinearProgrammingSolution(const FloatRows& rows,
                                                         std::span<const LpRowKind> kinds,
                                                         std::string_view objectiveKeyword,
                                                         std::span<const float> objective,
                                                         float eps, int maxOptima, int maxSolutions)
    : n_(static_cast<int>(objective.size())), m_(static_cast<int>(rows.size())), eps_(eps),
      // One basis and one optimum are always examined: the optimum phase II found.
      maxOptima_(std::max(maxOptima, 1)), maxSolutions_(std::max(maxSolutions, 1)) {
    if (kinds.size() != rows.size() || m_ < 1 || n_ < 1) {
        throw EBadCallIntErr("linear program: no variables, no rows, or rows without kinds");
    }
    const long double sense = objectiveKeyword == "max" ? 1.0L : -1.0L;
    for (float v : objective) {
        c_.push_back(sense * v);
    }
    for (int i = 0; i < m_; ++i) {
        if (static_cast<int>(rows[i].size()) != n_ + 1) {
            throw EBadCallIntErr("linear program: row length");
        }
        std::vector<long double> row(rows[i].begin(), rows[i].end());
        LpRowKind kind = kinds[i];
        if (row[n_] < 0) {
            for (long double& v : row) {
                v = -v;
            }
            if (kind == LpRowKind::AtMost) {
                kind = LpRowKind::AtLeast;
            } else if (kind == LpRowKind::AtLeast) {
                kind = LpRowKind::AtMost;
            }
        }
        rows_.push_back(std::move(row));
        kinds_.push_back(kind);
    }
}

void TaLinearProgrammingSolution::BuildTableau(int rowsInUse) {
    mUse_ = rowsInUse;
    a_ = 0;
    for (int i = 0; i < mUse_; ++i) {
        a_ += kinds_[i] == LpRowKind::AtLeast;
    }
    cols_ = n_ + a_ + mUse_ + 3;
    const int nRows = mUse_ + 3;
    tab_.assign(static_cast<std::size_t>(nRows) * cols_, 0.0L);
    basis_.assign(mUse_ + 2, 0);
    const int v = n_ + a_ + 1;
    const int u = n_ + a_ + mUse_ + 2;
    const int agg = mUse_ + 1;
    int k = 0;
    for (int i = 1; i <= mUse_; ++i) {
        const std::vector<long double>& row = rows_[i - 1];
        for (int j = 1; j <= n_; ++j) {
            T(i, j) = row[j - 1];
        }
        T(i, cols_) = row[n_];
        const int slack = v + i;
        if (kinds_[i - 1] == LpRowKind::AtLeast) {
            T(i, slack) = -1.0L;
            ++k;
            T(i, n_ + k) = 1.0L;
            basis_[i] = n_ + k;
        } else {
            T(i, slack) = 1.0L;
            basis_[i] = slack;
        }
        if (kinds_[i - 1] == LpRowKind::Equality) {
            for (int j = 1; j <= n_; ++j) {
                T(agg, j) += row[j - 1];
            }
            T(agg, cols_) += row[n_];
        }
    }
    T(agg, v) = 1.0L;
    T(agg, u) = -1.0L;
    basis_[agg] = v;
    // Phase I: minimise the artificials; the entries are their reduced costs.
    const int p1 = mUse_ + 2;
    for (int j = n_ + 1; j <= v; ++j) {
        T(p1, j) = 1.0L;
    }
    for (int i = 1; i <= agg; ++i) {
        if (i == agg || kinds_[i - 1] == LpRowKind::AtLeast) {
            for (int j = 1; j <= cols_; ++j) {
                T(p1, j) -= T(i, j);
            }
        }
    }
    for (int j = 1; j <= n_; ++j) {
        T(mUse_ + 3, j) = -c_[j - 1];
    }
    flushed_.assign(nRows + 1, false);
    phase1RowDead_ = false;
    searchColumns_.clear();
    status_ = LpSuccess;
    message_.clear();
}

void TaLinearProgrammingSolution::SetStatus(LpStatus s) {
    status_ = s;
    switch (s) {
    case LpSuccess:
        message_.clear();
        break;
    case LpInfeasible:
        message_ = "No optimum possible: NO INITIAL FEASIBLE SOLUTIONS EXISTS (constraints are "
                   "infeasible)";
        break;
    case LpUnbounded:
        message_ = "No optimum possible: UNBOUNDED OPTIMUM EXISTS (constraints are insufficient)";
        break;
    case LpDivisionByZero:
        message_ = fmt::format("Numerical error excessive!  Division by zero results\ron solution "
                               "{}, critical point {}.\r\rNumber of critical points searched is "
                               "impractical.",
                               optimaAveraged_, solutionsSearched_);
        break;
    case LpNoLeavingPhase1:
        message_ = "Internal Logic Error: No \"Leaving Variable\" possible (1)!";
        break;
    case LpNoArtificialAlternate:
        message_ = "Internal Logic Error: No alternate for artificial variable found!";
        break;
    case LpInfeasibleInitial:
        message_ = "Internal Logic Error: Infeasible initial solution generated!";
        break;
    case LpNoLeavingEnumeration:
        message_ = "Internal Logic Error: No \"Leaving Variable\" possible (2)!";
        break;
    case LpArithmetic:
        message_ = "Unknown error during extended division";
        break;
    case LpNotTerminating:
        message_ = "Internal Logic Error: Simplex iterations do not terminate!";
        break;
    }
}

bool TaLinearProgrammingSolution::Pivot(int q, int e) {
    const long double pv = T(q, e);
    if (pv == 0.0L) {
        // The zero test stands in for trapping the division.
        SetStatus(LpDivisionByZero);
        return false;
    }
    basis_[q] = e;
    const int nRows = mUse_ + 3;
    const long double* pivotRow = &tab_[static_cast<std::size_t>(q - 1) * cols_];
    // Only the columns where the pivot row is non-zero change (of those still read).
    nonZero_.resize(static_cast<std::size_t>(cols_));
    std::size_t count = 0;
    if (searchColumns_.empty()) {
        for (int k = 1; k <= cols_; ++k) {
            nonZero_[count] = k; // kept when the entry is non-zero
            count += IsZero(pivotRow[k - 1]) ? 0 : 1;
        }
    } else {
        for (int k : searchColumns_) {
            nonZero_[count] = k;
            count += IsZero(pivotRow[k - 1]) ? 0 : 1;
        }
    }
    nonZero_.resize(count);
    for (int i = 1; i <= nRows; ++i) {
        if (i == q || (phase1RowDead_ && i == mUse_ + 2)) {
            continue;
        }
        long double* row = &tab_[static_cast<std::size_t>(i - 1) * cols_];
        if (IsZero(row[e - 1])) {
            continue;
        }
        const long double f = row[e - 1] / pv;
        // Any infinity or NaN of the row shows in the sum of its changed entries.
        long double check = f;
        if (!flushed_[i]) {
            for (int k : nonZero_) {
                row[k - 1] -= pivotRow[k - 1] * f;
            }
            row[e - 1] = 0.0L;
            // First change of this row: every entry is cleared of dust once.
            flushed_[i] = true;
            if (searchColumns_.empty()) {
                for (int k = 0; k < cols_; ++k) {
                    if (std::fabs(row[k]) < Dust) {
                        row[k] = 0.0L;
                    }
                    check += row[k];
                }
            } else {
                for (int k : searchColumns_) {
                    if (std::fabs(row[k - 1]) < Dust) {
                        row[k - 1] = 0.0L;
                    }
                    check += row[k - 1];
                }
            }
        } else {
            for (int k : nonZero_) {
                long double v = row[k - 1] - pivotRow[k - 1] * f;
                if (std::fabs(v) < Dust) {
                    v = 0.0L;
                }
                row[k - 1] = v;
                check += v;
            }
            row[e - 1] = 0.0L;
        }
        const bool finite = std::isfinite(check);
        if (!finite) {
            SetStatus(LpArithmetic);
            return false;
        }
    }
    if (!searchColumns_.empty()) {
        // The search reads neither the phase I row nor an objective entry other than as
        // zero or not, and the objective row, which it never changes, holds zeros in
        // every basic column already.
        return true;
    }
    for (int i = 1; i <= mUse_ + 1; ++i) {
        T(mUse_ + 2, basis_[i]) = 0.0L;
        T(mUse_ + 3, basis_[i]) = 0.0L;
    }
    return true;
}

std::vector<std::uint32_t> TaLinearProgrammingSolution::BasisSet() const {
    std::vector<std::uint32_t> set(static_cast<std::size_t>((cols_ - 2) / 32 + 1), 0u);
    for (int i = 1; i <= mUse_ + 1; ++i) {
        SetBit(set, basis_[i], true);
    }
    for (int j = n_ + 1; j <= n_ + a_ + 1; ++j) {
        SetBit(set, j, true);
    }
    return set;
}

LpStatus TaLinearProgrammingSolution::RunSimplex(int phase) {
    const int r0 = phase == 1 ? mUse_ + 2 : mUse_ + 3;
    // Dantzig's rule may cycle on degenerate vertices, which these 0/1 problems are
    // full of. A basis seen twice at the same objective value is a cycle: from then
    // on the smallest-index rule (which cannot cycle) chooses.
    bool bland = false;
    std::set<std::vector<std::uint32_t>> seen;
    long double lastObjective = T(r0, cols_);
    const long long limit = 200LL * (mUse_ + 1 + cols_) + 10000;
    long long iterations = 0;
    while (true) {
        if (!bland) {
            if (T(r0, cols_) != lastObjective) {
                lastObjective = T(r0, cols_);
                seen.clear();
            }
            if (!seen.insert(BasisSet()).second) {
                bland = true;
                usedBland_ = true;
            }
        }
        int e = 0;
        long double best = 0.0L;
        for (int j = 1; j < cols_; ++j) {
            if (phase == 2 && IsArtificial(j)) {
                continue;
            }
            if (T(r0, j) < best) {
                best = T(r0, j);
                e = j;
                if (bland) {
                    break;
                }
            }
        }
        if (e == 0) {
            break;
        }
        int q = 0;
        long double bestRatio = 1E38L;
        for (int i = 1; i <= mUse_ + 1; ++i) {
            const long double v = T(i, e);
            if (v == 0.0L) {
                continue;
            }
            const long double ratio = T(i, cols_) / v;
            if (!(ratio >= 0.0L) || !(v / T(i, basis_[i]) > 0.0L)) {
                continue;
            }
            if (bland ? (ratio < bestRatio || (ratio == bestRatio && basis_[i] < basis_[q]))
                      : ratio <= bestRatio) {
                bestRatio = ratio;
                q = i;
            }
        }
        if (q == 0) {
            SetStatus(phase == 2 ? LpUnbounded : LpNoLeavingPhase1);
            return status_;
        }
        if (!Pivot(q, e)) {
            return status_;
        }
        ++pivots_;
        if (++iterations > limit) {
            SetStatus(LpNotTerminating);
            return status_;
        }
    }
    if (phase == 1) {
        for (int i = 1; i <= mUse_ + 1; ++i) {
            if (!IsArtificial(basis_[i])) {
                continue;
            }
            if (T(i, cols_) != 0.0L) {
                SetStatus(LpInfeasible);
                return status_;
            }
            int c = 0;
            for (int j = 1; j < cols_ && c == 0; ++j) {
                if (!IsArtificial(j) && T(i, j) != 0.0L) {
                    c = j;
                }
            }
            if (c == 0) {
                SetStatus(LpNoArtificialAlternate);
                return status_;
            }
            if (!Pivot(i, c)) {
                return status_;
            }
        }
        std::vector<long double> x;
        std::vector<int> placed;
        ExtractSolution(x, placed);
        if (!CheckLpSolution(x, placed)) {
            SetStatus(LpInfeasibleInitial);
        }
        return status_;
    }
    EnumerateOptima();
    return status_;
}

void TaLinearProgrammingSolution::ExtractSolution(std::vector<long double>& x,
                                                  std::vector<int>& placed) const {
    if (x.size() != static_cast<std::size_t>(n_)) {
        x.assign(static_cast<std::size_t>(n_), 0.0L);
    } else {
        for (int j : placed) {
            x[static_cast<std::size_t>(j)] = 0.0L;
        }
    }
    placed.clear();
    for (int i = 1; i <= mUse_ + 1; ++i) {
        const int b = basis_[i];
        if (b <= n_) {
            long double v = T(i, cols_) / T(i, b);
            if (std::fabs(v) <= eps_) {
                v = 0.0L;
            }
            x[b - 1] = v;
            placed.push_back(b - 1);
        }
    }
    // In increasing order, so that the sums over them add in the order of a full sum.
    std::sort(placed.begin(), placed.end());
}

bool TaLinearProgrammingSolution::CheckLpSolution(const std::vector<long double>& x,
                                                  std::span<const int> placed) const {
    // The entries outside placed are +0: they pass the sign test, and their products
    // with the finite coefficients are zeros that leave a sum as it is.
    for (int j : placed) {
        if (!(x[j] >= 0.0L)) {
            return false;
        }
    }
    for (int i = 0; i < mUse_; ++i) {
        const std::vector<long double>& row = rows_[i];
        long double s = 0.0L;
        for (int j : placed) {
            s += row[j] * x[j];
        }
        const long double b = row[n_];
        switch (kinds_[i]) {
        case LpRowKind::Equality:
            if (!(std::fabs(b - s) <= eps_)) {
                return false;
            }
            break;
        case LpRowKind::AtMost:
            if (!(s <= b + eps_)) {
                return false;
            }
            break;
        case LpRowKind::AtLeast:
            if (!(b - eps_ <= s)) {
                return false;
            }
            break;
        }
    }
    return true;
}

void TaLinearProgrammingSolution::EnumerateOptima() {
    struct Node {
        int parent = 0;
        int leaving = 0;
        int row = 0;
        int column = 0;
    };
    const int words = (cols_ - 2) / 32 + 1;
    TMemory visited(maxSolutions_, words);
    TMemory optima(maxOptima_, n_);
    std::vector<Node> nodes(2); // by number from 1; node 1 is the optimum of phase II
    visited.Add(BasisSet(), 0);
    solutionsSearched_ = 1;
    optimaAveraged_ = 0;
    int current = 1;
    bool first = true;
    std::vector<long double> x;
    std::vector<int> placed;
    std::vector<std::uint32_t> w(n_);
    std::vector<std::uint32_t> set, next; // the node's basis set and a neighbour's
    const int objectiveRow = mUse_ + 3;
    phase1RowDead_ = true;
    // Every pivot below enters a column of zero reduced cost (or returns to one that
    // left the basis, whose reduced cost is zero too), so the objective row keeps its
    // entries and the other columns are never read again: the search updates only
    // these. A non-finite entry can then only be noticed in a column that is read.
    searchColumns_.clear();
    for (int j = 1; j < cols_; ++j) {
        if (IsZero(T(objectiveRow, j))) {
            searchColumns_.push_back(j);
        }
    }
    searchColumns_.push_back(cols_);

    auto finish = [&]() {
        weights_.assign(n_, 0.0f);
        for (int k = 0; k < optimaAveraged_; ++k) {
            const std::span<const std::uint32_t> stored = optima.Load(k);
            for (int j = 0; j < n_; ++j) {
                weights_[j] += std::bit_cast<float>(stored[j]);
            }
        }
        if (optimaAveraged_ > 0) {
            for (float& v : weights_) {
                v /= static_cast<float>(optimaAveraged_);
            }
        }
    };

    while (current != 0 &&
           (first || (solutionsSearched_ < maxSolutions_ && optimaAveraged_ < maxOptima_))) {
        first = false;
        int firstNew = 0;
        ExtractSolution(x, placed);
        if (CheckLpSolution(x, placed)) {
            for (int j = 0; j < n_; ++j) {
                w[j] = std::bit_cast<std::uint32_t>(static_cast<float>(x[j]));
            }
            if (optima.Find(w) < 0 && optimaAveraged_ < maxOptima_) {
                optima.Add(w, optimaAveraged_);
                ++optimaAveraged_;
            }
            const std::span<const std::uint32_t> stored = visited.Load(current - 1);
            set.assign(stored.begin(), stored.end());
            // The columns of zero reduced cost, in increasing order: the search columns
            // but the right-hand side.
            for (const int j : searchColumns_) {
                if (j == cols_ || TestBit(set, j)) {
                    continue;
                }
                bool any = false;
                for (int r = 1; r <= mUse_ + 1; ++r) {
                    if (IsZero(T(r, j))) {
                        continue;
                    }
                    any = true;
                    next.assign(set.begin(), set.end());
                    SetBit(next, basis_[r], false);
                    SetBit(next, j, true);
                    if (solutionsSearched_ < maxSolutions_ &&
                        visited.AddIfNew(next, solutionsSearched_)) {
                        ++solutionsSearched_;
                        nodes.push_back(Node{current, basis_[r], r, j});
                        if (firstNew == 0) {
                            firstNew = solutionsSearched_;
                        }
                    }
                }
                if (!any) {
                    SetStatus(LpNoLeavingEnumeration);
                    finish();
                    return;
                }
            }
        }
        if (firstNew != 0) {
            if (!Pivot(nodes[firstNew].row, nodes[firstNew].column)) {
                finish();
                return;
            }
            current = firstNew;
            continue;
        }
        // A dead end: back to the parent, then on to the next sibling.
        while (true) {
            if (current == 1) {
                current = 0;
                break;
            }
            const Node node = nodes[current];
            if (!Pivot(node.row, node.leaving)) {
                finish();
                return;
            }
            const int sibling = current + 1;
            if (sibling <= solutionsSearched_ && nodes[sibling].parent == node.parent) {
                if (!Pivot(nodes[sibling].row, nodes[sibling].column)) {
                    finish();
                    return;
                }
                current = sibling;
                break;
            }
            current = node.parent;
        }
    }
    finish();
}

namespace {

// Phase I ended in a way that dropping the lowest-priority row can mend.
bool Mendable(LpStatus s) {
    return s == LpInfeasible || s == LpDivisionByZero || s == LpArithmetic;
}

} // namespace

int GuessRowsMetTogether(const std::vector<std::vector<long double>>& rows,
                         std::span<const LpRowKind> kinds, int n,
                         std::vector<double>* certificate) {
    if (rows.empty() || kinds.size() != rows.size() || n < 1) {
        return 0;
    }
    for (const std::vector<long double>& row : rows) {
        if (static_cast<int>(row.size()) != n + 1) {
            return 0;
        }
    }
    RowPrefixGuess guess(n, static_cast<int>(rows.size()), certificate != nullptr);
    std::vector<double> c(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::copy(rows[i].begin(), rows[i].end() - 1, c.begin());
        switch (guess.Join(c, static_cast<double>(rows[i].back()), kinds[i])) {
        case RowPrefixGuess::Outcome::Met:
            break;
        case RowPrefixGuess::Outcome::NotMet:
            if (certificate != nullptr) {
                *certificate = guess.Certificate();
            }
            return static_cast<int>(i);
        case RowPrefixGuess::Outcome::GaveUp:
            return 0;
        }
    }
    return static_cast<int>(rows.size());
}

bool RowsCannotBeMetTogether(const std::vector<std::vector<long double>>& rows,
                             std::span<const LpRowKind> kinds, int k, std::span<const double> y,
                             long double eps) {
    const int m = static_cast<int>(rows.size());
    if (m < 1 || kinds.size() != rows.size()) {
        return false;
    }
    const int n = static_cast<int>(rows[0].size()) - 1;
    // The first row must bound the weights: all of them sum to its right-hand side.
    if (n < 1 || k < 1 || k > m || static_cast<int>(y.size()) != k ||
        kinds[0] != LpRowKind::Equality ||
        !std::all_of(rows[0].begin(), rows[0].end() - 1, [](long double v) { return v == 1.0L; }) ||
        std::any_of(rows.begin(), rows.begin() + k, [&](const std::vector<long double>& row) {
            return static_cast<int>(row.size()) != n + 1;
        })) {
        return false;
    }
    // A point that phase I could end with meets every row within eps with x >= 0:
    // a.x + sigma s = b + e, s >= 0, |e| <= eps. Then sum_i y_i (a_i.x + sigma_i s_i)
    // is sum_i y_i b_i + sum_i y_i e_i, at least beta - eps |y|; but with x summing to
    // at most `total` and each slack bounded by its row, the left side is at most
    // max_j g_j * total plus the slacks' share. Where the first exceeds the second (by
    // far more than the rounding of these sums), no such point exists.
    const long double total = rows[0][n] + eps;
    std::vector<long double> g(static_cast<std::size_t>(n), 0.0L);
    long double beta = 0.0L;
    long double weight = 0.0L; // sum of |y_i|
    long double slacks = 0.0L; // the most the slacks can add
    long double size = 0.0L;   // the magnitude of every term, for the rounding
    for (int i = 0; i < k; ++i) {
        const long double yi = y[static_cast<std::size_t>(i)];
        if (!std::isfinite(yi)) {
            return false;
        }
        const std::vector<long double>& row = rows[i];
        long double largest = 0.0L;
        for (int j = 0; j < n; ++j) {
            g[static_cast<std::size_t>(j)] += yi * row[j];
            largest = std::max(largest, std::fabs(row[j]));
        }
        beta += yi * row[n];
        weight += std::fabs(yi);
        const long double reach = std::fabs(row[n]) + eps + largest * total;
        size += std::fabs(yi) * reach;
        if (kinds[i] != LpRowKind::Equality) {
            const long double h = kinds[i] == LpRowKind::AtMost ? yi : -yi;
            if (h > 0.0L) {
                slacks += h * reach;
            }
        }
    }
    const long double most = *std::max_element(g.begin(), g.end());
    return beta - eps * weight > std::max(most, 0.0L) * total + slacks + 1E-12L * size;
}

void TaLinearProgrammingSolution::Solve() {
    // Rows are dropped from the lowest priority upward until phase I succeeds. Fewer
    // rows of a feasible set stay feasible, so the boundary lies between the most rows
    // known to fail (hi) and the most known to pass (lo, 0 for none yet). A quick
    // guess of the boundary is confirmed by phase I at one row more and the guess;
    // without a guess or when it is wrong, bisection finds it. Every phase I starts
    // from a freshly built tableau, so the one that stays is the very run that
    // dropping one row at a time ends with, with its status and message. Left as
    // it is: a status that ends the run (unbounded, no artificial alternate, not
    // terminating, ...) at a row count the search skips, or at the one row more
    // than the guess that a proof spares, would have ended dropping one row at a
    // time there first; none arose in thousands of random problems.
    int lo = 0;
    int hi = m_ + 1;
    int last = 0; // the rows of the phase I the tableau holds
    LpStatus s = LpSuccess;
    auto test = [&](int rows) {
        BuildTableau(rows);
        s = RunSimplex(1);
        last = rows;
        (Mendable(s) ? hi : lo) = rows;
    };
    std::vector<double> certificate;
    const int guess = GuessRowsMetTogether(rows_, kinds_, n_, &certificate);
    if (guess >= 1) {
        // One row more first, so that the run at the guess, when it passes, is the
        // one the tableau keeps. That run is spared when the guess's multipliers
        // prove, in extended precision, that no point meets those rows within the
        // tolerance phase I's result is checked with: it could not have passed.
        if (guess < m_) {
            if (RowsCannotBeMetTogether(rows_, kinds_, guess + 1, certificate, eps_)) {
                hi = guess + 1;
            } else {
                test(guess + 1);
            }
        }
        if (hi <= guess + 1) {
            test(guess);
        }
    } else {
        test(m_);
        if (hi == m_ && m_ > 1) {
            test(m_ - 1); // most studies drop a few rows or none
        }
    }
    while (hi - lo > 1) {
        test(lo + (hi - lo) / 2);
    }
    if (lo == 0) {
        // Not even the sum row alone (the last run) passed.
        throw EInternalError(message_);
    }
    if (last != lo) {
        BuildTableau(lo);
        s = RunSimplex(1);
    }
    if (s != LpSuccess) {
        throw EInternalError(message_);
    }
    s = RunSimplex(2);
    if (s != LpSuccess && optimaAveraged_ == 0) {
        // Nothing was found that could be reported as weights.
        throw EInternalError(message_);
    }
}

LpResult SolveLp(const LpEquations& table, std::span<const float> objective, int maxOptima,
                 int maxSolutions) {
    FloatRows rows;
    std::vector<LpRowKind> kinds;
    for (int r = 1; r <= table.RowCount(); ++r) {
        const std::span<const float> row = table.Row(r);
        rows.emplace_back(row.begin(), row.end());
        kinds.push_back(table.RowIsEquality(r) ? LpRowKind::Equality : LpRowKind::AtMost);
    }
    TaLinearProgrammingSolution solver(rows, kinds, "max", objective, 1E-6f, maxOptima,
                                       maxSolutions);
    solver.Solve();
    LpResult result;
    const int nYears = table.YearCount();
    for (int j = 1; j <= nYears; ++j) {
        result.weights[j] = solver.Weights()[j - 1];
    }
    result.solutionsSearched = solver.SolutionsSearched();
    result.optimaAveraged = solver.OptimaAveraged();
    result.usedCount = solver.RowsInUse() - 1;
    result.status = solver.Status();
    result.message = solver.Message();
    result.constraintState = CheckConstraints(
        table, std::span<const float>(result.weights.begin(), result.weights.begin() + nYears));
    return result;
}

ConstraintFlags CheckConstraints(const LpEquations& table, std::span<const float> weights) {
    if (static_cast<int>(weights.size()) < table.YearCount()) {
        throw EBadCallIntErr("CheckConstraints: fewer weights than years");
    }
    ConstraintFlags state{};
    const float tol = 1.0f / static_cast<float>(Scale());
    for (int i = 2; i <= table.RowCount(); ++i) {
        float s = 0.0f;
        for (int j = 1; j <= table.YearCount(); ++j) {
            s += table.Coefficient(i, j) * weights[j - 1];
        }
        const float b = table.RightHandSide(i);
        bool met;
        if (table.Distributions()) {
            met = std::fabs(s) > 0.001f ? std::fabs((s - b) / s) <= tol : std::fabs(s - b) <= tol;
        } else if (table.RowIsEquality(i)) {
            met = std::fabs(s - b) <= tol;
        } else {
            met = s <= b + tol;
        }
        state[i - 1] = met ? 1 : 0;
    }
    return state;
}

} // namespace tessaret
