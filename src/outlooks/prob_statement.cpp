// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/prob_statement.h"

#include "foundation/errors.h"

#include <array>
#include <fmt/format.h>

namespace tessaret {

const char* RelationText(Relation relation) {
    switch (relation) {
    case Relation::Less:
        return "<";
    case Relation::LessEqual:
        return "<=";
    case Relation::Equal:
        return "=";
    case Relation::GreaterEqual:
        return ">=";
    case Relation::Greater:
        return ">";
    }
    // A value outside the five enumerators falls through the switch and gets an empty string.
    return "";
}

std::int8_t YearToOffset(int year) {
    // 1872..2127 is exactly 2000 plus the int8 range -128..127. Example: 1999 gives offset -1.
    if (year < kFirstRecordYear || year > kLastRecordYear) {
        throw ERangeError(
            fmt::format("Year {} outside {}..{}", year, kFirstRecordYear, kLastRecordYear));
    }
    return static_cast<std::int8_t>(year - kBaseYear);
}

int PeriodStartYear(const ProbStatement& s) {
    return OffsetToYear(s.YearOffset);
}

int PeriodEndYear(const ProbStatement& s) {
    const int year = PeriodStartYear(s);
    // Example: start 1 Dec, end 28 Feb, offset 23. The end date compares before the start in 2023,
    // so the period ends in 2024.
    if (TDate::Of(s.EndDay, s.EndMonth, year) < TDate::Of(s.StartDay, s.StartMonth, year)) {
        return year + 1;
    }
    return year;
}

TDate PeriodStart(const ProbStatement& s) {
    TDate d;
    d.SetDate(s.StartDay, s.StartMonth, PeriodStartYear(s));
    return d;
}

TDate PeriodEnd(const ProbStatement& s) {
    TDate d;
    d.SetDate(s.EndDay, s.EndMonth, PeriodEndYear(s));
    return d;
}

int PeriodLength(const ProbStatement& s) {
    // Both ends are included. Example: 1 Dec 2023 to 28 Feb 2024 gives 31 + 31 + 28 = 90 days.
    return PeriodEnd(s).DayNumber - PeriodStart(s).DayNumber + 1;
}

void SetPeriod(ProbStatement& s, const TDate& first, const TDate& last) {
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    // Only the end day and month of `last` are stored; its year is dropped, and PeriodEndYear
    // later derives the end year from the dates.
    if (!first.GetDate(d1, m1, y1) || !last.GetDate(d2, m2, y2)) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    // The offset is computed before any field is written, so a year that cannot be held throws and
    // leaves `s` unchanged.
    const std::int8_t offset = YearToOffset(y1);
    s.StartDay = static_cast<std::uint8_t>(d1);
    s.StartMonth = static_cast<std::uint8_t>(m1);
    s.EndDay = static_cast<std::uint8_t>(d2);
    s.EndMonth = static_cast<std::uint8_t>(m2);
    s.YearOffset = offset;
}

namespace {

using ComponentBytes = std::array<std::int8_t, kEventComponentCount>;

void PutInt32(ComponentBytes& b, std::size_t at, std::int32_t v) {
    // Bytes are taken through unsigned shifts, least significant first, whatever the host byte
    // order. Example: 0x01020304 becomes bytes 04 03 02 01.
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::int8_t>(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu));
    }
}

std::int32_t GetInt32(const ComponentBytes& b, std::size_t at) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Reverses PutInt32: each byte is made unsigned first so sign extension cannot spill into
        // higher bits.
        u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

ComponentBytes ToBytes(const ProbStatement& s) {
    // Seven single-byte fields at 0..6, then three 4-byte integers at 7, 11 and 15, which gives
    // the 19 components.
    ComponentBytes b{};
    b[0] = static_cast<std::int8_t>(s.StartDay);
    b[1] = static_cast<std::int8_t>(s.StartMonth);
    b[2] = static_cast<std::int8_t>(s.EndDay);
    b[3] = static_cast<std::int8_t>(s.EndMonth);
    b[4] = s.YearOffset;
    b[5] = s.RefBeginOffset;
    b[6] = s.RefEndOffset;
    PutInt32(b, 7, s.LowerQuantProb);
    PutInt32(b, 11, s.UpperQuantProb);
    PutInt32(b, 15, s.Probability);
    return b;
}

void FromBytes(ProbStatement& s, const ComponentBytes& b) {
    s.StartDay = static_cast<std::uint8_t>(b[0]);
    s.StartMonth = static_cast<std::uint8_t>(b[1]);
    s.EndDay = static_cast<std::uint8_t>(b[2]);
    s.EndMonth = static_cast<std::uint8_t>(b[3]);
    s.YearOffset = b[4];
    s.RefBeginOffset = b[5];
    s.RefEndOffset = b[6];
    s.LowerQuantProb = GetInt32(b, 7);
    s.UpperQuantProb = GetInt32(b, 11);
    s.Probability = GetInt32(b, 15);
}

std::size_t ComponentIndex(int k) {
    // Turns component number 1..19 into index 0..18; anything else throws.
    if (k < 1 || k > kEventComponentCount) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    return static_cast<std::size_t>(k - 1);
}

} // namespace

std::int8_t EventComponent(const ProbStatement& s, int k) {
    return ToBytes(s)[ComponentIndex(k)];
}

void SetEventComponent(ProbStatement& s, int k, std::int8_t value) {
    // The whole record goes through the byte image and back, so one component can change one byte
    // inside an integer field. Example: k = 16 sets the lowest byte of Probability.
    ComponentBytes b = ToBytes(s);
    b[ComponentIndex(k)] = value;
    FromBytes(s, b);
}

void ClearEventComponents(ProbStatement& s) {
    // Zero bytes give zero in every field after Code, because Code is not part of the image.
    FromBytes(s, ComponentBytes{});
}

} // namespace tessaret
