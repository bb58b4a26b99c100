// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a text as views into it, as SplitLines (files.h) cuts them:
// CR LF and LF ends, a last line without an end.
#include <string_view>
#include <vector>

namespace tessaret {

std::vector<std::string_view> SplitLineViews(std::string_view content);

} // namespace tessaret
