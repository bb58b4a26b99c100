// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace tessaret {
namespace {

// Extended values far below the last decimal once came out with dozens of
// decimals, breaking the fixed columns of the weights file.
TEST(RealW, ValuesBelowTheLastDecimalKeepTheirWidth) {
    const struct {
        long double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-2.8763121306387903764e-17L, 6, " -0.000000"},
        {1.79e-17L, 6, "  0.000000"},
        {4e-7L, 3, "     0.000"},
        {6e-7L, 6, "  0.000001"},
        {5.5e-7L, 3, "     0.000"},
        {0.123456789L, 6, "  0.123457"},
        {1e-5L, 6, "  0.000010"},
        {100.0L, 6, "100.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealW(c.value, 10, c.decimals), c.text) << static_cast<double>(c.value);
    }
}

// Rounding that carries into a new digit keeps every decimal: "    1.00",
// never "     1.0". The width:decimals pairs are those the study files use
// (weights 10:6, samples 8:2, equations 10:3 and 1:0).
TEST(RealW, RoundingThatCarriesIntoANewDigitKeepsEveryDecimal) {
    const struct {
        long double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {0.996L, 8, 2, "    1.00"},
        {0.0998744L, 10, 3, "     0.100"},
        {0.99999994L, 10, 6, "  1.000000"},
        {-0.9996L, 10, 3, "    -1.000"},
        {9.9996L, 10, 3, "    10.000"},
        {0.6L, 1, 0, "1"},
        {99.6L, 1, 0, "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealW(c.value, c.width, c.decimals), c.text)
            << static_cast<double>(c.value) << " " << c.width << ":" << c.decimals;
    }
    // Just below and just above each carry, for every power of ten a weight,
    // a sample or an equation value reaches.
    const struct { int width, decimals; } pairs[] = {{10, 6}, {8, 2}, {10, 3}, {1, 0}};
    for (const auto& p : pairs) {
        const long double unit = std::pow(10.0L, -p.decimals);
        const std::string zeros = p.decimals > 0 ? "." + std::string(p.decimals, '0') : "";
        const std::string nines = p.decimals > 0 ? "." + std::string(p.decimals, '9') : "";
        for (int digits = 0; digits <= 5; ++digits) {
            const long double power = std::pow(10.0L, digits);
            const auto padded = [&](std::string text) {
                const auto w = static_cast<std::size_t>(p.width);
                return text.size() < w ? std::string(w - text.size(), ' ') + text : text;
            };
            const std::string carried = "1" + std::string(static_cast<std::size_t>(digits), '0');
            const std::string below =
                (digits == 0 ? "0" : std::string(static_cast<std::size_t>(digits), '9'));
            SCOPED_TRACE(std::to_string(p.width) + ":" + std::to_string(p.decimals) + " at 1e" +
                         std::to_string(digits));
            EXPECT_EQ(RealW(power - unit * 0.4L, p.width, p.decimals), padded(carried + zeros));
            EXPECT_EQ(RealW(-(power - unit * 0.4L), p.width, p.decimals),
                      padded("-" + carried + zeros));
            EXPECT_EQ(RealW(power - unit * 0.6L, p.width, p.decimals), padded(below + nines));
        }
    }
}

} // namespace
} // namespace tessaret
