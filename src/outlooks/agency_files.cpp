// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/agency_files.h"

#include "foundation/files.h"
#include "foundation/study_areas.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

// Reads the next integer as one byte; a value outside 0..255 is passed to reader.Fail as "N is out
// of range" instead of being wrapped into a byte.
std::uint8_t ReadByte(TextReader& reader) {
    const std::int32_t v = reader.ReadInt();
    if (v < 0 || v > 255) {
        reader.Fail(fmt::format("{} is out of range", v));
    }
    return static_cast<std::uint8_t>(v);
}

// Reads one of the two layouts; throws EFileError for a file that is short,
// holds no numbers or places slots that do not exist.
AgencyChoice ReadChoice(const std::string& label, const std::string& content, bool older) {
    TextReader reader(label, content);
    AgencyChoice choice;
    // PositionSlot is filled from index 1, so each line of the file is the slot of positions 1, 2,
    // 3, ... in turn.
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        choice.PositionSlot[p] = ReadByte(reader);
    }
    // KindEnd holds the last position of each kind, so the positions of kind k run from
    // KindEnd[k-1] + 1 to KindEnd[k]; kind 0 ends at 0.
    choice.KindEnd[0] = 0;
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        // The older file has no line for kind 3: ending kind 3 where kind 2 ends gives it no
        // positions, and the next value read is the end of kind 4.
        if (older && k == 3) {
            choice.KindEnd[3] = choice.KindEnd[2]; // no 6-10-day probability positions
            continue;
        }
        choice.KindEnd[static_cast<std::size_t>(k)] = ReadByte(reader);
    }
    choice.KindEnd[kKindCount] = kPositionCount;
    // User positions hold user statements 1, 2, 3, ... whatever was stored.
    if (choice.KindEnd[kAgencyKindCount] <= kPositionCount) {
        for (int p = choice.KindEnd[kAgencyKindCount] + 1; p <= kPositionCount; ++p) {
            choice.PositionSlot[static_cast<std::size_t>(p)] =
                static_cast<std::uint8_t>(p - choice.KindEnd[kAgencyKindCount]);
        }
    }
    if (!choice.IsConsistent()) {
        throw EFileError(label + ": the kinds' positions do not fit the outlook kinds");
    }
    return choice;
}

} // namespace

AgencyChoiceRead ReadAgencyChoice(const std::filesystem::path& dir) {
    AgencyChoiceRead result;
    result.Choice = AgencyChoice::FactoryDefaults();
    // The newer file is tried first. A missing file is skipped, but the first file that exists
    // decides the result.
    for (const bool older : {false, true}) {
        const char* name = older ? kOlderAgencyChoiceFile : kAgencyChoiceFile;
        const auto content = ReadWholeFile(StudyFile(dir, name));
        if (!content) {
            continue;
        }
        // On a parse failure Choice stays the factory defaults and Source stays Factory, with
        // Problem naming the file and the fault.
        try {
            result.Choice = ReadChoice(name, *content, older);
            result.Source = older ? AgencyChoiceSource::Older : AgencyChoiceSource::Stored;
        } catch (const EFileError& e) {
            result.Problem = std::string(e.what()) + "; the factory choice of outlooks is used.";
        }
        // Returning here means a bad newer file is not followed by a try of the older one.
        return result;
    }
    return result;
}

// Always writes the newer layout to kAgencyChoiceFile, with every element of PositionSlot and an
// end line for all agency kinds, including kind 3.
void WriteAgencyChoice(const std::filesystem::path& dir, const AgencyChoice& choice) {
    CrlfText text;
    for (const std::uint8_t slot : choice.PositionSlot) {
        text.Line(fmt::format("{}", slot));
    }
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        text.Line(fmt::format("{}", choice.KindEnd[static_cast<std::size_t>(k)]));
    }
    text.CommitTo(StudyFile(dir, kAgencyChoiceFile));
}

void RemoveFilesOfFormerPositions(const std::filesystem::path& dir) {
    // Each base covers every per-area file found with that base.
    for (const std::string_view base : {kAreaInfoBase, kPriorityBase}) {
        for (const auto& name : AreaFilesIn(dir, base)) {
            DeleteStudyFile(dir, name);
        }
    }
    // Both spellings are removed, with and without the extension.
    DeleteStudyFile(dir, "DFLTPRRT");
    DeleteStudyFile(dir, "DFLTPRRT.$$$");
}

} // namespace tessaret
