// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "foundation/files.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;
using K = OutlookKind;

// Settings other than the defaults, so that a record's own settings are seen
// to win over the ones the reader is given.
ReferenceSettings SavedSettings() {
    // Reference periods are {first, last} year pairs. Bounds are quantile probabilities on a
    // 0..1000 scale.
    ReferenceSettings s;
    s.Monthly = {1971, 2000};
    s.MonthlyLower = 300;
    s.MonthlyUpper = 700;
    s.Old6To10 = {1951, 1980};
    // Four temperature bounds split the old 6-10 temperature into five classes.
    s.Old6To10T = {150, 350, 650, 850};
    s.Old6To10PLower = 250;
    s.Old6To10PUpper = 750;
    s.New6To10 = {1981, 2010};
    s.New6To10Lower = 200;
    s.New6To10Upper = 800;
    s.Day8To14 = {1971, 2000};
    s.EcTemperature = {1971, 2000};
    s.EcPrecipitation = {1981, 2010};
    s.EcLower = 340;
    s.EcUpper = 660;
    return s;
}

// The edit is applied to the kind's defaults before the record is written, so the test shows that
// changed values survive the file.
struct RoundTripCase {
    const char* name;
    K kind;
    OutlookDate date;
    std::function<void(KindSlots&)> edit;
};

// Sets the Code of consecutive slots from `first` on. For example, Codes(s, 1, {13, 13, 3, 3})
// fills slots 1 to 4.
void Codes(KindSlots& s, int first, std::initializer_list<int> codes) {
    for (int c : codes) {
        s[static_cast<std::size_t>(first++)].Code = static_cast<std::uint8_t>(c);
    }
}

// Codes 1-5 are temperature in use, 6-10 temperature out of use, 11-15 precipitation in use and
// 16-20 precipitation out of use. Each case therefore mixes in-use and out-of-use slots, to show
// that both kinds of slot come back unchanged.
const RoundTripCase kRoundTrips[] = {
    {"monthly",
     K::Yrla1To3Month,
     {1, 11, 1999},
     [](KindSlots& s) {
         // Monthly defaults have codes 18, 18, 8, 8. Switching them to 13, 13, 3, 3 puts outlook 1
         // in use, and slots 53-56 do the same for outlook 14.
         Codes(s, 1, {13, 13, 3, 3});
         s[1].Probability = 233;
         s[2].Probability = 433;
         s[3].Probability = 283;
         s[4].Probability = 283;
         Codes(s, 53, {13, 13, 3, 3});
         s[55].Probability = 1000; // an entered value that fills a tail
         s[22].Probability = 111;  // out of use, the probability is kept
     }},
    {"monthly out of use", K::Yrla1To3Month, {1, 6, 2005}, [](KindSlots&) {}},
    {"old 6-10 events",
     K::OldYrla6To10Day,
     {29, 12, 1999},
     [](KindSlots& s) {
         // In the old 6-10 kind, slots 1-3 are the precipitation terciles and slots 4-8 the five
         // temperature classes.
         Codes(s, 1, {12, 15, 12});
         Codes(s, 4, {2, 2, 5, 2, 2});
     }},
    {"old 6-10 no precipitation",
     K::OldYrla6To10Day,
     {1, 7, 1996},
     [](KindSlots& s) {
         // Changed probabilities on a precipitation slot must come back as written, not as
         // defaults rebuilt from the settings.
         s[1].UpperQuantProb = 0;
         s[1].Probability = 1000;
         Codes(s, 1, {13, 17, 17});
         Codes(s, 4, {7, 7, 7, 7, 10}); // temperature chosen but out of use
     }},
    {"old 6-10 precipitation out of use",
     K::OldYrla6To10Day,
     {1, 7, 1996},
     [](KindSlots& s) {
         s[1].UpperQuantProb = 0;
         s[1].Probability = 1000;
         Codes(s, 1, {18, 17, 17});
         Codes(s, 4, {2, 2, 2, 2, 2});
     }},
    {"6-10 in use",
     K::Yrla6To10Day,
     {15, 7, 1999},
     [](KindSlots& s) {
         Codes(s, 1, {13, 13, 3, 3});
         s[1].Probability = 400;
         // A probability of 0 is a value of its own and must not be read back as missing.
         s[4].Probability = 0;
     }},
    {"8-14 out of use",
     K::Yrla8To14Day,
     {1, 3, 2001},
     [](KindSlots& s) { s[3].Probability = 500; }},
    {"EC 1-month out of use",
     K::Ec1Month,
     {16, 1, 2000},
     [](KindSlots& s) {
         Codes(s, 1, {7, 7, 10});
     }},
    {"EC 1-month in use",
     K::Ec1Month,
     {1, 12, 2000},
     [](KindSlots& s) {
         Codes(s, 1, {5, 2, 2});
     }},
    {"EC 3-month",
     K::Ec3Month,
     {1, 12, 1999},
     [](KindSlots& s) {
         // EC 3-month holds four seasons of six slots each: three temperature slots, then three
         // precipitation slots.
         Codes(s, 1, {2, 5, 2, 12, 12, 15});   // season 1: normal T, above P
         Codes(s, 7, {2, 2, 2, 12, 12, 12});   // season 2 in use, no event
         Codes(s, 13, {7, 7, 10, 20, 17, 17}); // season 3 out of use, choices kept
     }},
};

