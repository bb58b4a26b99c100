// SPDX-License-Identifier: GPL-3.0-or-later
#include "ingest/exact_values.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tessaret::ingest {

namespace {

Int128 Abs(Int128 v) {
    return v < 0 ? -v : v;
}

// Euclid's algorithm on absolute values, so the sign never matters. For example, Gcd(-12, 18)
// steps through (12, 18), (18, 12), (12, 6), (6, 0) and returns 6. Gcd(0, b) is |b|, so a zero
// numerator reduces to 0/1.
Int128 Gcd(Int128 a, Int128 b) {
    a = Abs(a);
    b = Abs(b);
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// __builtin_mul_overflow returns true when the true product does not fit Int128. The
// std::overflow_error thrown here is caught by FromDecimal; the operators let it reach their
// caller.
Int128 Mul(Int128 a, Int128 b) {
    Int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        throw std::overflow_error("the number has too many digits");
    }
    return r;
}

Int128 AddChecked(Int128 a, Int128 b) {
    Int128 r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        throw std::overflow_error("the number has too many digits");
    }
    return r;
}

// Unchecked loop. FromDecimal only calls it after limiting the exponent to ±38, and 10^38 still
// fits a signed 128-bit integer (maximum about 1.7e38).
Int128 Pow10(int n) {
    Int128 r = 1;
    for (int i = 0; i < n; ++i) {
        r *= 10;
    }
    return r;
}

// Digits are produced from the least significant end and each is prepended. For example, -305
// gives "5", "05", "305", then "-305".
std::string Int128Text(Int128 v) {
    if (v == 0) {
        return "0";
    }
    const bool negative = v < 0;
    std::string digits;
    for (Int128 a = Abs(v); a > 0; a /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(a % 10)));
    }
    return negative ? "-" + digits : digits;
}

constexpr int kMaxDigits = 30;
constexpr int kMaxExponent = 400; // doubles reach 1e-324 and 1e308

// std::to_chars with no format or precision writes the shortest text that reads back to the same
// value, sometimes in exponent form ("1e-05"), which FromDecimal accepts. A conversion error
// returns nothing.
template <typename T> std::optional<Exact> FromBinary(T value) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    // inf and nan come out as letters, which FromDecimal refuses.
    return Exact::FromDecimal(
        std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

} // namespace

// Every arithmetic result passes through here, which keeps den_ positive and the fraction reduced.
// For example, Make(6, -4) flips the signs to -6/4, and g = 2 gives -3/2. Dividing only when g > 1
// means a zero gcd is never a divisor.
Exact Exact::Make(Int128 num, Int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Int128 g = Gcd(num, den);
    Exact e;
    e.num_ = g > 1 ? num / g : num;
    e.den_ = g > 1 ? den / g : den;
    return e;
}

Exact Exact::Of(std::int64_t num, std::int64_t den) {
    return Make(num, den);
}

