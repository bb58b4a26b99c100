// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/weights_study.h"

#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "constraints/area_info_file.h"
#include "constraints/mixed_areas_file.h"
#include "foundation/files.h"
#include "foundation/study_areas.h"
#include "foundation/study_lock.h"

#include <algorithm>

namespace tessaret {

namespace {

// True when any entry of names equals name ignoring case; used below to keep only the areas that
// the simulate settings list.
bool ContainsName(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return EqualsIgnoreCase(n, name); });
}

} // namespace

// Returns the one-based place of the first case-insensitive match, so 0 can mean not found; e.g.
// names {"North","South"} with "south" gives 2.
int IndexOfName(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualsIgnoreCase(names[i], name)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Linear programming is tested first, so it wins over AllYears; the parametric flag adds 3 to the
// base method 1, 2 or 3. Example: LinearProgramming off, AllYears on, Parametric on yields 4.
int MethodOfSettings(const CalculationSettings& s) {
    if (s.LinearProgramming) {
        return s.Parametric ? 6 : 3;
    }
    if (s.AllYears) {
        return s.Parametric ? 4 : 1;
    }
    return s.Parametric ? 5 : 2;
}

// Inverse of MethodOfSettings: for each method 1..6 the three flags are set so that
// MethodOfSettings gives the same number back (method 3 clears AllYears, for instance). A value
// outside 1..6 leaves s untouched and returns false.
bool SetMethod(CalculationSettings& s, int method) {
    if (method < 1 || method > 6) {
        return false;
    }
    s.LinearProgramming = method == 3 || method == 6;
    s.Parametric = method >= 4;
    s.AllYears = method == 1 || method == 4;
    return true;
}

// Builds one column per name, in the given order. An area with no info file and no problem text
// gets an empty list, while a reported problem aborts the whole build with EFileError.
std::vector<PickedArea> ReadAreaColumns(const std::filesystem::path& dir,
                                        const std::vector<std::string>& areas) {
    std::vector<PickedArea> columns;
    for (const std::string& area : areas) {
        PickedArea column;
        column.Name = area;
        std::string problem;
        const std::optional<AreaInfo> info = ReadAreaInfoFile(dir, area, &problem);
        if (!info && !problem.empty()) {
            throw EFileError(problem);
        }
        if (info) {
            // The positions in use, in the order of the file: their priority order.
            const OneBased<int, 100> order = CombinedOrder(info->Priorities);
            // Only the first inUse ranks are listed; order maps each rank r (from 1) to a
            // constraint position, and each entry keeps that position with its constraint.
            const int inUse = PositionsTakingPart(info->Priorities);
            for (int r = 1; r <= inUse; ++r) {
                const int position = order[static_cast<std::size_t>(r)];
                column.List.push_back(
                    {info->Constraints[static_cast<std::size_t>(position)], position, false});
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

namespace {

// Names of the available areas whose Picked flag is nonzero, in AvailableAreas order; Picked is
// read with the same index, so it must be at least as long.
std::vector<std::string> PickedNames(const WeightsStudy& study) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < study.AvailableAreas.size(); ++i) {
        if (study.Picked[i] != 0) {
            names.push_back(study.AvailableAreas[i]);
        }
    }
    return names;
}

} // namespace

// Replaces the columns with the picked areas' constraints, then resets the priorities to their
// defaults and clears the distributions, so no saved ranking survives. If reading fails, the
// EFileError leaves ColumnsBuilt as it was.
void BuildDefaultColumns(const std::filesystem::path& dir, WeightsStudy& study) {
    study.Table.SetAreas(ReadAreaColumns(dir, PickedNames(study)));
    DefaultPriorities(study.Table);
    ClearDistributions(study.Table);
    study.ColumnsBuilt = true;
}

// The steps run in order: settings first (needed to filter the areas), then the available and
// climate areas, then the saved picks once Picked is sized, then the events. On a refusal the text
// goes to *message when one is given, is shown by its kind letter, and the returned load carries
// the refusal.
WeightsStudyLoad LoadWeightsStudy(const std::filesystem::path& dir, WeightsStudy& study,
                                  IMessageBox& box, std::string* message) {
    // Reset first, so a refused load leaves nothing from an earlier study in place.
    study = WeightsStudy{};
    auto fail = [&](WeightsStudyRefusal refusal, const char* text) {
        if (message != nullptr) {
            *message = text;
        }
        ShowKindMessage(box, text);
        return WeightsStudyLoad{refusal};
    };
    SimulateFileContents settings;
    bool valid = false;
    // A read that throws counts the same as an invalid settings file.
    try {
        valid = ReadSimulateFile(dir, settings);
    } catch (const EFileError&) {
        valid = false;
    }
    if (!valid) {
        return fail(WeightsStudyRefusal::NoValidSettings, kNoValidSimulateMessage);
    }
    // An area is available only if it has an info file and the settings list it. Areas in the
    // settings without a file are dropped, which is what the warning below reports.
    for (const std::string& area : AreasWithFiles(dir, {kAreaInfoBase})) {
        if (ContainsName(settings.Areas, area)) {
            study.AvailableAreas.push_back(area);
        }
    }
    study.ClimateAreas = ListClimateAreas(dir);
    std::sort(study.ClimateAreas.begin(), study.ClimateAreas.end());
    if (study.AvailableAreas.empty()) {
        return fail(WeightsStudyRefusal::NoAreaInfo, kNoAreaInfoMessage);
    }
    // Every available area comes from settings.Areas, so a shorter list means some listed areas
    // lack files; the load goes on after the warning.
    if (study.AvailableAreas.size() < settings.Areas.size()) {
        box.Show(
            "WarningMessageDlgLoc", "Incomplete Agreement",
            "Areas listed in SIMULATE.$$$ file (created in SIMULATION SETTINGS MODULE) are not "
            "all represented with CLIMOTLK.??? files (created in CLIMATIC OUTLOOKS SETTINGS "
            "MODULE).  Outlook picks will be limited accordingly.",
            Symbol::Exclamation, Buttons::OK);
    }
    study.Picked.assign(study.AvailableAreas.size(), 0);
    // With no saved list nothing is unmatched, so allFound stays true and the columns are built
    // from no picked area.
    const std::optional<std::vector<std::string>> saved = ReadMixedAreas(dir);
    bool allFound = true;
    for (const std::string& name : saved.value_or(std::vector<std::string>{})) {
        const int i = IndexOfName(study.AvailableAreas, name);
        // One saved name not among the available areas is enough to discard all saved picks.
        if (i == 0) {
            allFound = false;
        } else {
            study.Picked[static_cast<std::size_t>(i - 1)] = 1;
        }
    }
    // Saved priorities and distributions are read only when every saved name matched. Example:
    // saved {"A","X"} with available {"A","B"}: X gives 0, so Picked becomes {1,1}, not {1,0}, and
    // ColumnsBuilt stays false.
    if (allFound) {
        study.Table.SetAreas(ReadAreaColumns(dir, PickedNames(study)));
        ReadPriorities(dir, study.Table);
        ReadDistributions(dir, study.Table);
        study.ColumnsBuilt = true;
    } else {
        study.Picked.assign(study.AvailableAreas.size(), 1);
    }
    study.Events = ReadObjectiveEvents(dir);
    return {};
}

// Leaves the ranked order as it is, ignores the failed list and always accepts. In parametric mode
// it regroups with display numbers 1..n, so each member is numbered by its place in ranked.
bool SavedPriorityOrder::Order(std::vector<RankedConstraint>& ranked, const std::vector<int>&,
                               bool parametric, ConstraintGroups& groups) {
    if (parametric) {
        std::vector<int> display(ranked.size());
        for (std::size_t k = 0; k < display.size(); ++k) {
            display[k] = static_cast<int>(k) + 1;
        }
        groups = BuildGroups(ranked, display);
    }
    return true;
}

// Gives a message whose first letter is the kind read by ShowKindMessage; Computed gives an empty
// string. Example: 3 optima of 50 solutions with limits 10 and 200 reads "averaged from 3 optima
// of 50 solutions ... (code limits are 10 && 200".
std::string ResultMessage(const ComputeResult& r, const CalculationSettings& s) {
    switch (r.code) {
    case WeightsRunCode::EquationsNotSetUp:
        return "wAn internal error has occurred in setting up the equations for determining the "
               "weights!  It MAY be due to an invalid data file.\r\rDo you want file format "
               "information?";
    case WeightsRunCode::TooManyAreas:
        return "yAn internal error has occurred in that there are more applications than program "
               "dimensions permit!\r\rWeights computation aborted!";
    case WeightsRunCode::ClimateHeaderUnreadable:
        return "xA file I/O error has occurred in reading the data file for an application!\r\rDo "
               "you want file format information?";
    case WeightsRunCode::SettingsUnreadable:
        return "zThere was an error in reading SIMULATE, CLIMOTLK, & CLIMATE files!\r\rWeights "
               "computation aborted!";
    case WeightsRunCode::NoYearSelected:
        return "zA user error has occurred: No years were selected to be used if "
               "possible!\r\rWeights computation aborted!";
    case WeightsRunCode::InvalidObjectiveEvents:
        return "zA user error has occurred: user-definable events were defined improperly for use "
               "in objective function for linear programming solution!\r\rWeights computation "
               "aborted!";
    case WeightsRunCode::OptimaAveraged:
        return "nWeights were averaged from " + std::to_string(r.optimaAveraged) + " optima of " +
               std::to_string(r.solutionsSearched) +
               " solutions searched after the optimization (code limits are " +
               std::to_string(s.MaxOptima) + " && " + std::to_string(s.MaxSolutions) +
               ", respectively).\r\rPrefer unique weights possible by redefining the objective "
               "and/or reprioritizing the climatic outlooks.";
    case WeightsRunCode::DistributionNotFitted:
        return "zThere was an error in fitting a distribution!\r\rWeights computation aborted!";
    case WeightsRunCode::Computed:
        break;
    }
    return {};
}

// Example: a path containing "A&B" appears as "A&&B" in the text.
std::string StudyInUseMessage(const std::filesystem::path& dir) {
    std::string where;
    for (const char c : dir.string()) {
        where += c == '&' ? "&&" : std::string(1, c); // "&" alone marks an accelerator
    }
    return "zAnother weights computation is running in " + where + " (it holds the lock file " +
           kStudyLockFileName +
           ").\r\rWeights computation aborted!  Calculate again when it has finished.";
}

// The tail depends on removed = defined - used. Example: 7 used of 10 gives removed 3 and
// "re-solved, 3 times". A used count above defined makes removed negative and falls to "No
// constraints were removed."
std::string ConstraintReport(int used, int defined) {
    std::string text =
        used == 1
            ? "n1 constraint was actually used out of the " + std::to_string(defined) + " defined."
            : "n" + std::to_string(used) + " constraints were actually used out of the " +
                  std::to_string(defined) + " defined.";
    const int removed = defined - used;
    if (removed > 1) {
        text += "  The lowest-priority constraint was removed and the problem re-solved, " +
                std::to_string(removed) + " times, until a feasible solution was obtained.";
    } else if (removed == 1) {
        text += "  The single lowest-priority constraint was removed and the problem re-solved "
                "to yield a feasible solution.";
    } else {
        text += "  No constraints were removed.";
    }
    return text;
}

// The first character picks the kind and is always stripped from the shown text; an empty message
// shows an empty notice. The pressed button is returned. For 'w' and 'x' a Yes answer also shows
// the climate file format text, and the Yes is still returned. Unknown letters, 'n' among them,
// fall to the notice.
int ShowKindMessage(IMessageBox& box, const std::string& message) {
    const char kind = message.empty() ? 'n' : message[0];
    const std::string text = message.empty() ? std::string() : message.substr(1);
    switch (kind) {
    case 'o':
        return box.Show("InstructionsDlgLoc", "Instructions", text, Symbol::Information,
                        Buttons::OK);
    case 'w':
    case 'x': {
        // 'w' uses the internal-error key and stop icon, 'x' the instructions key and exclamation
        // icon; the format text reuses the same key.
        const bool internal = kind == 'w';
        const std::string key = internal ? "InternalErrorMessageDlgLoc" : "InstructionsDlgLoc";
        const int answer =
            box.Show(key, internal ? "Internal Error" : "Application Error", text,
                     internal ? Symbol::StopHand : Symbol::Exclamation, Buttons::YesNo);
        if (answer == Result::Yes) {
            box.Show(key, "CLIMATE.??? File Format", kClimateFormatText, Symbol::Information,
                     Buttons::OK);
        }
        return answer;
    }
    case 'y':
        return box.Show("InternalErrorMessageDlgLoc", "Internal Error", text, Symbol::StopHand,
                        Buttons::OK);
    case 'z':
        return box.Show("InternalErrorMessageDlgLoc", "Application Error", text, Symbol::StopHand,
                        Buttons::OK);
    default:
        return box.Show("InstructionsDlgLoc", "Notice", text, Symbol::Information, Buttons::OK);
    }
}

} // namespace tessaret
