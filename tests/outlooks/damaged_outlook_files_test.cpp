// SPDX-License-Identifier: GPL-3.0-or-later
// Outlook set files whose record dates are damaged: a record whose date is
// no calendar date, or whose outlook periods would leave the years a
// statement can hold, names no date. It is neither listed nor matched, so
// that a date picked from the list always reads (as the record or, when
// that record is damaged, as the defaults of its date).
#include "outlooks/outlook_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using K = OutlookKind;

TEST(DamagedOutlookFiles, RecordsWithoutAUsableDateAreNotListed) {
    testing::TempDir dir;
    const ReferenceSettings settings;
    const OutlookDate good{1, 6, 1999};
    const KindSlots slots =
        BuildKindDefaults(K::Ec1Month, OutlookDates{{}, {}, {}, {}, good, {}}, settings);
    const std::string record = OutlookRecordText(K::Ec1Month, good, slots);
    std::string file = record;
    for (const char* date :
         {"01131999", "31021999", "00061999", "01060000", "01062126", "0106-999"}) {
        file += std::string(date) + record.substr(8);
    }
    dir.Write(OutlookFileName(K::Ec1Month, "DUB"), file);
    const auto listed = ListExistingOutlooks(dir.path(), "DUB", KindNumber(K::Ec1Month));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Date, good);
    for (const auto& e : listed) {
        const auto r = ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, e.Date, settings);
        EXPECT_TRUE(r.Found);
        EXPECT_EQ(r.RecordNumber, 1);
    }
    // The latest year whose periods all fit is still listed.
    dir.Write(OutlookFileName(K::Ec1Month, "DUB"), "01062125" + record.substr(8));
    EXPECT_EQ(ListExistingOutlooks(dir.path(), "DUB", KindNumber(K::Ec1Month)).size(), 1u);
}

} // namespace
} // namespace tessaret
