// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_files.h"

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "outlooks/outlook_dates_rules.h"

#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <utility>

namespace tessaret {

namespace {

using K = OutlookKind;

[[noreturn]] void BadCall() {
    throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
}

// Kinds 1 and 8 store month and year without a day, both in the key columns and in the date of a
// record.
bool IsMonthlyKind(K kind) {
    return kind == K::Yrla1To3Month || kind == K::Ec3Month;
}

// Codes the records store: "=" for the tercile kinds, "<=" and ">" for the
// most-probable-event kinds, each in use or not.
constexpr std::uint8_t kTEqual = 3, kPEqual = 13, kTEqualOff = 8, kPEqualOff = 18;
constexpr std::uint8_t kTAtMost = 2, kTMore = 5, kTAtMostOff = 7, kTMoreOff = 10;
constexpr std::uint8_t kPAtMost = 12, kPMore = 15, kPAtMostOff = 17, kPMoreOff = 20;

// A record that cannot be read; the text says what is wrong with it.
struct RecordDamage {
    std::string what;
};

// Columns of one record, numbered from 1 as the layouts give them.
class RecordColumns {
public:
    // Holds only a view. The record text must outlive this object.
    explicit RecordColumns(std::string_view record) : record_(record) {}

    int Int(std::size_t first, std::size_t last) const {
        int v = 0;
        // Columns run from first to last inclusive. A range past the record end, or text that is
        // not an integer after trimming, makes the record unreadable.
        if (last > record_.size() || !ParseInteger(Trim(Columns(record_, first, last)), v)) {
            throw RecordDamage{fmt::format("columns {}-{} hold no number", first, last)};
        }
        return v;
    }
    char Char(std::size_t column) const {
        if (column > record_.size()) {
            throw RecordDamage{fmt::format("column {} is missing", column)};
        }
        // Columns are 1-based, so column 1 is record_[0].
        return record_[column - 1];
    }
    // The digit count the record was written with.
    void ReadDigitCount(std::size_t column) {
        const char c = Char(column);
        if (c < '0' || c > '9') {
            throw RecordDamage{fmt::format("column {} holds no digit count", column)};
        }
        // Until this runs, Prob assumes three digits. Every case of SlotsFromRecord reads the
        // count before any probability.
        digits_ = c - '0';
    }
    // A probability of the record, rescaled to the current Digits.
    std::int32_t Prob(std::size_t first, std::size_t last) const {
        const int v = Int(first, last);
        // A stored probability must lie between 0 and 10^digits_. With 3 digits, 1000 is the
        // largest allowed.
        if (v < 0 || v > PowerOfTen(digits_)) {
            throw RecordDamage{fmt::format("columns {}-{} hold no probability", first, last)};
        }
        // The value is converted from the digit count it was saved with to the current one. A
        // record written with one count can therefore be read under another.
        return Rescale(v, digits_, Digits());
    }

private:
    std::string_view record_;
    int digits_ = 3;
};

class RecordBuilder {
public:
    RecordBuilder& Int(long long value, int width) {
        // A value wider than its columns would shift every later column. So it raises an internal
        // error rather than being written.
        const std::string t = IntW(value, width);
        if (static_cast<int>(t.size()) > width) {
            throw EInternalError(
                fmt::format("Outlook record: {} does not fit {} columns", value, width));
        }
        text_ += t;
        return *this;
    }
    RecordBuilder& Char(char c) {
        text_ += c;
        return *this;
    }
    RecordBuilder& Date(K kind, const OutlookDate& date) {
        if (!IsMonthlyKind(kind)) {
            // Dated kinds write DDMMYYYY. Monthly kinds write MMYYYY. These are the key columns
            // RecordDate reads back.
            Int(date.Day, 2);
        }
        return Int(date.Month, 2).Int(date.Year, 4);
    }
    RecordBuilder& Years(const ProbStatement& s) {
        return Int(OffsetToYear(s.RefBeginOffset), 4).Int(OffsetToYear(s.RefEndOffset), 4);
    }
    std::string Finish() {
        // Each record ends with the digit count of its probabilities, then CR LF. The length check
        // in OutlookRecordText counts these.
        text_ += static_cast<char>('0' + Digits());
        text_ += "\r\n";
        // Moves the text out, so one builder yields one record.
        return std::move(text_);
    }

private:
    std::string text_;
};

bool AnyInUse(const KindSlots& slots, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        // A tercile outlook counts as in use when any one of its slots is.
        if (InUse(slots[static_cast<std::size_t>(i)].Code)) {
            return true;
        }
    }
    return false;
}

// The number (1..count) of the first slot from `first` whose code is not
// `base`; 0 when all are.
int FirstDiffering(const KindSlots& slots, int first, int count, int base) {
    for (int i = 0; i < count; ++i) {
        if (slots[static_cast<std::size_t>(first + i)].Code != base) {
            return i + 1;
        }
    }
    return 0;
}

KindSlots& SetCodes(KindSlots& slots, int first, int count, std::uint8_t code) {
    for (int i = first; i < first + count; ++i) {
        slots[static_cast<std::size_t>(i)].Code = code;
    }
    return slots;
}

// Most-probable-event character of `count` slots from `first`: "0" + the
// first slot that is not "at most" when the variable is in use, "a" + the
// first slot not at its out-of-use code otherwise.
char EventCharacter(const KindSlots& slots, int first, int count, std::uint8_t more,
                    std::uint8_t atMost, std::uint8_t atMostOff) {
    const std::uint8_t c = slots[static_cast<std::size_t>(first)].Code;
    if (c == atMost || c == more) {
        // In use, the character is '0' plus the number of the slot raised to "more", or '0' when
        // every slot is "at most". Codes 2, 5, 2 give '2'.
        return static_cast<char>('0' + FirstDiffering(slots, first, count, atMost));
    }
    // Out of use, 'a' plus the slot that left the out-of-use "at most" code is written instead.
    // When none did, the character is 'a'.
    return static_cast<char>('a' + FirstDiffering(slots, first, count, atMostOff));
}

void ApplyEventCharacter(KindSlots& slots, char c, int first, int count, std::uint8_t more,
                         std::uint8_t atMost, std::uint8_t moreOff) {
    // Digits '0' to '0'+count restore the in-use codes, with at most one slot marked "more".
    if (c >= '0' && c <= '0' + count) {
        SetCodes(slots, first, count, atMost);
        if (c > '0') {
            slots[static_cast<std::size_t>(first + (c - '0') - 1)].Code = more;
        }
    } else if (c >= 'b' && c <= 'a' + count) {
        slots[static_cast<std::size_t>(first + (c - 'a') - 1)].Code = moreOff;
    }
}

// Old 6-10-day precipitation: three events or "no precipitation".
char Old610PrecipitationCharacter(const KindSlots& slots) {
    // Slot 1 decides the form: the three-way events, '9' for in-use "no precipitation", or the
    // out-of-use letters.
    const std::uint8_t c = slots[1].Code;
    if (c == kPAtMost || c == kPMore) {
        return static_cast<char>('0' + FirstDiffering(slots, 1, 3, kPAtMost));
    }
    if (c == kPEqual) {
        return '9';
    }
    if (c == kPAtMostOff || c == kPMoreOff) {
        return static_cast<char>('a' + FirstDiffering(slots, 1, 3, kPAtMostOff));
    }
    // Any other code, including the out-of-use "no precipitation", is written as 'g'.
    return 'g';
}

void ApplyOld610PrecipitationCharacter(KindSlots& slots, char c) {
    if (c == '9' || c == 'g') {
        // Precipitation at or below its minimum has probability one.
        slots[1].UpperQuantProb = 0;
        slots[1].Probability = Scale();
        slots[1].Code = c == '9' ? kPEqual : kPEqualOff;
        return;
    }
    ApplyEventCharacter(slots, c, 1, 3, kPMore, kPAtMost, kPMoreOff);
}

// EC 3-month season s: t + 4p over the first differing T and P slots.
char Ec3SeasonCharacter(const KindSlots& slots, int season) {
    const int t = 6 * season - 5;
    const std::uint8_t c = slots[static_cast<std::size_t>(t)].Code;
    // The first temperature slot decides whether the whole season, temperature and precipitation
    // alike, is in use.
    const bool inUse = c == kTAtMost || c == kTMore;
    const int tv = FirstDiffering(slots, t, 3, inUse ? kTAtMost : kTAtMostOff);
    const int pv = FirstDiffering(slots, t + 3, 3, inUse ? kPAtMost : kPAtMostOff);
    // The character packs both choices in base 4. T slot 2 and P slot 3 give '0'+14 in use or
    // 'a'+14 out of use. No choice gives '0' or 'a'.
    return static_cast<char>((inUse ? '0' : 'a') + tv + 4 * pv);
}

void ApplyEc3SeasonCharacter(KindSlots& slots, int season, char c) {
    const int t = 6 * season - 5;
    // The inverse of Ec3SeasonCharacter: v%4 names the T slot and v/4 names the P slot, with 0
    // meaning none.
    if (c >= '0' && c <= '0' + 15) {
        const int v = c - '0';
        SetCodes(slots, t, 3, kTAtMost);
        SetCodes(slots, t + 3, 3, kPAtMost);
        if (v % 4 != 0) {
            slots[static_cast<std::size_t>(t + v % 4 - 1)].Code = kTMore;
        }
        if (v / 4 != 0) {
            slots[static_cast<std::size_t>(t + 3 + v / 4 - 1)].Code = kPMore;
        }
    } else if (c >= 'a' && c <= 'a' + 15) {
        // Characters beyond "p" would name slots the season does not have.
        const int v = c - 'a';
        if (v % 4 > 0) {
            slots[static_cast<std::size_t>(t + v % 4 - 1)].Code = kTMoreOff;
        }
        if (v / 4 > 0) {
            slots[static_cast<std::size_t>(t + 3 + v / 4 - 1)].Code = kPMoreOff;
        }
    }
}

// The tercile kinds: in use means "=" on all four slots of an outlook.
void ApplyTercileOutlook(KindSlots& slots, int first, char flag) {
    // The flag column holds '1' for in use and '0' for out of use. Anything else makes the record
    // unreadable.
    if (flag != '0' && flag != '1') {
        throw RecordDamage{"the in-use flag is neither 0 nor 1"};
    }
    const bool inUse = flag == '1';
    // The first two slots of a tercile outlook are precipitation and the next two are temperature.
    SetCodes(slots, first, 2, inUse ? kPEqual : kPEqualOff);
    SetCodes(slots, first + 2, 2, inUse ? kTEqual : kTEqualOff);
}

// Reads the settings a record was saved with, builds the kind's defaults from
// them and applies the record's choices.
KindSlots SlotsFromRecord(K kind, std::string_view record, const OutlookDate& date,
                          ReferenceSettings s) {
    // Checking the CR LF ending first catches a record that was cut short or shifted.
    if (record.size() < 2 || record.substr(record.size() - 2) != "\r\n") {
        throw RecordDamage{"the record does not end with a line end"};
    }
    RecordColumns col(record);
    KindSlots slots;
    OutlookDates dates;
    // Only the date of `kind` is set. BuildKindDefaults reads no other date.
    DateOfKind(dates, kind) = date;
    // `s` is a copy. The record's own quantiles and years overwrite it before the build, so the
    // rebuilt periods and bands match the saved outlook.
    auto build = [&] {
        try {
            return BuildKindDefaults(kind, dates, s);
        } catch (const ERangeError&) {
            // A reference year out of range turns into record damage, so the caller falls back to
            // defaults instead of failing.
            throw RecordDamage{"a reference year lies outside 1872..2127"};
        }
    };
    switch (kind) {
    case K::Yrla1To3Month:
        col.ReadDigitCount(493);
        s.MonthlyLower = col.Prob(469, 476);
        s.MonthlyUpper = col.Prob(477, 484);
        s.Monthly = {col.Int(485, 488), col.Int(489, 492)};
        slots = build();
        for (int k = 1; k <= 14; ++k) {
            // Each outlook takes 33 columns: one flag plus four 8-column probabilities. The first
            // flag is column 7, just after the 6-column month key.
            const std::size_t at = 7 + 33 * static_cast<std::size_t>(k - 1);
            ApplyTercileOutlook(slots, 4 * k - 3, col.Char(at));
            for (std::size_t i = 0; i < 4; ++i) {
                // The stored probabilities replace the climatological ones the builder computed.
                slots[static_cast<std::size_t>(4 * k - 3) + i].Probability =
                    col.Prob(at + 1 + 8 * i, at + 8 + 8 * i);
            }
        }
        break;
    case K::OldYrla6To10Day:
        col.ReadDigitCount(67);
        s.Old6To10PLower = col.Prob(11, 18);
        s.Old6To10PUpper = col.Prob(19, 26);
        for (std::size_t i = 0; i < 4; ++i) {
            s.Old6To10T[i] = col.Prob(27 + 8 * i, 34 + 8 * i);
        }
        s.Old6To10 = {col.Int(59, 62), col.Int(63, 66)};
        slots = build();
        // Columns 9 and 10 hold the precipitation and temperature event characters. The
        // temperature events occupy slots 4 to 8.
        ApplyOld610PrecipitationCharacter(slots, col.Char(9));
        ApplyEventCharacter(slots, col.Char(10), 4, 5, kTMore, kTAtMost, kTMoreOff);
        break;
    case K::Yrla6To10Day:
    case K::Yrla8To14Day: {
        col.ReadDigitCount(66);
        const bool week2 = kind == K::Yrla8To14Day;
        (week2 ? s.Day8To14Lower : s.New6To10Lower) = col.Prob(42, 49);
        (week2 ? s.Day8To14Upper : s.New6To10Upper) = col.Prob(50, 57);
        (week2 ? s.Day8To14 : s.New6To10) = {col.Int(58, 61), col.Int(62, 65)};
        slots = build();
        ApplyTercileOutlook(slots, 1, col.Char(9));
        for (std::size_t i = 0; i < 4; ++i) {
            slots[1 + i].Probability = col.Prob(10 + 8 * i, 17 + 8 * i);
        }
        break;
    }
    case K::Ec1Month:
        col.ReadDigitCount(34);
        s.EcLower = col.Prob(10, 17);
        s.EcUpper = col.Prob(18, 25);
        s.EcTemperature = {col.Int(26, 29), col.Int(30, 33)};
        slots = build();
        ApplyEventCharacter(slots, col.Char(9), 1, 3, kTMore, kTAtMost, kTMoreOff);
        break;
    case K::Ec3Month:
        col.ReadDigitCount(43);
        s.EcLower = col.Prob(11, 18);
        s.EcUpper = col.Prob(19, 26);
        s.EcTemperature = {col.Int(27, 30), col.Int(31, 34)};
        s.EcPrecipitation = {col.Int(35, 38), col.Int(39, 42)};
        slots = build();
        for (int season = 1; season <= 4; ++season) {
            // The four season characters sit in columns 7 to 10, after the 6-column month key.
            ApplyEc3SeasonCharacter(slots, season, col.Char(static_cast<std::size_t>(6 + season)));
        }
        break;
    default:
        BadCall();
    }
    return slots;
}

// The date in the key columns of a record; nothing when they hold no numbers.
// The periods of an outlook reach at most two years past its date (the last
// 3-month outlook of kind 1 ends 14 months on); a record whose periods would
// leave the years a statement can hold names no usable date.
constexpr int kLatestRecordDateYear = kLastRecordYear - 2;

std::optional<OutlookDate> RecordDate(K kind, std::string_view record) {
    const RecordColumns col(record);
    OutlookDate date;
    try {
        if (IsMonthlyKind(kind)) {
            // Any damaged key column makes the record name no date, rather than stopping the read.
            date = OutlookDate{1, col.Int(1, 2), col.Int(3, 6)};
        } else {
            date = OutlookDate{col.Int(1, 2), col.Int(3, 4), col.Int(5, 8)};
        }
    } catch (const RecordDamage&) {
        return std::nullopt;
    }
    if (!IsValidDate(date.Day, date.Month, date.Year) || date.Year < kFirstRecordYear ||
        date.Year > kLatestRecordDateYear) {
        return std::nullopt;
    }
    return date;
}

bool SameDate(K kind, const OutlookDate& a, const OutlookDate& b) {
    // Monthly kinds match on month and year only.
    return a.Month == b.Month && a.Year == b.Year && (IsMonthlyKind(kind) || a.Day == b.Day);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool KindHasRecordFile(OutlookKind kind) {
    // Every kind with an outlook date has a record file, and no other kind does.
    return KindHasOutlookDate(kind);
}

// Records have fixed lengths, from the date key to the closing CR LF. Kind 1 is 6 + 14*33 + 16 + 8
// + 1 + 2 = 495 columns.
std::size_t RecordLength(OutlookKind kind) {
    switch (kind) {
    case K::Yrla1To3Month:
        return 495;
    case K::OldYrla6To10Day:
        return 69;
    case K::Yrla6To10Day:
    case K::Yrla8To14Day:
        return 68;
    case K::Ec1Month:
        return 36;
    case K::Ec3Month:
        return 45;
    default:
        BadCall();
    }
}

std::string OutlookFileName(OutlookKind kind, std::string_view area) {
    return AreaFileName(KindFileBase(kind), area);
}

OutlookRecordRead ReadOutlookRecord(const std::filesystem::path& dir, std::string_view area,
                                    OutlookKind kind, const OutlookDate& date,
                                    const ReferenceSettings& settings) {
    const std::size_t length = RecordLength(kind);
    const std::string name = OutlookFileName(kind, area);
    OutlookDates dates;
    DateOfKind(dates, kind) = date;
    OutlookRecordRead result;
    const auto content = ReadWholeFile(StudyFile(dir, name));
    // Integer division drops a trailing partial record. A missing file gives no records.
    const std::size_t count = content ? content->size() / length : 0;
    // With no match, the record number points one past the last record, so a later write appends.
    result.RecordNumber = static_cast<int>(count) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view record = std::string_view(*content).substr(i * length, length);
        const auto recordDate = RecordDate(kind, record);
        if (!recordDate || !SameDate(kind, *recordDate, date)) {
            continue;
        }
        // The first record with the matching date wins, whether or not it can be read.
        result.RecordNumber = static_cast<int>(i) + 1;
        try {
            result.Slots = SlotsFromRecord(kind, record, date, settings);
            result.Found = true;
            return result;
        } catch (const RecordDamage& damage) {
            result.Problem = fmt::format("{}, record {}: {}", name, i + 1, damage.what);
            // A damaged matching record keeps its record number, so a later write replaces it.
            // Meanwhile the defaults stand in for its slots.
            break;
        }
    }
    // Defaults are returned whenever no readable record matches. Found then stays false.
    result.Slots = BuildKindDefaults(kind, dates, settings);
    return result;
}

std::string OutlookRecordText(OutlookKind kind, const OutlookDate& date, const KindSlots& slots) {
    RecordBuilder b;
    b.Date(kind, date);
    switch (kind) {
    case K::Yrla1To3Month:
        for (int k = 1; k <= 14; ++k) {
            b.Char(AnyInUse(slots, 4 * k - 3, 4) ? '1' : '0');
            for (std::size_t i = 0; i < 4; ++i) {
                b.Int(slots[static_cast<std::size_t>(4 * k - 3) + i].Probability, 8);
            }
        }
        // Slot 1 is the band (0, lower] and slot 2 is (lower, upper]. Their bounds therefore give
        // the lower and upper quantiles.
        b.Int(slots[1].UpperQuantProb, 8).Int(slots[2].LowerQuantProb, 8).Years(slots[1]);
        break;
    case K::OldYrla6To10Day:
        b.Char(Old610PrecipitationCharacter(slots));
        b.Char(EventCharacter(slots, 4, 5, kTMore, kTAtMost, kTAtMostOff));
        // Slot 2 holds both precipitation quantiles even when slot 1 states
        // "no precipitation".
        b.Int(slots[2].LowerQuantProb, 8).Int(slots[2].UpperQuantProb, 8);
        for (std::size_t i = 4; i <= 7; ++i) {
            // Slots 4 to 7 end at t[0] to t[3], so their upper bounds recover the four temperature
            // quantiles.
            b.Int(slots[i].UpperQuantProb, 8);
        }
        b.Years(slots[1]);
        break;
    case K::Yrla6To10Day:
    case K::Yrla8To14Day:
        b.Char(AnyInUse(slots, 1, 4) ? '1' : '0');
        for (std::size_t i = 1; i <= 4; ++i) {
            b.Int(slots[i].Probability, 8);
        }
        b.Int(slots[1].UpperQuantProb, 8).Int(slots[2].LowerQuantProb, 8).Years(slots[1]);
        break;
    case K::Ec1Month:
        b.Char(EventCharacter(slots, 1, 3, kTMore, kTAtMost, kTAtMostOff));
        // The first two three-way bands end at the lower and upper quantiles.
        b.Int(slots[1].UpperQuantProb, 8).Int(slots[2].UpperQuantProb, 8).Years(slots[1]);
        break;
    case K::Ec3Month:
        for (int season = 1; season <= 4; ++season) {
            b.Char(Ec3SeasonCharacter(slots, season));
        }
        b.Int(slots[1].UpperQuantProb, 8)
            .Int(slots[2].UpperQuantProb, 8)
            .Years(slots[1])
            .Years(slots[4]);
        break;
    default:
        BadCall();
    }
    std::string record = b.Finish();
    // Catches any layout change that would break the fixed-length record positions used on
    // reading.
    if (record.size() != RecordLength(kind)) {
        throw EInternalError("Outlook record of the wrong length");
    }
    return record;
}

void WriteOutlookRecord(const std::filesystem::path& dir, std::string_view area, OutlookKind kind,
                        int recordNumber, const OutlookDate& date, const KindSlots& slots) {
    const std::string record = OutlookRecordText(kind, date, slots);
    const std::string name = OutlookFileName(kind, area);
    const auto path = StudyFile(dir, name);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // A missing file counts as size 0, so the only record number allowed is 1.
    const auto size = exists && !ec ? std::filesystem::file_size(path, ec) : 0;
    if (ec) {
        throw EFileError(fmt::format("{}: cannot be opened", name));
    }
    const auto count = static_cast<long long>(size / record.size());
    // The record number may name an existing record or the position just past the last one.
    // Nothing further is allowed, so the file never gets a gap.
    if (recordNumber < 1 || recordNumber > count + 1) {
        BadCall();
    }
    // Only a file that does not exist yet is created: an existing one is
    // never truncated, whatever keeps it from being opened.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), exists ? "r+b" : "w+b"));
    if (!file) {
        throw EFileError(fmt::format("{}: cannot be opened for writing", name));
    }
    // Records are fixed-length, so record n starts at (n-1) times the record length.
    const long offset = static_cast<long>(recordNumber - 1) * static_cast<long>(record.size());
    if (std::fseek(file.get(), offset, SEEK_SET) != 0 ||
        std::fwrite(record.data(), 1, record.size(), file.get()) != record.size() ||
        std::fflush(file.get()) != 0) {
        throw EFileError(fmt::format("{}, record {}: cannot be written", name, recordNumber));
    }
    // The file is closed explicitly so a close failure is reported. On an earlier throw the
    // unique_ptr closes it instead.
    if (std::fclose(file.release()) != 0) {
        throw EFileError(fmt::format("{}, record {}: cannot be written", name, recordNumber));
    }
}

std::vector<ExistingOutlook> ListExistingOutlooks(const std::filesystem::path& dir,
                                                  std::string_view area, int kindNumber) {
    // The kind is given by number and checked before KindFromNumber is called.
    if (kindNumber < 1 || kindNumber > kAgencyKindCount) {
        BadCall();
    }
    const K kind = KindFromNumber(kindNumber);
    const auto content = ReadWholeFile(StudyFile(dir, OutlookFileName(kind, area)));
    if (!content) {
        return {};
    }
    std::vector<std::string> lines = SplitLines(*content);
    // Only the last 200 lines are listed. Older outlooks drop out.
    if (lines.size() > 200) {
        lines.erase(lines.begin(), lines.end() - 200);
    }
    struct Entry {
        std::string key;
        ExistingOutlook outlook;
    };
    std::vector<Entry> entries;
    for (const auto& line : lines) {
        const auto date = RecordDate(kind, line);
        if (!date) {
            continue; // a blank or garbled line names no date
        }
        const std::string_view l(line);
        Entry e;
        if (kind == K::Yrla1To3Month || kind == K::Ec3Month) {
            // The key puts the year first, then the month, then for dated kinds the day, so text
            // comparison orders records by date.
            e.key = std::string(Columns(l, 3, 6)) + std::string(Columns(l, 1, 2));
            e.outlook.Display = std::string(Columns(l, 1, 2)) + "/" + std::string(Columns(l, 3, 6));
        } else {
            e.key = std::string(Columns(l, 5, 8)) + std::string(Columns(l, 3, 4)) +
                    std::string(Columns(l, 1, 2));
            e.outlook.Display = std::string(Columns(l, 1, 2)) + "/" +
                                std::string(Columns(l, 3, 4)) + "/" + std::string(Columns(l, 5, 8));
        }
        e.outlook.Date = *date;
        entries.push_back(std::move(e));
    }
    // Diminishing-gap insertion sort by key.
    const std::size_t n = entries.size();
    // The gap halves each pass down to 1. The last pass is a plain insertion sort, and records
    // with equal keys may come out in either order.
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            Entry moving = std::move(entries[i]);
            std::size_t j = i;
            while (j >= gap && entries[j - gap].key > moving.key) {
                entries[j] = std::move(entries[j - gap]);
                j -= gap;
            }
            entries[j] = std::move(moving);
        }
    }
    std::vector<ExistingOutlook> result;
    result.reserve(n);
    for (auto& e : entries) {
        result.push_back(std::move(e.outlook));
    }
    return result;
}

