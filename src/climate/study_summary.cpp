// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/study_summary.h"

#include "foundation/files.h"

#include <algorithm>

namespace tessaret {

std::string DirectoryText(const std::filesystem::path& dir) {
    std::string text = ShownPath(dir);
    // Only paths longer than 45 characters are shortened. A 60-character path becomes 3
    // characters, then "...", then the last 39, which gives 45 characters in all.
    if (text.size() > 45) {
        text = text.substr(0, 3) + "..." + text.substr(text.size() - 39);
    }
    return text;
}

std::vector<PaneRow> StudySummaryRows(const std::filesystem::path& dir,
                                      const SimulateFileContents* summary) {
    std::vector<PaneRow> rows{{"Current Directory:", DirectoryText(dir)}};
    if (summary == nullptr) {
        return rows;
    }
    std::string areas;
    // At most 63 names are shown. Each name is followed by a blank, so the value always ends in a
    // space.
    const std::size_t shown = std::min<std::size_t>(summary->Areas.size(), 63);
    for (std::size_t i = 0; i < shown; ++i) {
        areas += ToLower(summary->Areas[i]) + " ";
    }
    rows.push_back({"Current Applications:", areas});
    rows.push_back({"Forecast Start Date:", DateText(summary->ForecastStart)});
    rows.push_back(
        {"Historical Start Date:", DayMonthText(summary->HistStartDay, summary->HistStartMonth)});
    rows.push_back({"Forecast Length:", std::to_string(summary->ForecastLength)});
    // This is the stored count, which can be larger than the number of years actually read.
    rows.push_back({"Input Time Series:", std::to_string(summary->ListedYears)});
    return rows;
}

} // namespace tessaret
