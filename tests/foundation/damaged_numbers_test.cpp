// SPDX-License-Identifier: GPL-3.0-or-later
// Probability text from a damaged file: a whole part too large for any
// fixed-point value is an invalid number, however many digits are in use.
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

TEST(DamagedNumbers, HugeWholePartsAreInvalidNumbers) {
    for (const char* text : {"31111111111", "9999999999.", "2147483648", "2147483648."}) {
        for (const int digits : {0, 3, 9}) {
            SCOPED_TRACE(::testing::Message() << text << " with " << digits << " digits");
            try {
                StrToFixed(text, digits);
                ADD_FAILURE() << "read as a number";
            } catch (const ESgnfDgtsErr& e) {
                EXPECT_STREQ(e.what(), "Invalid Number");
            }
        }
    }
    EXPECT_EQ(StrToFixed("2147483647", 0), 2147483647);
    EXPECT_EQ(StrToFixed("2.147483647", 9), 2147483647);
}

} // namespace
} // namespace tessaret
