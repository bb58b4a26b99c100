// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Weighted statistics of a sample of one value per historical year, the one
// definition every forecast product and the weighting of traces use:
//
//   non-exceedance F(x) = sum of w_i over x_i <= x, divided by sum of w_i;
//   exceedance          = 1 - F(x), the share of the weight above x;
//   q-quantile          = the smallest sample value whose F reaches q.
//
// A share within 1e-9 of q counts as reaching it, so that rounding in a sum
// of weights never skips a value. Unweighted (climatological) statistics are
// the same with every weight 1.
#include <span>
#include <vector>

namespace tessaret {

inline constexpr double kShareTolerance = 1e-9;

// Value and weight of each member, ascending in value; members with a weight
// of 0 stay (they hold no share but are sample values).
class WeightedSample {
public:
    WeightedSample(std::span<const double> values, std::span<const double> weights);

    bool Empty() const { return values_.empty(); }
    double TotalWeight() const { return total_; }
    // F(x); 0 for an empty sample or one whose weights sum to 0.
    double NonExceedance(double x) const;
    double Exceedance(double x) const { return Empty() ? 0.0 : 1.0 - NonExceedance(x); }
    // The smallest value whose F reaches q (q in 0..1); the largest value
    // when none does. Requires a non-empty sample.
    double Quantile(double q) const;
    // sum w_i x_i / sum w_i; 0 when the weights sum to 0.
    double Mean() const;

private:
    std::vector<double> values_;     // ascending
    std::vector<double> cumulative_; // sum of the weights up to and including each value
    double total_ = 0;
    double weightedSum_ = 0;
};

// Quantile probabilities shown by default: 10, 25, 50, 75 and 90 %.
std::vector<double> DefaultQuantileProbabilities();

// A number as machine output writes it: rounded to 6 decimals, never a
// negative zero.
double MachineNumber(double value);

} // namespace tessaret
