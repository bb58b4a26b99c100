#include "foundation/numbers.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tessaret
