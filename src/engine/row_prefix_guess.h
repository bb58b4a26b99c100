// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quick guess of how many leading rows of a system can be met together with every
// variable >= 0: the rows join one at a time, in priority order, each written in
// terms of the vertex the rows before it reached; a row that this vertex does not
// meet gets an artificial variable of its own, which a short phase I drives to zero
// when the rows can be met together. Double precision, a dense tableau whose rows are
// kept divided by their basic entry. Internal to the engine: the solvers confirm the
// guess with their own arithmetic, so a wrong guess costs time, never a result.
//
//   RowPrefixGuess guess(n, rows);
//   for each row in priority order: guess.Join(c, b, kind) -> Met, NotMet or GaveUp
#include <cstddef>
#include <span>
#include <vector>

namespace tessaret {

// Row kinds after normalisation.
enum class LpRowKind { Equality = 0, AtMost = 1, AtLeast = 2 };

class RowPrefixGuess {
public:
    enum class Outcome {
        Met,    // the rows joined so far can be met together
        NotMet, // this row cannot be met with those before it (it stays out)
        GaveUp, // no answer within the step limit: no guess
    };

    // n variables; at most `rows` rows will join; `certificate`: keep what the
    // certificate of a row that cannot be met needs (a column per row).
    RowPrefixGuess(int n, int rows, bool certificate = false);

    // The row c . x (=, <=, >=) b joins.
    Outcome Join(std::span<const double> c, double b, LpRowKind kind);

    // After NotMet: one multiplier per row joined (in joining order, the last one
    // included) whose combination of the rows shows, within the guess's precision,
    // that they cannot be met together: the combined coefficients of x and of the
    // slacks are at most about 0 while the combined right-hand side is positive.
    // Callers that skip work on it check it in their own arithmetic.
    // Empty unless asked for at construction.
    const std::vector<double>& Certificate() const { return certificate_; }

private:
    double* Row(std::size_t r) { return tab_.data() + r * width_; }
    void Pivot(std::size_t r, std::size_t c);
    void DropRow(std::size_t r);
    void ClearArtificial();
    std::size_t ArtificialRow() const;

    std::size_t n_;
    std::size_t capacity_;
    std::size_t joined_ = 0; // rows joined: the next inequality's slack is n_ + joined_
    std::size_t artificial_; // the column of the joining row's artificial variable
    // The first of one column per row joined: how much of that row each row holds.
    std::size_t multipliers_;
    std::size_t rhs_;
    std::size_t width_;
    std::vector<double> tab_; // a row of width_ per row in the basis
    std::vector<std::size_t> basis_;
    std::vector<double> certificate_;
};

} // namespace tessaret
