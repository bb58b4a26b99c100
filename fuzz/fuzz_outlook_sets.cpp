// SPDX-License-Identifier: GPL-3.0-or-later
// The outlook set files of an area on arbitrary bytes. The first byte picks
// the file: 0..5 the record files of kinds 1, 2, 3, 4, 7, 8; 6 the user
// statements; 7 an old-layout 1- and 3-month file, 8 an old EC 3-month file
// (converted, then read as the new layout). A record that reads writes back
// and reads again to the same slots.
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "outlooks/old_outlook_files.h"
#include "outlooks/outlook_files.h"
#include "support.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;
using K = OutlookKind;

constexpr const char* kArea = "FZA";
constexpr K kRecordKinds[] = {K::Yrla1To3Month, K::OldYrla6To10Day, K::Yrla6To10Day,
                              K::Yrla8To14Day,  K::Ec1Month,        K::Ec3Month};

void CheckRecordRoundTrip(K kind, const OutlookDate& date, const KindSlots& slots,
                          const ReferenceSettings& settings) {
    const auto& back = fz::FreshRoundTripDir();
    WriteOutlookRecord(back, kArea, kind, 1, date, slots);
    const auto again = ReadOutlookRecord(back, kArea, kind, date, settings);
    fz::Check(again.Found && again.Problem.empty(), "a record written back does not read");
    fz::Check(again.RecordNumber == 1, "the record written back is not record 1");
    fz::Check(again.Slots == slots, "a record changed on the round trip");
}

// Lists the file's dates and reads the record of each (and of one date that
// is surely absent).
void ReadEveryRecord(K kind) {
    const auto& dir = fz::ScratchDir();
    const ReferenceSettings settings;
    const auto listed = ListExistingOutlooks(dir, kArea, KindNumber(kind));
    fz::Check(listed.size() <= 200, "more than 200 dates listed");
    std::vector<OutlookDate> dates;
    for (std::size_t i = 0; i < listed.size() && i < 6; ++i) {
        dates.push_back(listed[i].Date);
    }
    dates.push_back(OutlookDate{1, 1, 1995});
    for (const auto& date : dates) {
        OutlookRecordRead r;
        try {
            r = ReadOutlookRecord(dir, kArea, kind, date, settings);
        } catch (const ERangeError&) {
            // The defaults of a date whose years leave 1872..2127 cannot be
            // built; the entry dialogs never offer such dates.
            continue;
        }
        fz::Check(r.RecordNumber >= 1, "a record number below 1");
        fz::Check(!(r.Found && !r.Problem.empty()), "a damaged record counted as found");
        if (r.Found) {
            CheckRecordRoundTrip(kind, date, r.Slots, settings);
        }
    }
}

void ReadUser(std::string_view bytes) {
    const auto& dir = fz::ScratchDir();
    const int count =
        std::clamp(static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')), 0, 100);
    const auto r = ReadUserStatements(dir, kArea, count);
    const auto& back = fz::FreshRoundTripDir();
    WriteUserStatements(back, kArea, r.Statements, count);
    const auto again = ReadUserStatements(back, kArea, count);
    fz::Check(again.Problem.empty(), "user statements written back do not read");
    fz::Check(again.Statements == r.Statements, "user statements changed on the round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDigits(3);
    const auto in = fz::PickReader(data, size, 9);
    fz::SilentMessageBox box;
    if (in.choice < 6) {
        const K kind = kRecordKinds[in.choice];
        fz::ClearScratch();
        fz::AddFile(OutlookFileName(kind, kArea), in.rest);
        ReadEveryRecord(kind);
    } else if (in.choice == 6) {
        fz::ClearScratch();
        fz::AddFile(OutlookFileName(K::UserStatements, kArea), in.rest);
        ReadUser(in.rest);
    } else if (in.choice == 7) {
        fz::ClearScratch();
        fz::AddFile(std::string("OTLKSETS.") + kArea, in.rest);
        if (ConvertOldMonthlyFile(fz::ScratchDir(), kArea, box)) {
            fz::Check(fz::FileBytes(fz::ScratchDir() / (std::string("OTLKSOLD.") + kArea)) ==
                          in.rest,
                      "the old file was not kept as it was");
            ReadEveryRecord(K::Yrla1To3Month);
        }
    } else {
        fz::ClearScratch();
        fz::AddFile(std::string("OTLKEC3.") + kArea, in.rest);
        if (ConvertOldEc3File(fz::ScratchDir(), kArea, 1961, 1990, box)) {
            ReadEveryRecord(K::Ec3Month);
        }
    }
    return 0;
}
