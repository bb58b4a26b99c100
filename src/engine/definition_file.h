// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The definition file of a weights run (ClimOtlk.$$$), written by the weights
// module just before the run and read by the engine, and its readable twin
// (Cli$Otl$.$$$). The definition file holds the areas, the method, the ranked
// constraints with their areas, distribution codes and groups, and the 100
// objective events.
#include "climate/simulate_file.h"
#include "engine/samples.h"
#include "foundation/one_based.h"
#include "outlooks/prob_statement.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaret {

inline constexpr const char* kDefinitionFileName = "ClimOtlk.$$$";
inline constexpr const char* kReadableDefinitionFileName = "Cli$Otl$.$$$";
inline constexpr int kDefinitionSlots = 100;
inline constexpr int kDefinitionEvents = 100;

// Method 1..6: least squares using all years, least squares using all
// constraints possible, linear programming; 1..3 non-parametric, 4..6 with
// distributions.
int MethodNumber(bool linearProgramming, bool distributions, bool allYears);
// The method's text in the readable twin, with its leading blank.
const char* MethodText(int method);

// One constraint of the weights module's ranked list, as the definition file
// holds it (the weights module's own table has a RankedConstraint of its own).
struct RankedStatement {
    ProbStatement Statement;
    int AreaNumber = 0;       // 1-based into the area list
    int AreaSlot = 0;         // its position within its area, 1..100
    int DistributionCode = 0; // 0..9
    int Rank = 0;             // 1..K: its slot in the run
    bool Used = true;         // a parametric run uses only group members
};

struct DefinitionEvent {
    ProbStatement Record;
    int AreaNumber = 0; // 0 for composite and empty events
};

struct DefinitionInput {
    std::vector<std::string> Areas;
    std::vector<RankedStatement> Ranked;
    std::vector<int> GroupSizes;   // per group
    std::vector<int> GroupMembers; // slots (ranks), group after group
    OneBased<DefinitionEvent, kDefinitionEvents> Events;
    bool Distributions = false;
    bool LinearProgramming = false;
    bool AllYears = false;
};

// Replaces both files in `dir`. Throws EBadCallIntErr for ranks that are not
// 1..K, area numbers outside the list, and EFileError when writing fails.
void WriteDefinitionFiles(const std::filesystem::path& dir, const DefinitionInput& input);
// The two texts, for tests and previews.
std::string DefinitionFileText(const DefinitionInput& input);
std::string ReadableDefinitionText(const DefinitionInput& input);
// Both texts from one pass over the input: {definition, readable}.
std::pair<std::string, std::string> DefinitionAndReadableTexts(const DefinitionInput& input);

struct DefinitionConstraint {
    bool Defined = false;
    ProbStatement Statement;
    int AreaNumber = 0;
    int AreaSlot = 0;
    int DistributionCode = 0;
    int Line = 0; // its line number among the constraint lines, 1..n
};

struct DefinitionFile {
    SimulateFileContents Settings;
    SeriesWindow Window; // the settings with the listed years as selection flags
    std::vector<std::string> Areas;
    int ConstraintCount = 0; // n
    int Method = 0;
    bool AllYears = false;
    bool LinearProgramming = false;
    bool Distributions = false;
    int GroupCount = 0;
    OneBased<DefinitionConstraint, kDefinitionSlots> BySlot;
    std::vector<int> SlotOfLine;   // n entries: the slot of constraint line k
    std::vector<int> GroupSizes;   // G entries
    std::vector<int> GroupMembers; // the sum of the group sizes
    OneBased<ProbStatement, kDefinitionEvents> Events;
    OneBased<int, kDefinitionEvents> EventAreas{};
};

// Reads SIMULATE.$$$ and CLIMOTLK.$$$ of `dir`. nullopt when either cannot be
// opened or the forecast start has no positive year. A malformed line raises
// the statement-line errors or EFileError naming the file and line.
// With `text`, the definition is that text instead of the study's file
// (errors then name ClimOtlk.$$$).
std::optional<DefinitionFile> ReadDefinitionFile(const std::filesystem::path& dir,
                                                 const std::string* text = nullptr);

} // namespace tessaret
