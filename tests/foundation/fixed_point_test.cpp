// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Each test starts and ends with three decimal digits. SetDigits also sets SgnfDgts::KeepZeros
// back to true, as RescaleAndCounts checks, so a test that changes either the digits or KeepZeros
// leaves nothing behind for the next test.
class FixedPoint : public ::testing::Test {
protected:
    void SetUp() override { SetDigits(3); }
    void TearDown() override { SetDigits(3); }
};

// Values carry three decimals, so 333 reads as 0.333. When the text is too wide, decimals are
// dropped: 12345 becomes "12.34" in width 5, not the rounded "12.35". When even the integer part
// does not fit, the whole width is filled with '*'. Widths 7 and 11 give no padding.
TEST_F(FixedPoint, FixedToStr) {
    struct Case {
        std::int32_t a;
        int width;
        bool keepZeros;
        const char* text;
    } cases[] = {
        {333, 5, true, "0.333"},   {1000, 5, true, "1.000"},      {333, 5, false, "0.333"},
        {1000, 5, false, "1."},    {0, 5, false, "0."},           {500, 5, false, "0.5"},
        {12345, 5, true, "12.34"}, {123456789, 5, true, "*****"}, {5, 5, true, "0.005"},
        {7, 7, true, "0.007"},     {2000, 11, true, "2.000"},
    };
    for (const auto& c : cases) {
        // KeepZeros is global state, so it is set again for every case. When it is false, trailing
        // zeros are cut: 1000 gives "1." and 500 gives "0.5".
        SgnfDgts::KeepZeros = c.keepZeros;
        EXPECT_EQ(FixedToStr(c.a, 3, c.width), c.text) << c.a;
    }
}

// A width of 4 or 12 is refused, while 5, 7 and 11 pass in FixedToStr. A negative value and digit
// counts of 10 or -1 are refused too.
TEST_F(FixedPoint, FixedToStrErrors) {
    struct Case {
        std::int32_t a;
        int digits, width;
        const char* message;
    } cases[] = {
        {5, 3, 4, "Invalid String Length"},    {5, 3, 12, "Invalid String Length"},
        {-1, 3, 5, "Negative Number Invalid"}, {5, 10, 11, "Invalid Digit Count"},
        {5, -1, 5, "Invalid Digit Count"},
    };
    for (const auto& c : cases) {
        try {
            FixedToStr(c.a, c.digits, c.width);
            // Reached only when FixedToStr returns without throwing.
            ADD_FAILURE() << "no error for " << c.a << "," << c.digits << "," << c.width;
        } catch (const ESgnfDgtsErr& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// StrToFixed scales the text to the given digit count. ".5" gives 500, "1" gives 1000, and
// "12.345" gives 12345.
TEST_F(FixedPoint, StrToFixed) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0.333", 333}, {".5", 500},  {"1", 1000},       {"1.", 1000},   {"0.", 0},
        {"2", 2000},    {"0.05", 50}, {"12.345", 12345}, {"0.3331", -1},
    };
    for (const auto& c : cases) {
        // A negative expected value marks a text this loop skips. "0.3331" has too many decimals
        // and is covered in StrToFixedErrors.
        if (c.value < 0) {
            continue;
        }
        EXPECT_EQ(StrToFixed(c.text, 3), c.value) << c.text;
    }
    // With one digit, "0.3" scales by 10 to give 3.
    EXPECT_EQ(StrToFixed("0.3", 1), 3);
    // no decimals at all: the text ends with the point
    EXPECT_EQ(FixedToStr(1, 0, 2), "1.");
    // With zero digits, the text "1." both comes out of FixedToStr and reads back as 1.
    EXPECT_EQ(StrToFixed("1.", 0), 1);
}

TEST_F(FixedPoint, StrToFixedErrors) {
    EXPECT_THROW(StrToFixed("0.3333", 3), ETooManyDgtsErr);
    EXPECT_THROW(StrToFixed(".3333", 3), ETooManyDgtsErr);
    // The call is repeated only to read the message. The EXPECT_THROW above already fails the test
    // if nothing is thrown.
    try {
        StrToFixed("0.3333", 3);
    } catch (const ETooManyDgtsErr& e) {
        EXPECT_STREQ(e.what(), "Too Many Digits");
    }
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc", "Invalid String Format"},
        {"-0.1", "Negative Number Invalid"},
        {"", "Invalid String Format"},
        {"1e3", "Invalid Number"},     // reads as a number, but not as a fixed-point text
        {"9999999", "Invalid Number"}, // overflows 32 bits once scaled
        {"inf", "Invalid String Format"},
    };
    for (const auto& c : cases) {
        try {
            StrToFixed(c.text, 3);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ESgnfDgtsErr& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

// Rescale goes from one digit count to another: 5 at 1 digit becomes 500 at 3. Dropping a digit
// cuts rather than rounds, so 5678 at 4 digits (0.5678) becomes 567. CountDigits ignores the sign
// and counts 0 as one digit.
TEST_F(FixedPoint, RescaleAndCounts) {
    EXPECT_EQ(Rescale(5, 1, 3), 500);
    EXPECT_EQ(Rescale(5678, 4, 3), 567);
    EXPECT_EQ(Rescale(333, 3, 3), 333);
    EXPECT_THROW(Rescale(1, 10, 3), ESgnfDgtsErr);
    EXPECT_EQ(CountDigits(0), 1);
    EXPECT_EQ(CountDigits(-450), 3);
    EXPECT_EQ(CountDigits(2147483647), 10);
    // SetDigits clamps to 0..9: 12 becomes 9 with a scale of 1e9, and -1 becomes 0 with a scale of
    // 1.
    SetDigits(12);
    EXPECT_EQ(Digits(), 9);
    EXPECT_EQ(Scale(), 1000000000);
    SetDigits(-1);
    EXPECT_EQ(Digits(), 0);
    EXPECT_EQ(Scale(), 1);
    // KeepZeros is cleared here only to show that SetDigits sets it again.
    SgnfDgts::KeepZeros = false;
    SetDigits(3);
    EXPECT_TRUE(SgnfDgts::KeepZeros);
}

// Each reader sets pos to 0 on success and to a non-zero value on failure. For "2.5x" pos is 4,
// the place of the 'x' counted from one.
TEST_F(FixedPoint, PlainReaders) {
    // pos starts at -1, so a reader that never wrote it would fail the first pos check.
    int pos = -1;
    EXPECT_EQ(ValSingle("0.", pos), 0.0f);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(ValSingle("1.", pos), 1.0f);
    EXPECT_EQ(pos, 0);
    EXPECT_FLOAT_EQ(ValSingle("2.5", pos), 2.5f);
    EXPECT_EQ(pos, 0);
    ValSingle("2.5x", pos);
    EXPECT_EQ(pos, 4);
    ValSingle("nan", pos);
    EXPECT_NE(pos, 0);
    EXPECT_EQ(ValSmallint("1.", pos), 1);
    EXPECT_EQ(pos, 0);
    ValSmallint("2.", pos); // a decimal point in an integer is an error
    EXPECT_EQ(pos, 2);
    // 40000 is past the 16-bit range, while -32768 at the lower end is read.
    ValSmallint("40000", pos);
    EXPECT_NE(pos, 0);
    EXPECT_EQ(ValSmallint("-32768", pos), -32768);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(ValLongint("-2147483648", pos), INT32_MIN);
    EXPECT_EQ(pos, 0);
    // 2147483648 is one past the largest 32-bit value, while INT32_MIN itself is read.
    ValLongint("2147483648", pos);
    EXPECT_NE(pos, 0);
}

} // namespace
} // namespace tessaret
