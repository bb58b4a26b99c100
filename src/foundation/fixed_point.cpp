// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"

#include "foundation/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tessaret {

namespace {
// Converts between decimal text and non-negative integers scaled by a power of ten, taking every
// scale from this table. StrToFixed first checks the text as a whole with ValSingle, then rebuilds
// the value exactly from its whole and fraction digits through ParseWhole and Rescale, so no float
// rounding reaches the result. FixedToStr goes the other way, splitting off the whole part with
// the same table. SetDigits writes the shared SgnfDgts state, and FixedToStr reads KeepZeros from
// it; the other functions take their digit count as an argument.
constexpr std::int32_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

// Only 0..9 are valid indices of kPowers, and every function here indexes the table only after
// this check.
void CheckDigitCount(int digits) {
    if (digits < 0 || digits > 9) {
        throw ESgnfDgtsErr("Invalid Digit Count");
    }
}

// Reads an integer of any size the text holds, for the overflow checks.
bool ParseWhole(std::string_view s, long long& out) {
    int pos = 0;
    out = ValInteger<long long>(s, pos);
    // A position of 0 means ValInteger read the whole text; callers use `out` only then.
    return pos == 0;
}
} // namespace

std::int32_t PowerOfTen(int n) {
    CheckDigitCount(n);
    return kPowers[n];
}

void SetDigits(int n) {
    // Out-of-range counts are clamped here, while PowerOfTen throws for them.
    if (n < 0) {
        n = 0;
    }
    if (n > 9) {
        n = 9;
    }
    SgnfDgts::Digits = static_cast<std::int16_t>(n);
    // Scale always moves with Digits, so Scale() equals PowerOfTen(Digits()).
    SgnfDgts::Scale = kPowers[n];
    SgnfDgts::KeepZeros = true;
}

int CountDigits(std::int64_t a) {
    std::uint64_t v =
        a < 0 ? static_cast<std::uint64_t>(-(a + 1)) + 1 : static_cast<std::uint64_t>(a);
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

std::int32_t Rescale(std::int32_t a, int fromDigits, int toDigits) {
    CheckDigitCount(fromDigits);
    CheckDigitCount(toDigits);
    if (fromDigits < toDigits) {
        // Widening multiplies in 64 bits: 25 from 2 to 3 digits is 250. Narrowing truncates: 1234
        // from 3 to 1 digits is 12.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(a) *
                                         kPowers[toDigits - fromDigits]);
    }
    return a / kPowers[fromDigits - toDigits];
}

std::string FixedToStr(std::int32_t a, int digits, int width) {
    CheckDigitCount(digits);
    if (a < 0) {
        throw ESgnfDgtsErr("Negative Number Invalid");
    }
    if (width < digits + 2 || width > 11) {
        throw ESgnfDgtsErr("Invalid String Length");
    }
    const std::int32_t whole = a / kPowers[digits];
    std::string result = std::to_string(whole);
    // A whole part wider than the field gives asterisks: a = 1234567000 with 3 digits and width 6
    // gives "******".
    if (static_cast<int>(result.size()) > width) {
        return std::string(static_cast<std::size_t>(width), '*');
    }
    // Exactly `digits` characters, leading zeros kept; none at all for 0 digits.
    std::string fraction;
    if (digits > 0) {
        // The remainder is below 10^digits, so padding brings it to exactly `digits` characters: a
        // = 1005 at 3 digits gives "005".
        fraction = std::to_string(a - whole * kPowers[digits]);
        fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
    }
    // With KeepZeros false, 1250 at 3 digits prints "1.25" instead of "1.250"; with 0 digits the
    // text ends in a bare point.
    if (!SgnfDgts::KeepZeros) {
        while (!fraction.empty() && fraction.back() == '0') {
            fraction.pop_back();
        }
    }
    result += '.';
    result += fraction;
    if (static_cast<int>(result.size()) > width) {
        result.resize(static_cast<std::size_t>(width));
    }
    return result;
}

