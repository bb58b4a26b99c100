// solver_dump [COUNT]: solves COUNT random least-squares and COUNT random
// linear-programming problems and prints every outcome bit for bit (kept
// constraints, satisfaction flags, counters, status, message, the weights as
// their bit patterns), so that two builds of the solvers can be compared with
// diff. The problems are the kinds the solver tests draw, with rows that cannot
// all be met: the first constraint already infeasible, every constraint
// feasible, and anything between.
#include "engine/least_squares.h"
#include "engine/lp_solver.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tessaret;

struct Row {
    std::vector<float> a;
    SlackKind slack = SlackKind::None;
    float rhs = 0;
};

// Counting rows over random classes, probabilities near, above and below the
// class frequency; or moment rows of a random sample (mean, variance, third
// moment) with shifted targets.
std::vector<Row> RandomRows(std::mt19937& gen, int years, int count, bool moments) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Row> rows;
    if (moments) {
        std::normal_distribution<double> value(10.0, 3.0);
        while (static_cast<int>(rows.size()) < count) {
            std::vector<double> x(years);
            double mean = 0;
            for (double& v : x) {
                v = value(gen);
                mean += v / years;
            }
            const double m1 = mean + (u(gen) - 0.5) * 2.0;
            const int kind = static_cast<int>(rows.size()) % 3;
            Row r;
            for (double v : x) {
                const double d = v - m1;
                r.a.push_back(static_cast<float>(kind == 0   ? v / years
                                                 : kind == 1 ? d * d / (years - 1)
                                                             : d * d * d / (years - 1)));
            }
            r.rhs = static_cast<float>(kind == 0   ? m1
                                       : kind == 1 ? 9.0 * (0.6 + 0.8 * u(gen))
                                                   : (u(gen) - 0.5) * 20.0);
            r.slack = u(gen) < 0.6 ? SlackKind::None : SlackKind::NonStrict;
            rows.push_back(r);
        }
        return rows;
    }
    for (int k = 0; k < count; ++k) {
        Row r;
        const double share = 0.1 + 0.5 * u(gen);
        int inClass = 0;
        for (int j = 0; j < years; ++j) {
            const bool in = u(gen) < share;
            r.a.push_back(in ? 1.0f : 0.0f);
            inClass += in;
        }
        const double kind = u(gen);
        r.slack = kind < 0.3   ? SlackKind::None
                  : kind < 0.8 ? SlackKind::NonStrict
                               : SlackKind::Strict;
        const double target = static_cast<double>(inClass) / years * (0.4 + 1.2 * u(gen));
        const float p = static_cast<float>(std::lround(std::min(target, 1.0) * 1000)) / 1000.0f;
        r.rhs = p * static_cast<float>(years);
        rows.push_back(r);
    }
    return rows;
}

void PrintWeights(const float* w, int years) {
    std::string line;
    for (int j = 0; j < years; ++j) {
        line += fmt::format(" {:08x}", std::bit_cast<std::uint32_t>(w[j]));
    }
    fmt::print("  w{}\n", line);
}

void PrintFlags(const char* name, const ConstraintFlags& f, int count) {
    std::string line;
    for (int k = 1; k <= count; ++k) {
        line += static_cast<char>('0' + f[k]);
    }
    fmt::print("  {} {}\n", name, line);
}