std::string NoExistingOutlooksText(OutlookKind kind, std::string_view area) {
    return "There are no existing outlooks to choose from for this application.  File \"" +
           OutlookFileName(kind, area) + "\" is not present or is empty.";
}

UserStatementsRead ReadUserStatements(const std::filesystem::path& dir, std::string_view area,
                                      int count) {
    if (count < 0 || count > kPositionCount) {
        BadCall();
    }
    const std::string name = OutlookFileName(K::UserStatements, area);
    UserStatementsRead result;
    const auto content = ReadWholeFile(StudyFile(dir, name));
    if (!content) {
        return result;
    }
    const std::vector<std::string> lines = SplitLines(*content);
    // Line i fills statement i. Statements past the end of the file, or past `count`, are left as
    // they were.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count) && i <= lines.size(); ++i) {
        std::vector<long long> v;
        std::string_view rest = lines[i - 1];
        bool numbers = true;
        while (numbers) {
            rest = Trim(rest);
            if (rest.empty()) {
                break;
            }
            // A token ends at the first space or tab, whichever comes first, or at the end of the
            // line when neither occurs.
            const auto end = std::min(rest.find(' '), rest.find('\t'));
            long long n = 0;
            // A token that is not a number stops the scan and marks the line invalid.
            numbers = ParseInteger(rest.substr(0, end), n);
            v.push_back(n);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        // Code, start day, month, year offset, end day, month, three
        // probabilities, reference offsets, digit count.
        auto in = [&](std::size_t k, long long lo, long long hi) {
            return v[k] >= lo && v[k] <= hi;
        };
        // The checks on v only run after the size check has passed, so indexing v is always in
        // bounds. The last field is the digit count, from 0 to 9.
        bool valid = numbers && v.size() == 12 && in(0, 0, 20) && in(11, 0, 9) &&
                     in(3, -128, 127) && in(9, -128, 127) && in(10, -128, 127);
        if (valid && v[0] != 0) {
            const long long one = PowerOfTen(static_cast<int>(v[11]));
            // Day, month and probability checks apply only to real statements. Probabilities must
            // lie between 0 and 10^digits.
            valid = in(1, 1, 31) && in(2, 1, 12) && in(4, 1, 31) && in(5, 1, 12) && in(6, 0, one) &&
                    in(7, 0, one) && in(8, 0, one);
        }
        if (!valid) {
            // Every bad line adds one problem, and problems after the first are separated by CR
            // LF.
            result.Problem += fmt::format("{}{}, line {}: not a statement",
                                          result.Problem.empty() ? "" : "\r\n", name, i);
            continue;
        }
        // Code 0 marks an empty position. It is valid but leaves the statement untouched.
        if (v[0] == 0) {
            continue;
        }
        const int digits = static_cast<int>(v[11]);
        ProbStatement& s = result.Statements[i];
        s.Code = static_cast<std::uint8_t>(v[0]);
        s.StartDay = static_cast<std::uint8_t>(v[1]);
        s.StartMonth = static_cast<std::uint8_t>(v[2]);
        s.YearOffset = static_cast<std::int8_t>(v[3]);
        s.EndDay = static_cast<std::uint8_t>(v[4]);
        s.EndMonth = static_cast<std::uint8_t>(v[5]);
        // Probabilities are rescaled from the digit count on the line to the current one.
        s.LowerQuantProb = Rescale(static_cast<std::int32_t>(v[6]), digits, Digits());
        s.UpperQuantProb = Rescale(static_cast<std::int32_t>(v[7]), digits, Digits());
        s.Probability = Rescale(static_cast<std::int32_t>(v[8]), digits, Digits());
        s.RefBeginOffset = static_cast<std::int8_t>(v[9]);
        s.RefEndOffset = static_cast<std::int8_t>(v[10]);
    }
    return result;
}

void WriteUserStatements(const std::filesystem::path& dir, std::string_view area,
                         const KindSlots& statements, int count) {
    if (count < 0 || count > kPositionCount) {
        BadCall();
    }
    const std::string name = OutlookFileName(K::UserStatements, area);
    if (count == 0) {
        // Nothing to keep: no file.
        DeleteStudyFile(dir, name);
        return;
    }
    CrlfText text;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        const ProbStatement& s = statements[i];
        if (!IsStatementCode(s.Code)) {
            // A position without a statement code still takes a line, so line i always stays
            // statement i.
            text.Line(kEmptyUserStatementLine);
            continue;
        }
        text.Line(IntW(s.Code, 2) + IntW(s.StartDay, 3) + IntW(s.StartMonth, 3) +
                  IntW(s.YearOffset, 4) + IntW(s.EndDay, 3) + IntW(s.EndMonth, 3) +
                  IntW(s.LowerQuantProb, 10) + IntW(s.UpperQuantProb, 10) +
                  IntW(s.Probability, 10) + IntW(s.RefBeginOffset, 4) + IntW(s.RefEndOffset, 4) +
                  IntW(Digits(), 2));
    }
    text.CommitTo(StudyFile(dir, name));
}

} // namespace tessaret