std::int32_t StrToFixed(std::string_view text, int digits) {
    // Only the first 11 characters are read; anything after them is ignored.
    text = text.substr(0, 11);
    int pos = 0;
    // ValSingle only vets the syntax and the sign; the returned value is rebuilt from the digits
    // below.
    const float v = ValSingle(text, pos);
    if (pos != 0) {
        throw ESgnfDgtsErr("Invalid String Format");
    }
    if (v < 0) {
        throw ESgnfDgtsErr("Negative Number Invalid");
    }
    // Every failure inside the try is turned into one of two exceptions after the catch, and this
    // flag selects "Too Many Digits". An invalid digit count therefore also ends as "Invalid
    // Number".
    bool tooManyDecimals = false;
    try {
        CheckDigitCount(digits);
        const std::int64_t scale = kPowers[digits];
        const auto point = text.find('.');
        long long result = 0;
        auto fractionPart = [&](std::string_view after) -> long long {
            const auto n = static_cast<int>(after.size());
            if (n > digits) {
                tooManyDecimals = true;
                throw ESgnfDgtsErr("");
            }
            if (n == 0) {
                return 0;
            }
            long long f = 0;
            // A sign after the point is refused even where ParseWhole would accept it.
            if (!ParseWhole(after, f) || f < 0 || after.front() == '+' || after.front() == '-') {
                throw ESgnfDgtsErr("");
            }
            return Rescale(static_cast<std::int32_t>(f), n, digits);
        };
        if (point == std::string_view::npos) {
            long long w = 0;
            // A whole part beyond the 32-bit range can never fit; refusing it
            // first keeps the product below overflow.
            if (!ParseWhole(text, w) || w > std::numeric_limits<std::int32_t>::max()) {
                throw ESgnfDgtsErr("");
            }
            result = w * scale;
        } else if (point == 0) {
            // For ".5" at 3 digits, fractionPart("5") gives Rescale(5, 1, 3) = 500.
            result = fractionPart(text.substr(1));
        } else {
            long long w = 0;
            const auto after = text.substr(point + 1);
            if (static_cast<int>(after.size()) > digits) {
                tooManyDecimals = true;
                throw ESgnfDgtsErr("");
            }
            if (!ParseWhole(text.substr(0, point), w) ||
                w > std::numeric_limits<std::int32_t>::max()) {
                throw ESgnfDgtsErr("");
            }
            // For "0.25" at 3 digits, this is 0 * 1000 + Rescale(25, 2, 3) = 250.
            result = w * scale + fractionPart(after);
        }
        // The sum can leave the 32-bit range even when each part fits.
        if (result > std::numeric_limits<std::int32_t>::max() || result < 0) {
            throw ESgnfDgtsErr("");
        }
        return static_cast<std::int32_t>(result);
    } catch (const ESgnfDgtsErr&) {
        if (tooManyDecimals) {
            throw ETooManyDgtsErr("Too Many Digits");
        }
        throw ESgnfDgtsErr("Invalid Number");
    }
}

float ValSingle(std::string_view text, int& errorPos) {
    // "0." and "1." are answered here without calling ValReal.
    if (text == "0.") {
        errorPos = 0;
        return 0.0f;
    }
    if (text == "1.") {
        errorPos = 0;
        return 1.0f;
    }
    return ValReal<float>(text, errorPos);
}

std::int16_t ValSmallint(std::string_view text, int& errorPos) {
    if (text == "0." || text == "1.") {
        errorPos = 0;
        return text[0] == '1' ? 1 : 0;
    }
    return ValInteger<std::int16_t>(text, errorPos);
}

std::int32_t ValLongint(std::string_view text, int& errorPos) {
    if (text == "0." || text == "1.") {
        errorPos = 0;
        return text[0] == '1' ? 1 : 0;
    }
    return ValInteger<std::int32_t>(text, errorPos);
}

} // namespace tessaret