void LeastSquaresProblem(int i) {
    std::mt19937 gen(static_cast<unsigned>(i) * 7919u + 1u);
    std::uniform_int_distribution<int> yearsOf(20, 150), rowsOf(1, 60);
    const int methods[] = {1, 2, 4, 5};
    const int method = methods[i % 4];
    const int years = yearsOf(gen);
    const int count = rowsOf(gen);
    std::vector<Row> rows = RandomRows(gen, years, count, method >= 4);
    int strict = 0, nonStrict = 0;
    for (const Row& r : rows) {
        strict += r.slack == SlackKind::Strict;
        nonStrict += r.slack == SlackKind::NonStrict;
    }
    WeightEquations t(years, count, strict, nonStrict, 1971, method == 1 || method == 4,
                      method >= 4);
    for (const Row& r : rows) {
        t.AddRow(r.a, r.slack, r.rhs);
    }
    fmt::print("LS {} method {} years {} rows {}\n", i, method, years, count);
    try {
        const LeastSquaresResult r = SolveLeastSquares(t);
        fmt::print("  used {}\n", r.usedCount);
        PrintFlags("kept", r.kept, count);
        PrintFlags("met", r.constraintState, count);
        PrintWeights(&r.weights[1], years);
    } catch (const std::exception& e) {
        fmt::print("  raised {}\n", e.what());
    }
}

void LinearProgram(int i) {
    std::mt19937 gen(static_cast<unsigned>(i) * 104729u + 3u);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> yearsOf(20, 150), rowsOf(0, 60);
    const int years = yearsOf(gen);
    const int count = rowsOf(gen);
    const bool moments = i % 4 == 3;
    // The kind of problem: 0 the first constraint cannot be met, 1 every one can,
    // otherwise a share of the rows is off the weights that meet the rest.
    const int kind = i % 5;
    const double offShare = kind == 1 ? 0.0 : 0.05 + 0.4 * u(gen);
    std::vector<double> w0(years);
    double total = 0;
    for (double& v : w0) {
        v = 0.2 + 1.6 * u(gen);
        total += v;
    }
    for (double& v : w0) {
        v *= years / total;
    }
    std::vector<Row> rows = RandomRows(gen, years, count, moments);
    LpEquations t(years, moments, 1900, count);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row& row = rows[k];
        const bool equality = u(gen) < (moments ? 0.6 : 0.3) || (kind == 0 && k == 0);
        double at = 0;
        for (int j = 0; j < years; ++j) {
            at += row.a[j] * w0[j];
        }
        double rhs = equality ? at : at + std::fabs(at) * 0.3 * u(gen);
        if (kind == 0 && k == 0) {
            // More weight in a class than all years together have.
            std::fill(row.a.begin(), row.a.end(), 1.0f);
            rhs = 2.0 * years;
        } else if (u(gen) < offShare) {
            rhs = at * (0.2 + 0.6 * u(gen));
        }
        t.AddRow(row.a, equality, static_cast<float>(rhs));
    }
    std::vector<float> objective(years, 0.0f);
    const bool flat = i % 11 == 5; // every feasible vertex optimal
    for (int j = 0; j < years; ++j) {
        objective[j] = !flat && u(gen) < 0.3 ? 1.0f : 0.0f;
    }
    const int maxOptima = i % 3 == 0 ? 1000 : 20;
    const int maxSolutions = i % 3 == 0 ? 2000 : 200;
    fmt::print("LP {} years {} rows {} moments {} limits {} {}\n", i, years, count, moments,
               maxOptima, maxSolutions);
    try {
        const LpResult r = SolveLp(t, objective, maxOptima, maxSolutions);
        fmt::print("  used {} searched {} averaged {} status {} code {}\n", r.usedCount,
                   r.solutionsSearched, r.optimaAveraged, static_cast<int>(r.status),
                   r.ResultCode());
        fmt::print("  message {}\n", r.message);
        PrintFlags("met", r.constraintState, count);
        PrintWeights(&r.weights[1], years);
    } catch (const std::exception& e) {
        fmt::print("  raised {}\n", e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    int count = 200;
    if (argc == 2) {
        const std::string_view text = argv[1];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size() || count < 1) {
            fmt::print(stderr, "usage: solver_dump [COUNT]\n");
            return 2;
        }
    }
    for (int i = 0; i < count; ++i) {
        LeastSquaresProblem(i);
    }
    for (int i = 0; i < count; ++i) {
        LinearProgram(i);
    }
    return 0;
}
