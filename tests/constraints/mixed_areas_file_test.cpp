// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/mixed_areas_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

TEST(MixedAreasFile, WriteReadAndDelete) {
    testing::TempDir dir;
    // With no file the read returns an empty optional rather than throwing.
    EXPECT_FALSE(ReadMixedAreas(dir.path()).has_value());
    WriteMixedAreas(dir.path(), {"DUB", "AB"});
    // The file holds the count, then one name per line, all ending in CRLF.
    EXPECT_EQ(dir.Read("MXDAREAS.$$$"), "2\r\nDUB\r\nAB\r\n");
    EXPECT_EQ(ReadMixedAreas(dir.path()), (std::vector<std::string>{"DUB", "AB"}));
    std::filesystem::remove(dir / "MXDAREAS.$$$");
    // A lower-case file name, a space-padded count and LF endings are all accepted, and names are
    // upper-cased on reading.
    dir.Write("mxdareas.$$$", "  1\nval\n");
    EXPECT_EQ(ReadMixedAreas(dir.path()), (std::vector<std::string>{"VAL"}));
    // Writing an empty list removes the file. A name longer than three characters is rejected.
    WriteMixedAreas(dir.path(), {});
    EXPECT_FALSE(StudyFileExists(dir.path(), "MXDAREAS.$$$"));
    EXPECT_THROW(WriteMixedAreas(dir.path(), {"ABCD"}), EBadCallIntErr);
}

TEST(MixedAreasFile, MalformedFilesNameTheLine) {
    const struct {
        const char* content;
        const char* where;
    } cases[] = {{"", "line 1"},
                 {"x\r\n", "line 1"},
                 {"101\r\n", "line 1"},
                 {"-1\r\n", "line 1"},
                 {"3\r\nDUB\r\nSNN\r\n", "line 4"}};
    for (const auto& c : cases) {
        testing::TempDir dir;
        dir.Write("MXDAREAS.$$$", c.content);
        try {
            ReadMixedAreas(dir.path());
            ADD_FAILURE() << "accepted: " << c.content;
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("MXDAREAS.$$$"), std::string::npos);
        }
    }
}

} // namespace
} // namespace tessaret
