// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random constraint rows for the solvers, drawn from a seeded generator: the
// solver tests check the solutions of these problems from outside, and the
// bench's solver dump prints them bit for bit to compare two builds. A change
// to any draw here changes the problems of both.
#include "support/weight_tables.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tessaret::testing {

enum class RandomRowKind {
    // Counting rows over random classes, with probabilities near, above and
    // below the class frequency: "=", "at most" and "less than" rows.
    Counting,
    // The same without "less than" rows, so that every row a solver drops is
    // a plain infeasibility.
    CountingNonStrict,
    // Groups of one to three "=" moment rows of one random sample (mean,
    // variance, third moment) with shifted targets, as the parametric methods
    // build them.
    MomentGroups,
    // Mean, variance and third-moment rows in turn, each of its own random
    // sample, "=" or "at most".
    MomentRows,
};

namespace random_rows {

inline double Uniform(std::mt19937& gen) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

// Rows made by add(x, mean, rows) from samples x of one value per year (with
// their mean) until count rows stand. The normal distribution keeps a drawn
// value for its next call, so one serves every sample of a table.
template <class AddRows>
std::vector<TestRow> FromSamples(std::mt19937& gen, int years, int count, AddRows add) {
    std::normal_distribution<double> value(10.0, 3.0);
    std::vector<TestRow> rows;
    while (static_cast<int>(rows.size()) < count) {
        std::vector<double> x(years);
        double mean = 0;
        for (double& v : x) {
            v = value(gen);
            mean += v / years;
        }
        add(x, mean, rows);
    }
    return rows;
}

inline std::vector<TestRow> Counting(std::mt19937& gen, int years, int count, bool strict) {
    std::vector<TestRow> rows;
    for (int k = 0; k < count; ++k) {
        TestRow r;
        const double share = 0.1 + 0.5 * Uniform(gen);
        int inClass = 0;
        for (int j = 0; j < years; ++j) {
            const bool in = Uniform(gen) < share;
            r.a.push_back(in ? 1.0f : 0.0f);
            inClass += in;
        }
        const double kind = Uniform(gen);
        r.slack = kind < 0.3   ? SlackKind::None
                  : kind < 0.8 ? SlackKind::NonStrict
                               : (strict ? SlackKind::Strict : SlackKind::NonStrict);
        // A probability in thousandths, as the statements carry it.
        const double target = static_cast<double>(inClass) / years * (0.4 + 1.2 * Uniform(gen));
        const float p = static_cast<float>(std::lround(std::min(target, 1.0) * 1000)) / 1000.0f;
        r.rhs = p * static_cast<float>(years);
        rows.push_back(r);
    }
    return rows;
}

inline std::vector<TestRow> MomentGroups(std::mt19937& gen, int years, int count) {
    return FromSamples(gen, years, count, [&](const auto& x, double mean, auto& rows) {
        const int size =
            std::min(1 + static_cast<int>(Uniform(gen) * 3), count - static_cast<int>(rows.size()));
        const double m1 = mean + (Uniform(gen) - 0.5) * 2.0;
        TestRow r1;
        for (double v : x) {
            r1.a.push_back(static_cast<float>(v / years));
        }
        r1.rhs = static_cast<float>(m1);
        rows.push_back(r1);
        if (size >= 2) {
            TestRow r2;
            double var = 0;
            for (double v : x) {
                r2.a.push_back(static_cast<float>((v - m1) * (v - m1) / (years - 1)));
                var += (v - m1) * (v - m1) / (years - 1);
            }
            r2.rhs = static_cast<float>(var * (0.6 + 0.8 * Uniform(gen)));
            rows.push_back(r2);
        }
        if (size >= 3) {
            TestRow r3;
            const double f = static_cast<double>(years) / ((years - 1.0) * (years - 2.0));
            for (double v : x) {
                r3.a.push_back(static_cast<float>((v - m1) * (v - m1) * (v - m1) * f));
            }
            r3.rhs = static_cast<float>((Uniform(gen) - 0.5) * 20.0);
            rows.push_back(r3);
        }
    });
}

inline std::vector<TestRow> MomentRows(std::mt19937& gen, int years, int count) {
    return FromSamples(gen, years, count, [&](const auto& x, double mean, auto& rows) {
        const double m1 = mean + (Uniform(gen) - 0.5) * 2.0;
        const int kind = static_cast<int>(rows.size()) % 3;
        TestRow r;
        for (double v : x) {
            const double d = v - m1;
            r.a.push_back(static_cast<float>(kind == 0   ? v / years
                                             : kind == 1 ? d * d / (years - 1)
                                                         : d * d * d / (years - 1)));
        }
        r.rhs = static_cast<float>(kind == 0   ? m1
                                   : kind == 1 ? 9.0 * (0.6 + 0.8 * Uniform(gen))
                                               : (Uniform(gen) - 0.5) * 20.0);
        r.slack = Uniform(gen) < 0.6 ? SlackKind::None : SlackKind::NonStrict;
        rows.push_back(r);
    });
}

} // namespace random_rows

// count rows of one kind over the given number of years.
inline std::vector<TestRow> RandomRows(std::mt19937& gen, int years, int count,
                                       RandomRowKind kind) {
    switch (kind) {
    case RandomRowKind::Counting:
        return random_rows::Counting(gen, years, count, true);
    case RandomRowKind::CountingNonStrict:
        return random_rows::Counting(gen, years, count, false);
    case RandomRowKind::MomentGroups:
        return random_rows::MomentGroups(gen, years, count);
    case RandomRowKind::MomentRows:
        break;
    }
    return random_rows::MomentRows(gen, years, count);
}

// Weights between 0.2 and 1.8 scaled to sum to the number of years: rows built
// to hold at them can all be met together.
inline std::vector<double> RandomPositiveWeights(std::mt19937& gen, int years) {
    std::vector<double> w(years);
    double total = 0;
    for (double& v : w) {
        v = 0.2 + 1.6 * random_rows::Uniform(gen);
        total += v;
    }
    for (double& v : w) {
        v *= years / total;
    }
    return w;
}

} // namespace tessaret::testing
