// SPDX-License-Identifier: GPL-3.0-or-later
// Moment rows of the distribution groups.
#include "engine/group_fits.h"

#include "engine/constraint_rows.h"
#include "engine/distributions.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace tessaret {

namespace {

bool Logarithmic(int kind) {
    return kind == kDistributionLogNormal2 || kind == kDistributionLogGamma2 ||
           kind == kDistributionLogGamma3;
}

// The moment rows of one fitted group, or false when the group cannot be
// fitted. Nothing is written to the table here.
bool GroupMomentRows(const EquationRows& table, int firstRow, int size, int kind,
                     std::vector<std::vector<float>>& rows, std::vector<float>& rhs) {
    // A group fixes as many points as its distribution has parameters; any
    // other size leaves moments without a fitted value.
    if (DistributionPointCount(kind) != size) {
        return false;
    }
    std::vector<DistributionPoint> points;
    for (int r = firstRow; r < firstRow + size; ++r) {
        points.push_back({table.RowThreshold(r), table.RightHandSide(r)});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const DistributionPoint& a, const DistributionPoint& b) {
                         return a.threshold < b.threshold;
                     });
    DistributionMoments m;
    try {
        m = FitDistribution(kind, points);
    } catch (const std::exception&) {
        return false;
    }
    const float moments[] = {m.mean, m.variance, m.third};
    const long double m1 = m.mean;
    rows.assign(static_cast<std::size_t>(size), {});
    rhs.assign(moments, moments + size);
    for (int k = 0; k < size; ++k) {
        const int r = firstRow + k;
        const long double n = table.RowSampleSize(r);
        for (int c = 1; c <= table.ColumnCount(); ++c) {
            float x = table.Coefficient(r, c);
            // The moments of the logarithmic kinds are those of ln X; values
            // that have no logarithm stay as they are.
            if (Logarithmic(kind) && x > 0) {
                x = static_cast<float>(std::log(static_cast<long double>(x)));
            }
            const long double d = static_cast<long double>(x) - m1;
            long double coefficient = 0;
            switch (k) {
            case 0:
                coefficient = x / n;
                break;
            case 1:
                coefficient = d * d / (n - 1);
                break;
            default:
                coefficient = d * d * d * n / ((n - 1) * (n - 2));
                break;
            }
            rows[static_cast<std::size_t>(k)].push_back(static_cast<float>(coefficient));
        }
    }
    // Too few years for a variance or a third moment gives no number: the
    // group is then not fitted rather than a row of infinities.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!std::isfinite(rhs[k]) || !std::all_of(rows[k].begin(), rows[k].end(),
                                                   [](float v) { return std::isfinite(v); })) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FitGroups(EquationRows& table, std::vector<int>& sizes, std::span<const int> kinds) {
    if (kinds.size() < sizes.size()) {
        throw EInternalError("Internal Error: " + std::to_string(sizes.size()) +
                             " distribution groups with " + std::to_string(kinds.size()) +
                             " distribution codes");
    }
    int firstRow = 2;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        const int size = std::abs(sizes[g]);
        if (size < 1 || firstRow + size - 1 > table.RowCount()) {
            throw EInternalError("Internal Error: distribution group " + std::to_string(g + 1) +
                                 " has no rows");
        }
        std::vector<std::vector<float>> rows;
        std::vector<float> rhs;
        if (GroupMomentRows(table, firstRow, size, kinds[g], rows, rhs)) {
            for (int k = 0; k < size; ++k) {
                const int r = firstRow + k;
                for (int c = 1; c <= table.ColumnCount(); ++c) {
                    table.Coefficient(r, c) =
                        rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)];
                }
                table.RightHandSide(r) = rhs[static_cast<std::size_t>(k)];
            }
        } else {
            sizes[g] = -size;
        }
        firstRow += size;
    }
    return std::none_of(sizes.begin(), sizes.end(), [](int s) { return s < 0; });
}

} // namespace tessaret
