// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved state of the weights module (the study a computation starts from,
// its method settings and the priority order) and the texts of its messages;
// kept apart from the run so that readers of a study need not link the
// definition file writer.
#include "constraints/constraint_groups.h"
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "engine/compute_weights.h"
#include "foundation/errors.h"
#include "foundation/interaction.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kNoValidSimulateMessage =
    "zNo valid SIMULATE.$$$ file present.  Create in SIMULATION SETTINGS MODULE.\r\rCalculation "
    "of weights not possible; operation aborted.";
inline constexpr const char* kNoAreaInfoMessage =
    "zNo CLIMOTLK files present with extensions = 3-character area names in SIMULATE.$$$ file.  "
    "Create in CLIMATIC OUTLOOKS SETTINGS MODULE.\r\rCalculation of weights not possible; "
    "operation aborted.";
inline constexpr const char* kClimateFormatText =
    "It is a direct access file with 2 2-byte integers/record; record 1 is Julian day && year of "
    "start date; record 2 is end date; others are daily air temperature && precipitation listed "
    "sequentially in any consistent units.";

// A used area has no climate file: the fault the engine reports with code 3
// when it cannot read an area's climate header, found before the engine runs.
class EMissingClimate : public EInternalError {
public:
    using EInternalError::EInternalError;
};

// The method settings and reference settings of a computation.
struct CalculationSettings {
    bool LinearProgramming = false;    // DateDefaultf
    bool Parametric = true;            // ParametricAnalysis
    bool AllYears = true;              // DateDefault7 (DateDefault8 is its opposite)
    bool SamplesWanted = false;        // OutputIntermediateDataSamples
    bool KeepDefinition = false;       // OutputDefinitionParameters
    std::int32_t MaxSolutions = 10000; // ParameterNo1
    std::int32_t MaxOptima = 1000;     // ParameterNo2
    // Stop once the definition file and its readable twin are written, both
    // under their own names, for a later run of the engine on them.
    bool PrepareOnly = false;
};

// Method 1..6 (1, 4 all years; 3, 6 linear programming; 4..6 parametric).
int MethodOfSettings(const CalculationSettings& settings);
// Sets the three method flags; false for a number outside 1..6.
bool SetMethod(CalculationSettings& settings, int method);

// The saved state a computation starts from.
struct WeightsStudy {
    std::vector<std::string> AvailableAreas; // CLIMOTLK.??? named in SIMULATE.$$$, ascending
    std::vector<std::uint8_t> Picked;        // per available area
    std::vector<std::string> ClimateAreas;   // CLIMATE.???, ascending
    WeightsPriorities Table;                 // the area columns, when built
    bool ColumnsBuilt = false;
    EventTable Events; // LINPUSER.$$$
};

// Why a study cannot be loaded for a computation.
enum class WeightsStudyRefusal : std::uint8_t {
    None,
    NoValidSettings, // SIMULATE.$$$ missing or not valid (kNoValidSimulateMessage)
    NoAreaInfo,      // no CLIMOTLK file for the areas SIMULATE.$$$ names (kNoAreaInfoMessage)
};

// The outcome of loading a study: true when it was loaded.
struct WeightsStudyLoad {
    WeightsStudyRefusal Refusal = WeightsStudyRefusal::None;
    explicit operator bool() const { return Refusal == WeightsStudyRefusal::None; }
};

// Reads the study as the weights module does when it starts. Refused when the
// settings are not valid or no area information file is available: the
// kind-z message has then been shown ("Instructions" box) and `message` holds
// it. Fewer available areas than the settings name shows the "Incomplete
// Agreement" warning. Unreadable study files raise EFileError.
WeightsStudyLoad LoadWeightsStudy(const std::filesystem::path& dir, WeightsStudy& study,
                                  IMessageBox& box, std::string* message = nullptr);

// The 1-based place of an area name in a list, without regard to case; 0 when absent.
int IndexOfName(const std::vector<std::string>& names, const std::string& name);

// The columns of the picked areas, read from their area information files.
std::vector<PickedArea> ReadAreaColumns(const std::filesystem::path& dir,
                                        const std::vector<std::string>& areas);
// Builds the columns of the picked areas with default priorities and no
// distribution codes (what the first "Pick Outlook(s)" does).
void BuildDefaultColumns(const std::filesystem::path& dir, WeightsStudy& study);

// The priority dialog of a computation. `ranked` comes in rank order and is
// left in the chosen order with the chosen distribution codes; `groups`
// (parametric only) is left with members numbered by their place (1..K) in
// that order. `failed` lists the ranked numbers whose distribution could not
// be fitted. False when the dialog was cancelled; the order is then kept.
class IPriorityOrdering {
public:
    virtual ~IPriorityOrdering() = default;
    virtual bool Order(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
                       bool parametric, ConstraintGroups& groups) = 0;
};

// Keeps the saved order and codes; groups as BuildGroups makes them.
class SavedPriorityOrder : public IPriorityOrdering {
public:
    bool Order(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
               bool parametric, ConstraintGroups& groups) override;
};

// The message of a result code, kind letter first; empty for 0.
std::string ResultMessage(const ComputeResult& result, const CalculationSettings& settings);
// The refusal when another run holds the lock of the study in `dir`, kind
// letter "z" first.
std::string StudyInUseMessage(const std::filesystem::path& dir);
// The constraint report of codes 0 and 7, kind letter "n" first.
std::string ConstraintReport(int used, int defined);
// Shows a message as "Instructions..." does (title, buttons and icon by kind,
// the CLIMATE.??? format text after Yes); returns the button pressed.
int ShowKindMessage(IMessageBox& box, const std::string& message);

} // namespace tessaret