// Writes record 1, then reads it back with default settings and a lower-case area code. Matching
// slots show that the record's own settings win over those passed in, and that the area code's
// case does not matter. The file length equal to RecordLength shows that exactly one record was
// written.
TEST(OutlookFiles, EveryKindRoundTrips) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        OutlookDates dates;
        DateOfKind(dates, c.kind) = c.date;
        KindSlots slots = BuildKindDefaults(c.kind, dates, SavedSettings());
        c.edit(slots);
        WriteOutlookRecord(dir.path(), "DUB", c.kind, 1, c.date, slots);
        EXPECT_EQ(dir.Read(OutlookFileName(c.kind, "DUB")).size(), RecordLength(c.kind));
        const OutlookRecordRead read =
            ReadOutlookRecord(dir.path(), "dub", c.kind, c.date, ReferenceSettings{});
        EXPECT_TRUE(read.Found);
        EXPECT_EQ(read.RecordNumber, 1);
        EXPECT_EQ(read.Problem, "");
        // All 100 slots are compared, including those past the kind's slot count.
        for (std::size_t i = 1; i <= 100; ++i) {
            EXPECT_EQ(read.Slots[i], slots[i]) << "slot " << i;
        }
    }
}

// Records are fixed-width text. Each has a date, then probability fields right-aligned in 8
// columns, then four-digit reference years. A final digit count and CRLF close the record.
TEST(OutlookFiles, RecordLayouts) {
    OutlookDates dates;
    dates.New6To10 = {15, 7, 1999};
    KindSlots slots = BuildKindDefaults(K::Yrla6To10Day, dates, ReferenceSettings{});
    Codes(slots, 1, {13, 13, 3, 3});
    EXPECT_EQ(OutlookRecordText(K::Yrla6To10Day, dates.New6To10, slots),
              "15 71999"
              "1"
              "     333     333     333     333     333     66719611990"
              "3\r\n");
    dates.Ec3Month = {1, 6, 1995};
    slots = BuildKindDefaults(K::Ec3Month, dates, ReferenceSettings{});
    Codes(slots, 1, {2, 2, 5, 12, 15, 12}); // t = 3, p = 2
    EXPECT_EQ(OutlookRecordText(K::Ec3Month, dates.Ec3Month, slots),
              " 61995;aaa     333     6671963199319611990"
              "3\r\n");
}

