// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linear-programming weights: maximise the summed weight of the years in which the
// objective event occurs, subject to the rows of an LpEquations table and weights >= 0.
// Rows that cannot all be met are dropped from the lowest priority (the last row)
// upward; the alternative optimal vertices next to the optimum are searched and their
// distinct weight vectors averaged.
//
//   LpResult r = SolveLp(table, objective, maxOptima, maxSolutions);
//   r.weights[1..J], r.solutionsSearched, r.optimaAveraged, r.usedCount,
//   r.constraintState[1..n], r.ResultCode() (0, or 7 for an average / a search that
//   ended early with r.message)
//
// The run writes EQUATION.$$$ from the same table just before the call.
#include "engine/equations.h"
#include "engine/least_squares.h"
#include "engine/row_prefix_guess.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// A set of equal-length vectors of 32-bit words with a fixed capacity, one hash bucket
// per entry of capacity; entries are numbered by the caller (0-based).
class TMemory {
public:
    TMemory(int capacity, int words);
    int Words() const { return words_; }
    int Count() const { return count_; }
    // Stores v under `number`; false when the set is full.
    bool Add(std::span<const std::uint32_t> v, int number);
    // Stores v under `number` unless an equal vector is stored already (one hash for
    // the look-up and the store); false when v was there or the set is full.
    bool AddIfNew(std::span<const std::uint32_t> v, int number);
    // The number v was stored under, or -1.
    int Find(std::span<const std::uint32_t> v) const;
    std::span<const std::uint32_t> Load(int number) const;
    // Bucket of v: bit i (i = 0..30) of a 31-bit key is bit i * q of v (q = words * 32
    // div 31, bits of a word counted from its most significant bit), modulo capacity.
    int Bucket(std::span<const std::uint32_t> v) const;

private:
    // Look-ups go through an open-addressing table keyed by a hash of every word.
    struct Slot {
        std::uint64_t hash = 0;
        int number = -1; // -1: empty
    };
    std::uint64_t Hash(std::span<const std::uint32_t> v) const;
    // The slot holding v, or the empty slot where it would go.
    std::size_t SlotOf(std::span<const std::uint32_t> v, std::uint64_t hash) const;
    bool Store(std::span<const std::uint32_t> v, int number, std::uint64_t hash);

    int capacity_;
    int words_;
    int count_ = 0;
    std::vector<std::uint32_t> store_; // words per number, up to the highest number stored
    std::vector<std::uint8_t> used_;   // per number
    std::vector<Slot> slots_;          // a power of two, at least twice the entries
};

enum LpStatus : std::int32_t {
    LpSuccess = 0,
    LpInfeasible = 1,
    LpUnbounded = 2,
    LpDivisionByZero = 3,
    LpNoLeavingPhase1 = 4,
    LpNoArtificialAlternate = 5,
    LpInfeasibleInitial = 6,
    LpNoLeavingEnumeration = 7,
    LpArithmetic = 8,
    LpNotTerminating = 9, // the pivoting did not terminate within its iteration bound
};

class TaLinearProgrammingSolution {
public:
    // rows: m rows of n coefficients followed by the right-hand side; kinds: equality or
    // "at most" per row; the objective keyword "max" maximises c . x, anything else
    // minimises it.
    TaLinearProgrammingSolution(const FloatRows& rows, std::span<const LpRowKind> kinds,
                                std::string_view objectiveKeyword, std::span<const float> objective,
                                float eps, int maxOptima, int maxSolutions);

    // Phase I with rows dropped from the end until feasible, phase II and the search of
    // alternative optima. Raises EInternalError for the statuses that are faults.
    void Solve();

    // The single steps, for callers that want them one by one.
    void BuildTableau(int rowsInUse);
    LpStatus RunSimplex(int phase); // 1 or 2

