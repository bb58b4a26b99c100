// SPDX-License-Identifier: GPL-3.0-or-later
#include "distribution_reference.h"
#include "engine/gamma_normal_functions.h"
#include "support/extended_near.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tessaret {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(StdNormalQuantile, KnownQuantilesAndScaling) {
    struct Case {
        float sigma, mu, p, expected, tolerance;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.5f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.8413f, 1.0f, 1E-3f},
        {2.0f, 10.0f, 0.1587f, 8.0f, 2E-3f},
        {1.0f, 0.0f, 0.975f, 1.959964f, 1E-4f},
        {1.0f, 0.0f, 0.001f, -3.090232f, 1E-4f},
        {3.0f, -5.0f, 0.999f, 4.270697f, 3E-4f},
        // The largest single below 1 is still reached by the walk.
        {1.0f, 0.0f, 0.99999994f, 5.294704f, 1E-4f},
        // A spread below 1E-5 is no spread: the location itself.
        {5E-6f, 7.5f, 0.9f, 7.5f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StdNormalQuantile(c.sigma, c.mu, c.p), c.expected, c.tolerance)
            << "p = " << c.p;
    }
}

TEST(StdNormalQuantile, AgreesWithTheNormalDistributionFunction) {
    for (float p = 0.01f; p < 1.0f; p += 0.01f) {
        const double z = StdNormalQuantile(1.0f, 0.0f, p);
        EXPECT_NEAR(0.5 * std::erfc(-z / std::sqrt(2.0)), p, 5E-6) << "p = " << p;
        EXPECT_NEAR(StdNormalQuantile(1.0f, 0.0f, 1.0f - p), -z, 2E-5) << "p = " << p;
    }
}

// Probabilities beyond 1 (or, mirrored, below 0) would walk the density
// forever; NaN would end the walk at once with a NaN quantile.
TEST(StdNormalQuantile, ProbabilitiesOutsideTheOpenUnitIntervalRaiseTheRangeError) {
    for (float p : {0.0f, 1.0f, -0.25f, 1.5f, kNaN, kInf}) {
        try {
            StdNormalQuantile(1.0f, 0.0f, p);
            ADD_FAILURE() << "no error for p = " << p;
        } catch (const EDstrbtnsRangeErr& e) {
            EXPECT_STREQ(e.what(), "Out of Range Error (Normal)");
        }
    }
}

TEST(LnGamma, AgreesWithTheLibraryFunction) {
    for (long double a : {0.1L, 0.5L, 1.0L, 1.5L, 2.0L, 7.3L, 50.0L, 1000.0L, 1E6L}) {
        const long double expected = std::lgamma(a);
        EXPECT_EXTENDED_NEAR(LnGamma(a), expected, 1E-9L * std::max(1.0L, std::fabs(expected)))
            << "a = " << a;
    }
}

// x < a + 1 takes the series, otherwise the continued fraction; a = 1 gives
// P(1, x) = 1 - exp(-x) on both sides of x = 2.
TEST(GammaP, ExponentialCaseInBothBranches) {
    for (long double x : {0.0L, 0.3L, 1.0L, 1.999L, 2.0L, 2.5L, 7.0L, 30.0L}) {
        EXPECT_EXTENDED_NEAR(GammaP(1.0L, x), 1.0L - std::exp(-x), 1E-7L) << "x = " << x;
    }
}

TEST(GammaP, AgreesWithIntegratedDensity) {
    struct Case {
        long double a, x;
    };
    const Case cases[] = {{0.5L, 0.2L},   {0.5L, 3.0L},   {3.0L, 1.0L},     {3.0L, 8.0L},
                          {50.0L, 45.0L}, {50.0L, 60.0L}, {400.0L, 390.0L}, {400.0L, 420.0L}};
    for (const Case& c : cases) {
        EXPECT_EXTENDED_NEAR(GammaP(c.a, c.x), reference::RegularisedGamma(c.a, c.x), 2E-6L)
            << "a = " << c.a << ", x = " << c.x;
    }
}

// Arguments outside the domain (NaN, infinities) would never satisfy the
// convergence test; a shape far beyond any fit needs more terms than allowed.
TEST(GammaP, ArgumentsThatCannotConvergeRaiseTheConversionError) {
    struct Case {
        long double a, x;
    };
    const Case cases[] = {{kNaN, 1.0L}, {1.0L, kNaN},  {1.0L, kInf},  {kInf, 1.0L},
                          {0.0L, 1.0L}, {-2.0L, 1.0L}, {1.0L, -1.0L}, {1E14L, 1E14L}};
    for (const Case& c : cases) {
        EXPECT_THROW(GammaP(c.a, c.x), EDstrbtnsConvrErr) << "a = " << c.a << ", x = " << c.x;
    }
}