// The final 2 says that probabilities are stored with two digits. Reading scales them to three
// digits, so 33 becomes 330 and 67 becomes 670.
TEST(OutlookFiles, DigitCountOfTheRecordIsRescaled) {
    TempDir dir;
    dir.Write("OTLKP610.DUB", " 1 11999"
                              "1"
                              "      33      40      27      50"
                              "      33      67"
                              "19611990"
                              "2\r\n");
    const OutlookRecordRead read =
        ReadOutlookRecord(dir.path(), "DUB", K::Yrla6To10Day, {1, 1, 1999}, {});
    ASSERT_TRUE(read.Found);
    EXPECT_EQ(read.Slots[1].Probability, 330);
    EXPECT_EQ(read.Slots[2].Probability, 400);
    EXPECT_EQ(read.Slots[1].UpperQuantProb, 330);
    EXPECT_EQ(read.Slots[2].LowerQuantProb, 670);
    EXPECT_EQ(read.Slots[3].Code, 3);
}

// A read for an absent date reports Found false and the record number a save should use. That
// number is 1 for a missing file and 2 once one record exists. Saving that number appends the
// record, and saving an existing number overwrites it in place.
TEST(OutlookFiles, SavingOverwritesItsDateAndAppendsNewDates) {
    TempDir dir;
    const ReferenceSettings settings;
    const OutlookDate first{1, 1, 2000}, second{16, 1, 2000};
    OutlookRecordRead a = ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, first, settings);
    EXPECT_FALSE(a.Found);
    EXPECT_EQ(a.RecordNumber, 1);
    WriteOutlookRecord(dir.path(), "DUB", K::Ec1Month, a.RecordNumber, first, a.Slots);
    OutlookRecordRead b = ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, second, settings);
    EXPECT_EQ(b.RecordNumber, 2);
    Codes(b.Slots, 1, {2, 2, 5});
    WriteOutlookRecord(dir.path(), "DUB", K::Ec1Month, b.RecordNumber, second, b.Slots);
    Codes(a.Slots, 1, {5, 2, 2});
    WriteOutlookRecord(dir.path(), "DUB", K::Ec1Month, a.RecordNumber, first, a.Slots);

    // Two EC 1-month records of 36 characters each make 72: the rewrite of record 1 added nothing.
    EXPECT_EQ(dir.Read("OTLKEC1.DUB").size(), 72u);
    EXPECT_EQ(ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, first, settings).Slots[1].Code, 5);
    const OutlookRecordRead again =
        ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, second, settings);
    EXPECT_EQ(again.RecordNumber, 2);
    EXPECT_EQ(again.Slots[3].Code, 5);
    // Only two records exist, so record 4 would leave a gap, and the write is refused.
    EXPECT_THROW(WriteOutlookRecord(dir.path(), "DUB", K::Ec1Month, 4, second, b.Slots),
                 EBadCallIntErr);
}

