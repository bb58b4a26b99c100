#include "foundation/numbers.h"

#include <cmath>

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

std::string RealW(long double value, int width, int decimals) {
    const int w = width < 0 ? 0 : width;
    const int d = decimals < 0 ? 0 : decimals;
    // The fixed notation of the fmt release we build with ignores the precision
    // of an extended value below one unit of the last decimal (1e-17 comes out
    // with 37 decimals); such a value rounds to 0 or one unit, which double
    // gives exactly as well.
    if (std::isfinite(value) && value != 0.0L && std::fabs(value) < std::pow(10.0L, -d)) {
        return fmt::format("{:>{}.{}f}", static_cast<double>(value), w, d);
    }
    return fmt::format("{:>{}.{}f}", value, w, d);
}

std::string RealSci(long double value, int width, int significantDigits) {
    // Mantissa with one digit before the point, exponent with sign and four digits.
    const int decimals = significantDigits > 1 ? significantDigits - 1 : 0;
    std::string s = fmt::format("{:.{}E}", value, decimals);
    const auto e = s.find('E');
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
