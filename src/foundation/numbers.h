// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locale-independent number reading and fixed-width writing. The desktop
// program runs under the user's locale, so nothing here goes near strtod or
// printf: reading is std::from_chars, writing is fmt.
#include <cctype>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessaret {

// Index of the first character after leading blanks and an optional sign.
inline std::size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// Reads an integer as the classic Val does: leading blanks, an optional sign,
// digits to the end of the text. errorPos = 0 on success, else the 1-based
// position of the first offending character (1 for an empty text).
template <std::integral T> T ValInteger(std::string_view text, int& errorPos) {
    bool negative = false;
    const std::size_t i = SkipBlanksAndSign(text, negative);
    if (i >= text.size()) {
        errorPos = static_cast<int>(i) + 1;
        return 0;
    }
    // Read the magnitude wide, then check the range of T with the sign applied.
    unsigned long long magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, magnitude);
    if (ptr == first) {
        errorPos = static_cast<int>(i) + 1;
        return 0;
    }
    if (ec == std::errc::result_out_of_range) {
        errorPos = static_cast<int>(ptr - text.data());
        return 0;
    }
    if (ptr != last) {
        errorPos = static_cast<int>(ptr - text.data()) + 1;
        return 0;
    }
    using Wide = long double;
    const Wide value = negative ? -static_cast<Wide>(magnitude) : static_cast<Wide>(magnitude);
    if (value < static_cast<Wide>(std::numeric_limits<T>::min()) ||
        value > static_cast<Wide>(std::numeric_limits<T>::max())) {
        errorPos = static_cast<int>(text.size());
        return 0;
    }
    errorPos = 0;
    if (negative) {
        return static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
    }
    return static_cast<T>(magnitude);
}

// Reads a real number: leading blanks, optional sign, decimal digits with an
// optional point (".5" and "1." included) and exponent. Infinities and NaN
// are refused: they never reach a table or a file.
template <std::floating_point T> T ValReal(std::string_view text, int& errorPos) {
    bool negative = false;
    const std::size_t i = SkipBlanksAndSign(text, negative);
    if (i >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
        errorPos = static_cast<int>(i) + 1;
        return 0;
    }
    T value{};
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr == first || ec == std::errc::invalid_argument) {
        errorPos = static_cast<int>(i) + 1;
        return 0;
    }
    if (ptr != last) {
        errorPos = static_cast<int>(ptr - text.data()) + 1;
        return 0;
    }
    if (ec == std::errc::result_out_of_range) {
        // Underflow to zero is harmless; overflow is an error.
        if (std::fabs(static_cast<long double>(value)) > 1) {
            errorPos = static_cast<int>(text.size());
            return 0;
        }
        value = 0;
    }
    if (!std::isfinite(value)) {
        errorPos = static_cast<int>(text.size());
        return 0;
    }
    errorPos = 0;
    return negative ? -value : value;
}

// Convenience forms that report success as a bool.
template <std::integral T> bool ParseInteger(std::string_view text, T& out) {
    int pos = 0;
    T v = ValInteger<T>(text, pos);
    if (pos != 0) {
        return false;
    }
    out = v;
    return true;
}

template <std::floating_point T> bool ParseReal(std::string_view text, T& out) {
    int pos = 0;
    T v = ValReal<T>(text, pos);
    if (pos != 0) {
        return false;
    }
    out = v;
    return true;
}

// Text with blanks at both ends removed.
std::string_view Trim(std::string_view s);

// Integer right-aligned in a field of width w; a wider number takes more room.
std::string IntW(long long value, int width);

// A real written as width:decimals: fixed notation, right-aligned in width,
// exactly `decimals` decimals; a wider number takes more room.
std::string RealW(long double value, int width, int decimals);

} // namespace tessaret