// The file holds four pieces: a record with an unreadable date, a record for the sought date with
// a broken digit count, a good record for 16/1/2000, and a 20-character fragment. The read must
// skip the first, report the second, and fall back to default slots. Slot 1's code 7 is the
// default, not the 5 that was written.
TEST(OutlookFiles, DamagedRecordsReadAsDefaultsAndNameTheRecord) {
    TempDir dir;
    const ReferenceSettings settings;
    OutlookDates dates;
    dates.Ec1Month = {1, 1, 2000};
    KindSlots slots = BuildKindDefaults(K::Ec1Month, dates, settings);
    Codes(slots, 1, {5, 2, 2});
    std::string good = OutlookRecordText(K::Ec1Month, {16, 1, 2000}, slots);
    std::string damaged = OutlookRecordText(K::Ec1Month, dates.Ec1Month, slots);
    // Index 33 is column 34, since the messages count columns from 1.
    damaged[33] = 'x'; // the digit count
    std::string garbledDate = good;
    garbledDate[0] = '?';
    dir.Write("OTLKEC1.DUB", garbledDate + damaged + good + good.substr(0, 20));

    const OutlookRecordRead read =
        ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, dates.Ec1Month, settings);
    EXPECT_FALSE(read.Found);
    EXPECT_EQ(read.RecordNumber, 2); // the next save replaces the damaged record
    EXPECT_EQ(read.Problem, "OTLKEC1.DUB, record 2: column 34 holds no digit count");
    EXPECT_EQ(read.Slots[1].Code, 7);

    // A short record at the end is no record: a new date goes in its place.
    const OutlookRecordRead fresh =
        ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, {1, 2, 2000}, settings);
    // The fragment does not count as a record, and the record with the unreadable date is not
    // reused. Records whose date differs from the one sought raise no problem here.
    EXPECT_EQ(fresh.RecordNumber, 4);
    EXPECT_EQ(fresh.Problem, "");

    struct Bad {
        std::size_t column;
        char c;
        const char* problem;
    };
    // Each case first repairs the digit count, then breaks one column, counted from 1 as in the
    // message.
    for (const Bad& bad :
         {Bad{12, 'x', "OTLKEC1.DUB, record 1: columns 10-17 hold no number"},
          Bad{26, '0', "OTLKEC1.DUB, record 1: a reference year lies outside 1872..2127"},
          Bad{36, ' ', "OTLKEC1.DUB, record 1: the record does not end with a line end"}}) {
        std::string r = damaged;
        r[33] = '3';
        r[bad.column - 1] = bad.c;
        dir.Write("OTLKEC1.DUB", r);
        EXPECT_EQ(
            ReadOutlookRecord(dir.path(), "DUB", K::Ec1Month, dates.Ec1Month, settings).Problem,
            bad.problem);
    }
    // The kind 1 in-use flag must be 0 or 1.
    dates.Monthly = {1, 1, 2000};
    std::string monthly = OutlookRecordText(K::Yrla1To3Month, dates.Monthly,
                                            BuildKindDefaults(K::Yrla1To3Month, dates, settings));
    // Only the presence of a problem is checked here, not its wording.
    monthly[39] = '7';
    dir.Write("OTLKSETS.DUB", monthly);
    EXPECT_NE(
        ReadOutlookRecord(dir.path(), "DUB", K::Yrla1To3Month, dates.Monthly, settings).Problem,
        "");
}

// Changing characters 7 and 8 of an EC 3-month record leaves the read slots equal to the defaults,
// so those columns feed no slot.
TEST(OutlookFiles, Ec3CharactersBeyondTheSeasonSlotsChangeNothing) {
    TempDir dir;
    OutlookDates dates;
    dates.Ec3Month = {1, 3, 2000};
    const KindSlots defaults = BuildKindDefaults(K::Ec3Month, dates, ReferenceSettings{});
    std::string r = OutlookRecordText(K::Ec3Month, dates.Ec3Month, defaults);
    r[6] = 'z';
    r[7] = '@';
    dir.Write("OTLKEC3X.DUB", r);
    const OutlookRecordRead read =
        ReadOutlookRecord(dir.path(), "DUB", K::Ec3Month, dates.Ec3Month, {});
    EXPECT_TRUE(read.Found);
    EXPECT_EQ(read.Slots, defaults);
}

