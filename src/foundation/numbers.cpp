#include "foundation/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tessaret {

std::string_view Trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string IntW(long long value, int width) {
    return fmt::format("{:>{}}", value, width < 0 ? 0 : width);
}

namespace {
// Correctly rounded, locale-free text of an extended value with `precision`
// decimals. The fixed notation of the fmt release we build with drops a
// decimal of an extended value when rounding carries into a new digit (0.996
// at two decimals came out as "1.0"); std::to_chars keeps every one.
std::string LongDoubleText(long double value, std::chars_format format, int precision) {
    std::string text(64, '\0');
    for (;;) {
        const auto [end, error] =
            std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (error == std::errc{}) {
            text.resize(static_cast<std::size_t>(end - text.data()));
            return text;
        }
        text.resize(text.size() * 4); // up to 4933 digits before the point
    }
}
} // namespace

std::string RealW(long double value, int width, int decimals) {
    const int w = width < 0 ? 0 : width;
    const int d = decimals < 0 ? 0 : decimals;
    return fmt::format("{:>{}}", LongDoubleText(value, std::chars_format::fixed, d), w);
}

std::string RealSci(long double value, int width, int significantDigits) {
    // Mantissa with one digit before the point, exponent with sign and four digits.
    const int decimals = significantDigits > 1 ? significantDigits - 1 : 0;
    std::string s = LongDoubleText(value, std::chars_format::scientific, decimals);
    const auto e = s.find('e');
    if (e != std::string::npos) {
        const std::string mant = s.substr(0, e);
        const char sign = s[e + 1] == '-' ? '-' : '+';
        int exponent = 0;
        ParseInteger(std::string_view(s).substr(e + 2), exponent);
        s = fmt::format("{}E{}{:04d}", mant, sign, exponent);
    }
    if (!std::signbit(value)) {
        s = " " + s;
    }
    return fmt::format("{:>{}}", s, width < 0 ? 0 : width);
}

} // namespace tessaret
