// SPDX-License-Identifier: GPL-3.0-or-later
#include "distribution_reference.h"
#include "engine/distributions.h"
#include "foundation/errors.h"
#include "support/extended_near.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace tessaret {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Points = std::vector<DistributionPoint>;

std::string Describe(int code, const Points& points) {
    std::string text(DistributionShortName(code));
    for (const DistributionPoint& p : points) {
        text += " (" + std::to_string(p.threshold) + ", " + std::to_string(p.probability) + ")";
    }
    return text;
}

TEST(DistributionCodes, ShortNamesAndPointCounts) {
    const char* names[] = {"XXX", "No2", "Ga2", "Ga3", "LN2", "LG2", "LG3", "Ex1", "DE2", "CS1"};
    for (int code = 0; code < kDistributionCodeCount; ++code) {
        EXPECT_EQ(DistributionShortName(code), names[code]);
        // The digit of the short name is the number of parameters and of points.
        EXPECT_EQ(DistributionPointCount(code), code == 0 ? 0 : names[code][2] - '0');
    }
    EXPECT_EQ(DistributionShortName(10), "XXX");
    EXPECT_EQ(DistributionPointCount(-1), 0);
}

TEST(FitDistribution, WorkedExamples) {
    const DistributionMoments normal =
        FitDistribution(1, Points{{-1.0f, 0.1587f}, {1.0f, 0.8413f}});
    EXPECT_EQ(normal.count, 2);
    EXPECT_NEAR(normal.mean, 0.0f, 1E-4f);
    EXPECT_NEAR(normal.variance, 1.0f, 2E-3f);

    const DistributionMoments exponential = FitDistribution(7, Points{{10.0f, 0.6321f}});
    EXPECT_EQ(exponential.count, 1);
    EXPECT_NEAR(exponential.mean, 10.0f, 2E-3f);

    // The median of the chi-square with 2 degrees of freedom is 2 ln 2.
    const DistributionMoments chiSquare = FitDistribution(9, Points{{1.386f, 0.5f}});
    EXPECT_EQ(chiSquare.count, 1);
    EXPECT_NEAR(chiSquare.mean, 2.0f, 1E-3f);
}

TEST(FitDistribution, PointsOutsideTheKindsRangeRaiseItsRangeError) {
    struct Case {
        int code;
        Points points;
        const char* message;
    };
    const Case cases[] = {
        {1, {{1, 0.3f}, {1, 0.6f}}, "Out of Range Error (Normal)"}, // equal thresholds
        {1, {{1, 0.3f}, {2, 0.3f}}, "Out of Range Error (Normal)"}, // equal probabilities
        {1, {{2, 0.3f}, {1, 0.6f}}, "Out of Range Error (Normal)"}, // descending
        {1, {{1, 0.0f}, {2, 0.6f}}, "Out of Range Error (Normal)"}, // F = 0
        {1, {{1, 0.3f}, {2, 1.0f}}, "Out of Range Error (Normal)"}, // F = 1
        {1, {{kNaN, 0.3f}, {2, 0.6f}}, "Out of Range Error (Normal)"},
        {1, {{1, 0.3f}, {kInf, 0.6f}}, "Out of Range Error (Normal)"},
        {4, {{0, 0.3f}, {2, 0.6f}}, "Out of Range Error (LogNormal)"},
        {2, {{0, 0.3f}, {2, 0.6f}}, "Out of Range Error (Gamma2)"},
        {2, {{1, kNaN}, {2, 0.6f}}, "Out of Range Error (Gamma2)"},
        {3, {{1, 0.3f}, {1, 0.5f}, {2, 0.6f}}, "Out of Range Error (Gamma3)"},
        {3, {{1, 0.3f}, {2, 0.6f}, {3, 0.5f}}, "Out of Range Error (Gamma3)"},
        {5, {{1, 0.3f}, {2, 0.6f}}, "Out of Range Error (LogGamma2)"}, // ln 1 = 0
        {6, {{0, 0.3f}, {1, 0.5f}, {2, 0.6f}}, "Out of Range Error (LogGamma3)"},
        {7, {{0, 0.5f}}, "Out of Range Error (Exponential)"},
        {7, {{1, 1.0f}}, "Out of Range Error (Exponential)"},
        {8, {{0, 0.3f}, {2, 0.6f}}, "Out of Range Error (Gumbel)"},
        {8, {{-5, 0.3f}, {2, 0.6f}}, "Out of Range Error (Gumbel)"}, // a temperature below 0
        {9, {{-1, 0.5f}}, "Out of Range Error (ChiSquare)"},
        {9, {{1, 0.0f}}, "Out of Range Error (ChiSquare)"},
    };
    for (const Case& c : cases) {
        try {
            FitDistribution(c.code, c.points);
            ADD_FAILURE() << "no error for " << Describe(c.code, c.points);
        } catch (const EDstrbtnsRangeErr& e) {
            EXPECT_STREQ(e.what(), c.message) << Describe(c.code, c.points);
        }
    }
}