TEST(GammaCdf, LocationMirrorAndDegenerateScale) {
    // Shift by the location.
    EXPECT_EXTENDED_NEAR(GammaCdf(7.0L, 2.0L, 1.5L, 3.0L), GammaP(2.0L, 4.0L / 1.5L), 1E-12L);
    EXPECT_EQ(GammaCdf(2.9L, 2.0L, 1.5L, 3.0L), 0.0L);
    // A negative scale mirrors the distribution about its location.
    EXPECT_EXTENDED_NEAR(GammaCdf(1.0L, 2.0L, -1.5L, 3.0L), 1.0L - GammaCdf(5.0L, 2.0L, 1.5L, 3.0L),
                         1E-12L);
    EXPECT_EQ(GammaCdf(3.1L, 2.0L, -1.5L, 3.0L), 1.0L);
    // A scale below 1E-5 is a step at the location.
    EXPECT_EQ(GammaCdf(3.0L, 2.0L, 5E-6L, 3.0L), 1.0L);
    EXPECT_EQ(GammaCdf(2.999L, 2.0L, -5E-6L, 3.0L), 0.0L);
}

TEST(SolveGamma, ShapeAndScaleMeetTheProbability) {
    struct Case {
        long double fixed, p, x;
    };
    // Both directions of the decade search: the first trial (1) above and below p.
    const Case cases[] = {{2.0L, 0.5L, 1.386294L}, {15.0L, 0.3L, 5.0L},   {0.5L, 0.9L, 1.0L},
                          {1.0L, 0.01L, 50.0L},    {1.0L, 0.999L, 0.05L}, {0.05L, 0.5L, 10.0L}};
    for (const Case& c : cases) {
        const long double shape = SolveGammaShape(c.fixed, c.p, c.x);
        EXPECT_EXTENDED_NEAR(GammaCdf(c.x, shape, c.fixed, 0.0L), c.p, 1E-5L)
            << "shape for x = " << c.x;
        const long double scale = SolveGammaScale(c.fixed, c.p, c.x);
        EXPECT_EXTENDED_NEAR(GammaCdf(c.x, c.fixed, scale, 0.0L), c.p, 1E-5L)
            << "scale for x = " << c.x;
    }
    // The median of the chi-square with 2 degrees of freedom: shape 1 at scale 2.
    EXPECT_EXTENDED_NEAR(SolveGammaShape(2.0L, 0.5L, 2.0L * std::log(2.0L)), 1.0L, 1E-6L);
}

// A narrow distribution far from 0 has a small scale; there the absolute
// width of 1E-6 leaves the probability at x visibly off, the relative search
// does not, and both agree where the scale is large.
TEST(SolveGamma, RelativeScaleSearchResolvesSmallScales) {
    const long double x = std::log(150.0L);
    const long double shape = 4550.0L;
    const long double scale = SolveGammaScaleRelative(shape, 0.333L, x);
    EXPECT_EXTENDED_NEAR(scale, 0.0011L, 1E-4L);
    EXPECT_EXTENDED_NEAR(GammaCdf(x, shape, scale, 0.0L), 0.333L, 1E-6L);
    EXPECT_GT(std::fabs(GammaCdf(x, shape, SolveGammaScale(shape, 0.333L, x), 0.0L) - 0.333L),
              1E-4L);
    EXPECT_EXTENDED_NEAR(SolveGammaScaleRelative(2.0L, 0.3L, 5.0L),
                         SolveGammaScale(2.0L, 0.3L, 5.0L), 1E-6L);
    EXPECT_THROW(SolveGammaScaleRelative(2.0L, 1.5L, 1.0L), EDstrbtnsConvrErr);
}

// Probabilities no shape or scale reaches would make the decade search run on
// (at x = 0 every shape gives probability 0); it stops at the edge of
// single-precision range.
TEST(SolveGamma, UnreachableProbabilityRaisesTheConversionError) {
    EXPECT_THROW(SolveGammaShape(2.0L, 0.5L, 0.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaShape(2.0L, 1.5L, 1.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaShape(2.0L, -0.5L, 1.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaScale(2.0L, 1.5L, 1.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaScale(2.0L, kNaN, 1.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaShape(kNaN, 0.5L, 1.0L), EDstrbtnsConvrErr);
    EXPECT_THROW(SolveGammaShape(2.0L, 0.5L, kInf), EDstrbtnsConvrErr);
}

} // namespace
} // namespace tessaret
