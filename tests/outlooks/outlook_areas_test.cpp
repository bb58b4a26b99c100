// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_areas.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

TEST(OutlookAreas, KnownAreasFromOutlookAndClimateFiles) {
    TempDir dir;
    for (const char* name : {"CLIMATE.DUB", "otlksets.val", "OTLKEC3x.val", "OTLKUSER.A1",
                             "OTLKP610.NOT", "CLIMATE.TOOLONG", "OTLKSOLD.OLD", "ASCIDATA.ASC"}) {
        dir.Write(name, "");
    }
    // Codes of one to three characters are areas, as in every other window.
    EXPECT_EQ(KnownOutlookAreas(dir.path()), (std::vector<std::string>{"A1", "DUB", "VAL"}));
    dir.Write("OTLKUSER.A1B", "");
    EXPECT_EQ(KnownOutlookAreas(dir.path()), (std::vector<std::string>{"A1", "A1B", "DUB", "VAL"}));
}

TEST(OutlookAreas, CurrentAreaFile) {
    TempDir dir;
    EXPECT_FALSE(ReadCurrentArea(dir.path()));
    WriteCurrentArea(dir.path(), "DUB");
    EXPECT_EQ(dir.Read("SNGLAREA.$$$"), "DUB\r\n");
    EXPECT_EQ(ReadCurrentArea(dir.path()), "DUB");
    // An area code becomes part of file names: nothing that leaves the directory.
    for (const char* bad : {"../", "", "ABCD", "A B", "a/b"}) {
        dir.Write("SNGLAREA.$$$", bad);
        EXPECT_FALSE(ReadCurrentArea(dir.path())) << bad;
    }
    std::filesystem::remove(dir / "SNGLAREA.$$$");
    dir.Write("sngLarea.$$$", " val \n");
    // Upper-cased like every area, so the area list finds it.
    EXPECT_EQ(ReadCurrentArea(dir.path()), "VAL");
}

} // namespace
} // namespace tessaret