// Spaces and tabs are trimmed at both ends first; any other character outside the accepted shape
// makes the whole text fail.
std::optional<Exact> Exact::FromDecimal(std::string_view text, char point) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
        --end;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Every digit is accumulated, including trailing zeros. So "12.50" gives mantissa 1250 with
    // scale 2, which Make later reduces to 25/2.
    Int128 mantissa = 0;
    int digits = 0;   // significant digits kept
    int anyDigit = 0; // digits seen at all
    int scale = 0;    // decimal places
    bool seenPoint = false;
    for (; i < end; ++i) {
        const char c = text[i];
        // Only the first decimal mark counts. A second one is not a digit, so it stops the loop
        // and the text then fails the end check.
        if (c == point && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        ++anyDigit;
        // Zeros before the first non-zero digit do not count toward kMaxDigits. So "0.000001234"
        // counts 4 significant digits.
        if (mantissa != 0 || c != '0') {
            if (++digits > kMaxDigits) {
                return std::nullopt;
            }
        }
        mantissa = mantissa * 10 + (c - '0');
        if (seenPoint) {
            ++scale;
        }
    }
    // A bare sign or mark such as "-" or "." has no digit and is refused.
    if (anyDigit == 0) {
        return std::nullopt;
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over by hand; a '-' is read by
    // from_chars itself. The exponent must run to the end of the text, so "1e", "1e+" and "1e5x"
    // are all refused.
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const char* first = text.data() + i;
        if (i < end && text[i] == '+') {
            ++first;
        }
        const auto [ptr, ec] = std::from_chars(first, text.data() + end, exponent);
        if (ec != std::errc() || ptr == first || ptr != text.data() + end) {
            return std::nullopt;
        }
        if (exponent < -kMaxExponent || exponent > kMaxExponent) {
            return std::nullopt;
        }
        i = end;
    }
    // Leftovers such as "12abc", or the letters of "inf" and "nan", end up here.
    if (i != end) {
        return std::nullopt;
    }
    // Zero in any spelling, such as "-0.00e5", is 0/1, but only after the syntax has passed.
    if (mantissa == 0) {
        return Exact();
    }
    // The exponent now applies to the integer mantissa. For example, "3.5e-05" gives mantissa 35,
    // scale 1 and exponent -5 - 1 = -6, so the value is 35/10^6.
    exponent -= scale;
    // Below 1e-8 a value is 0 tenths in every unit (the largest factor, of a
    // flux, is 864000).
    if (digits + exponent <= -8) {
        // digits + exponent bounds the size of the value. For example, "1e-9" gives 1 + (-9) = -8
        // and becomes 0, while "3.5e-05" gives 2 - 6 = -4 and is kept.
        return Exact();
    }
    if (exponent > 38 || exponent < -38) {
        return std::nullopt;
    }
    // The mantissa is built positive and the sign is applied only here.
    if (negative) {
        mantissa = -mantissa;
    }
    // A mantissa of up to 30 digits times 10^38 can exceed Int128. Mul then throws, and that case
    // returns nothing rather than an exception.
    try {
        return exponent >= 0 ? Make(Mul(mantissa, Pow10(exponent)), 1)
                             : Make(mantissa, Pow10(-exponent));
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// Both float and double go through FromBinary; infinities and NaN give nothing.
std::optional<Exact> Exact::FromFloat(float value) {
    return FromBinary(value);
}

std::optional<Exact> Exact::FromDouble(double value) {
    return FromBinary(value);
}

// The sum is formed over (den_/g) * b.den_, the least common denominator, which keeps
// intermediates smaller than a full cross product. For example, 1/6 + 1/4: g = 2, left = 2, right
// = 3, giving 5/12.
Exact Exact::operator+(const Exact& b) const {
    const Int128 g = Gcd(den_, b.den_);
    const Int128 left = Mul(num_, b.den_ / g);
    const Int128 right = Mul(b.num_, den_ / g);
    return Make(AddChecked(left, right), Mul(den_ / g, b.den_));
}

// Negating only the numerator keeps b reduced with a positive denominator.
Exact Exact::operator-(const Exact& b) const {
    Exact negated = b;
    negated.num_ = -negated.num_;
    return *this + negated;
}

// Each numerator is cross-cancelled with the other denominator before multiplying, to keep the
// products small. For example, 4/9 * 3/8: g1 = 4, g2 = 3, giving 1*1 over 3*2 = 1/6.
Exact Exact::operator*(const Exact& b) const {
    const Int128 g1 = Gcd(num_, b.den_);
    const Int128 g2 = Gcd(b.num_, den_);
    const Int128 n1 = g1 > 1 ? num_ / g1 : num_;
    const Int128 d2 = g1 > 1 ? b.den_ / g1 : b.den_;
    const Int128 n2 = g2 > 1 ? b.num_ / g2 : b.num_;
    const Int128 d1 = g2 > 1 ? den_ / g2 : den_;
    return Make(Mul(n1, n2), Mul(d1, d2));
}

// Integer division truncates toward zero, and the remainder takes the sign of num_. When twice |r|
// reaches den_, q steps away from zero. For example, 165/2 gives q = 82, r = 1, so the result is
// 83; -165/2 gives -83.
Int128 Exact::Rounded() const {
    Int128 q = num_ / den_;
    const Int128 r = num_ % den_;
    if (2 * Abs(r) >= den_) {
        q += num_ < 0 ? -1 : 1;
    }
    return q;
}

// The smallest power of ten up to 10^38 that den_ divides decides the number of places; only
// denominators made of 2s and 5s find one. For example, 63/5 gives p = 10 and scaled = 126, so
// "12.6". 1/3 never divides, so it prints "1/3".
std::string Exact::Text() const {
    // A denominator that divides a power of ten is a finite decimal.
    Int128 p = 1;
    int places = 0;
    while (places < 38 && p % den_ != 0) {
        p *= 10;
        ++places;
    }
    Int128 scaled = 0;
    if (p % den_ != 0 || __builtin_mul_overflow(num_, p / den_, &scaled)) {
        return Int128Text(num_) + "/" + Int128Text(den_);
    }
    std::string s = Int128Text(Abs(scaled));
    if (places > 0) {
        // Zeros are padded so at least one digit stands before the mark. For example, -1/20 gives
        // scaled -5, which becomes "005", then "0.05", then "-0.05".
        while (static_cast<int>(s.size()) <= places) {
            s.insert(s.begin(), '0');
        }
        s.insert(s.end() - places, '.');
    }
    return (scaled < 0 ? "-" : "") + s;
}

namespace {

// Spaces, '*', '^' and '.' are dropped and each byte is lowercased, while '/', '-' and digits are
// kept. So "kg m**-2 s**-1" becomes "kgm-2s-1" and "kg/m2/s" stays "kg/m2/s", which is why both
// appear in the tables.
std::string Squeezed(std::string_view text) {
    // "kg m-2 s-1", "kg/m2/s" and "kg m**-2 s**-1" all become one spelling.
    std::string s;
    for (const char c : text) {
        if (c != ' ' && c != '*' && c != '^' && c != '.') {
            s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return s;
}

} // namespace

// Names are matched after squeezing, so "degree_Celsius" and "deg C" match "degree_celsius" and
// "degc". The degree entries are two adjacent literals because 'c' and 'f' are hex digits that a
// \x escape would otherwise absorb.
std::optional<TemperatureUnit> ParseTemperatureUnit(std::string_view text) {
    const std::string s = Squeezed(text);
    for (const char* name : {"c", "degc", "degreec", "degreesc", "degree_c", "degrees_c",
                             "degree_celsius", "degrees_celsius", "celsius",
                             "\xc2\xb0"
                             "c"}) {
        if (s == name) {
            return TemperatureUnit::Celsius;
        }
    }
    for (const char* name : {"f", "degf", "degreef", "degreesf", "degree_f", "degrees_f",
                             "degree_fahrenheit", "degrees_fahrenheit", "fahrenheit",
                             "\xc2\xb0"
                             "f"}) {
        if (s == name) {
            return TemperatureUnit::Fahrenheit;
        }
    }
    for (const char* name : {"k", "kelvin", "kelvins", "degk", "degree_k", "degrees_k"}) {
        if (s == name) {
            return TemperatureUnit::Kelvin;
        }
    }
    return std::nullopt;
}

// Depth spellings and per-day rate spellings share Millimetre, because both are read as one day's
// total.
std::optional<PrecipitationUnit> ParsePrecipitationUnit(std::string_view text) {
    const std::string s = Squeezed(text);
    for (const char* name :
         {"mm", "millimeter", "millimeters", "millimetre", "millimetres", "kgm-2", "kg/m2", "kgm2",
          "mm/day", "mm/d", "mmd-1", "mmday-1", "kgm-2d-1", "kgm-2day-1"}) {
        if (s == name) {
            return PrecipitationUnit::Millimetre;
        }
    }
    for (const char* name : {"cm", "centimeter", "centimeters", "centimetre", "centimetres"}) {
        if (s == name) {
            return PrecipitationUnit::Centimetre;
        }
    }
    for (const char* name : {"in", "inch", "inches"}) {
        if (s == name) {
            return PrecipitationUnit::Inch;
        }
    }
    for (const char* name : {"m", "meter", "meters", "metre", "metres"}) {
        if (s == name) {
            return PrecipitationUnit::Metre;
        }
    }
    for (const char* name : {"kgm-2s-1", "kg/m2/s", "kgm-2/s", "kg/m2s", "mms-1", "mm/s"}) {
        if (s == name) {
            return PrecipitationUnit::Flux;
        }
    }
    return std::nullopt;
}

// The returned names parse back with ParseTemperatureUnit. Celsius breaks out of the switch so
// every path ends in a return.
std::string UnitName(TemperatureUnit unit) {
    switch (unit) {
    case TemperatureUnit::Fahrenheit:
        return "degF";
    case TemperatureUnit::Kelvin:
        return "K";
    case TemperatureUnit::Celsius:
        break;
    }
    return "degC";
}

// "kg m-2 s-1" squeezes to "kgm-2s-1", which is in the Flux list, so the name reads back.
std::string UnitName(PrecipitationUnit unit) {
    switch (unit) {
    case PrecipitationUnit::Centimetre:
        return "cm";
    case PrecipitationUnit::Inch:
        return "in";
    case PrecipitationUnit::Metre:
        return "m";
    case PrecipitationUnit::Flux:
        return "kg m-2 s-1";
    case PrecipitationUnit::Millimetre:
        break;
    }
    return "mm";
}

// Fahrenheit: (x - 32) * 5/9 * 10 = (x - 32) * 50/9, so 212 gives 180 * 50/9 = 1000. Kelvin: 300
// gives 26.85 * 10 = 268.5 tenths, left exact for ClimateValueOf to round.
Exact TemperatureTenths(const Exact& value, TemperatureUnit unit) {
    switch (unit) {
    case TemperatureUnit::Fahrenheit:
        return (value - Exact::Of(32)) * Exact::Of(50, 9);
    case TemperatureUnit::Kelvin:
        return (value - Exact::Of(27315, 100)) * Exact::Of(10);
    case TemperatureUnit::Celsius:
        break;
    }
    return value * Exact::Of(10);
}

// Factors to tenths of a millimetre: cm 10 * 10, in 25.4 * 10, m 1000 * 10, and flux mm/s * 86400
// s * 10.
Exact PrecipitationTenths(const Exact& value, PrecipitationUnit unit) {
    switch (unit) {
    case PrecipitationUnit::Centimetre:
        return value * Exact::Of(100);
    case PrecipitationUnit::Inch:
        return value * Exact::Of(254);
    case PrecipitationUnit::Metre:
        return value * Exact::Of(10000);
    case PrecipitationUnit::Flux:
        return value * Exact::Of(864000);
    case PrecipitationUnit::Millimetre:
        break;
    }
    return value * Exact::Of(10);
}

// The range check runs on Int128 before narrowing. For example, 32767.5 rounds to 32768 and gives
// nothing.
std::optional<std::int16_t> ClimateValueOf(const Exact& tenths) {
    const Int128 r = tenths.Rounded();
    if (r < std::numeric_limits<std::int16_t>::min() ||
        r > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(r);
}

// The int sum cannot overflow for two int16 values. For example, 166 + 86 = 252 gives 126; 251
// gives 126; -251 gives -126.
std::int16_t MeanOfTwo(std::int16_t a, std::int16_t b) {
    const int sum = a + b;
    // Half away from zero: an odd sum moves outward.
    return static_cast<std::int16_t>(sum >= 0 ? (sum + 1) / 2 : -((-sum + 1) / 2));
}

} // namespace tessaret::ingest
