// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/gamma_normal_functions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaret {

namespace {

// The upper tail beyond 10 standard deviations holds less than 1E-23, far
// below the resolution of a double next to 1: a walk that has not passed its
// target by then never will.
constexpr int kMaxNormalSteps = 1000;

// Enough terms for a shape of about 3E10 with the argument next to the shape,
// the slowest case of both the series and the continued fraction; realistic
// shapes need a few thousand at most.
constexpr int kMaxGammaTerms = 1'000'000;

// The decade search stops at the edge of single-precision range: the fits keep
// their shape and scale in single precision.
constexpr int kMaxDecades = 38;

// Halving a bracket as wide as single-precision range down to 1E-6 takes
// about 150 steps; the cap only guards against a bracket that stops shrinking.
constexpr int kMaxBisections = 400;

constexpr long double kGammaEps = 3E-7L;

double NormalDensity(double x) {
    return std::exp(-x * x / 2.0) / std::sqrt(2.0 * 3.14159265358979323846);
}

// The integral of the standard normal density over [x, x + h] from the first
// five terms of its Taylor series about x.
double NormalStepIntegral(double x, double h) {
    const double h2 = h * h;
    const double h3 = h2 * h;
    const double h4 = h3 * h;
    const double h5 = h4 * h;
    const double x2 = x * x;
    return NormalDensity(x) *
           (h - x * h2 / 2.0 + (x2 - 1.0) * h3 / 6.0 + (3.0 * x - x2 * x) * h4 / 24.0 +
            (x2 * x2 - 6.0 * x2 + 3.0) * h5 / 120.0);
}

long double GammaSeries(long double a, long double x) {
    if (x == 0.0L) {
        return 0.0L;
    }
    long double sum = 1.0L / a;
    long double term = sum;
    long double b = a;
    for (int n = 0;; ++n) {
        if (n == kMaxGammaTerms) {
            throw EDstrbtnsConvrErr();
        }
        b = b + 1.0L;
        term = term * x / b;
        sum = sum + term;
        if (std::fabs(term) <= std::fabs(sum) * kGammaEps) {
            break;
        }
    }
    return sum * std::exp(-x + a * std::log(x) - LnGamma(a));
}

// 1 - P(a, x) as a continued fraction, evaluated by the rescaled three-term
// recurrence of its numerators and denominators.
long double GammaContinuedFraction(long double a, long double x) {
    long double a0 = 1.0L;
    long double a1 = x;
    long double b0 = 0.0L;
    long double b1 = 1.0L;
    long double fac = 1.0L;
    long double gOld = 0.0L;
    long double g = 1.0L;
    for (int n = 1;; ++n) {
        if (n > kMaxGammaTerms) {
            throw EDstrbtnsConvrErr();
        }
        const long double an = n;
        const long double ana = an - a;
        a0 = (a1 + a0 * ana) * fac;
        b0 = (b1 + b0 * ana) * fac;
        const long double anf = an * fac;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        if (a1 != 0.0L) {
            fac = 1.0L / a1;
            g = b1 * fac;
            if (std::fabs((g - gOld) / g) <= kGammaEps) {
                break;
            }
            gOld = g;
        }
    }
    return 1.0L - std::exp(-x + a * std::log(x) - LnGamma(a)) * g;
}

// The root of cdf(v) = p for a cumulative probability that falls as the
// parameter v grows: a decade search from v = 1 for a bracket, then bisection
// to an absolute width of 1E-6, and further to `relativeWidth` of the root
// when that is narrower (0: the absolute width alone).
template <typename Cdf>
long double SolveFalling(Cdf cdf, long double p, long double relativeWidth = 0.0L) {
    if (!std::isfinite(p)) {
        throw EDstrbtnsConvrErr();
    }
    const long double f1 = cdf(1.0L);
    long double v = 1.0L;
    long double fv = f1;
    int decades = 0;
    if (f1 > p) {
        do {
            if (++decades > kMaxDecades) {
                throw EDstrbtnsConvrErr();
            }
            v = v * 10.0L;
            fv = cdf(v);
        } while (fv > p);
    } else {
        do {
            if (++decades > kMaxDecades) {
                throw EDstrbtnsConvrErr();
            }
            v = v / 10.0L;
            fv = cdf(v);
        } while (fv < p);
    }
    long double lo = 1.0L;
    long double hi = v;
    if (fv > f1) {
        std::swap(lo, hi);
    }
    for (int n = 0; n < kMaxBisections; ++n) {
        const long double m = (lo + hi) / 2.0L;
        // Adjacent values with no number between them: the root is located as
        // closely as extended precision allows.
        if (m == lo || m == hi) {
            break;
        }
        if (cdf(m) > p) {
            lo = m;
        } else {
            hi = m;
        }
        const long double width = std::fabs(lo - hi);
        if (width <= 1E-6L && (relativeWidth == 0.0L ||
                               width <= relativeWidth * std::min(std::fabs(lo), std::fabs(hi)))) {
            break;
        }
    }
    return (lo + hi) / 2.0L;
}

} // namespace

