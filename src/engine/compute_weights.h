// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights computation run: one call computes one weight per usable
// historical year from the settings file SIMULATE.$$$, the definition file
// ClimOtlk.$$$ and the climate files of the study directory, and writes the
// weights file VEZOZUVA.$$$ with its diagnostic files (EQUATION.$$$ and, on
// request, Samples.$$$).
//
// Result codes:
//   0 weights computed
//   1 the equations cannot be set up (a row or an objective period event rejected)
//   2 more than 100 areas in the definition file
//   3 the header of an area's climate file cannot be read
//   4 SIMULATE.$$$ or the definition file cannot be opened, or the forecast start
//     has a year of 0 or less
//   5 no historical year is selected
//   6 the objective events are not a valid hierarchy with one designated event
//   7 weights computed by linear programming as an average over several optima
//   8 the distribution of at least one group cannot be fitted
//
// EInternalError from a solver, input/output errors while reading the definition
// file or daily data, and malformed statement lines leave the run as exceptions;
// VEZOZUVA.$$$ is then not written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

class FileGeneration;
struct DefinitionFile;

// The result code of a run.
enum class WeightsRunCode : std::uint8_t {
    Computed = 0,
    EquationsNotSetUp = 1,
    TooManyAreas = 2,
    ClimateHeaderUnreadable = 3,
    SettingsUnreadable = 4,
    NoYearSelected = 5,
    InvalidObjectiveEvents = 6,
    OptimaAveraged = 7,
    DistributionNotFitted = 8,
};

// True for the codes that leave a weights file (0 and 7).
constexpr bool HasWeights(WeightsRunCode code) {
    return code == WeightsRunCode::Computed || code == WeightsRunCode::OptimaAveraged;
}

// The code's number 0..8, as messages and the command line give it.
constexpr int CodeNumber(WeightsRunCode code) {
    return static_cast<int>(code);
}

struct ComputeOptions {
    bool samplesWanted = false;        // write Samples.$$$
    std::int32_t maxOptima = 1000;     // MaxOptima of the linear-programming search
    std::int32_t maxSolutions = 10000; // MaxSolutions of the linear-programming search
};

struct ComputeResult {
    WeightsRunCode code = WeightsRunCode::Computed;
    std::int32_t solutionsSearched = 0; // linear programming; 0 for least squares
    std::int32_t optimaAveraged = 0;    // linear programming; 0 for least squares
    int usedCount = 0;                  // constraints in the final solution
    int definedCount = 0;               // constraints in the definition file
    std::vector<int>
        failedMembers;   // code 8 only: slots of the failed groups' members, in row order
    int method = 0;      // 1..6 of the definition file; 0 when it was not read
    int usableYears = 0; // when the rows were built
    // Codes 0 and 7: per definition-file line, kept in the final problem and
    // met by the weights.
    std::vector<bool> lineUsed;
    std::vector<bool> lineMet;
};

// Limits below 1 would make the linear-programming search examine nothing,
// so they are raised to 1. The files are written as they are made.
ComputeResult ComputeWeights(const std::filesystem::path& studyDir, const ComputeOptions& options);

// The same run, leaving the files it makes in `files` (Samples.$$$,
// EQUATION.$$$, VEZOZUVA.$$$ in that order) for the caller to replace
// together. `definition`, when given, is the text of the definition file to
// run instead of the study's CLIMOTLK.$$$; `read`, when given, gets the
// definition as read.
ComputeResult ComputeWeights(const std::filesystem::path& studyDir, const ComputeOptions& options,
                             FileGeneration& files, const std::string* definition = nullptr,
                             DefinitionFile* read = nullptr);

} // namespace tessaret
