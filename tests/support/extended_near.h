// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EXPECT_NEAR for long double values. GoogleTest's EXPECT_NEAR takes doubles,
// which would round the extended-precision results before comparing them.
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

namespace tessaret::testing {

// Predicate formatter in the shape EXPECT_PRED_FORMAT3 calls: the three texts are the macro's
// argument spellings, and the last three are their values, kept as long double.
inline ::testing::AssertionResult ExtendedNear(const char* actualText, const char* expectedText,
                                               const char* toleranceText, long double actual,
                                               long double expected, long double tolerance) {
    const long double difference = std::fabs(actual - expected);
    // The equality test passes equal infinities, whose difference is NaN and so fails the
    // tolerance test; a NaN operand fails both tests.
    if (actual == expected || difference <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    // 21 significant digits, more than the 17 a double needs, so that extended-precision
    // differences show in the message.
    out << std::setprecision(21) << "The difference between " << actualText << " and "
        << expectedText << " is " << difference << ", which exceeds " << toleranceText
        << ", where\n"
        << actualText << " evaluates to " << actual << ",\n"
        << expectedText << " evaluates to " << expected << ", and\n"
        << toleranceText << " evaluates to " << tolerance << ".";
    return ::testing::AssertionFailure() << out.str();
}

} // namespace tessaret::testing

// Used like EXPECT_NEAR; a failure is non-fatal, so the test goes on.
#define EXPECT_EXTENDED_NEAR(actual, expected, tolerance)                                          \
    EXPECT_PRED_FORMAT3(::tessaret::testing::ExtendedNear, actual, expected, tolerance)
