// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/numbers.h"

#include <charconv>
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

} // namespace tessaret
