// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// The lookup ignores case, and StudyFile returns the name as it is on disk. A file that does not
// exist keeps the name as it was asked for.
TEST(Files, CaseInsensitiveLookup) {
    TempDir dir;
    dir.Write("ClimOtlk.$$$", "x");
    EXPECT_TRUE(StudyFileExists(dir.path(), "CLIMOTLK.$$$"));
    EXPECT_EQ(StudyFile(dir.path(), "climotlk.$$$").filename(), "ClimOtlk.$$$");
    EXPECT_EQ(StudyFile(dir.path(), "SIMULATE.$$$").filename(), "SIMULATE.$$$");
    EXPECT_TRUE(DeleteStudyFile(dir.path(), "CLIMOTLK.$$$"));
    EXPECT_FALSE(StudyFileExists(dir.path(), "ClimOtlk.$$$"));
}

// Matching ignores case. A '?' inside the pattern matches exactly one character.
TEST(Files, Patterns) {
    // A run of '?' ending the pattern matches one to that many characters.
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"CLIMATE.???", "climate.ab1", true},
        {"CLIMATE.???", "CLIMATE.AB", true},
        {"CLIMATE.???", "CLIMATE.Z", true},
        {"CLIMATE.???", "CLIMATE.", false},
        {"CLIMATE.???", "CLIMATE", false},
        {"CLIMATE.???", "CLIMATE.ABCD", false},
        {"*.ZIP", "Example.zip", true},
        {"*.ZIP", "Example.zipx", false},
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
        {"*???", "ABCDE", true},
        {"*.???", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
    // Directories and names whose extension is too long for the pattern are left out, and the
    // names keep their case on disk.
    TempDir dir;
    dir.Write("CLIMATE.DUB", "");
    dir.Write("climate.val", "");
    dir.Write("CLIMATE.TOOLONG", "");
    std::filesystem::create_directory(dir / "CLIMATE.DIR");
    EXPECT_EQ(ListMatching(dir.path(), "CLIMATE.???"),
              (std::vector<std::string>{"CLIMATE.DUB", "climate.val"}));
}

TEST(Files, AtomicWriteReplacesWholeFile) {
    TempDir dir;
    dir.Write("A.$$$", "old");
    ASSERT_TRUE(WriteFileAtomically(dir / "A.$$$", "new\r\n"));
    EXPECT_EQ(dir.Read("A.$$$"), "new\r\n");
    // When the folder is missing the write returns false, and the directory still holds only
    // A.$$$, with no temporary file left behind.
    EXPECT_FALSE(WriteFileAtomically(dir / "nodir" / "A.$$$", "x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Line appends CRLF to each line and can be chained. ReadInt skips blanks and line ends.
TEST(Files, CrlfTextAndReader) {
    CrlfText t;
    t.Line("  1  2").Line("3").Line("abc def");
    EXPECT_EQ(t.Content(), "  1  2\r\n3\r\nabc def\r\n");
    TextReader r("X.$$$", t.Content());
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_EQ(r.ReadInt(), 2);
    EXPECT_EQ(r.ReadInt(), 3); // numbers run across line ends
    EXPECT_EQ(r.ReadLine(), "");
    EXPECT_EQ(r.LineNumber(), 3);
    try {
        r.ReadInt();
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "X.$$$, line 3: \"abc\" is not a whole number");
    }
    // A bare LF also ends a line. Reading past the last number throws.
    TextReader lf("Y", "1\n2.5\n");
    EXPECT_EQ(lf.ReadInt(), 1);
    EXPECT_FLOAT_EQ(lf.ReadSingle(), 2.5f);
    EXPECT_TRUE(lf.AtEndOfNumbers());
    EXPECT_THROW(lf.ReadInt(), EFileError);
    // Columns counts from 1 and includes both ends. An end past the text is clipped, and a start
    // past it gives "".
    EXPECT_EQ(Columns("abcdef", 2, 4), "bcd");
    EXPECT_EQ(Columns("abc", 2, 9), "bc");
    EXPECT_EQ(Columns("abc", 5, 9), "");
}

// The width is a minimum: values pad on the left but are never cut.
TEST(Numbers, FixedWidths) {
    EXPECT_EQ(IntW(42, 5), "   42");
    EXPECT_EQ(IntW(123456, 3), "123456");
    EXPECT_EQ(RealW(178026.75L, 10, 3), "178026.750");
    EXPECT_EQ(RealW(-15791.341L, 10, 3), "-15791.341");
    EXPECT_EQ(RealW(2.5, 8, 2), "    2.50");
    EXPECT_EQ(RealW(1234567.0, 4, 1), "1234567.0");
    double d = 0;
    // Leading blanks and an exponent are accepted, while trailing blanks and "infinity" are
    // refused.
    EXPECT_TRUE(ParseReal(std::string_view("  -1.5e2"), d));
    EXPECT_EQ(d, -150.0);
    EXPECT_FALSE(ParseReal(std::string_view("1.5 "), d));
    EXPECT_FALSE(ParseReal(std::string_view("infinity"), d));
}

} // namespace
} // namespace tessaret