// What an independent computation says about a fitted distribution: its
// cumulative probability at each point and its moments, both by numerical
// integration of the density with the fitted parameters.
struct Reference {
    std::vector<long double> cdf;
    reference::Moments moments;
};

Reference ReferenceFor(int code, const Points& p) {
    Reference r;
    // The logarithmic kinds are distributions of ln X.
    const auto onScale = [](const DistributionPoint& q, bool logarithmic) {
        return logarithmic ? std::log(static_cast<long double>(q.threshold)) : q.threshold;
    };
    const auto gamma = [&](const GammaParameters& d, bool logarithmic) {
        for (const DistributionPoint& q : p) {
            r.cdf.push_back(
                reference::GammaCdf(d.shape, d.scale, d.location, onScale(q, logarithmic)));
        }
        r.moments = reference::GammaMoments(d.shape, d.scale, d.location);
    };
    const auto normal = [&](const NormalParameters& d, bool logarithmic) {
        for (const DistributionPoint& q : p) {
            r.cdf.push_back(reference::NormalCdf(d.mean, d.sigma, onScale(q, logarithmic)));
        }
        r.moments = reference::NormalMoments(d.mean, d.sigma);
    };
    switch (code) {
    case 1:
        normal(FitNormal(p[0], p[1]), false);
        break;
    case 2:
        gamma(FitGamma2(p[0], p[1]), false);
        break;
    case 3:
        gamma(FitGamma3(p[0], p[1], p[2]), false);
        break;
    case 4:
        normal(FitLogNormal(p[0], p[1]), true);
        break;
    case 5:
        gamma(FitLogGamma2(p[0], p[1]), true);
        break;
    case 6:
        gamma(FitLogGamma3(p[0], p[1], p[2]), true);
        break;
    case 7: {
        const ExponentialParameters d = FitExponential(p[0]);
        r.cdf.push_back(reference::ExponentialCdf(d.rate, p[0].threshold));
        r.moments = {reference::ExponentialMean(d.rate), 0.0L, 0.0L};
        break;
    }
    case 8: {
        const GumbelParameters d = FitGumbel(p[0], p[1]);
        for (const DistributionPoint& q : p) {
            r.cdf.push_back(reference::GumbelCdf(d.location, d.a, q.threshold));
        }
        r.moments = reference::GumbelMoments(d.location, d.a);
        break;
    }
    case 9: {
        const float nu = FitChiSquare(p[0]);
        gamma(GammaParameters{nu / 2.0f, 2.0f, 0.0f}, false);
        break;
    }
    }
    return r;
}

struct FitCase {
    int code;
    Points points;
};

// The fitted distribution, computed independently, meets each point and has
// the moments the fit returned.
void ExpectMeetsPointsWithItsMoments(const FitCase& c) {
    SCOPED_TRACE(Describe(c.code, c.points));
    const DistributionMoments m = FitDistribution(c.code, c.points);
    ASSERT_EQ(m.count, DistributionPointCount(c.code));
    const Reference r = ReferenceFor(c.code, c.points);
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        EXPECT_EXTENDED_NEAR(r.cdf[k], c.points[k].probability, 2E-4L) << "point " << k + 1;
    }
    // The exponential and the chi-square have one moment; give them a
    // spread from their own mean.
    const long double spread =
        m.count >= 2 ? std::sqrt(r.moments.variance) : std::fabs(r.moments.mean);
    EXPECT_EXTENDED_NEAR(m.mean, r.moments.mean, 1E-4L * (std::fabs(r.moments.mean) + spread));
    if (m.count >= 2) {
        EXPECT_EXTENDED_NEAR(m.variance, r.moments.variance, 1E-4L * r.moments.variance);
    }
    if (m.count == 3) {
        EXPECT_EXTENDED_NEAR(m.third, r.moments.third,
                             1E-4L * (std::fabs(r.moments.third) + spread * spread * spread));
    }
}

