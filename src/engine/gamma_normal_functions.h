// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Special functions of the distribution fits: the standard normal quantile,
// the logarithm of the gamma function, the regularised lower incomplete gamma
// function, the gamma distribution with location, and the root searches for
// a gamma shape or scale that puts a given probability at a given threshold.
//
// Precision: StdNormalQuantile integrates in double precision and returns
// single; everything else runs in extended precision (long double, 80-bit on
// x86-64).
//
// Every loop here is bounded. A search that cannot end (a probability the
// arithmetic cannot resolve, a root beyond single-precision range, a
// non-finite argument) raises one of the exceptions below instead of running
// on, so that the fit that called it fails rather than hangs.
#include <stdexcept>

namespace tessaret {

// The points lie outside the range of the distribution kind; the message
// names the kind ("Out of Range Error (Normal)").
class EDstrbtnsRangeErr : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arithmetic cannot meet both points of a two-point fit to the required
// precision.
class EDstrbtnsPreciErr : public std::runtime_error {
public:
    EDstrbtnsPreciErr() : std::runtime_error("Insufficient Precision in Calculation") {}
};

// An iteration of the gamma machinery did not converge, or a fitted
// distribution does not meet its points.
class EDstrbtnsConvrErr : public std::runtime_error {
public:
    EDstrbtnsConvrErr() : std::runtime_error("Conversion failed (Gamma2)") {}
    explicit EDstrbtnsConvrErr(const std::string& message) : std::runtime_error(message) {}
};

// mu + sigma z with Phi(z) = p. Returns mu when sigma < 1E-5. Needs 0 < p < 1;
// otherwise, or when p is too close to 0 or 1 to be resolved in double
// precision, raises EDstrbtnsRangeErr "Out of Range Error (Normal)".
float StdNormalQuantile(float sigma, float mu, float p);

// ln Gamma(a) for a > 0 (six-term Lanczos series).
long double LnGamma(long double a);

// Regularised lower incomplete gamma function P(a, x), a > 0, x >= 0. Raises
// EDstrbtnsConvrErr for arguments outside that domain (NaN included) and when
// the series or the continued fraction does not converge.
long double GammaP(long double a, long double x);

// Cumulative probability at x of the gamma distribution with shape, scale and
// location; a negative scale mirrors the distribution about its location.
long double GammaCdf(long double x, long double shape, long double scale, long double location);

// The shape alpha with GammaCdf(x, alpha, scale, 0) = p, to an absolute width
// of 1E-6. Raises EDstrbtnsConvrErr when no decade of single-precision range
// brackets the root.
long double SolveGammaShape(long double scale, long double p, long double x);

// The scale beta with GammaCdf(x, shape, beta, 0) = p; as SolveGammaShape.
long double SolveGammaScale(long double shape, long double p, long double x);

// As SolveGammaScale, bisected further until the width is also within 1E-12
// of the scale: a narrow distribution has a small scale, and there 1E-6 of
// scale can move the probability at x by far more than a fit may miss.
long double SolveGammaScaleRelative(long double shape, long double p, long double x);

} // namespace tessaret
