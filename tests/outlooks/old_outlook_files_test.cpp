// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files.h"
#include "outlooks/old_outlook_files.h"
#include "outlooks/outlook_files.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;
using testing::TempDir;

// ConvertPercentagePair maps the old below and above percentages to a pair in thousandths. Each
// case names the rule it exercises; for example, (50, 17) becomes (503, 163).
TEST(OldOutlookConversion, PairRule) {
    struct Case {
        int below, above;
        ThousandthsPair expected;
    };
    const Case cases[] = {
        {33, 33, {333, 333}}, // climatology
        {50, 17, {503, 163}}, // below dominates
        {17, 50, {163, 503}}, // above dominates
        {20, 20, {203, 203}}, // normal 60 % takes its excess from both tails
        {40, 40, {333, 333}}, // tied tails
        {20, 40, {263, 403}}, // above beats a smaller normal excess
        {80, 0, {803, 0}},    // a tail beyond 67 % keeps the other tail at zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.below << "," << c.above);
        EXPECT_EQ(ConvertPercentagePair(c.below, c.above), c.expected);
    }
}

// One old 190-byte record: month 1, 1999; outlook 1 in use with precipitation
// (50, 17) and temperature (20, 20); the other outlooks climatology.
std::string OldMonthlyRecord() {
    // Month and year come first, then outlook 1's fields in the order the comment above gives.
    std::string r = " 11999";
    r += "150172020";
    for (int k = 2; k <= 14; ++k) {
        r += "033333333";
    }
    // Padding to 188 characters plus CR LF makes each record 190 bytes, so two records give 380.
    r += std::string(188 - r.size(), ' ');
    return r + "\r\n";
}

// Conversion renames the old file to OTLKSOLD and writes a new OTLKSETS. The reader for the
// one-to-three-month kind then finds the converted probabilities in its slots.
TEST(OldOutlookConversion, MonthlyFileKeepsTheOldOne) {
    TempDir dir;
    const std::string old = OldMonthlyRecord() + OldMonthlyRecord();
    ASSERT_EQ(old.size(), 380u);
    dir.Write("otlksets.dub", old);
    ScriptedMessageBox box;
    ASSERT_TRUE(ConvertOldMonthlyFile(dir.path(), "DUB", box));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Conversion Successful");
    EXPECT_EQ(box.shown[0].text, "New OTLKSETS.DUB created and old file renamed to OTLKSOLD.DUB.");
    EXPECT_EQ(dir.Read("OTLKSOLD.DUB"), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "otlksets.dub"));
    const std::string converted = dir.Read("OTLKSETS.DUB");
    // Two records of 495 bytes each: the first ends at offset 468 + 27 = 495 with its CR LF.
    ASSERT_EQ(converted.size(), 990u);
    EXPECT_EQ(converted.substr(0, 39), " 119991     503     163     203     203");
    EXPECT_EQ(converted.substr(39, 33), "0     333     333     333     333");
    EXPECT_EQ(converted.substr(468, 27), "     333     667196119903\r\n");

    // The outlook set reader takes the converted records.
    const OutlookRecordRead read = ReadOutlookRecord(dir.path(), "DUB", OutlookKind::Yrla1To3Month,
                                                     {1, 1, 1999}, ReferenceSettings{});
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Slots[1].Probability, 503);
    EXPECT_EQ(read.Slots[1].Code, 13);
    EXPECT_EQ(read.Slots[4].Probability, 203);
    EXPECT_EQ(read.Slots[5].Code, 18);

    // A second run finds the new layout.
    box.shown.clear();
    // The new layout is recognised, so a second run converts nothing and returns false.
    EXPECT_FALSE(ConvertOldMonthlyFile(dir.path(), "DUB", box));
    EXPECT_EQ(box.shown.at(0).caption, "Conversion Unnecessary");
    EXPECT_EQ(box.shown.at(0).text, "OTLKSETS.DUB file is already in proper format");
}