TEST(FitDistribution, FittedDistributionMeetsItsPointsAndHasTheReturnedMoments) {
    const FitCase cases[] = {
        {1, {{-1, 0.1587f}, {1, 0.8413f}}},
        {1, {{150, 0.333f}, {160, 0.667f}}},
        {2, {{5, 0.3f}, {12, 0.8f}}},
        {2, {{1, 0.1f}, {100, 0.9f}}}, // shape below 1
        {2, {{2, 0.333f}, {3, 0.667f}}},
        {3, {{0.1f, 0.05f}, {3, 0.5f}, {6, 0.9f}}},
        {3, {{2, 0.2f}, {5, 0.55f}, {10, 0.9f}}},
        {3, {{-5, 0.333f}, {-2, 0.667f}, {3, 0.9f}}}, // location below a negative threshold
        {4, {{5, 0.3f}, {12, 0.8f}}},
        {4, {{150, 0.333f}, {160, 0.667f}}},
        {5, {{5, 0.3f}, {12, 0.8f}}},
        {6, {{2, 0.1f}, {4, 0.5f}, {10, 0.9f}}},
        {6, {{2, 0.2f}, {3, 0.5f}, {5, 0.8f}}},
        {7, {{10, 0.6321f}}},
        {7, {{0.5f, 0.2f}}},
        {8, {{5, 0.3f}, {12, 0.8f}}},
        {8, {{150, 0.333f}, {160, 0.667f}}},
        {9, {{1.386f, 0.5f}}},
        {9, {{10, 0.7f}}},
    };
    for (const FitCase& c : cases) {
        ExpectMeetsPointsWithItsMoments(c);
    }
}

// Seasonal means of temperature or precipitation, and the logarithms of
// either, lie in a narrow band far from 0: a gamma through their terciles has
// a large shape and a small scale. Such fits must converge like any other,
// and a three-point fit of right-skewed points must find its location.
TEST(FitDistribution, GammaFitsReachNarrowDistributionsFarFromZero) {
    const FitCase cases[] = {
        // Mean daily precipitation of a summer season in tenths of mm at its
        // reference terciles; shapes from about 4 to 130.
        {2, {{25, 0.32f}, {40, 0.67f}}},
        {2, {{33, 0.32f}, {42.7f, 0.67f}}},
        {2, {{36, 0.32f}, {39, 0.67f}}},
        {2, {{0.2f, 0.3f}, {3, 0.7f}}}, // shape about 0.34
        // Temperatures in tenths of a degree or in degrees: shapes about 180,
        // 1200 and 1900.
        {2, {{150, 0.333f}, {160, 0.667f}}},
        {2, {{4, 0.333f}, {4.1f, 0.667f}}},
        {2, {{100, 0.333f}, {102, 0.667f}}},
        {2, {{0.5f, 0.2f}, {0.52f, 0.8f}}},
        // Logarithms: shapes about 45, 230 and 4500.
        {5, {{25, 0.32f}, {40, 0.67f}}},
        {5, {{3, 0.333f}, {3.2f, 0.667f}}},
        {5, {{150, 0.333f}, {160, 0.667f}}},
        {3, {{145, 0.333f}, {155, 0.667f}, {165, 0.9f}}},
        {3, {{140, 0.1f}, {150, 0.333f}, {175, 0.9f}}},
        {3, {{145, 0.333f}, {155, 0.667f}, {170, 0.9f}}},
        {3, {{10, 0.1f}, {12, 0.333f}, {15, 0.667f}}},
        {6, {{20, 0.1f}, {30, 0.4f}, {60, 0.8f}}},
        {6, {{25, 0.2f}, {33, 0.5f}, {50, 0.8f}}},
        {6, {{140, 0.1f}, {150, 0.333f}, {180, 0.9f}}},
    };
    for (const FitCase& c : cases) {
        ExpectMeetsPointsWithItsMoments(c);
    }
}

