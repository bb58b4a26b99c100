// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/results/weighted_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessaret {

// Sorts member indices by value with a stable sort, so equal values keep their input order, then
// walks that order to build the ascending values and the running weight totals. A value without a
// matching weight, because weights is shorter than values, gets weight 0. Example: values {3,1,2}
// and weights {1,2,3} give order {1,2,0}, values_ {1,2,3}, cumulative_ {2,5,6} and total_ 6.
WeightedSample::WeightedSample(std::span<const double> values, std::span<const double> weights) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    values_.reserve(order.size());
    cumulative_.reserve(order.size());
    for (std::size_t i : order) {
        const double w = i < weights.size() ? weights[i] : 0.0;
        total_ += w;
        weightedSum_ += w * values[i];
        values_.push_back(values[i]);
        cumulative_.push_back(total_);
    }
}

double WeightedSample::NonExceedance(double x) const {
    if (values_.empty() || total_ <= 0) {
        return 0.0;
    }
    // The last member with a value <= x carries the cumulative weight.
    const auto after = std::upper_bound(values_.begin(), values_.end(), x);
    if (after == values_.begin()) {
        return 0.0;
    }
    // k is the index of the last value not above x; in the example above, x = 2.5 gives k = 1 and
    // F = 5/6.
    const auto k = static_cast<std::size_t>(after - values_.begin()) - 1;
    return std::min(1.0, cumulative_[k] / total_);
}

double WeightedSample::Quantile(double q) const {
    // Scans upward for the first step whose share reaches q; with cumulative {2,5,6}, q = 0.5
    // skips 2/6 and returns 2, whose share is 5/6.
    for (std::size_t k = 0; k < values_.size(); ++k) {
        // Equal values form one step: F is read at the last of them.
        if (k + 1 < values_.size() && values_[k + 1] == values_[k]) {
            continue;
        }
        const double share = total_ > 0 ? cumulative_[k] / total_ : 0.0;
        if (share >= q - kShareTolerance) {
            return values_[k];
        }
    }
    return values_.back();
}

double WeightedSample::Mean() const {
    return total_ > 0 ? weightedSum_ / total_ : 0.0;
}

std::vector<double> DefaultQuantileProbabilities() {
    return {0.10, 0.25, 0.50, 0.75, 0.90};
}

double MachineNumber(double value) {
    const double r = std::round(value * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;
}

} // namespace tessaret