// A missing file fails with a message naming it.
TEST(OldOutlookConversion, MonthlyFailures) {
    TempDir dir;
    ScriptedMessageBox box;
    EXPECT_FALSE(ConvertOldMonthlyFile(dir.path(), "ABC", box));
    EXPECT_EQ(box.shown.at(0).caption, "Conversion Failure");
    EXPECT_EQ(box.shown.at(0).text, "Unable to convert OTLKSETS.ABC!");

    // A garbled percentage fails without touching the file or leaving a new one.
    std::string bad = OldMonthlyRecord();
    // Index 8 lies inside outlook 1's percentage digits, which start at index 6. The failure
    // leaves the file untouched and writes neither OTLKSNEW nor OTLKSOLD.
    bad[8] = 'x';
    dir.Write("OTLKSETS.ABC", bad);
    box.shown.clear();
    EXPECT_FALSE(ConvertOldMonthlyFile(dir.path(), "ABC", box));
    EXPECT_EQ(box.shown.at(0).caption, "Conversion Failure");
    EXPECT_EQ(dir.Read("OTLKSETS.ABC"), bad);
    EXPECT_FALSE(StudyFileExists(dir.path(), "OTLKSNEW.ABC"));
    EXPECT_FALSE(StudyFileExists(dir.path(), "OTLKSOLD.ABC"));
}

// The EC3 conversion adds the reference years 1971 and 2000 to a new OTLKEC3X file and keeps the
// old file. An empty old file cannot be converted.
TEST(OldOutlookConversion, Ec3File) {
    TempDir dir;
    const std::string old = " 61999c     333     667196319933\r\n";
    ASSERT_EQ(old.size(), 34u);
    dir.Write("OTLKEC3.DUB", old);
    ScriptedMessageBox box;
    ASSERT_TRUE(ConvertOldEc3File(dir.path(), "DUB", 1971, 2000, box));
    EXPECT_EQ(box.shown.at(0).text, "New OTLKEC3X.DUB created!");
    EXPECT_EQ(dir.Read("OTLKEC3X.DUB"), " 61999caaa     333     6671963199319712000"
                                        "3\r\n");
    EXPECT_EQ(dir.Read("OTLKEC3.DUB"), old);
    const OutlookRecordRead read = ReadOutlookRecord(dir.path(), "DUB", OutlookKind::Ec3Month,
                                                     {1, 6, 1999}, ReferenceSettings{});
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Slots[2].Code, 10); // season 1 keeps its event, out of use
    EXPECT_EQ(read.Slots[4].RefBeginOffset, -29);

    dir.Write("OTLKEC3.XYZ", "");
    box.shown.clear();
    EXPECT_FALSE(ConvertOldEc3File(dir.path(), "XYZ", 1971, 2000, box));
    EXPECT_EQ(box.shown.at(0).text, "Unable to convert OTLKEC3.XYZ into OTLKEC3X.XYZ!");
}

// Each bulk tool shows Instructions first. Answering No converts nothing and shows no further box;
// answering Yes converts the monthly file and returns its extension. With no OTLKEC3 files, a
// second box reports that there is nothing to do.
TEST(OldOutlookConversion, ToolsAskFirstAndReportNothingToDo) {
    TempDir dir;
    ScriptedMessageBox box;
    box.answers = {Result::No};
    dir.Write("OTLKSETS.DUB", OldMonthlyRecord());
    EXPECT_TRUE(ConvertAllOldMonthlyFiles(dir.path(), box).empty());
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Instructions");

    box.shown.clear();
    box.answers = {Result::Yes};
    EXPECT_EQ(ConvertAllOldMonthlyFiles(dir.path(), box), std::vector<std::string>{"DUB"});

    box.shown.clear();
    box.answers = {Result::Yes};
    EXPECT_TRUE(ConvertAllOldEc3Files(dir.path(), 1961, 1990, box).empty());
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].caption, "Nothing To Do");
    EXPECT_EQ(box.shown[1].text,
              "There are no files, OTLKEC3.???, in the current directory to convert.");
}

} // namespace
} // namespace tessaret