    const std::vector<float>& Weights() const { return weights_; } // 0-based, n values
    int SolutionsSearched() const { return solutionsSearched_; }
    int OptimaAveraged() const { return optimaAveraged_; }
    int RowsInUse() const { return mUse_; }
    LpStatus Status() const { return status_; }
    const std::string& Message() const { return message_; }
    // Pivots done by both phases (not the search); for measurements.
    long long Pivots() const { return pivots_; }
    // True when the anti-cycling rule had to take over in some phase.
    bool UsedAntiCycling() const { return usedBland_; }

private:
    long double& T(int row, int col) {
        return tab_[static_cast<std::size_t>(row - 1) * cols_ + (col - 1)];
    }
    long double T(int row, int col) const {
        return tab_[static_cast<std::size_t>(row - 1) * cols_ + (col - 1)];
    }
    bool Pivot(int q, int e);
    void SetStatus(LpStatus s);
    // x holds the vertex of the current basis; placed lists the entries of x a basic
    // variable set (every other entry is +0). A vector x of n entries is reused: only
    // the entries placed last time are cleared.
    void ExtractSolution(std::vector<long double>& x, std::vector<int>& placed) const;
    bool CheckLpSolution(const std::vector<long double>& x, std::span<const int> placed) const;
    void EnumerateOptima();
    std::vector<std::uint32_t> BasisSet() const;
    bool IsArtificial(int col) const { return col > n_ && col <= n_ + a_ + 1; }

    int n_;
    int m_;
    std::vector<std::vector<long double>> rows_; // normalised: n coefficients, rhs
    std::vector<LpRowKind> kinds_;               // normalised kinds
    std::vector<long double> c_;
    long double eps_;
    int maxOptima_;
    int maxSolutions_;

    int mUse_ = 0; // m'
    int a_ = 0;    // "at least" rows in use
    int cols_ = 0; // N
    std::vector<long double> tab_;
    std::vector<int> basis_;    // 1-based rows 1..m'+1
    std::vector<bool> flushed_; // per row: dust cleared since the tableau was built
    std::vector<int> nonZero_;  // scratch of Pivot
    // Set while the alternative optima are searched: nothing reads the phase I row then.
    bool phase1RowDead_ = false;
    // While the alternative optima are searched, the only columns anybody reads: those
    // with a zero reduced cost and the right-hand side (1-based, increasing). The
    // search pivots only on such columns, so the objective row never changes and the
    // set stays the same; the other columns are left as they are. Empty: every column.
    std::vector<int> searchColumns_;

    int solutionsSearched_ = 0;
    int optimaAveraged_ = 0;
    long long pivots_ = 0;
    bool usedBland_ = false;
    LpStatus status_ = LpSuccess;
    std::string message_;
    std::vector<float> weights_;
};

struct LpResult {
    OneBased<float, MaxYears> weights{};
    int solutionsSearched = 0;
    int optimaAveraged = 0;
    int usedCount = 0;
    ConstraintFlags constraintState{};
    LpStatus status = LpSuccess; // non-zero: the search ended early (message says why)
    std::string message;
    // 0 for a unique optimum found at the first basis, 7 when the weights are an
    // average over several optima or the search ended early.
    int ResultCode() const {
        return status == LpSuccess && solutionsSearched == 1 && optimaAveraged == 1 ? 0 : 7;
    }
};

// A quick guess of how many leading rows (n coefficients and the right-hand side each,
// in priority order) can be met together with x >= 0; 0 for no guess. The solver
// confirms it with its own phase I runs, so a wrong guess costs time, never a result.
// Below the number of rows, `certificate` (when given) receives the guess's
// multipliers of the rows up to the first that cannot be met.
int GuessRowsMetTogether(const std::vector<std::vector<long double>>& rows,
                         std::span<const LpRowKind> kinds, int n,
                         std::vector<double>* certificate = nullptr);

// True when the multipliers y of the first k rows (normalised as the solver holds
// them, the first row the sum of all x) prove, in extended precision, that no x >= 0
// meets those rows within eps: sum_i y_i b_i exceeds, by more than the rounding,
// the most that sum_i y_i (a_i.x + slack) can reach.
bool RowsCannotBeMetTogether(const std::vector<std::vector<long double>>& rows,
                             std::span<const LpRowKind> kinds, int k, std::span<const double> y,
                             long double eps);

// objective: J entries 0 or 1. May raise EInternalError with a status message.
LpResult SolveLp(const LpEquations& table, std::span<const float> objective, int maxOptima,
                 int maxSolutions);

// Satisfaction of every constraint row of the table by the weights (J values).
ConstraintFlags CheckConstraints(const LpEquations& table, std::span<const float> weights);

} // namespace tessaret
