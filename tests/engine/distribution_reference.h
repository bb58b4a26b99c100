// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reference computations for the distribution tests, independent of the code
// under test: cumulative probabilities and moments by numerical integration
// of each density (composite Simpson rule in extended precision), with the
// library's lgamma and erfc.
#include <array>
#include <cmath>

namespace tessaret::reference {

template <typename F>
long double Simpson(F f, long double from, long double to, int intervals = 40000) {
    const long double h = (to - from) / intervals;
    long double sum = f(from) + f(to);
    for (int i = 1; i < intervals; ++i) {
        sum += (i % 2 == 1 ? 4.0L : 2.0L) * f(from + i * h);
    }
    return sum * h / 3.0L;
}

// E[g(S)] over [0, upper] for S gamma distributed with the given shape and
// scale 1. Substitutions keep the integrand smooth at 0: s = t^2 for shapes of
// 1 and more, s = u^(1/shape) below (where the density itself is unbounded).
template <typename G> long double GammaExpectation(long double shape, G g, long double upper) {
    if (upper <= 0.0L) {
        return 0.0L;
    }
    const long double lnGamma = std::lgamma(shape);
    if (shape >= 1.0L) {
        const auto integrand = [&](long double t) {
            const long double s = t * t;
            if (t == 0.0L) {
                return 0.0L; // 2t times a bounded density
            }
            return g(s) * 2.0L * t * std::exp((shape - 1.0L) * std::log(s) - s - lnGamma);
        };
        return Simpson(integrand, 0.0L, std::sqrt(upper));
    }
    const auto integrand = [&](long double u) {
        const long double s = std::pow(u, 1.0L / shape);
        return g(s) * std::exp(-s - lnGamma) / shape;
    };
    return Simpson(integrand, 0.0L, std::pow(upper, shape));
}

inline long double RegularisedGamma(long double shape, long double x) {
    return GammaExpectation(
        shape, [](long double) { return 1.0L; }, x);
}

// The upper end beyond which a gamma with this shape holds nothing that
// matters in extended precision.
inline long double GammaUpper(long double shape) {
    return shape + 40.0L * std::sqrt(shape) + 60.0L;
}

struct Moments {
    long double mean, variance, third;
};

// Mean, variance and third central moment of X = location + scale * S.
inline Moments GammaMoments(long double shape, long double scale, long double location) {
    const long double upper = GammaUpper(shape);
    const long double m = GammaExpectation(
        shape, [](long double s) { return s; }, upper);
    const long double v = GammaExpectation(
        shape, [&](long double s) { return (s - m) * (s - m); }, upper);
    const long double t = GammaExpectation(
        shape, [&](long double s) { return (s - m) * (s - m) * (s - m); }, upper);
    return {location + scale * m, scale * scale * v, scale * scale * scale * t};
}

inline long double GammaCdf(long double shape, long double scale, long double location,
                            long double x) {
    return RegularisedGamma(shape, (x - location) / scale);
}

inline long double NormalCdf(long double mean, long double sigma, long double x) {
    return 0.5L * std::erfc(-(x - mean) / (sigma * std::sqrt(2.0L)));
}

inline Moments NormalMoments(long double mean, long double sigma) {
    const auto density = [&](long double x) {
        const long double z = (x - mean) / sigma;
        return std::exp(-z * z / 2.0L) / (sigma * std::sqrt(2.0L * 3.14159265358979323846L));
    };
    const long double from = mean - 12.0L * sigma;
    const long double to = mean + 12.0L * sigma;
    const long double m = Simpson([&](long double x) { return x * density(x); }, from, to);
    const long double v =
        Simpson([&](long double x) { return (x - m) * (x - m) * density(x); }, from, to);
    return {m, v, 0.0L};
}

inline long double ExponentialCdf(long double rate, long double x) {
    return 1.0L - std::exp(-rate * x);
}

inline long double ExponentialMean(long double rate) {
    return Simpson([&](long double x) { return x * rate * std::exp(-rate * x); }, 0.0L,
                   80.0L / rate);
}

// F(x) = exp(-exp(-a (x - u))); moments through the reduced variate
// y = a (x - u), whose density is exp(-y - exp(-y)).
inline long double GumbelCdf(long double u, long double a, long double x) {
    return std::exp(-std::exp(-a * (x - u)));
}

inline Moments GumbelMoments(long double u, long double a) {
    const auto density = [](long double y) { return std::exp(-y - std::exp(-y)); };
    const long double my = Simpson([&](long double y) { return y * density(y); }, -6.0L, 60.0L);
    const long double vy =
        Simpson([&](long double y) { return (y - my) * (y - my) * density(y); }, -6.0L, 60.0L);
    return {u + my / a, vy / (a * a), 0.0L};
}

} // namespace tessaret::reference
