// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook set files of an area: one fixed-length text record per outlook
// date for each agency kind with an entry dialog (1, 2, 3, 4, 7, 8), the list
// of the dates a file holds, and the user statement file.
//
// API overview
//   KindHasRecordFile / RecordLength / OutlookFileName   which kinds, how long, which file
//   ReadOutlookRecord      the slots of one outlook date and its record number
//   WriteOutlookRecord     one record at a record number (one past the end appends)
//   OutlookRecordText      the record a kind's slots are written as
//   ListExistingOutlooks   the dates of the last 200 records, sorted
//   ReadUserStatements / WriteUserStatements   "OTLKUSER." + area
//
// Records are written in place one at a time; every record carries the digit
// count it was written with, and its probabilities are rescaled to the
// current Digits when read.
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// Kinds 1, 2, 3, 4, 7 and 8.
bool KindHasRecordFile(OutlookKind kind);
// Bytes per record, CR LF included (495, 69, 68, 68, 36, 45); EBadCallIntErr
// for a kind without a record file.
std::size_t RecordLength(OutlookKind kind);
// File base + "." + area ("OTLKSETS.DUB").
std::string OutlookFileName(OutlookKind kind, std::string_view area);

struct OutlookRecordRead {
    KindSlots Slots;
    // The record holding the date, or one past the last record.
    int RecordNumber = 1;
    bool Found = false;
    // Set when the record of the date is damaged: it names the file and the
    // record. The slots then hold the defaults of the current settings, and
    // the record number still points at the damaged record so that the next
    // save replaces it.
    std::string Problem;
};

// The slots of the outlook dated `date`. A record found for the date brings
// its own quantile probabilities and reference years; otherwise the slots are
// built from `settings` and stay out of use. A missing or unreadable file
// reads as empty.
OutlookRecordRead ReadOutlookRecord(const std::filesystem::path& dir, std::string_view area,
                                    OutlookKind kind, const OutlookDate& date,
                                    const ReferenceSettings& settings);

// Writes the record of `date` from `slots` at `recordNumber` (1 .. record
// count + 1), creating the file when needed. Throws EFileError naming the file
// on failure and EBadCallIntErr for a record number outside that range.
void WriteOutlookRecord(const std::filesystem::path& dir, std::string_view area, OutlookKind kind,
                        int recordNumber, const OutlookDate& date, const KindSlots& slots);

// The record (CR LF included) of `slots` for `date` with the current Digits.
// Throws EInternalError when a value does not fit its columns.
std::string OutlookRecordText(OutlookKind kind, const OutlookDate& date, const KindSlots& slots);

struct ExistingOutlook {
    std::string Display; // " 7/1999" or " 1/ 7/1996", as the pick box shows it
    OutlookDate Date;
};

// The outlook dates of the kind's file (kind number 1..8): the last 200 lines,
// sorted by date. A missing or empty file gives none. A kind outside 1..8
// raises EBadCallIntErr "Call with Invalid Argument: Internal Error".
std::vector<ExistingOutlook> ListExistingOutlooks(const std::filesystem::path& dir,
                                                  std::string_view area, int kindNumber);

// The notice shown when a kind's file holds no outlooks to pick from.
inline constexpr const char* kNoExistingOutlooksTitle = "Outlooks File Absent";
std::string NoExistingOutlooksText(OutlookKind kind, std::string_view area);

// The user statements of an area: one line per user position.
struct UserStatementsRead {
    KindSlots Statements; // 1..count; empty statements where nothing was read
    // Lines that could not be read, each naming the file and line; those
    // statements are left empty.
    std::string Problem;
};
UserStatementsRead ReadUserStatements(const std::filesystem::path& dir, std::string_view area,
                                      int count);
// Rewrites the whole file with `count` lines. Throws EFileError on failure.
void WriteUserStatements(const std::filesystem::path& dir, std::string_view area,
                         const KindSlots& statements, int count);
// The line written for a user position that holds no statement.
inline constexpr const char* kEmptyUserStatementLine =
    "00 00 00 000 00 00 000000000 000000000 000000000 000 000 0";

} // namespace tessaret
