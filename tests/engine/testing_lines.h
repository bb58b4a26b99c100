// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a written text, each checked to end in CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace tessaret::testing {

inline std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) {
            lines.emplace_back("<no CR LF>" + std::string(text.substr(at)));
            break;
        }
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace tessaret::testing
