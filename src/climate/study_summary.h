// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary of a study that the main window shows from SIMULATE.$$$, as
// rows of caption and value; shared by the main window and tessaret-cli.
#include "climate/simulate_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

struct PaneRow {
    std::string caption; // "Forecast Start Date:" ...
    std::string value;
};

inline constexpr const char* kStudyInstructionsText =
    "Check, select, or reselect all entries under \"Simulations\" and \"Outlooks\"; then determine "
    "weights "
    "under \"Weights\".";
inline constexpr const char* kStudyErrorText =
    "Choose a directory with valid application information.";

// The directory as shown (ShownPath); longer than 45 characters it becomes its
// first 3 characters, "..." and its last 39.
std::string DirectoryText(const std::filesystem::path& dir);

// The rows of the main window's pane: "Current Directory:" always; the others
// only when `summary` is given (the settings file was readable): up to 63
// area names in lower case each followed by a blank, forecast start,
// historical start, forecast length in months and the number of listed years.
std::vector<PaneRow> StudySummaryRows(const std::filesystem::path& dir,
                                      const SimulateFileContents* summary);

} // namespace tessaret
