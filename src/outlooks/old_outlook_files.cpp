// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/old_outlook_files.h"

#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <system_error>

namespace tessaret {

namespace {

// Both record lengths include the closing CR LF. The new record is 6 + 14 × (1 + 2 × 16) = 468
// bytes, plus the 27-byte fixed tail added in ConvertMonthlyRecord.
constexpr std::size_t kOldMonthlyLength = 190;
constexpr std::size_t kNewMonthlyLength = 495;
constexpr std::size_t kOldEc3Length = 34;
constexpr std::size_t kNewEc3Length = 45;

void Report(IMessageBox& messages, const char* caption, const std::string& text, Symbol symbol) {
    messages.Show(kConversionDialogKey, caption, text, symbol, Buttons::OK);
}

// Reads the two columns starting at `column`; nothing when they do not parse as an integer after
// trimming.
std::optional<int> TwoDigits(std::string_view record, std::size_t column) {
    int v = 0;
    if (!ParseInteger(Trim(Columns(record, column, column + 1)), v)) {
        return std::nullopt;
    }
    return v;
}

// One old 190-byte record as a new 495-byte record; nothing when a
// percentage cannot be read.
std::optional<std::string> ConvertMonthlyRecord(std::string_view old) {
    // The first 6 bytes are copied unchanged. Then 14 blocks of 9 columns start at columns 7, 16,
    // ..., 124. Each block has a lead character, then a below and an above pair for precipitation,
    // then the same for temperature.
    std::string record(old.substr(0, 6));
    for (std::size_t k = 0; k < 14; ++k) {
        const std::size_t block = 7 + 9 * k;
        record += old[block - 1];
        for (std::size_t pair = 0; pair < 2; ++pair) { // precipitation, then temperature
            const auto below = TwoDigits(old, block + 1 + 4 * pair);
            const auto above = TwoDigits(old, block + 3 + 4 * pair);
            if (!below || !above) {
                return std::nullopt;
            }
            const ThousandthsPair p = ConvertPercentagePair(*below, *above);
            // Each percentage pair becomes two 8-wide fields of thousandths.
            record += IntW(p.Lower, 8) + IntW(p.Upper, 8);
        }
    }
    // The same tail is added to every record. It brings the record to exactly kNewMonthlyLength
    // bytes.
    record += "     333     667196119903\r\n";
    return record;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

} // namespace

ThousandthsPair ConvertPercentagePair(int below, int above) {
    // Each excess is measured from 33 %, so below 33 and above 33 give 0, 0, 0, and none of the
    // branches below changes the default 333/333.
    const int eA = below - 33;
    const int eN = 66 - below - above; // the normal percentage minus 34
    const int eB = above - 33;
    ThousandthsPair r;
    // When normal leads and above is at least as large, the above case wins. For below 20 and
    // above 50: eA -13, eN -4, eB 17, giving 163/503. For below 20 and above 20, normal dominates:
    // 333 - 130 gives 203/203.
    if (eN > eA) {
        if (eB >= eN) {
            r = {333 - 10 * eB, 333 + 10 * eB};
        } else {
            r.Lower = r.Upper = 333 - (10 * eN) / 2;
        }
    } else if (eB < eN || eB < eA) {
        r = {333 + 10 * eA, 333 - 10 * eA};
    } else if (eB > eA) {
        r = {333 - 10 * eB, 333 + 10 * eB};
    }
    // A tail of 67 % or more has no probability a tercile outlook can state;
    // keep what is left within 0..1.
    r.Lower = std::clamp(r.Lower, 0, 1000);
    // For below 80 and above 10 the upper tail becomes 333 - 470 = -137 and is clamped to 0.
    r.Upper = std::clamp(r.Upper, 0, 1000);
    return r;
}

bool ConvertOldMonthlyFile(const std::filesystem::path& dir, std::string_view area,
                           IMessageBox& messages) {
    const std::string setsName = "OTLKSETS." + std::string(area);
    const std::string oldName = "OTLKSOLD." + std::string(area);
    const std::string newName = "OTLKSNEW." + std::string(area);
    const std::string failure = "Unable to convert " + setsName + "!";
    const auto setsPath = StudyFile(dir, setsName);
    const auto content = ReadWholeFile(setsPath);
    if (!content) {
        Report(messages, "Conversion Failure", failure, Symbol::StopHand);
        return false;
    }
    // A file that lacks CR LF at byte 190, or is shorter than one old record, is treated as
    // already converted. That case returns false, so it is not counted as converted.
    if (content->size() < kOldMonthlyLength ||
        content->compare(kOldMonthlyLength - 2, 2, "\r\n") != 0) {
        Report(messages, "Conversion Unnecessary", setsName + " file is already in proper format",
               Symbol::Information);
        return false;
    }
    std::string converted;
    // Trailing bytes beyond a whole number of 190-byte records are dropped.
    const std::size_t count = content->size() / kOldMonthlyLength;
    converted.reserve(count * kNewMonthlyLength);
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = ConvertMonthlyRecord(
            std::string_view(*content).substr(i * kOldMonthlyLength, kOldMonthlyLength));
        if (!record) {
            Report(messages, "Conversion Failure", failure, Symbol::StopHand);
            return false;
        }
        converted += *record;
    }
    // Steps are ordered so that a failure never leaves the area without its OTLKSETS file. The new
    // file is written under its own name first. Then any OTLKSOLD file is removed so the rename to
    // it can succeed, and only then is the original moved aside.
    const auto newPath = dir / newName;
    DeleteStudyFile(dir, newName);
    if (!WriteFileAtomically(newPath, converted)) {
        Report(messages, "Conversion Failure", failure, Symbol::StopHand);
        return false;
    }
    DeleteStudyFile(dir, oldName);
    const auto oldPath = dir / oldName;
    // If the original cannot be moved aside, the written OTLKSNEW file is removed and OTLKSETS
    // stays as it was.
    if (!Rename(setsPath, oldPath)) {
        DeleteStudyFile(dir, newName);
        Report(messages, "Conversion Failure", failure, Symbol::StopHand);
        return false;
    }
    // If the new file cannot take the OTLKSETS name, the original is renamed back.
    if (!Rename(newPath, dir / setsName)) {
        Rename(oldPath, setsPath);
        Report(messages, "Conversion Failure", failure, Symbol::StopHand);
        return false;
    }
    Report(messages, "Conversion Successful",
           "New " + setsName + " created and old file renamed to " + oldName + ".",
           Symbol::Information);
    return true;
}

bool ConvertOldEc3File(const std::filesystem::path& dir, std::string_view area,
                       int precipitationRefBegin, int precipitationRefEnd, IMessageBox& messages) {
    const std::string oldName = "OTLKEC3." + std::string(area);
    const std::string newName = "OTLKEC3X." + std::string(area);
    const auto content = ReadWholeFile(StudyFile(dir, oldName));
    // A missing file or one shorter than 34 bytes gives no records and is reported as a failure.
    const std::size_t count = content ? content->size() / kOldEc3Length : 0;
    if (count == 0) {
        Report(messages, "Conversion Failure",
               "Unable to convert " + oldName + " into " + newName + "!", Symbol::StopHand);
        return false;
    }
    const std::string years = IntW(precipitationRefBegin, 4) + IntW(precipitationRefEnd, 4);
    std::string converted;
    converted.reserve(count * kNewEc3Length);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view old =
            std::string_view(*content).substr(i * kOldEc3Length, kOldEc3Length);
        // The old season becomes season 1; the three later seasons are not in
        // use and name no event.
        converted.append(old.substr(0, 7))
            .append("aaa")
            .append(old.substr(7, 24))
            .append(years)
            .append(old.substr(31, 3));
    }
    // The years must fill exactly eight columns for the records to be 45 bytes long. Otherwise
    // nothing is written.
    if (years.size() != 8 || !WriteFileAtomically(StudyFile(dir, newName), converted)) {
        Report(messages, "Conversion Failure",
               "Unable to convert " + oldName + " into " + newName + "!", Symbol::StopHand);
        return false;
    }
    Report(messages, "Conversion Successful", "New " + newName + " created!", Symbol::Information);
    return true;
}

