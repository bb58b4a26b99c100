// SPDX-License-Identifier: GPL-3.0-or-later
// The weights module's own files on arbitrary text. The first byte picks the
// file: 0 "PRIORITY.$$$", 1 "DSTRBTNS.$$$" (both over two picked areas of 100
// constraints each), 2 "LINPUSER.$$$", 3 "MXDAREAS.$$$". A file that reads leaves a table that
// ranks, checks and orders without fault, and writes back and reads again to
// the same values; one that does not read leaves the table as it was.
#include "constraints/mixed_areas_file.h"
#include "constraints/objective_events.h"
#include "constraints/priority_table.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;

// Two areas whose lists hold every position (the second in reverse order),
// all selected, with default priorities.
WeightsPriorities TwoAreas() {
    std::vector<PickedArea> areas(2);
    areas[0].Name = "DUB";
    areas[1].Name = "SHA";
    for (int p = 1; p <= kPositionCount; ++p) {
        AreaConstraint c;
        c.Statement.Code = 8;
        c.Position = p;
        c.Selected = true;
        areas[0].List.push_back(c);
        c.Position = kPositionCount + 1 - p;
        areas[1].List.push_back(c);
    }
    WeightsPriorities table;
    table.SetAreas(std::move(areas));
    DefaultPriorities(table);
    return table;
}

bool SameValues(const WeightsPriorities& a, const WeightsPriorities& b) {
    for (int area = 1; area <= a.AreaCount(); ++area) {
        for (int s = 1; s <= kPositionCount; ++s) {
            if (a.P(area, s) != b.P(area, s) ||
                a.Area(area).Distributions[static_cast<std::size_t>(s)] !=
                    b.Area(area).Distributions[static_cast<std::size_t>(s)]) {
                return false;
            }
        }
        for (std::size_t i = 0; i < a.Area(area).List.size(); ++i) {
            if (a.Area(area).List[i].Selected != b.Area(area).List[i].Selected) {
                return false;
            }
        }
    }
    return true;
}

void OnPriorities() {
    WeightsPriorities table = TwoAreas();
    const WeightsPriorities before = table;
    try {
        ReadPriorities(fz::ScratchDir(), table);
    } catch (const EFileError&) {
        fz::Check(SameValues(table, before), "a failed read changed the table");
        return;
    }
    const auto ranked = RankConstraints(table);
    fz::Check(ranked.Ok() || ranked.Ranked.empty(), "a ranking with a message and a list");
    const auto& back = fz::FreshRoundTripDir();
    WeightsPriorities written = table;
    WritePriorities(back, written);
    WeightsPriorities again = TwoAreas();
    fz::Check(ReadPriorities(back, again), "priorities written back do not read");
    fz::Check(SameValues(again, written), "the priorities changed on the round trip");
}

void OnDistributions() {
    WeightsPriorities table = TwoAreas();
    const WeightsPriorities before = table;
    try {
        ReadDistributions(fz::ScratchDir(), table);
    } catch (const EFileError&) {
        fz::Check(SameValues(table, before), "a failed read changed the table");
        return;
    }
    const auto& back = fz::FreshRoundTripDir();
    WriteDistributions(back, table);
    WeightsPriorities again = TwoAreas();
    fz::Check(ReadDistributions(back, again), "distributions written back do not read");
    fz::Check(SameValues(again, table), "the distributions changed on the round trip");
}

void OnObjectiveEvents() {
    EventTable table;
    try {
        table = ReadObjectiveEvents(fz::ScratchDir());
    } catch (const EFileError&) {
        return;
    } catch (const ESgnfDgtsErr&) {
        return;
    } catch (const ETooManyDgtsErr&) {
        return;
    } catch (const ERangeError&) {
        return;
    }
    const auto check = CheckObjectiveEvents(table);
    fz::Check(check.Code >= 0 && check.Code <= 6, "a check code outside 0..6");
    (void)ValidityMessage(check);
    const auto order = ObjectiveEvaluationOrder(table);
    if (order) {
        fz::Check(!order->empty() && order->size() <= kEventEntryCount, "an impossible order");
    }
    const auto& back = fz::FreshRoundTripDir();
    WriteObjectiveEvents(back, table);
    fz::Check(ReadObjectiveEvents(back) == table, "the events changed on the round trip");
}

void OnMixedAreas() {
    std::optional<std::vector<std::string>> areas;
    try {
        areas = ReadMixedAreas(fz::ScratchDir());
    } catch (const EFileError&) {
        return;
    }
    fz::Check(areas.has_value(), "an existing file read as absent");
    fz::Check(areas->size() <= 100, "more than 100 areas picked");
    // Names are matched against the available areas; one that is no area
    // code matches none, and the module then picks every area instead. Only
    // area codes are ever written.
    for (const auto& name : *areas) {
        if (name.empty() || name.size() > 3) {
            return;
        }
    }
    const auto& back = fz::FreshRoundTripDir();
    try {
        WriteMixedAreas(back, *areas);
    } catch (const EBadCallIntErr&) {
        fz::Fail("picked areas read that cannot be written back");
    }
    const auto again = ReadMixedAreas(back);
    fz::Check(again.value_or(std::vector<std::string>{}) == *areas,
              "the picked areas changed on the round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDigits(3);
    const auto in = fz::PickReader(data, size, 4);
    fz::ClearScratch();
    switch (in.choice) {
    case 0:
        fz::AddFile(kPrioritiesFileName, in.rest);
        OnPriorities();
        break;
    case 1:
        fz::AddFile(kDistributionsFileName, in.rest);
        OnDistributions();
        break;
    case 2:
        fz::AddFile(kObjectiveEventsFileName, in.rest);
        OnObjectiveEvents();
        break;
    default:
        fz::AddFile(kMixedAreasFileName, in.rest);
        OnMixedAreas();
        break;
    }
    return 0;
}