// The secant on the location stops when two successive probabilities at the
// first point agree, which they also do far from that point; the fit must
// then fail rather than hand back a distribution that misses the point.
TEST(FitDistribution, PointsNoRightSkewedGammaMeetsFailToConverge) {
    struct Case {
        int code;
        Points points;
        const char* message;
    };
    const Case cases[] = {
        {3, {{0, 0.2f}, {9, 0.55f}, {10, 0.9f}}, nullptr},
        // The secant stops at once, with the first point's probability near 0.
        {3, {{-3, 0.2f}, {5, 0.55f}, {8, 0.9f}}, "Conversion failed (Gamma3)"},
        {6,
         {{std::exp(-3.0f), 0.2f}, {std::exp(5.0f), 0.55f}, {std::exp(8.0f), 0.9f}},
         "Conversion failed (LogGamma3)"},
        // Skewed to the left, or less skewed to the right than any gamma: no
        // location reaches the first point.
        {3, {{140, 0.1f}, {150, 0.333f}, {165, 0.9f}}, nullptr},
        {3, {{30, 0.333f}, {42.7f, 0.667f}, {55, 0.9f}}, nullptr},
        {6, {{20, 0.1f}, {30, 0.4f}, {45, 0.8f}}, nullptr},
        // Thresholds closer than any gamma within single-precision range.
        {2, {{1000, 0.1f}, {1000.001f, 0.9f}}, "Conversion failed (Gamma2)"},
    };
    for (const Case& c : cases) {
        try {
            FitDistribution(c.code, c.points);
            ADD_FAILURE() << "no error for " << Describe(c.code, c.points);
        } catch (const EDstrbtnsConvrErr& e) {
            if (c.message != nullptr) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// Thresholds at the ends of single-precision range, probabilities next to 0
// and 1: every fit ends, and either fails or returns finite moments.
TEST(FitDistribution, ExtremePointsNeverGiveNonFiniteMoments) {
    const float big = 3E38f;
    const float tiny = 1E-45f;
    const Points sets[] = {
        {{-big, 0.1f}, {big / 2, 0.5f}, {big, 0.9f}},
        {{tiny, 0.1f}, {2 * tiny, 0.5f}, {3 * tiny, 0.9f}},
        {{1E30f, 0.1f}, {2E30f, 0.5f}, {3E30f, 0.9f}},
        {{1E-30f, 0.1f}, {2E-30f, 0.5f}, {3E-30f, 0.9f}},
        {{1, 1E-30f}, {2, 0.5f}, {3, 0.99999994f}},
        {{1, 0.001f}, {1.001f, 0.5f}, {1.002f, 0.999f}},
        {{150, 0.1f}, {152, 0.9f}, {153, 0.95f}},
    };
    for (int code = 1; code < kDistributionCodeCount; ++code) {
        for (const Points& points : sets) {
            try {
                const DistributionMoments m = FitDistribution(code, points);
                EXPECT_TRUE(std::isfinite(m.mean) && std::isfinite(m.variance) &&
                            std::isfinite(m.third))
                    << Describe(code, points);
            } catch (const EDstrbtnsRangeErr&) {
            } catch (const EDstrbtnsPreciErr&) {
            } catch (const EDstrbtnsConvrErr&) {
            }
        }
    }
}

TEST(FitDistribution, UndefinedKindOrTooFewPointsIsABadCall) {
    const Points two{{1, 0.3f}, {2, 0.6f}};
    EXPECT_THROW(FitDistribution(0, two), EBadCallIntErr);
    EXPECT_THROW(FitDistribution(10, two), EBadCallIntErr);
    EXPECT_THROW(FitDistribution(3, two), EBadCallIntErr);
    // Points beyond the kind's count are not used.
    EXPECT_EQ(FitDistribution(7, two).mean, FitDistribution(7, Points{two[0]}).mean);
}

} // namespace
} // namespace tessaret
