// SPDX-License-Identifier: GPL-3.0-or-later
// The text readers of daily records on arbitrary bytes. The first byte picks
// the reader: 0 GHCN-Daily, 1 delimited text with guessed columns, 2
// delimited text with a decimal comma and named columns. Whatever reads as a
// record becomes, over its longest gap-free span, an ASCIDATA text that the
// conversion tool turns into the same climate file the import writes.
#include "climate/climate_file.h"
#include "foundation/files.h"
#include "ingest/daily_record.h"
#include "ingest/sources.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
using namespace tessaret::ingest;
namespace fz = tessaret::fuzz;

void CheckRecord(const SourceRecord& source) {
    const DailyRecord& r = source.Days;
    fz::Check(!r.Empty() && r.Temperature.size() == r.Precipitation.size(),
              "a record without days or with unequal series");
    fz::Check(r.Temperature.front() || r.Precipitation.front(), "the first day holds no value");
    fz::Check(r.Temperature.back() || r.Precipitation.back(), "the last day holds no value");
    const auto span = LongestCompleteSpan(r);
    if (!span) {
        return;
    }
    const auto valueOf = [&](std::int32_t day) {
        const auto i = static_cast<std::size_t>(day - r.First);
        return ClimateValues{*r.Temperature[i], *r.Precipitation[i]};
    };
    const std::string bytes = ClimateFileBytes(span->First, span->Last, valueOf);
    fz::AddFile("ASCIDATA.FZI", ClimateText(span->First, span->Last, valueOf));
    fz::SilentMessageBox box;
    fz::Check(ConvertTextToClimate(fz::ScratchDir(), "ASCIDATA.FZI", box),
              "the text of an import did not convert");
    fz::Check(fz::FileBytes(fz::ScratchDir() / "CLIMATE.FZI") == bytes,
              "the converted text differs from the imported climate file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t which = data[0] % 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    fz::ClearScratch();
    try {
        if (which == 0) {
            CheckRecord(ReadGhcnd("fuzz.dly", text));
        } else {
            ReadOptions options;
            if (which == 2) {
                options.DecimalComma = true;
                options.DateColumn = "Datum";
                options.TMean = "T";
                options.Precipitation = "N";
                options.Missing = "-";
            }
            CheckRecord(ReadDelimited("fuzz.csv", text, options));
        }
    } catch (const EFileError&) {
        // A clear refusal is the expected answer to most inputs.
    }
    return 0;
}
