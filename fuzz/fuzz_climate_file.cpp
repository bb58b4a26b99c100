// SPDX-License-Identifier: GPL-3.0-or-later
// Climate files and their text form on arbitrary bytes. The first byte picks
// the file: 0 CLIMATE.<area> (binary records), 1 ASCIDATA.<area> (text).
// Whatever reads as a series converts to text and back to the same series.
#include "climate/climate_file.h"
#include "foundation/files.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;

constexpr const char* kArea = "FZA";

// Both series hold the same days with the same values.
void CheckSameSeries(const TClimateSeries& a, const TClimateSeries& b) {
    fz::Check(a.First() == b.First() && a.Last() == b.Last(), "round trip changed the dates");
    for (std::int32_t d = a.First(); d <= a.Last(); ++d) {
        const auto x = a.Day(d);
        const auto y = b.Day(d);
        fz::Check(x.Temperature == y.Temperature && x.Precipitation == y.Precipitation,
                  "round trip changed a daily value");
    }
}

// Years of five digits fill the text form's year columns and touch the
// month: the text form holds years up to 9999 only.
bool FitsTextForm(const TClimateSeries& series) {
    for (const std::int32_t day : {series.First(), series.Last()}) {
        int d = 0, m = 0, y = 0;
        TDate{day}.GetDate(d, m, y);
        if (y > 9999) {
            return false;
        }
    }
    return true;
}

// CLIMATE -> ASCIDATA -> CLIMATE in the scratch directory; the climate file
// must be a loadable series.
void CheckTextRoundTrip(const TClimateSeries& series) {
    if (!FitsTextForm(series)) {
        return;
    }
    fz::SilentMessageBox box;
    const auto& dir = fz::ScratchDir();
    DeleteStudyFile(dir, std::string(kTextPrefix) + "." + kArea);
    fz::Check(ConvertClimateToText(dir, std::string(kClimatePrefix) + "." + kArea, box),
              "a loadable climate file did not convert to text");
    fz::Check(DeleteStudyFile(dir, std::string(kClimatePrefix) + "." + kArea), "delete failed");
    fz::Check(ConvertTextToClimate(dir, std::string(kTextPrefix) + "." + kArea, box),
              "the text written did not convert back");
    CheckSameSeries(series, TClimateSeries::Load(dir, kArea));
}

void OnClimateFile(std::string_view bytes) {
    fz::ClearScratch();
    fz::AddFile(std::string(kClimatePrefix) + "." + kArea, bytes);
    const auto& dir = fz::ScratchDir();
    TDate first, last;
    const bool header = ReadClimateHeader(dir, kArea, first, last);
    if (const auto file = TClimateFile::Open(dir / (std::string(kClimatePrefix) + "." + kArea))) {
        for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, file->RecordCount() - 1,
                               file->RecordCount(), file->RecordCount() + 1}) {
            try {
                (void)file->Record(n);
            } catch (const EFileError&) {
            }
        }
        for (int r : {0, 1}) {
            try {
                (void)file->HeaderDay(r);
            } catch (const EFileError&) {
            }
        }
    }
    try {
        const TClimateSeries series = TClimateSeries::Load(dir, kArea);
        fz::Check(header, "a series loaded whose header does not read");
        fz::Check(series.First() == first.DayNumber && series.Last() == last.DayNumber,
                  "header and series disagree");
        CheckTextRoundTrip(series);
    } catch (const EFileError&) {
    }
}

void OnTextFile(std::string_view bytes) {
    fz::ClearScratch();
    fz::AddFile(std::string(kTextPrefix) + "." + kArea, bytes);
    const auto& dir = fz::ScratchDir();
    fz::SilentMessageBox box;
    const bool converted = ConvertTextToClimate(dir, std::string(kTextPrefix) + "." + kArea, box);
    fz::Check(converted == (box.shown == 0), "a conversion result and its message disagree");
    if (!converted) {
        return;
    }
    try {
        const TClimateSeries series = TClimateSeries::Load(dir, kArea);
        CheckTextRoundTrip(series);
    } catch (const EFileError&) {
        // A text whose dates run backwards converts to a header without days;
        // the series reader refuses such a file with a message of its own.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = fz::PickReader(data, size, 2);
    if (in.choice == 0) {
        OnClimateFile(in.rest);
    } else {
        OnTextFile(in.rest);
    }
    return 0;
}
