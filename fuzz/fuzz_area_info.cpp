// SPDX-License-Identifier: GPL-3.0-or-later
// The area information file "CLIMOTLK.<area>" on arbitrary text. What reads
// has normalised priorities, and writes back and reads again to the same
// dates, priorities and statements.
#include "constraints/area_info_file.h"
#include "foundation/fixed_point.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;

constexpr const char* kArea = "FZA";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDigits(3);
    fz::PutFile(AreaInfoFileName(kArea), data, size);
    std::string problem;
    const auto info = ReadAreaInfoFile(fz::ScratchDir(), kArea, &problem);
    fz::Check(info.has_value() == problem.empty(), "a read and its problem disagree");
    if (!info) {
        return 0;
    }
    fz::Check(PrioritiesWellFormed(info->Priorities), "priorities read that rank badly");
    const auto& back = fz::FreshRoundTripDir();
    WriteAreaInfoFile(back, kArea, info->Priorities, info->Constraints, info->Dates);
    std::string again;
    const auto reread = ReadAreaInfoFile(back, kArea, &again);
    fz::Check(reread.has_value(), "an area information file written back does not read");
    fz::Check(reread->Dates == info->Dates, "the dates changed on the round trip");
    fz::Check(reread->Priorities == info->Priorities, "the priorities changed on the round trip");
    fz::Check(reread->Constraints == info->Constraints, "a statement changed on the round trip");
    return 0;
}