namespace {

// Asks first, then converts the file of every area that has a `base` file.
template <typename Convert>
std::vector<std::string> ConvertAll(const std::filesystem::path& dir, IMessageBox& messages,
                                    const char* question, std::string_view base,
                                    const char* nothingToDo, Convert convert) {
    std::vector<std::string> converted;
    // Any answer but Yes converts nothing and shows nothing more.
    if (messages.Show(kConversionDialogKey, "Instructions", question, Symbol::Question,
                      Buttons::YesNo) != Result::Yes) {
        return converted;
    }
    const auto areas = AreasWithFiles(dir, {base});
    // The empty case only shows the message; the loop then does nothing, so the result is empty.
    if (areas.empty()) {
        Report(messages, "Nothing To Do", nothingToDo, Symbol::Information);
    }
    for (const auto& area : areas) {
        // Only areas whose conversion returned true are listed. Failed and already-converted files
        // are left out; each has shown its own message.
        if (convert(area)) {
            converted.push_back(area);
        }
    }
    return converted;
}

} // namespace

std::vector<std::string> ConvertAllOldMonthlyFiles(const std::filesystem::path& dir,
                                                   IMessageBox& messages) {
    // The lambda passes the same directory and message box to each single-file conversion.
    return ConvertAll(
        dir, messages,
        "This will read all files, OTLKSETS.???, and for each that has old YRLA 1 and 3-mo data, "
        "will "
        "write a new file for this program (renaming old to OTLKSOLD.??? and overwriting existing, "
        "if "
        "any).\r\rProceed?",
        "OTLKSETS", "There were no files, OTLKSETS.???, in the current directory to convert.",
        [&](const std::string& area) { return ConvertOldMonthlyFile(dir, area, messages); });
}

std::vector<std::string> ConvertAllOldEc3Files(const std::filesystem::path& dir,
                                               int precipitationRefBegin, int precipitationRefEnd,
                                               IMessageBox& messages) {
    return ConvertAll(
        dir, messages,
        "This will read all files, OTLKEC3.??? (old EC 3-mo data), and write corresponding files, "
        "OTLKEC3X.??? used by this program (overwriting existing if any).\r\rProceed?",
        "OTLKEC3", "There are no files, OTLKEC3.???, in the current directory to convert.",
        [&](const std::string& area) {
            // The same reference years are used for every area's file.
            return ConvertOldEc3File(dir, area, precipitationRefBegin, precipitationRefEnd,
                                     messages);
        });
}

} // namespace tessaret
