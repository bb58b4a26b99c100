// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIMULATE.$$$: the simulation settings of a study, as the simulation module
// saves them and as the main window, the weights module and the engine read
// them. ReadSimulateFile is the only reader of this file in the program.
//
// Layout (CR LF lines, numbers right-aligned in fixed widths):
//   number of areas (3)
//   one area name per line
//   day (3) month (3) year (5) "  Forecast Start Date"
//   day (3) month (3) "       Partial Historical Start Date"
//   day (3) month (3) year (5) "  Date of Forecast"
//   length (5) "        Forecast Length (months)"
//   listed (3) NoFrcstsPssbl (3) HistStrtYr (5) "         Number of Simulation ..."
//   one selected year per line (4), ascending
// The two counts of the series line are read by column: "150170 1855" is
// 150 listed years, 170 possible series, first historical year 1855.
#include "foundation/dates.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kSimulateFileName = "SIMULATE.$$$";
inline constexpr int kMaxAreas = 100;
inline constexpr int kMaxHistoricalYears = 150;

struct SimulateFileContents {
    std::vector<std::string> Areas; // at most kMaxAreas names, as stored
    TDate ForecastStart;
    std::int16_t HistStartDay = 0;
    std::int16_t HistStartMonth = 0;
    TDate DateOfForecast; // written only; the reader skips the line and leaves 0
    std::int16_t ForecastLength = 0;
    // The count stored on the series line; it may exceed SelectedYears.size()
    // when more than kMaxHistoricalYears years were listed.
    std::int16_t ListedYears = 0;
    std::int16_t NoFrcstsPssbl = 0;          // as stored
    std::int16_t HistStrtYr = 0;             // as stored
    std::vector<std::int16_t> SelectedYears; // the first min(ListedYears, 150) listed years
};

// Reads dir/SIMULATE.$$$ (name in any case) into `out`.
// Returns false when the file cannot be opened or the forecast start year is
// not positive (`out` is then unspecified). Throws EFileError naming the file
// and line when the file is malformed: a bad number, a count out of range, a
// file that ends early.
bool ReadSimulateFile(const std::filesystem::path& dir, SimulateFileContents& out);

// The file's text (CR LF lines) for `contents`; `ListedYears` is taken from
// SelectedYears.size().
std::string SimulateFileText(const SimulateFileContents& contents);

// Replaces dir/SIMULATE.$$$ as a whole; throws EFileError on failure (the old
// file then stays).
void WriteSimulateFileContents(const std::filesystem::path& dir,
                               const SimulateFileContents& contents);

} // namespace tessaret
