// SPDX-License-Identifier: GPL-3.0-or-later
// SIMULATE.$$$ on arbitrary text, next to the climate files of the seed study
// (areas "DUB" and "SHA"). What the reader accepts writes back and reads again to the
// same settings; loading the settings model on it never fails otherwise than
// as documented.
#include "climate/climate_file.h"
#include "climate/simulate_file.h"
#include "foundation/files.h"
#include "modules/simulation/simulation_settings.h"
#include "support.h"
#include "support/seed_study.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;
namespace seed = tessaret::testing;

// Compares only the listed fields, and ForecastStart only by its DayNumber. ListedYears is left
// out here and checked separately against the count of selected years.
bool SameContents(const SimulateFileContents& a, const SimulateFileContents& b) {
    return a.Areas == b.Areas && a.ForecastStart.DayNumber == b.ForecastStart.DayNumber &&
           a.HistStartDay == b.HistStartDay && a.HistStartMonth == b.HistStartMonth &&
           a.ForecastLength == b.ForecastLength && a.NoFrcstsPssbl == b.NoFrcstsPssbl &&
           a.HistStrtYr == b.HistStrtYr && a.SelectedYears == b.SelectedYears;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Function-local static: the seed study is built once per process and its climate files are
    // reused for every input.
    static const seed::SeedStudy study = seed::MakeStudyFiles(seed::WriteSeedStudy);
    // PutFile clears the scratch directory first, so the two climate files must be added after it,
    // not before.
    fz::PutFile(kSimulateFileName, data, size);
    fz::AddFile("CLIMATE.DUB", study.Files.at("CLIMATE.DUB"));
    fz::AddFile("CLIMATE.SHA", study.Files.at("CLIMATE.SHA"));
    const auto& dir = fz::ScratchDir();

    SimulateFileContents read;
    bool ok = false;
    // An EFileError counts as "did not read"; any other exception escapes the target and is
    // reported as a crash.
    try {
        ok = ReadSimulateFile(dir, read);
    } catch (const EFileError&) {
    }
    if (ok) {
        fz::Check(read.Areas.size() <= static_cast<std::size_t>(kMaxAreas), "too many areas kept");
        fz::Check(read.SelectedYears.size() <= static_cast<std::size_t>(kMaxHistoricalYears),
                  "too many years kept");
        const auto& back = fz::FreshRoundTripDir();
        WriteSimulateFileContents(back, read);
        SimulateFileContents again;
        // This reread has no try block, so an EFileError on the program's own output escapes and
        // counts as a failure.
        fz::Check(ReadSimulateFile(back, again), "the settings written do not read");
        fz::Check(SameContents(read, again), "the settings changed on the round trip");
        // Worked example: with 3 selected years written, the reread must list exactly 3.
        fz::Check(again.ListedYears == static_cast<std::int16_t>(read.SelectedYears.size()),
                  "the listed count does not match the years written");
    }

    TSimulationSettings settings;
    // A fixed Today means the outcome of Load depends only on the file's bytes.
    settings.Today = TDate{TDate::Of(1, 6, 1970)};
    // Snapshot taken before loading, so the final check can prove that Load leaves the file byte
    // for byte as it was.
    const std::string before = fz::FileBytes(dir / kSimulateFileName);
    try {
        if (settings.Load(dir)) {
            fz::Check(settings.Valid || settings.Invalid,
                      "a loaded model is neither valid nor invalid");
            fz::Check(settings.ShownSeries() <= kMaxHistoricalYears, "too many series shown");
            (void)settings.FileContents();
        }
    } catch (const EFileError&) {
        // A load that throws must leave the settings not set up.
        fz::Check(!settings.IsSetUp(), "a failed load left settings behind");
    }
    fz::Check(fz::FileBytes(dir / kSimulateFileName) == before, "loading changed the file");
    return 0;
}
