// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_record.h"
#include "foundation/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// The second statement has bytes that are not UTF-8 as its area, and text with a newline and
// quotes, to test escaping on the round trip. The file checksums are those of "eq" and "w", the
// contents the generation test writes.
RunRecord SampleRecord() {
    RunRecord r;
    r.RunId = NewRunId();
    r.Time = CurrentTimeText();
    r.ProgramVersion = "1.2.3";
    r.Method = 3;
    r.MethodName = MethodName(3);
    r.ObjectiveText = "DUB: mean temperature 1 Jul-31 Jul above the upper tercile";
    r.UsableYears = 42;
    r.Statements = {{1, "DUB", "T above 66.7 %", ">=", 0.4, true, true},
                    {2, "\xff\xfe", "line\nbreak \"quoted\"", "<", 0.25, false, false}};
    r.Files = {{"EQUATION.$$$", FileChecksum("eq")}, {"VEZOZUVA.$$$", FileChecksum("w")}};
    return r;
}

TEST(RunRecord, TextReadsBackAsWritten) {
    const RunRecord r = SampleRecord();
    // Each call to NewRunId gives a fresh 32-character id.
    EXPECT_EQ(r.RunId.size(), 32u);
    EXPECT_NE(r.RunId, NewRunId());
    // The time is the fixed 20-character UTC form that ends in Z.
    EXPECT_EQ(r.Time.size(), 20u); // 2026-01-02T03:04:05Z
    EXPECT_EQ(r.Time.back(), 'Z');
    // The file name given to the parser appears only in error messages.
    const RunRecord back = ParseRunRecord(RunRecordText(r), "WEIGHTS.RUN");
    EXPECT_EQ(back.RunId, r.RunId);
    EXPECT_EQ(back.Method, 3);
    EXPECT_EQ(back.MethodName, MethodName(3));
    EXPECT_EQ(back.ObjectiveText, r.ObjectiveText);
    EXPECT_EQ(back.UsableYears, 42);
    ASSERT_EQ(back.Statements.size(), 2u);
    EXPECT_EQ(back.Statements[1].Text, "line\nbreak \"quoted\"");
    // Each invalid byte becomes one U+FFFD replacement character, EF BF BD in UTF-8, so two bytes
    // give two.
    EXPECT_EQ(back.Statements[1].Area, "\xEF\xBF\xBD\xEF\xBF\xBD"); // not UTF-8: replaced
    EXPECT_EQ(back.Statements[0].Stated, 0.4);
    EXPECT_TRUE(back.Statements[0].Used && back.Statements[0].Met);
    EXPECT_FALSE(back.Statements[1].Used || back.Statements[1].Met);
    EXPECT_EQ(back.Files, r.Files);
    // Stored file names match without regard to case.
    EXPECT_TRUE(RecordHoldsFile(back, "vezozuva.$$$"));
    EXPECT_FALSE(RecordHoldsFile(back, "ClimOtlk.$$$"));
}

TEST(RunRecord, KnownChecksumAndMethodNames) {
    // The CRC-32 is written as eight lowercase hex digits, so the empty input gives all zeros.
    EXPECT_EQ(FileChecksum("123456789"), "cbf43926"); // the CRC-32 check value
    EXPECT_EQ(FileChecksum(""), "00000000");
    // Method numbers outside the known ones give an empty name.
    EXPECT_EQ(MethodName(0), "");
    EXPECT_EQ(MethodName(7), "");
    EXPECT_NE(MethodName(1), MethodName(4));
}

TEST(RunRecord, MalformedRecordsNameFileAndFault) {
    const RunRecord good = SampleRecord();
    struct Case {
        std::string text;
        std::string expected;
    };
    // The cases are a syntax error reported with file and line, a top level that is not an object,
    // a missing field, and a field of the wrong type.
    const Case cases[] = {
        {"{\n\"run_id\": \"x\",\n oops", "WEIGHTS.RUN, line 3"},
        {"[1, 2]", "WEIGHTS.RUN: not a run record"},
        {"{}", "\"run_id\" is missing"},
        {R"({"run_id": 5})", "\"run_id\" has the wrong type"},
    };
    for (const Case& c : cases) {
        try {
            ParseRunRecord(c.text, "WEIGHTS.RUN");
            ADD_FAILURE() << c.text;
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A number where a boolean is expected makes the parse throw, rather than being read as true;
    // 11 is the length of "\"met\": true".
    std::string noStatementText = RunRecordText(good);
    noStatementText.replace(noStatementText.find("\"met\": true"), 11, "\"met\": 1");
    EXPECT_THROW(ParseRunRecord(noStatementText, "WEIGHTS.RUN"), EFileError);
    RunRecord nan = good;
    nan.Statements[0].Stated = std::numeric_limits<double>::quiet_NaN();
    // JSON has no NaN, so writing a record that holds one has to throw.
    EXPECT_ANY_THROW(RunRecordText(nan));
}

TEST(RunRecord, GenerationStateFollowsTheFiles) {
    TempDir dir;
    // No record file gives nullopt rather than an error.
    EXPECT_EQ(ReadRunRecord(dir.path()), std::nullopt);
    EXPECT_EQ(CheckGeneration(dir.path()), GenerationState::NoRecord);
    RunRecord r = SampleRecord();
    dir.Write("equation.$$$", "eq"); // found without regard to case
    dir.Write("VEZOZUVA.$$$", "w");
    dir.Write(kRunRecordFile, RunRecordText(r));
    // Every listed file is present and its checksum matches the record.
    EXPECT_EQ(CheckGeneration(dir.path()), GenerationState::Consistent);
    dir.Write("VEZOZUVA.$$$", "w2"); // another run's weights
    EXPECT_EQ(CheckGeneration(dir.path()), GenerationState::Mixed);
    dir.Write("VEZOZUVA.$$$", "w");
    std::filesystem::remove(dir / "equation.$$$"); // a file of the run is gone
    // The overload taking r checks the files against that record; a file that is missing, or a
    // directory in its place, makes the state Mixed.
    EXPECT_EQ(CheckGeneration(dir.path(), r), GenerationState::Mixed);
    std::filesystem::create_directory(dir / "equation.$$$"); // not a file at all
    EXPECT_EQ(CheckGeneration(dir.path(), r), GenerationState::Mixed);
    dir.Write(kRunRecordFile, "{ damaged");
    EXPECT_THROW(ReadRunRecord(dir.path()), EFileError);
}

} // namespace
} // namespace tessaret
