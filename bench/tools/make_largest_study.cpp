// SPDX-License-Identifier: GPL-3.0-or-later
// make_largest_study DIR METHOD [FIRST_YEAR]: writes the largest study for one
// method into DIR, for timing and comparing whole tessaret-cli runs.
#include "largest_study.h"

#include <charconv>
#include <exception>
#include <fmt/format.h>
#include <string_view>

namespace {

// A whole decimal integer, or 0.
int Number(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fmt::print(stderr, "usage: make_largest_study DIR METHOD(1..6) [FIRST_YEAR]\n");
        return 2;
    }
    try {
        const int method = Number(argv[2]);
        const int firstYear = argc == 4 ? Number(argv[3]) : 1850;
        if (method < 1 || method > 6 || firstYear < 1800 || firstYear > 1990) {
            fmt::print(stderr, "METHOD must be 1..6, FIRST_YEAR 1800..1990\n");
            return 2;
        }
        tessaret::bench::WriteLargestStudy(argv[1], method, firstYear);
    } catch (const std::exception& e) {
        fmt::print(stderr, "make_largest_study: {}\n", e.what());
        return 1;
    }
    return 0;
}
