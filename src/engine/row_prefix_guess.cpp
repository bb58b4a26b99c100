// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/row_prefix_guess.h"

#include "engine/vector_clones.h"

#include <algorithm>
#include <cmath>

namespace tessaret {

namespace {

constexpr double Tolerance = 1E-9;

// row -= f * pivot over `width` entries: the guess's one loop that matters.
TESSARET_VECTOR_CLONES void SubtractMultiple(double* row, const double* pivot, double f,
                                             std::size_t width) {
    for (std::size_t c = 0; c < width; ++c) {
        row[c] -= f * pivot[c];
    }
}

} // namespace

RowPrefixGuess::RowPrefixGuess(int n, int rows, bool certificate)
    : n_(static_cast<std::size_t>(std::max(n, 0))),
      capacity_(static_cast<std::size_t>(std::max(rows, 0))), artificial_(n_ + capacity_),
      multipliers_(artificial_ + 1), rhs_(multipliers_ + (certificate ? capacity_ : 0)),
      width_(rhs_ + 1) {
    tab_.reserve(capacity_ * width_);
}

// Divides row r by its entry in column c and clears column c in every other row.
void RowPrefixGuess::Pivot(std::size_t r, std::size_t c) {
    double* pivot = Row(r);
    const double p = pivot[c];
    for (std::size_t k = 0; k < width_; ++k) {
        pivot[k] /= p;
    }
    pivot[c] = 1.0;
    for (std::size_t i = 0; i < basis_.size(); ++i) {
        double* row = Row(i);
        if (i != r && row[c] != 0.0) {
            SubtractMultiple(row, pivot, row[c], width_);
            row[c] = 0.0;
        }
    }
    basis_[r] = c;
}

void RowPrefixGuess::DropRow(std::size_t r) {
    const std::size_t last = basis_.size() - 1;
    if (r != last) {
        std::copy(Row(last), Row(last) + width_, Row(r));
        basis_[r] = basis_[last];
    }
    basis_.pop_back();
    tab_.resize(basis_.size() * width_);
}

void RowPrefixGuess::ClearArtificial() {
    for (std::size_t i = 0; i < basis_.size(); ++i) {
        Row(i)[artificial_] = 0.0;
    }
}

std::size_t RowPrefixGuess::ArtificialRow() const {
    return static_cast<std::size_t>(std::find(basis_.begin(), basis_.end(), artificial_) -
                                    basis_.begin());
}

RowPrefixGuess::Outcome RowPrefixGuess::Join(std::span<const double> c, double b, LpRowKind kind) {
    if (c.size() != n_ || joined_ >= capacity_ || !std::isfinite(b)) {
        return Outcome::GaveUp;
    }
    const std::size_t r = basis_.size();
    tab_.resize((r + 1) * width_, 0.0);
    double* row = Row(r);
    double scale = std::max(1.0, std::fabs(b));
    for (std::size_t j = 0; j < n_; ++j) {
        row[j] = c[j];
        scale = std::max(scale, std::fabs(c[j]));
    }
    row[rhs_] = b;
    const std::size_t slack = n_ + joined_;
    if (multipliers_ < rhs_) {
        row[multipliers_ + joined_] = 1.0;
    }
    ++joined_;
    if (kind != LpRowKind::Equality) {
        row[slack] = kind == LpRowKind::AtMost ? 1.0 : -1.0;
    }
    // The row in terms of the vertex so far: the basic columns cleared.
    for (std::size_t k = 0; k < r; ++k) {
        const double f = row[basis_[k]];
        if (f != 0.0) {
            SubtractMultiple(row, Row(k), f, width_);
            row[basis_[k]] = 0.0;
        }
    }
    const double tolerance = Tolerance * scale;
    basis_.push_back(artificial_);
    if (kind != LpRowKind::Equality && row[rhs_] * row[slack] >= -tolerance) {
        // The vertex meets the row: its slack takes the row, at a value >= 0.
        Pivot(r, slack);
        row[rhs_] = std::max(row[rhs_], 0.0);
        return Outcome::Met;
    }
    if (row[rhs_] < 0.0) {
        for (std::size_t k = 0; k < width_; ++k) {
            row[k] = -row[k];
        }
    }
    row[artificial_] = 1.0;
    // Phase I of the artificial alone: z = rhs - sum of row[j] x_j.
    const std::size_t limit = 20 * width_ + 100;
    for (std::size_t step = 0; step <= limit; ++step) {
        const std::size_t a = ArtificialRow();
        const double* z = Row(a);
        std::size_t enter = width_;
        double best = tolerance;
        for (std::size_t j = 0; j < artificial_; ++j) {
            if (z[j] > best) {
                best = z[j];
                enter = j;
            }
        }
        if (enter == width_) {
            if (z[rhs_] > tolerance) {
                if (multipliers_ < rhs_) {
                    certificate_.assign(z + multipliers_, z + multipliers_ + joined_);
                }
                return Outcome::NotMet;
            }
            // At zero: out of the basis through any other column, or the row repeats
            // the rows before it.
            for (std::size_t j = 0; j < artificial_ && enter == width_; ++j) {
                if (std::fabs(z[j]) > tolerance) {
                    enter = j;
                }
            }
            if (enter == width_) {
                DropRow(a);
            } else {
                Pivot(a, enter);
            }
            ClearArtificial();
            return Outcome::Met;
        }
        // The ratio test; on a tie the artificial leaves.
        std::size_t leave = a;
        double ratio = std::max(z[rhs_], 0.0) / z[enter];
        for (std::size_t k = 0; k < basis_.size(); ++k) {
            const double* other = Row(k);
            if (k == a || !(other[enter] > tolerance)) {
                continue;
            }
            const double t = std::max(other[rhs_], 0.0) / other[enter];
            if (t < ratio) {
                ratio = t;
                leave = k;
            }
        }
        Pivot(leave, enter);
        if (leave == a) {
            ClearArtificial();
            return Outcome::Met;
        }
    }
    return Outcome::GaveUp;
}

} // namespace tessaret
