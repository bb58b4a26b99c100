// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/distributions.h"

#include "foundation/errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <initializer_list>
#include <limits>
#include <string>

namespace tessaret {

namespace {

constexpr std::array<int, kDistributionCodeCount> kPointCounts = {0, 2, 2, 3, 2, 2, 3, 1, 2, 1};

// The kind's name in its error messages.
constexpr const char* kNormal = "Normal";
constexpr const char* kLogNormal = "LogNormal";
constexpr const char* kGamma2 = "Gamma2";
constexpr const char* kGamma3 = "Gamma3";
constexpr const char* kLogGamma2 = "LogGamma2";
constexpr const char* kLogGamma3 = "LogGamma3";
constexpr const char* kExponential = "Exponential";
constexpr const char* kGumbel = "Gumbel";
constexpr const char* kChiSquare = "ChiSquare";

// A fitted distribution must meet each of its points to this much probability.
constexpr long double kMeetTolerance = 1E-3L;

// The alternating shape / scale iteration of the two-parameter gamma fit ends
// within a few hundred rounds, by meeting both points or by its error
// ceasing to shrink; a run still shrinking after this many rounds crawls
// towards its limit and is taken as not converging.
constexpr int kMaxGamma2Rounds = 10000;

// The larger miss of a two-parameter gamma at its two points that ends the
// fit.
constexpr float kGamma2Miss = 1E-4f;

// The search over the shape alone brackets its root in the decades from 1E-7
// to 1E7 and bisects the bracket's ratio to 1E-10, some 40 halvings a decade;
// the bisection cap only guards against a bracket that stops shrinking. A
// shape of 1E7 is a spread of 0.03 % of the mean, finer than period means of
// daily data (or their logarithms) resolve; beyond it each probability costs
// thousands of series terms, and the location search of the three-parameter
// fit, which runs towards ever larger shapes for points without a skew to the
// right, would take seconds to fail.
constexpr int kMaxShapeDecades = 7;
constexpr int kMaxShapeBisections = 400;

// The secant on the location of the three-parameter gamma fit converges in a
// handful of steps when it converges at all.
constexpr int kMaxLocationSteps = 100;

constexpr float kNoLowerBound = -std::numeric_limits<float>::infinity();

using ld = long double;

[[noreturn]] void ThrowRange(const char* kind) {
    throw EDstrbtnsRangeErr(fmt::format("Out of Range Error ({})", kind));
}

// Thresholds finite, above `lowest` and strictly increasing; probabilities
// strictly increasing inside (0, 1). Written so that NaN fails every test.
void CheckRange(std::initializer_list<DistributionPoint> points, float lowest, const char* kind) {
    float previousX = lowest;
    float previousF = 0.0f;
    for (const DistributionPoint& p : points) {
        if (!(std::isfinite(p.threshold) && p.threshold > previousX && p.probability > previousF)) {
            ThrowRange(kind);
        }
        previousX = p.threshold;
        previousF = p.probability;
    }
    if (!(previousF < 1.0f)) {
        ThrowRange(kind);
    }
}

void RequireFinite(std::initializer_list<float> values, const char* kind) {
    for (float v : values) {
        if (!std::isfinite(v)) {
            ThrowRange(kind);
        }
    }
}

// The fitted distribution must pass through the points it was fitted to; an
// iteration that stopped because its steps became small proves nothing about
// that. `x` maps a threshold to the scale the distribution lives on.
template <typename Distribution, typename Transform>
void CheckMeetsPoints(const Distribution& d, std::initializer_list<DistributionPoint> points,
                      Transform x, const char* kind) {
    for (const DistributionPoint& p : points) {
        const ld miss = std::fabs(FittedCdf(d, x(p.threshold)) - p.probability);
        if (!(miss <= kMeetTolerance)) {
            throw EDstrbtnsConvrErr(fmt::format("Conversion failed ({})", kind));
        }
    }
}

float Gamma2Miss(const GammaParameters& d, float x1, float f1, float x2, float f2) {
    return static_cast<float>(std::max(std::fabs(GammaCdf(x1, d.shape, d.scale, 0.0L) - f1),
                                       std::fabs(GammaCdf(x2, d.shape, d.scale, 0.0L) - f2)));
}

const auto kIdentity = [](float x) { return static_cast<ld>(x); };
const auto kLog = [](float x) { return std::log(static_cast<ld>(x)); };

float LogOf(float x) {
    return static_cast<float>(std::log(static_cast<ld>(x)));
}

// The location (or mean) from one point and its check value from the other
// must agree: relatively, or absolutely when the check value is next to 0.
void CheckAgreement(float value, float check) {
    const ld difference = static_cast<ld>(value) - check;
    const ld disagreement = std::fabs(static_cast<ld>(check)) <= 0.001L
                                ? std::fabs(difference)
                                : std::fabs(difference / check);
    if (!(disagreement <= 1E-6L)) {
        throw EDstrbtnsPreciErr();
    }
}

NormalParameters NormalThrough(float x1, float f1, float x2, float f2) {
    const float z1 = StdNormalQuantile(1.0f, 0.0f, f1);
    const float z2 = StdNormalQuantile(1.0f, 0.0f, f2);
    const float sigma = static_cast<float>((static_cast<ld>(x1) - x2) / (static_cast<ld>(z1) - z2));
    const float mean = static_cast<float>(x1 - static_cast<ld>(z1) * sigma);
    const float meanCheck = static_cast<float>(x2 - static_cast<ld>(z2) * sigma);
    CheckAgreement(mean, meanCheck);
    return {mean, sigma};
}

// Shape and scale by turns: the shape that meets the first point at the
// current scale, then the scale that meets the second at that shape, while
// the larger miss still shrinks.
GammaParameters Gamma2ByTurns(float x1, float f1, float x2, float f2) {
    float shape = 0.0f;
    float scale = 15.0f;
    float error = 1.0f;
    float previousError = 2.0f;
    int rounds = 0;
    while (error > kGamma2Miss && error < previousError) {
        if (++rounds > kMaxGamma2Rounds) {
            throw EDstrbtnsConvrErr();
        }
        shape = static_cast<float>(SolveGammaShape(scale, f1, x1));
        scale = static_cast<float>(SolveGammaScale(shape, f2, x2));
        previousError = error;
        error = Gamma2Miss({shape, scale, 0.0f}, x1, f1, x2, f2);
    }
    if (!(error < previousError)) {
        throw EDstrbtnsConvrErr();
    }
    return {shape, scale, 0.0f};
}

// The shape alone, the scale following it: at each trial shape the scale that
// meets the first point (to a width relative to the scale), and the shape
// bracketed by decades from 1 and bisected geometrically until the second
// point is met as well. Holding the first point, a larger shape narrows the
// distribution around it, so the probability at the higher second point
// rises with the shape and the bracket holds the single root.
GammaParameters Gamma2ByShape(float x1, float f1, float x2, float f2) {
    const auto scaleFor = [&](ld shape) { return SolveGammaScaleRelative(shape, f1, x1); };
    const auto missAt = [&](ld shape) { return GammaCdf(x2, shape, scaleFor(shape), 0.0L) - f2; };
    ld lo = 1.0L;
    ld hi = 1.0L;
    int decades = 0;
    if (missAt(1.0L) < 0.0L) {
        do {
            if (++decades > kMaxShapeDecades) {
                throw EDstrbtnsConvrErr();
            }
            lo = hi;
            hi = hi * 10.0L;
        } while (missAt(hi) < 0.0L);
    } else {
        do {
            if (++decades > kMaxShapeDecades) {
                throw EDstrbtnsConvrErr();
            }
            hi = lo;
            lo = lo / 10.0L;
        } while (missAt(lo) > 0.0L);
    }
    for (int n = 0; n < kMaxShapeBisections && hi / lo - 1.0L > 1E-10L; ++n) {
        const ld m = std::sqrt(lo * hi);
        if (!(m > lo && m < hi)) {
            break;
        }
        if (missAt(m) < 0.0L) {
            lo = m;
        } else {
            hi = m;
        }
    }
    // The scale for the shape as stored, so that rounding the shape to single
    // precision does not move the first point.
    const float shape = static_cast<float>(std::sqrt(lo * hi));
    const GammaParameters fit{shape, static_cast<float>(scaleFor(shape)), 0.0f};
    if (!(Gamma2Miss(fit, x1, f1, x2, f2) <= kGamma2Miss)) {
        throw EDstrbtnsConvrErr();
    }
    return fit;
}

// The turns settle within a few rounds for most points; for a large shape with
// a small scale (a narrow distribution far from 0: temperatures, seasonal
// means, logarithms) each round gains little and the absolute width of the
// scale search soon stops the miss from shrinking, though a gamma through the
// points exists. The fit then falls back on the search over the shape alone.
GammaParameters Gamma2Through(float x1, float f1, float x2, float f2) {
    CheckRange({{x1, f1}, {x2, f2}}, 0.0f, kGamma2);
    try {
        return Gamma2ByTurns(x1, f1, x2, f2);
    } catch (const EDstrbtnsConvrErr&) {
    }
    return Gamma2ByShape(x1, f1, x2, f2);
}

// A two-parameter gamma through the upper two points for each trial location,
// and a secant on the location until the first point is met.
GammaParameters Gamma3Through(const DistributionPoint& p1, const DistributionPoint& p2,
                              const DistributionPoint& p3) {
    CheckRange({p1, p2, p3}, kNoLowerBound, kGamma3);
    const auto fitAt = [&](float location) {
        GammaParameters g = Gamma2Through(
            static_cast<float>(static_cast<ld>(p2.threshold) - location), p2.probability,
            static_cast<float>(static_cast<ld>(p3.threshold) - location), p3.probability);
        g.location = location;
        return g;
    };
    const auto firstPointCdf = [&](const GammaParameters& g) {
        return static_cast<float>(GammaCdf(p1.threshold, g.shape, g.scale, g.location));
    };
    float l0 = p1.threshold > 0.0f ? 0.0f : static_cast<float>(2.0L * p1.threshold);
    float g0 = firstPointCdf(fitAt(l0));
    float l1 = static_cast<float>(static_cast<ld>(l0) - 1.0L);
    GammaParameters fit = fitAt(l1);
    float g1 = firstPointCdf(fit);
    int steps = 0;
    while (std::fabs(static_cast<ld>(g1) - g0) > 1E-5L) {
        if (++steps > kMaxLocationSteps) {
            throw EDstrbtnsConvrErr();
        }
        float l2 =
            static_cast<float>(l0 + (static_cast<ld>(p1.probability) - g0) *
                                        (static_cast<ld>(l1) - l0) / (static_cast<ld>(g1) - g0));
        // From the first two trial locations the probability at the first
        // point changes little, and the secant easily overshoots past the
        // first threshold, where that point has probability 0 and the step
        // after has nothing to go on (past the second, no fit exists at
        // all). Such a step goes halfway from the current location to the
        // first threshold instead.
        if (!(l2 < p1.threshold)) {
            l2 = static_cast<float>((static_cast<ld>(l1) + p1.threshold) / 2.0L);
        }
        l0 = l1;
        g0 = g1;
        l1 = l2;
        fit = fitAt(l1);
        g1 = firstPointCdf(fit);
    }
    return fit;
}

} // namespace

std::string_view DistributionShortName(int code) {
    // One table of short names for the whole program: the priority table's.
    return DstrbtnShortName(code);
}

int DistributionPointCount(int code) {
    return code >= 0 && code < kDistributionCodeCount ? kPointCounts[code] : 0;
}

NormalParameters FitNormal(const DistributionPoint& p1, const DistributionPoint& p2) {
    CheckRange({p1, p2}, kNoLowerBound, kNormal);
    const NormalParameters d =
        NormalThrough(p1.threshold, p1.probability, p2.threshold, p2.probability);
    RequireFinite({d.mean, d.sigma}, kNormal);
    CheckMeetsPoints(d, {p1, p2}, kIdentity, kNormal);
    return d;
}

NormalParameters FitLogNormal(const DistributionPoint& p1, const DistributionPoint& p2) {
    CheckRange({p1, p2}, 0.0f, kLogNormal);
    const NormalParameters d =
        NormalThrough(LogOf(p1.threshold), p1.probability, LogOf(p2.threshold), p2.probability);
    RequireFinite({d.mean, d.sigma}, kLogNormal);
    CheckMeetsPoints(d, {p1, p2}, kLog, kLogNormal);
    return d;
}

GammaParameters FitGamma2(const DistributionPoint& p1, const DistributionPoint& p2) {
    const GammaParameters d =
        Gamma2Through(p1.threshold, p1.probability, p2.threshold, p2.probability);
    RequireFinite({d.shape, d.scale}, kGamma2);
    CheckMeetsPoints(d, {p1, p2}, kIdentity, kGamma2);
    return d;
}

GammaParameters FitGamma3(const DistributionPoint& p1, const DistributionPoint& p2,
                          const DistributionPoint& p3) {
    const GammaParameters d = Gamma3Through(p1, p2, p3);
    RequireFinite({d.shape, d.scale, d.location}, kGamma3);
    CheckMeetsPoints(d, {p1, p2, p3}, kIdentity, kGamma3);
    return d;
}

GammaParameters FitLogGamma2(const DistributionPoint& p1, const DistributionPoint& p2) {
    CheckRange({p1, p2}, 1.0f, kLogGamma2);
    const GammaParameters d =
        Gamma2Through(LogOf(p1.threshold), p1.probability, LogOf(p2.threshold), p2.probability);
    RequireFinite({d.shape, d.scale}, kLogGamma2);
    CheckMeetsPoints(d, {p1, p2}, kLog, kLogGamma2);
    return d;
}

GammaParameters FitLogGamma3(const DistributionPoint& p1, const DistributionPoint& p2,
                             const DistributionPoint& p3) {
    CheckRange({p1, p2, p3}, 0.0f, kLogGamma3);
    const GammaParameters d =
        Gamma3Through({LogOf(p1.threshold), p1.probability}, {LogOf(p2.threshold), p2.probability},
                      {LogOf(p3.threshold), p3.probability});
    RequireFinite({d.shape, d.scale, d.location}, kLogGamma3);
    CheckMeetsPoints(d, {p1, p2, p3}, kLog, kLogGamma3);
    return d;
}

ExponentialParameters FitExponential(const DistributionPoint& p) {
    CheckRange({p}, 0.0f, kExponential);
    const ExponentialParameters d{
        static_cast<float>(-std::log(1.0L - p.probability) / p.threshold)};
    RequireFinite({d.rate}, kExponential);
    CheckMeetsPoints(d, {p}, kIdentity, kExponential);
    return d;
}

GumbelParameters FitGumbel(const DistributionPoint& p1, const DistributionPoint& p2) {
    CheckRange({p1, p2}, 0.0f, kGumbel);
    // ln(-ln F) is the reduced variate -a (x - u) of each point.
    const ld y1 = std::log(-std::log(static_cast<ld>(p1.probability)));
    const ld y2 = std::log(-std::log(static_cast<ld>(p2.probability)));
    const float a = static_cast<float>((y1 - y2) / (static_cast<ld>(p2.threshold) - p1.threshold));
    const float u = static_cast<float>(p1.threshold + y1 / a);
    const float uCheck = static_cast<float>(p2.threshold + y2 / a);
    CheckAgreement(u, uCheck);
    const GumbelParameters d{u, a};
    RequireFinite({d.location, d.a}, kGumbel);
    CheckMeetsPoints(d, {p1, p2}, kIdentity, kGumbel);
    return d;
}

float FitChiSquare(const DistributionPoint& p) {
    CheckRange({p}, 0.0f, kChiSquare);
    const float shape = static_cast<float>(SolveGammaShape(2.0L, p.probability, p.threshold));
    const float nu = static_cast<float>(2.0L * shape);
    RequireFinite({nu}, kChiSquare);
    CheckMeetsPoints(GammaParameters{nu / 2.0f, 2.0f, 0.0f}, {p}, kIdentity, kChiSquare);
    return nu;
}

long double FittedCdf(const NormalParameters& d, long double x) {
    return 0.5L * std::erfc(-(x - d.mean) / (d.sigma * std::sqrt(2.0L)));
}

long double FittedCdf(const GammaParameters& d, long double x) {
    return GammaCdf(x, d.shape, d.scale, d.location);
}

long double FittedCdf(const ExponentialParameters& d, long double x) {
    return x <= 0.0L ? 0.0L : 1.0L - std::exp(-d.rate * x);
}

long double FittedCdf(const GumbelParameters& d, long double x) {
    return std::exp(-std::exp(-d.a * (x - d.location)));
}

DistributionMoments MomentsOf(const NormalParameters& d) {
    return {2, d.mean, static_cast<float>(static_cast<ld>(d.sigma) * d.sigma), 0.0f};
}

DistributionMoments MomentsOf(const GammaParameters& d, int count) {
    const ld shape = d.shape;
    const ld scale = d.scale;
    DistributionMoments m{count, static_cast<float>(shape * scale + d.location),
                          static_cast<float>(shape * scale * scale), 0.0f};
    if (count == 3) {
        m.third = static_cast<float>(2.0L * shape * scale * scale * scale);
    }
    return m;
}

DistributionMoments MomentsOf(const ExponentialParameters& d) {
    return {1, static_cast<float>(1.0L / d.rate), 0.0f, 0.0f};
}

DistributionMoments MomentsOf(const GumbelParameters& d) {
    const ld a = d.a;
    return {2, static_cast<float>(d.location + 0.5772L / a),
            static_cast<float>(1.6449340668482264L / (a * a)), 0.0f};
}

DistributionMoments ChiSquareMoments(float nu) {
    return {1, nu, 0.0f, 0.0f};
}

DistributionMoments FitDistribution(int code, std::span<const DistributionPoint> points) {
    const int needed = DistributionPointCount(code);
    if (needed == 0) {
        throw EBadCallIntErr(fmt::format("no distribution to fit for code {}", code));
    }
    if (points.size() < static_cast<std::size_t>(needed)) {
        throw EBadCallIntErr(fmt::format("distribution {} needs {} points, {} given",
                                         DistributionShortName(code), needed, points.size()));
    }
    DistributionMoments m;
    const char* kind = kNormal;
    switch (code) {
    case kDistributionNormal2:
        m = MomentsOf(FitNormal(points[0], points[1]));
        break;
    case kDistributionGamma2:
        m = MomentsOf(FitGamma2(points[0], points[1]), 2);
        kind = kGamma2;
        break;
    case kDistributionGamma3:
        m = MomentsOf(FitGamma3(points[0], points[1], points[2]), 3);
        kind = kGamma3;
        break;
    case kDistributionLogNormal2:
        m = MomentsOf(FitLogNormal(points[0], points[1]));
        kind = kLogNormal;
        break;
    case kDistributionLogGamma2:
        m = MomentsOf(FitLogGamma2(points[0], points[1]), 2);
        kind = kLogGamma2;
        break;
    case kDistributionLogGamma3:
        m = MomentsOf(FitLogGamma3(points[0], points[1], points[2]), 3);
        kind = kLogGamma3;
        break;
    case kDistributionExponential1:
        m = MomentsOf(FitExponential(points[0]));
        kind = kExponential;
        break;
    case kDistributionDoubleExponential2:
        m = MomentsOf(FitGumbel(points[0], points[1]));
        kind = kGumbel;
        break;
    case kDistributionChiSquare1:
        m = ChiSquareMoments(FitChiSquare(points[0]));
        kind = kChiSquare;
        break;
    default:
        break;
    }
    // Moments too large for single precision cannot be required of a sample.
    RequireFinite({m.mean, m.variance, m.third}, kind);
    return m;
}

} // namespace tessaret