// Writes 250 consecutive days from 1 Jan 1999, newest first. The list must keep 200 entries in
// ascending day order. Day and month are shown padded to two characters.
TEST(OutlookFiles, ListingKeepsTheLast200DatesSorted) {
    TempDir dir;
    std::string content;
    OutlookDates dates;
    // 250 dates, newest first: the first 50 (the newest) drop out.
    for (int i = 249; i >= 0; --i) {
        const OutlookDate d = OutlookDateOf(TDate{TDate::Of(1, 1, 1999) + i});
        dates.Ec1Month = d;
        content += OutlookRecordText(K::Ec1Month, d, BuildKindDefaults(K::Ec1Month, dates, {}));
    }
    dir.Write("OTLKEC1.DUB", content);
    const auto list = ListExistingOutlooks(dir.path(), "DUB", KindNumber(K::Ec1Month));
    ASSERT_EQ(list.size(), 200u);
    EXPECT_EQ(list.front().Display, " 1/ 1/1999");
    EXPECT_EQ(list.front().Date, (OutlookDate{1, 1, 1999}));
    EXPECT_EQ(list.back().Display, "19/ 7/1999"); // day 200 of 1999
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_LT(DateOf(list[i - 1].Date).DayNumber, DateOf(list[i].Date).DayNumber);
    }

    // Only each line's leading month and year are used here. The empty line adds no entry. The
    // list is sorted although the file holds 7/1999 before 12/1998.
    dir.Write("OTLKSETS.DUB", " 71999...\r\n121998...\r\n\r\n");
    const auto monthly = ListExistingOutlooks(dir.path(), "DUB", 1);
    ASSERT_EQ(monthly.size(), 2u);
    EXPECT_EQ(monthly[0].Display, "12/1998");
    EXPECT_EQ(monthly[1].Display, " 7/1999");
    // A missing area file gives an empty list rather than an error.
    EXPECT_TRUE(ListExistingOutlooks(dir.path(), "XYZ", 2).empty());
    EXPECT_EQ(NoExistingOutlooksText(K::OldYrla6To10Day, "XYZ"),
              "There are no existing outlooks to choose from for this application.  File "
              "\"OTLKN610.XYZ\" is not "
              "present or is empty.");
    // Kind 9 is not a number the listing accepts. The thrown error's exact message is checked too.
    try {
        ListExistingOutlooks(dir.path(), "DUB", 9);
        ADD_FAILURE();
    } catch (const EBadCallIntErr& e) {
        EXPECT_STREQ(e.what(), "Call with Invalid Argument: Internal Error");
    }
}

TEST(OutlookFiles, UserStatements) {
    TempDir dir;
    KindSlots users;
    ProbStatement& s = users[2];
    s = {12, 1, 12, 28, 2, -2, -29, 0, 0, 333, 250};
    users[4] = s;
    users[4].Code = 0; // an empty position keeps nothing of its data
    WriteUserStatements(dir.path(), "DUB", users, 9);
    const std::string text = dir.Read("OTLKUSER.DUB");
    EXPECT_EQ(text.substr(0, 60), std::string(kEmptyUserStatementLine) + "\r\n");
    EXPECT_EQ(text.substr(60, 60),
              "12  1 12  -2 28  2         0       333       250 -29   0 3\r\n");
    UserStatementsRead read = ReadUserStatements(dir.path(), "DUB", 9);
    EXPECT_EQ(read.Problem, "");
    EXPECT_EQ(read.Statements[2], s);
    EXPECT_EQ(read.Statements[4], ProbStatement{});

    // Digit count 2, a bad line and missing lines.
    dir.Write("OTLKUSER.DUB", "3 1 1 5 31 3 0 33 50 -30 0 2\nxx\n4 40 1 5 31 3 0 33 50 -30 0 2\n");
    read = ReadUserStatements(dir.path(), "DUB", 9);
    EXPECT_EQ(read.Statements[1].UpperQuantProb, 330);
    EXPECT_EQ(read.Statements[1].Probability, 500);
    EXPECT_EQ(read.Statements[2], ProbStatement{});
    EXPECT_EQ(read.Statements[3], ProbStatement{});
    EXPECT_EQ(read.Problem,
              "OTLKUSER.DUB, line 2: not a statement\r\nOTLKUSER.DUB, line 3: not a statement");

    WriteUserStatements(dir.path(), "DUB", users, 0);
    EXPECT_FALSE(StudyFileExists(dir.path(), "OTLKUSER.DUB"));
    EXPECT_EQ(ReadUserStatements(dir.path(), "DUB", 9).Statements, KindSlots{});
}

} // namespace
} // namespace tessaret
