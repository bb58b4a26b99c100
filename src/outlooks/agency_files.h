// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide agency choice file "AgncStrd." (no extension): 100 lines of
// PositionSlot, then KindEnd[1..8], one integer per line. The older
// "AgncStrc." had no positions for the 6-10-day probability outlook.
#include "outlooks/outlook_kinds.h"

#include <filesystem>
#include <string>

namespace tessaret {

inline constexpr const char* kAgencyChoiceFile = "AgncStrd.";
inline constexpr const char* kOlderAgencyChoiceFile = "AgncStrc.";

enum class AgencyChoiceSource { Stored, Older, Factory };

struct AgencyChoiceRead {
    AgencyChoice Choice;
    AgencyChoiceSource Source = AgencyChoiceSource::Factory;
    // Set when the file that exists cannot be used (it names the file and
    // says why); the factory choice is used then.
    std::string Problem;
};

// "AgncStrd.", else "AgncStrc.", else the factory choice.
AgencyChoiceRead ReadAgencyChoice(const std::filesystem::path& dir);

// Rewrites "AgncStrd.". Throws EFileError on failure.
void WriteAgencyChoice(const std::filesystem::path& dir, const AgencyChoice& choice);

// After the agency choice changed, the area information files and priority
// files name positions that no longer exist: removes every "CLIMOTLK.???",
// "PRIORITY.???", "DFLTPRRT" and "DFLTPRRT.$$$".
void RemoveFilesOfFormerPositions(const std::filesystem::path& dir);

} // namespace tessaret
