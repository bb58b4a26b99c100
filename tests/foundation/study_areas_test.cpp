// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/study_areas.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// Codes are one to three letters or digits and are returned in upper case. Empty text, four
// characters, blanks, path characters, wildcards, tabs and colons give no code.
TEST(StudyAreas, Codes) {
    const struct {
        const char* text;
        const char* code; // nullptr: no area code
    } cases[] = {
        {"DUB", "DUB"},    {"dub", "DUB"},   {"Z", "Z"},       {"a1", "A1"},    {"", nullptr},
        {"ABCD", nullptr}, {"A B", nullptr}, {"a/b", nullptr}, {"..", nullptr}, {"A?", nullptr},
        {"*", nullptr},    {"\t", nullptr},  {"A:", nullptr},
    };
    for (const auto& c : cases) {
        const auto code = AreaCode(c.text);
        EXPECT_EQ(code.has_value(), c.code != nullptr) << c.text;
        if (code && c.code) {
            EXPECT_EQ(*code, c.code);
        }
    }
    // The file name is the base and the code joined by a dot.
    EXPECT_EQ(AreaFileName(kAreaInfoBase, "ZZ"), "CLIMOTLK.ZZ");
    // The base matches without regard to case and the extension comes back upper-cased. Too long
    // an extension, another base or an empty extension gives nothing.
    EXPECT_EQ(AreaOfFile("OTLKEC3x", "otlkec3X.zz"), "ZZ");
    EXPECT_FALSE(AreaOfFile("CLIMATE", "CLIMATE.TOOLONG"));
    EXPECT_FALSE(AreaOfFile("CLIMATE", "CLIMATEX.DUB"));
    EXPECT_FALSE(AreaOfFile("CLIMATE", "CLIMATE."));
}

TEST(StudyAreas, AreasOfOneToThreeCharactersInAnyCase) {
    TempDir dir;
    for (const char* name : {"CLIMATE.DUB", "climate.zz", "CLIMATE.Z", "CLIMATE.TOOLONG",
                             "CLIMOTLK.ZZ", "climotlk.dub", "CLIMATE.", "CLIMATEX.ABC"}) {
        dir.Write(name, "");
    }
    std::filesystem::create_directory(dir / "CLIMATE.DIR");
    // Codes are upper-cased, listed once each and sorted. The directory CLIMATE.DIR and invalid
    // extensions are skipped. With two bases, "dub" and "DUB" merge into one entry.
    EXPECT_EQ(AreasWithFiles(dir.path(), {kClimateBase}),
              (std::vector<std::string>{"DUB", "Z", "ZZ"}));
    EXPECT_EQ(AreasWithFiles(dir.path(), {kAreaInfoBase, kClimateBase}),
              (std::vector<std::string>{"DUB", "Z", "ZZ"}));
    // File names come back as spelled on disk.
    EXPECT_EQ(AreaFilesIn(dir.path(), kAreaInfoBase),
              (std::vector<std::string>{"CLIMOTLK.ZZ", "climotlk.dub"}));
}

TEST(StudyAreas, AtMostOneHundredAreas) {
    TempDir dir;
    for (int i = 0; i < 120; ++i) {
        dir.Write("CLIMATE." + std::to_string(i), "");
    }
    // 120 matching files are cut to kMaxListedAreas, and the list still starts with "0".
    const auto areas = AreasWithFiles(dir.path(), {kClimateBase});
    ASSERT_EQ(areas.size(), kMaxListedAreas);
    EXPECT_EQ(areas.front(), "0");
}

} // namespace
} // namespace tessaret
