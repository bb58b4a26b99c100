// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Distributions of the parametric methods: a group of one to three one-sided
// statements fixes points (x_k, F_k) of the cumulative distribution of a
// period statistic X, P[X <= x_k] = F_k; a distribution of the group's kind is
// fitted through them and its moments become the right-hand sides of the
// group's moment rows.
//
// API overview
// ------------
//   DistributionPoint p{threshold, probability};       // one (x, F) point
//   DistributionMoments m = FitDistribution(code, points);
//       code 1..9 (table below); points ascending in threshold, at least
//       DistributionPointCount(code) of them, the first that many are used.
//       m.count moments: m.mean (m1), m.variance (m2), m.third (m3, the third
//       central moment); for the logarithmic kinds (4, 5, 6) they are the
//       moments of ln X. On failure it throws: EDstrbtnsRangeErr (points
//       outside the kind's range), EDstrbtnsPreciErr, EDstrbtnsConvrErr (no
//       convergence, or the fitted distribution misses a point), or
//       EBadCallIntErr (code 0 "XXX", an unknown code, too few points). A
//       caller that fits groups treats any std::exception as a failed group.
//   DistributionShortName(code), DistributionPointCount(code): the table.
//   FitNormal ... FitChiSquare: one fit per kind, returning its parameters,
//       and MomentsOf(parameters) for their moments; FitDistribution is
//       these two steps chosen by code.
//   FittedCdf(parameters, x): the fitted cumulative distribution (used to
//       check that every fit meets its points).
//   Special functions (gamma_normal_functions.h): StdNormalQuantile, LnGamma,
//       GammaP, GammaCdf, SolveGammaShape, SolveGammaScale, and the three
//       exception classes.
//
// Code  Name   Distribution                      Points  Moments
//   0   "XXX"  undefined                          -      none (fails)
//   1   "No2"  normal                             2      mu, sigma^2
//   2   "Ga2"  gamma (shape a, scale b)           2      ab, ab^2
//   3   "Ga3"  gamma with location L              3      ab + L, ab^2, 2ab^3
//   4   "LN2"  log-normal                         2      normal moments of ln X
//   5   "LG2"  log-gamma, 2 parameters            2      Ga2 moments of ln X
//   6   "LG3"  log-gamma, 3 parameters            3      Ga3 moments of ln X
//   7   "Ex1"  exponential (rate lambda)          1      1 / lambda
//   8   "DE2"  Gumbel (location u, scale 1/a)     2      u + 0.5772/a, 1.6449.../a^2
//   9   "CS1"  chi-square (nu degrees of freedom) 1      nu
//
// Precision: points, parameters and moments are single precision; each
// formula is evaluated in extended precision and rounded once when stored.
// No fit returns a non-finite value: one would raise the kind's range error.
#include "constraints/distribution_codes.h"
#include "engine/gamma_normal_functions.h"

#include <array>
#include <span>
#include <string_view>

namespace tessaret {

constexpr int kDistributionCodeCount = kDstrbtnCodeCount; // codes 0..9

enum DistributionCode : int {
    kDistributionUndefined = 0,
    kDistributionNormal2 = 1,
    kDistributionGamma2 = 2,
    kDistributionGamma3 = 3,
    kDistributionLogNormal2 = 4,
    kDistributionLogGamma2 = 5,
    kDistributionLogGamma3 = 6,
    kDistributionExponential1 = 7,
    kDistributionDoubleExponential2 = 8,
    kDistributionChiSquare1 = 9,
};

// "XXX", "No2", ... for codes 0..9; "XXX" for a code outside 0..9.
std::string_view DistributionShortName(int code);

// The number of parameters of the kind, which is the number of points its fit
// uses: 0 for code 0 and for codes outside 0..9.
int DistributionPointCount(int code);

struct DistributionPoint {
    float threshold = 0.0f;   // x
    float probability = 0.0f; // F = P[X <= x]
};

struct DistributionMoments {
    int count = 0;         // 1, 2 or 3: how many of the moments below apply
    float mean = 0.0f;     // m1
    float variance = 0.0f; // m2
    float third = 0.0f;    // m3, the third central moment
};

struct NormalParameters {
    float mean = 0.0f;
    float sigma = 0.0f;
};

// Gamma with location; the two-parameter kinds and the chi-square have
// location 0. Chi-square with nu degrees of freedom: shape nu/2, scale 2.
struct GammaParameters {
    float shape = 0.0f;
    float scale = 0.0f;
    float location = 0.0f;
};

struct ExponentialParameters {
    float rate = 0.0f;
};

// F(x) = exp(-exp(-a (x - u))).
struct GumbelParameters {
    float location = 0.0f; // u
    float a = 0.0f;
};

// The fits, one per kind. Each checks the range of its points, fits, and
// checks that the fitted distribution meets every point it was fitted to
// within 1E-3 in probability. Point arrays are in ascending threshold order.
NormalParameters FitNormal(const DistributionPoint& p1, const DistributionPoint& p2);
NormalParameters FitLogNormal(const DistributionPoint& p1, const DistributionPoint& p2); // of ln X
GammaParameters FitGamma2(const DistributionPoint& p1, const DistributionPoint& p2);
GammaParameters FitGamma3(const DistributionPoint& p1, const DistributionPoint& p2,
                          const DistributionPoint& p3);
GammaParameters FitLogGamma2(const DistributionPoint& p1, const DistributionPoint& p2); // of ln X
GammaParameters FitLogGamma3(const DistributionPoint& p1, const DistributionPoint& p2,
                             const DistributionPoint& p3); // of ln X
ExponentialParameters FitExponential(const DistributionPoint& p);
GumbelParameters FitGumbel(const DistributionPoint& p1, const DistributionPoint& p2);
float FitChiSquare(const DistributionPoint& p); // degrees of freedom nu

// Cumulative probability at x of a fitted distribution. For the logarithmic
// kinds pass ln x.
long double FittedCdf(const NormalParameters& d, long double x);
long double FittedCdf(const GammaParameters& d, long double x);
long double FittedCdf(const ExponentialParameters& d, long double x);
long double FittedCdf(const GumbelParameters& d, long double x);

DistributionMoments MomentsOf(const NormalParameters& d);
DistributionMoments MomentsOf(const GammaParameters& d, int count); // count 2 or 3
DistributionMoments MomentsOf(const ExponentialParameters& d);
DistributionMoments MomentsOf(const GumbelParameters& d);
DistributionMoments ChiSquareMoments(float nu);

DistributionMoments FitDistribution(int code, std::span<const DistributionPoint> points);

} // namespace tessaret
