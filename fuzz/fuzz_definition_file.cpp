// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's inputs on arbitrary text: the first byte picks the damaged
// file, 0 the definition file "ClimOtlk.$$$", 1 "SIMULATE.$$$"; the other one
// is a valid file of the seed study (two areas, DUB and SHA, 1950-1959). A
// definition that reads writes back and reads again to the same run; the
// whole run on it ends with a result code or a documented error.
#include "climate/simulate_file.h"
#include "engine/compute_weights.h"
#include "engine/definition_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "support.h"
#include "support/seed_definition.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;
namespace seed = tessaret::testing;

template <typename F> bool Tolerated(F&& f) {
    try {
        f();
        return true;
    } catch (const EFileError&) {
    } catch (const ESgnfDgtsErr&) {
    } catch (const ETooManyDgtsErr&) {
    } catch (const ERangeError&) {
    }
    return false;
}

// The writer's input for a read definition whose slots are 1..n.
std::optional<DefinitionInput> AsInput(const DefinitionFile& f) {
    DefinitionInput in;
    in.Areas = f.Areas;
    for (int slot = 1; slot <= f.ConstraintCount; ++slot) {
        const auto& c = f.BySlot[static_cast<std::size_t>(slot)];
        if (!c.Defined) {
            return std::nullopt;
        }
        in.Ranked.push_back(
            {c.Statement, c.AreaNumber, c.AreaSlot, c.DistributionCode, slot, true});
    }
    in.GroupSizes = f.GroupSizes;
    in.GroupMembers = f.GroupMembers;
    for (std::size_t e = 1; e <= kDefinitionEvents; ++e) {
        in.Events[e] = {f.Events[e], f.EventAreas[e]};
    }
    in.Distributions = f.Distributions;
    in.LinearProgramming = f.LinearProgramming;
    in.AllYears = f.AllYears;
    return in;
}

void CheckRoundTrip(const DefinitionFile& f) {
    const auto in = AsInput(f);
    if (!in) {
        return;
    }
    const auto& back = fz::FreshRoundTripDir();
    WriteSimulateFileContents(back, f.Settings);
    WriteDefinitionFiles(back, *in);
    std::optional<DefinitionFile> again;
    fz::Check(Tolerated([&] { again = ReadDefinitionFile(back); }) && again,
              "a definition file written back does not read");
    fz::Check(again->Areas == f.Areas && again->ConstraintCount == f.ConstraintCount &&
                  again->Method == f.Method && again->GroupSizes == f.GroupSizes &&
                  again->GroupMembers == f.GroupMembers,
              "the run's header changed on the round trip");
    for (std::size_t s = 1; s <= kDefinitionSlots; ++s) {
        const auto& a = f.BySlot[s];
        const auto& b = again->BySlot[s];
        fz::Check(a.Defined == b.Defined && a.Statement == b.Statement &&
                      a.AreaNumber == b.AreaNumber && a.AreaSlot == b.AreaSlot &&
                      a.DistributionCode == b.DistributionCode,
                  "a constraint changed on the round trip");
    }
    fz::Check(again->Events == f.Events && again->EventAreas == f.EventAreas,
              "an event changed on the round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDigits(3);
    static const seed::SeedStudy study = seed::MakeStudyFiles([](const std::filesystem::path& d) {
        seed::WriteSeedStudy(d);
        seed::WriteSeedDefinition(d);
    });
    const auto in = fz::PickReader(data, size, 2);
    fz::ClearScratch();
    for (const char* name :
         {"CLIMATE.DUB", "CLIMATE.SHA", kSimulateFileName, kDefinitionFileName}) {
        fz::AddFile(name, study.Files.at(name));
    }
    fz::AddFile(in.choice == 0 ? kDefinitionFileName : kSimulateFileName, in.rest);
    const auto& dir = fz::ScratchDir();

    std::optional<DefinitionFile> f;
    if (Tolerated([&] { f = ReadDefinitionFile(dir); }) && f) {
        CheckRoundTrip(*f);
    }
    ComputeResult r;
    if (Tolerated([&] { r = ComputeWeights(dir, {true, 5, 50}); })) {
        fz::Check(CodeNumber(r.code) >= 0 && CodeNumber(r.code) <= 8, "a run code outside 0..8");
    }
    return 0;
}
