// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide files of the outlooks module on arbitrary bytes. The first
// byte picks the file: 0 "AgncStrd.", 1 "AgncStrc." (older layout),
// 2 "SNGLAREA.$$$", 3 "PRIORITY.<area>", 4 "DFLTPRRT". What reads is usable
// as it is, and writes back and reads again to the same values.
#include "foundation/files.h"
#include "foundation/study_areas.h"
#include "outlooks/agency_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_priorities.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;

// Reads the agency choice from the scratch directory, which holds the fuzzed file under the
// current or the older name. It checks the result and queries every position. It then writes the
// choice to an emptied round-trip directory and requires it to read back unchanged.
void OnAgencyChoice() {
    const auto r = ReadAgencyChoice(fz::ScratchDir());
    fz::Check(r.Choice.IsConsistent(), "an agency choice read that cannot be used");
    // The check only binds when the source is Factory; a choice from any other source may be any
    // consistent choice.
    fz::Check(r.Source != AgencyChoiceSource::Factory ||
                  r.Choice == AgencyChoice::FactoryDefaults(),
              "a factory choice that is not the factory's");
    // Positions run from 1 to kPositionCount inclusive; the results are discarded, so only a crash
    // or sanitizer report counts here.
    for (int p = 1; p <= kPositionCount; ++p) {
        (void)KindOfPosition(r.Choice, p);
    }
    // FreshRoundTripDir empties the directory first, so the reread sees only what
    // WriteAgencyChoice just wrote and never a file left by an earlier input.
    const auto& back = fz::FreshRoundTripDir();
    WriteAgencyChoice(back, r.Choice);
    const auto again = ReadAgencyChoice(back);
    // The written file must come back as Stored with no problem text, not through a fallback
    // source.
    fz::Check(again.Source == AgencyChoiceSource::Stored && again.Problem.empty(),
              "an agency choice written back does not read");
    fz::Check(again.Choice == r.Choice, "the agency choice changed on the round trip");
}

void OnCurrentArea() {
    const auto area = ReadCurrentArea(fz::ScratchDir());
    // An empty optional means no area was read, so there is nothing to check or round-trip.
    if (!area) {
        return;
    }
    fz::Check(IsValidAreaCode(*area), "an area code read that names no file");
    const auto& back = fz::FreshRoundTripDir();
    WriteCurrentArea(back, *area);
    // Comparing the two optionals fails if the reread is empty or holds a different code.
    fz::Check(ReadCurrentArea(back) == area, "the area changed on the round trip");
}

// The name is either the per-area file for "FZA" or the default priority file, and it is the same
// name the fuzzed bytes were added under.
void OnPriorities(const std::string& name) {
    std::string problem;
    const auto read = ReadPriorityFile(fz::ScratchDir(), name, &problem);
    // The problem text must be filled exactly when the read fails, and left empty exactly when it
    // succeeds.
    fz::Check(read.has_value() == problem.empty(), "a priority read and its problem disagree");
    if (name == kDefaultPriorityFile) {
        // This runs even when ReadPriorityFile failed, so whatever ReadDefaultPriorities returns
        // for bad bytes must still be well formed.
        const auto defaults = ReadDefaultPriorities(fz::ScratchDir());
        fz::Check(PrioritiesWellFormed(defaults), "default priorities that rank badly");
    }
    if (!read) {
        return;
    }
    fz::Check(PrioritiesWellFormed(*read), "priorities read that rank badly");
    (void)CombinedOrder(*read);
    PositionFlags inUse{};
    // Flags positions 1, 4, 7, …, 100 as in use, which is 34 positions in all.
    for (int p = 1; p <= 100; p += 3) {
        inUse[static_cast<std::size_t>(p)] = true;
    }
    // Renormalising works on a copy, so *read stays as read for the round trip below.
    PositionPriorities renormalised = *read;
    RenormalisePriorities(renormalised, inUse, false, BuiltInPriorities());
    fz::Check(PrioritiesWellFormed(renormalised), "renormalising broke the ranks");
    const auto& back = fz::FreshRoundTripDir();
    WritePriorityFile(back, name, *read);
    // The reread passes no problem pointer; it must simply equal the first read.
    fz::Check(ReadPriorityFile(back, name) == read, "the priorities changed on the round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte modulo 5 picks the file. For example, byte 7 gives 2, the current-area file.
    const auto in = fz::PickReader(data, size, 5);
    // Cleared before each AddFile, so files from a previous input never sit beside this one.
    fz::ClearScratch();
    switch (in.choice) {
    case 0:
        fz::AddFile(kAgencyChoiceFile, in.rest);
        OnAgencyChoice();
        break;
    case 1:
        fz::AddFile(kOlderAgencyChoiceFile, in.rest);
        OnAgencyChoice();
        break;
    case 2:
        fz::AddFile(kCurrentAreaFile, in.rest);
        OnCurrentArea();
        break;
    case 3:
        // The same area code names the file written here and the file read, so the reader finds
        // the fuzzed bytes.
        fz::AddFile(PriorityFileName("FZA"), in.rest);
        OnPriorities(PriorityFileName("FZA"));
        break;
    // Choice 4 lands here: the default priority file.
    default:
        fz::AddFile(kDefaultPriorityFile, in.rest);
        OnPriorities(kDefaultPriorityFile);
        break;
    }
    return 0;
}