float StdNormalQuantile(float sigma, float mu, float p) {
    if (sigma < 1E-5) {
        return mu;
    }
    if (!(p > 0.0f && p < 1.0f)) {
        throw EDstrbtnsRangeErr("Out of Range Error (Normal)");
    }
    const double h = 0.01;
    const bool lowerHalf = p < 0.5f;
    const double target = lowerHalf ? 1.0 - static_cast<double>(p) : static_cast<double>(p);
    double x = 0.0;
    double cumulative = 0.5;
    double step = 0.0;
    int steps = 0;
    do {
        if (++steps > kMaxNormalSteps) {
            throw EDstrbtnsRangeErr("Out of Range Error (Normal)");
        }
        step = NormalStepIntegral(x, h);
        cumulative = cumulative + step;
        x = x + h;
    } while (cumulative <= target);
    cumulative = cumulative - step;
    x = x - h;
    double z = x + (h / step) * (target - cumulative);
    if (lowerHalf) {
        z = -z;
    }
    return static_cast<float>(static_cast<double>(mu) + static_cast<double>(sigma) * z);
}

long double LnGamma(long double a) {
    static constexpr long double kCoefficients[6] = {76.18009173L,  -86.50532033L,   24.01409822L,
                                                     -1.231739516L, 0.120858003E-2L, -0.536382E-5L};
    const long double x = a - 1.0L;
    const long double t = x + 5.5L;
    long double series = 1.0L;
    for (int k = 1; k <= 6; ++k) {
        series = series + kCoefficients[k - 1] / (x + k);
    }
    return (x + 0.5L) * std::log(t) - t + std::log(2.50662827465L * series);
}

long double GammaP(long double a, long double x) {
    if (!(a > 0.0L && x >= 0.0L && std::isfinite(a) && std::isfinite(x))) {
        throw EDstrbtnsConvrErr();
    }
    const long double result = x < a + 1.0L ? GammaSeries(a, x) : GammaContinuedFraction(a, x);
    if (!std::isfinite(result)) {
        throw EDstrbtnsConvrErr();
    }
    return result;
}

long double GammaCdf(long double x, long double shape, long double scale, long double location) {
    if (std::fabs(scale) < 1E-5L) {
        return x >= location ? 1.0L : 0.0L;
    }
    if (scale > 0.0L) {
        return x < location ? 0.0L : GammaP(shape, (x - location) / scale);
    }
    return x > location ? 1.0L : 1.0L - GammaP(shape, (x - location) / scale);
}

long double SolveGammaShape(long double scale, long double p, long double x) {
    return SolveFalling([&](long double shape) { return GammaCdf(x, shape, scale, 0.0L); }, p);
}

long double SolveGammaScale(long double shape, long double p, long double x) {
    return SolveFalling([&](long double scale) { return GammaCdf(x, shape, scale, 0.0L); }, p);
}

long double SolveGammaScaleRelative(long double shape, long double p, long double x) {
    return SolveFalling([&](long double scale) { return GammaCdf(x, shape, scale, 0.0L); }, p,
                        1E-12L);
}

} // namespace tessaret
