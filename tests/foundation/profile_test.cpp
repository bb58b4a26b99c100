// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/profile.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// Builds a profile for ROZUZIZA.INI in the given directory without touching the file. Tests change
// its fields afterwards to reuse it for other keys.
TProfile At(const TempDir& dir, const std::string& section, const std::string& entry,
            const std::string& def = "") {
    TProfile p;
    p.FileName = (dir / "ROZUZIZA.INI").string();
    p.Section = section;
    p.Entry = entry;
    p.DefaultText = def;
    return p;
}

// With no file, Text gives DefaultText, State reads "true" as true and Value parses "461". An
// empty Entry gives "" rather than the default, and a write to it fails.
TEST(Profile, MissingFileGivesDefaults) {
    TempDir dir;
    auto p = At(dir, "main", "SmallSignBoolean", "true");
    EXPECT_EQ(p.Text(), "true");
    EXPECT_TRUE(p.State());
    p.DefaultText = "461";
    EXPECT_EQ(p.Value(), 461);
    p.Entry = "";
    EXPECT_EQ(p.Text(), "");
    EXPECT_FALSE(p.SetText("x"));
    // The failed SetText must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "ROZUZIZA.INI"));
}

// What is not a settings file in a settings file's place: a FIFO would hang
// the reader, /dev/zero never ends, a huge file would be read whole. Each
// gives the defaults, a write changes nothing, and each is told once.
TEST(Profile, SettingsFilesThatAreNoneGiveDefaultsAndOneMessage) {
    // Limits how long the loop may run, since the FIFO case could block a reader.
    const testing::Deadline deadline(30);
    // Drains problems left by earlier tests, so the count below sees only this case's message.
    TakeSettingsProblems();
    const struct {
        const char* what;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"FIFO", [](const std::filesystem::path& p) { testing::MakeFifo(p); }},
        {"device", [](const std::filesystem::path& p) { testing::LinkToDevZero(p); }},
        {"huge",
         [](const std::filesystem::path& p) {
             { std::ofstream(p.string()) << "[main]\nSmallSignBoolean=false\n"; }
             // The content is a valid setting, so the file is refused only for being one byte over
             // kSettingsFileLimit.
             std::filesystem::resize_file(p, kSettingsFileLimit + 1);
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        c.make(dir / "ROZUZIZA.INI");
        auto p = At(dir, "main", "SmallSignBoolean", "true");
        EXPECT_EQ(p.Text(), "true") << c.what;
        // Two reads and a failed write must still give a single problem, so a broken file is
        // reported once, not on every access.
        EXPECT_EQ(p.Text(), "true") << c.what;
        EXPECT_FALSE(p.SetText("false")) << c.what;
        const std::vector<std::string> problems = TakeSettingsProblems();
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find("ROZUZIZA.INI"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("the default settings are used"), std::string::npos);
    }
}

// State is true for "yes", "TRUE" and "1". "12" is not true but gives Value 12, and "stray" is
// false with Value 0.
TEST(Profile, ReadingRules) {
    TempDir dir;
    dir.Write("ROZUZIZA.INI", "[main]\r\nA=yes\r\nB=12\r\nC=TRUE\r\nD=1\r\nE=stray\r\nF=True \r\n");
    struct Case {
        const char* key;
        bool state;
        int value;
    } cases[] = {{"A", true, 1}, {"B", false, 12}, {"C", true, 1}, {"D", true, 1}, {"E", false, 0}};
    for (const auto& c : cases) {
        auto p = At(dir, "main", c.key);
        EXPECT_EQ(p.State(), c.state) << c.key;
        EXPECT_EQ(p.Value(), c.value) << c.key;
    }
}

TEST(Profile, WritesKeepUnrelatedContent) {
    TempDir dir;
    // The file on disk is lowercase while At asks for ROZUZIZA.INI, so the lookup ignores case.
    dir.Write("rozuziza.ini", "; kept "
                              "comment\r\n[Hand]\r\nPath=C:\\STUDY\\A,B\r\nZ=1\r\n[main]"
                              "\r\nApplicationDirectory=/old\r\n");
    auto p = At(dir, "main", "ApplicationDirectory");
    ASSERT_TRUE(p.SetText("/new/study"));
    // p is reused to write into a section the file does not have yet.
    p.Section = "locations";
    p.Entry = "MainWindowLocX";
    ASSERT_TRUE(p.SetValue(17));
    p.Entry = "Flag";
    ASSERT_TRUE(p.SetState(true));

    // the file keeps its own name on a case-insensitive lookup
    EXPECT_FALSE(std::filesystem::exists(dir / "ROZUZIZA.INI") &&
                 !std::filesystem::equivalent(dir / "ROZUZIZA.INI", dir / "rozuziza.ini"));
    const std::string text = dir.Read("rozuziza.ini");
    EXPECT_NE(text.find("; kept comment"), std::string::npos);
    EXPECT_NE(text.find("Path=C:\\STUDY\\A,B\r\n"), std::string::npos);
    EXPECT_NE(text.find("ApplicationDirectory=/new/study\r\n"), std::string::npos);
    EXPECT_NE(text.find("Flag=True\r\n"), std::string::npos);
    // Sections keep their order when a new section is added.
    EXPECT_LT(text.find("[Hand]"), text.find("[main]"));
    EXPECT_EQ(At(dir, "locations", "MainWindowLocX").Value(), 17);
}

// A rewrite changes the key it sets and nothing else: the spacing, blank
// lines and spelling of every other line stay byte for byte.
TEST(Profile, RewriteChangesOnlyTheKeyItSets) {
    // Spaces around '=' and inside values, a comment line and a blank line must all survive every
    // write below.
    const std::string hand = "; settings kept by hand\r\n"
                             "[main]\r\n"
                             "C= 12\r\n"
                             "Name = two  words \r\n"
                             "Path=C:\\STUDY\\A,B\r\n"
                             "[locations]\r\n"
                             "MainWindowLocX=5\r\n"
                             "\r\n"
                             "[other]\r\n"
                             "K=v\r\n";
    // Only the set line is rewritten, as Key=value with no spacing: "C= 12" becomes "C=13".
    // Section and entry names match without regard to case, and the file's own spelling is kept. A
    // new key goes after the section's last key, before the blank line, and a new section is
    // appended at the end.
    const struct {
        const char* section;
        const char* entry;
        const char* value;
        std::string expected;
    } cases[] = {
        {"locations", "MainWindowLocX", "17",
         "; settings kept by hand\r\n[main]\r\nC= 12\r\nName = two  words \r\n"
         "Path=C:\\STUDY\\A,B\r\n[locations]\r\nMainWindowLocX=17\r\n\r\n[other]\r\nK=v\r\n"},
        {"MAIN", "c", "13",
         "; settings kept by hand\r\n[main]\r\nC=13\r\nName = two  words \r\n"
         "Path=C:\\STUDY\\A,B\r\n[locations]\r\nMainWindowLocX=5\r\n\r\n[other]\r\nK=v\r\n"},
        {"locations", "MainWindowLocY", "9",
         "; settings kept by hand\r\n[main]\r\nC= 12\r\nName = two  words \r\n"
         "Path=C:\\STUDY\\A,B\r\n[locations]\r\nMainWindowLocX=5\r\nMainWindowLocY=9\r\n\r\n"
         "[other]\r\nK=v\r\n"},
        {"new", "Flag", "True", hand + "[new]\r\nFlag=True\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("ROZUZIZA.INI", hand);
        auto p = At(dir, c.section, c.entry);
        ASSERT_TRUE(p.SetText(c.value)) << c.entry;
        EXPECT_EQ(dir.Read("ROZUZIZA.INI"), c.expected) << c.entry;
        // Text reads back the value just written.
        EXPECT_EQ(p.Text(), c.value) << c.entry;
    }
    // a lone CR ends a line for the reader, so it ends one for the writer too
    TempDir lone;
    // The "\r" after C=1 ends that line, so [other] starts a section of its own.
    lone.Write("ROZUZIZA.INI", "[main]\r\nC=1\r[other]\r\nC=2\r\n");
    ASSERT_TRUE(At(lone, "main", "C").SetText("3"));
    // The rewritten line keeps its lone CR, and the other section's C is untouched.
    EXPECT_EQ(lone.Read("ROZUZIZA.INI"), "[main]\r\nC=3\r[other]\r\nC=2\r\n");
    EXPECT_EQ(At(lone, "other", "C").Text(), "2");

    // a new file holds the one key
    TempDir dir;
    // A new file holds only the section header and the key, with CRLF line ends; false is written
    // as "False".
    ASSERT_TRUE(At(dir, "main", "SmallSignBoolean").SetState(false));
    EXPECT_EQ(dir.Read("ROZUZIZA.INI"), "[main]\r\nSmallSignBoolean=False\r\n");
}

// A file whose directory does not exist cannot be written, and the write creates no directory.
TEST(Profile, FailedWriteChangesNothing) {
    TempDir dir;
    TProfile p;
    p.FileName = (dir / "missing-dir" / "X.INI").string();
    p.Section = "main";
    p.Entry = "K";
    EXPECT_FALSE(p.SetText("v"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-dir"));
}

} // namespace
} // namespace tessaret
