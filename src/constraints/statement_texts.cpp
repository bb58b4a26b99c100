// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/statement_texts.h"

#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"

#include <fmt/format.h>
#include <initializer_list>

namespace tessaret {

namespace {

// The i-th (0-based) text of a list, or an empty text when i is outside it:
// slot numbers come from files and are not trusted to fit the tables.
std::string_view Nth(std::initializer_list<const char*> texts, int i) {
    // Builds the texts shown for constraints and the fixed-column line that stores a constraint.
    // Short labels, info texts, equation texts and dialog rows are built with CutText, so each is
    // cut to kShortTextLength after every step. StatementLine writes the storage line and
    // ParseStatementLine reads it back field by field. In that line each probability takes
    // Digits() + 2 columns, and the parser moves its columns by the same amount. A line written
    // under one digit setting is rejected when Digits() differs at read time. The helpers in the
    // unnamed namespace guard table lookups, force trailing zeros and read numeric fields,
    // throwing on bad input.
    if (i < 0 || i >= static_cast<int>(texts.size())) {
        return {};
    }
    return *(texts.begin() + i);
}

// Fixed-point text always keeps its trailing zeros in stored lines and
// column-addressed descriptions; the probability dialog may have switched
// them off for what it shows.
class KeepZerosScope {
public:
    // The flag is saved and forced on here and restored by the destructor, so it is restored even
    // if formatting throws. Copying is deleted, which prevents a second restore.
    KeepZerosScope() : saved_(SgnfDgts::KeepZeros) { SgnfDgts::KeepZeros = true; }
    ~KeepZerosScope() { SgnfDgts::KeepZeros = saved_; }
    KeepZerosScope(const KeepZerosScope&) = delete;
    KeepZerosScope& operator=(const KeepZerosScope&) = delete;

private:
    bool saved_;
};

// Three decimals of a probability: 0.333 gives "333".
std::string ThreeDecimals(std::int32_t value) {
    KeepZerosScope keep;
    // The value is rescaled to three decimals, then columns 3..5 of the width-5 text keep just the
    // three digits.
    return std::string(Columns(FixedToStr(Rescale(value, Digits(), 3), 3, 5), 3, 5));
}

std::string MonthNameOf(int day, int month, int year) {
    TExtDate d;
    // An invalid date yields "Err" instead of a month name, so a text is still built from bad
    // data.
    if (!d.SetDate(day, month, year)) {
        return "Err";
    }
    return d.MonthName();
}

// Two digits of the start year: 2005 gives "05", 1998 gives "98".
std::string ShortYear(std::int8_t offset) {
    // Negative offsets wrap by adding 100: -2 gives "98" and 5 gives "05".
    return fmt::format("{:02d}", offset >= 0 ? offset : offset + 100);
}

// "01Jan05": start day, month name, short year.
std::string StartDateText(const ProbStatement& s) {
    return fmt::format("{:02d}{}{}", s.StartDay,
                       MonthNameOf(s.StartDay, s.StartMonth, PeriodStartYear(s)),
                       ShortYear(s.YearOffset));
}

char VariableLetter(int code, bool upper) {
    // Codes 1..10 give T, 11..20 give P, and any other code, zero included, gives U.
    if (code >= 1 && code <= 10) {
        return upper ? 'T' : 't';
    }
    if (code >= 11 && code <= 20) {
        return upper ? 'P' : 'p';
    }
    return upper ? 'U' : 'u';
}

// Indexed by (code - 1) % 10: codes 1..5 and 11..15 take the plain forms, 6..10 and 16..20 the
// forms ending in "u". ParseStatementLine compares all three columns exactly, so the padding is
// part of the stored format.
const char* kRelationCodes[10] = {"<  ", "<= ", "=  ", ">= ", ">  ",
                                  "< u", "<=u", "= u", ">=u", "> u"};

std::string InfoTag(OutlookKind kind, int n, const ProbStatement& s) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
    case OutlookKind::Yrla6To10Day:
    case OutlookKind::Yrla8To14Day:
        // The tag depends only on whether the lower bound is nonzero.
        return s.LowerQuantProb != 0 ? "Hi" : "Lo";
    case OutlookKind::OldYrla6To10Day:
        if (n == 1 && s.UpperQuantProb == 0) {
            return "Ze";
        }
        return std::string(Nth({"Lo", "Nr", "Hi", "vL", "Lo", "Nr", "Hi", "vH"}, n - 1));
    case OutlookKind::YrlaEnsemble1Day:
    case OutlookKind::YrlaEnsembleMultiDay:
        // Four tags repeat for each outlook, so slot 5 has the same tag as slot 1.
        return std::string(Nth({".1", "25", "50", "1."}, (n - 1) % 4));
    case OutlookKind::Ec1Month:
        return std::string(Nth({"Lo", "Nr", "Hi"}, n - 1));
    case OutlookKind::Ec3Month:
        return std::string(Nth({"Lo", "Nr", "Hi"}, (n - 1) % 3));
    case OutlookKind::UserStatements:
        // The period length in four digits: 7 gives "0007d".
        return fmt::format("{:04d}d", PeriodLength(s));
    }
    return {};
}

// The probability as a row shows it: "1.00" for one, ".330" otherwise.
std::string RowProbability(std::int32_t p) {
    // Anything at or above Scale() shows as "1.00". Otherwise "." is followed by three decimals,
    // so 0.33 shows ".330".
    if (p >= Scale()) {
        return "1.00";
    }
    return "." + ThreeDecimals(p);
}

std::int16_t ReadSmall(std::string_view field) {
    int pos = 0;
    const std::int16_t v = ValSmallint(field, pos);
    // A nonzero pos from ValSmallint is taken as a failed parse.
    if (pos != 0) {
        throw ESgnfDgtsErr("Invalid String Format");
    }
    return v;
}

std::uint8_t ReadDayOrMonth(std::string_view field) {
    const std::int16_t v = ReadSmall(field);
    // Only the range 0..99 is checked here, not whether the day or month exists.
    if (v < 0 || v > 99) {
        throw ERangeError(fmt::format("Day or month {} out of range", v));
    }
    return static_cast<std::uint8_t>(v);
}

std::int8_t ReadYear(std::string_view field) {
    return YearToOffset(ReadSmall(field));
}

} // namespace

std::string PositionNumberText(int position) {
    // IntW right-aligns in three columns, the last two are kept, and a leading blank becomes 0. So
    // 7 gives "07", 42 gives "42", and 100 gives "00", which ParseStatementLine maps back to 100.
    std::string t = IntW(position, 3);
    t = t.substr(t.size() - 2);
    if (t[0] == ' ') {
        t[0] = '0';
    }
    return t;
}

std::string PositionLabel(const AgencyChoice& choice, int position) {
    const OutlookKind kind = KindOfPosition(choice, position);
    // The slot number within the position's outlook kind picks the suffix text.
    const int n = choice.PositionSlot[position];
    CutText t(kShortTextLength);
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        t += "YRLA 1-3m Otlk ";
        // The outlook number is (n - 1) / 4 + 1 and the suffix index is (n + 1) % 4: n = 1 gives
        // "01: lwr P", n = 3 gives "01: lwr T", n = 5 gives "02: lwr P".
        t += fmt::format("{:02d}", (n - 1) / 4 + 1);
        t += ": ";
        t += Nth({"lwr T", "upr T", "lwr P", "upr P"}, (n + 1) % 4);
        break;
    case OutlookKind::OldYrla6To10Day:
        t += "YRLA 6-10d Evnt ";
        t += Nth({"01: low P", "02: nor P", "03: hig P", "01: vlo T", "02: low T", "03: nor T",
                  "04: hig T", "05: vhi T"},
                 n - 1);
        break;
    case OutlookKind::Yrla6To10Day:
    case OutlookKind::Yrla8To14Day:
        t += kind == OutlookKind::Yrla6To10Day ? "YRLA 6-10d Otlk 01: " : "YRLA 8-14d Otlk 01: ";
        t += Nth({"lwr P", "upr P", "lwr T", "upr T"}, n - 1);
        break;
    case OutlookKind::YrlaEnsemble1Day:
        t += "YRLA En 1d Otlk ";
        t += fmt::format("{:02d}", (n - 1) / 4 + 1);
        t += ": ";
        t += Nth({"010 P", "025 P", "050 P", "100 P"}, (n - 1) % 4);
        break;
    case OutlookKind::YrlaEnsembleMultiDay:
        t += "YRLA En Ex Otlk ";
        // (n - 1) / 4 picks the period part and (n - 1) % 4 the quantile. Slots above 12 get an
        // empty period part from Nth.
        t += Nth({"5d1 ", "5d2 ", "7d2 "}, (n - 1) / 4);
        t += Nth({"010 P", "025 P", "050 P", "100 P"}, (n - 1) % 4);
        break;
    case OutlookKind::Ec1Month:
        t += "Env Can 1m Evnt 1: ";
        t += Nth({"low T", "nor T", "hig T"}, n - 1);
        break;
    case OutlookKind::Ec3Month:
        t += "Env Can 3m Evnt ";
        // Six events per outlook: n = 7 gives "2: low T".
        t += fmt::format("{}", (n - 1) / 6 + 1);
        t += ": ";
        t += Nth({"low T", "nor T", "hig T", "low P", "nor P", "hig P"}, (n - 1) % 6);
        break;
    case OutlookKind::UserStatements:
        t += "User-defined constraint ";
        t += fmt::format("{}", n);
        break;
    }
    return t.str();
}

std::string RelationMark(int code) {
    if (code < 1 || code > 20) {
        return {};
    }
    // Codes 1 and 6, or 11 and 16, share a mark, since only (code - 1) % 5 matters.
    return std::string(Nth({"<", "&<", "=", "&>", ">"}, (code - 1) % 5));
}

std::string InfoText(const AgencyChoice& choice, int position, const ProbStatement& s) {
    const OutlookKind kind = KindOfPosition(choice, position);
    const int n = choice.PositionSlot[position];
    CutText t(kShortTextLength);
    t += KindLabelCode(kind, n);
    t += " ";
    t += InfoTag(kind, n, s);
    // Codes 1..10 read as T and every other code as P, matching EquationText.
    t += s.Code >= 1 && s.Code <= 10 ? " T " : " P ";
    t += StartDateText(s);
    t += " ";
    t += RelationMark(s.Code);
    return t.str();
}

std::string EquationText(const ProbStatement& s) {
    // Equation texts know only two variables: anything but temperature reads as P.
    const bool temperature = s.Code >= 1 && s.Code <= 10;
    const std::string v = temperature ? "t" : "p";
    const std::string V = temperature ? "T" : "P";
    const std::string l = ThreeDecimals(s.LowerQuantProb);
    const std::string u = ThreeDecimals(s.UpperQuantProb);
    const int endYear = PeriodEndYear(s);

    // The base holds "P[", the lower variable and bound, "<", the upper variable, the start date,
    // "-" and the end day and month. Each case below decides how it ends.
    CutText base(kShortTextLength);
    base += "P[";
    base += v;
    base += l;
    base += "<";
    base += V;
    base += StartDateText(s);
    base += "-";
    base += fmt::format("{:02d}", s.EndDay);
    base += MonthNameOf(s.EndDay, s.EndMonth, endYear);

    CutText t(kShortTextLength);
    if (s.LowerQuantProb == s.UpperQuantProb) {
        t += "P[";
        // The base's first seven columns are "P[", the letter, three digits and "<". Columns 8..21
        // start at the upper variable letter, giving a text like "P[T01Jan05-31Mar=t333]".
        t += Columns(base.str(), 8, 21);
        t += "=";
        t += v;
        t += u;
        t += "]";
    } else if (s.UpperQuantProb < Scale()) {
        t += base.str();
        t += "<";
        t += v;
        t += u;
        t += "]";
    } else {
        t += base.str();
        t += "]";
    }
    t += RelationMark(s.Code);
    if (s.LowerQuantProb != s.UpperQuantProb && s.LowerQuantProb == 0) {
        // No lower bound: drop "t000<".
        CutText open(kShortTextLength);
        open += "P[";
        open += Columns(t.str(), 8, 29);
        return open.str();
    }
    return t.str();
}

std::string RowText(const AgencyChoice& choice, int position, const ProbStatement& s,
                    bool equationDisplay) {
    const bool inUse = InUse(s.Code);
    // An unused user-defined position gets a fixed placeholder row instead of statement texts.
    if (!inUse && KindOfPosition(choice, position) == OutlookKind::UserStatements) {
        return equationDisplay ? "P[x--<X-------------<x--] ????" : "User ----d X -------  ????";
    }
    CutText t(kShortTextLength);
    t += equationDisplay ? EquationText(s) : InfoText(choice, position, s);
    t += inUse ? RowProbability(s.Probability) : "????";
    return t.str();
}

std::string StatementLine(int lineNumber, const ProbStatement& s, std::string_view area,
                          int position) {
    KeepZerosScope keep;
    const int d = Digits();
    // With d = 3 the lower bound fills columns 12..16, and the separator puts a blank at column
    // 17, the column ParseStatementLine checks.
    const int w = d + 2;
    const char v = VariableLetter(s.Code, false);
    std::string relation = "  u";
    // Codes that fail IsStatementCode get "  u".
    if (IsStatementCode(s.Code)) {
        relation = kRelationCodes[(s.Code - 1) % 10];
    }
    CutText t(kStatementLineLength);
    t += IntW(lineNumber, 3);
    t += ") Prob[";
    t += std::string(1, v);
    t += FixedToStr(s.LowerQuantProb, d, w);
    t += s.LowerQuantProb == s.UpperQuantProb ? " = " : " < ";
    t += std::string(1, VariableLetter(s.Code, true));
    // The start date carries a four-digit year, the end date only day and month.
    t += fmt::format("{:02d}{:02d}{:04d}", s.StartDay, s.StartMonth, PeriodStartYear(s));
    t += "-";
    t += fmt::format("{:02d}{:02d}", s.EndDay, s.EndMonth);
    t += " <= ";
    t += std::string(1, v);
    t += FixedToStr(s.UpperQuantProb, d, w);
    t += "] ";
    t += relation;
    t += FixedToStr(s.Probability, d, w);
    t += " (";
    t += fmt::format("{:04d}", OffsetToYear(s.RefBeginOffset));
    t += "-";
    t += fmt::format("{:04d}", OffsetToYear(s.RefEndOffset));
    t += "; ";
    // The area name fills three columns, so a code of one or two characters
    // keeps "#" and the position where every reader looks for them. Columns
    // are bytes: fmt's width would count a multi-byte character as one.
    std::string areaField(area);
    if (areaField.size() < 3) {
        areaField.append(3 - areaField.size(), ' ');
    }
    t += areaField;
    t += "#";
    t += PositionNumberText(position);
    t += ")";
    return t.str();
}

ParsedStatementLine ParseStatementLine(std::string_view text) {
    const int d = Digits();
    // Every field after a probability moves right by one column for each
    // digit beyond three.
    const int s = d - 3;
    const auto col = [&](int first, int last) {
        return Columns(text, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
    };

    int blank = 0;
    // The first blank among columns 12..23 ends the lower bound. It must fall at column d + 14, so
    // a line from another digit setting fails before any field is read.
    for (int c = 12; c <= 23; ++c) {
        if (static_cast<std::size_t>(c) <= text.size() &&
            text[static_cast<std::size_t>(c - 1)] == ' ') {
            blank = c;
            break;
        }
    }
    if (blank == 0 || blank - 14 != d) {
        throw ESgnfDgtsErr("String incompatable with internal number of digits!");
    }
    // The "#" column is 3d + 61: 70 for d = 3, 73 for d = 4.
    const auto hash = static_cast<std::size_t>(3 * d + 61);
    if (text.size() < hash || text[hash - 1] != '#') {
        throw ESgnfDgtsErr("String format corrupt (1)!");
    }

    ParsedStatementLine r;
    r.LineNumber = ReadSmall(col(1, 3));
    const std::int16_t position = ReadSmall(col(71 + 3 * s, 72 + 3 * s));
    if (position < 0 || position > 99) {
        throw ESgnfDgtsErr("Invalid String Format");
    }
    // "00", which StatementLine writes for position 100, maps back to 100.
    r.Position = position == 0 ? 100 : position;

    ProbStatement& st = r.Statement;
    const std::string_view relation = col(46 + 2 * s, 48 + 2 * s);
    int relationIndex = -1;
    for (int i = 0; i < 10; ++i) {
        if (relation == kRelationCodes[i]) {
            relationIndex = i;
            break;
        }
    }
    // Column 11 holds the lower variable letter. "t" and "p" need one of the ten relation codes
    // and give codes 1..10 or 11..20. Any other letter gives code 0 without a relation check.
    const std::string_view letter = col(11, 11);
    if (letter == "t") {
        if (relationIndex < 0) {
            throw ESgnfDgtsErr("String format corrupt (2)!");
        }
        st.Code = static_cast<std::uint8_t>(1 + relationIndex);
    } else if (letter == "p") {
        if (relationIndex < 0) {
            throw ESgnfDgtsErr("String format corrupt (3)!");
        }
        st.Code = static_cast<std::uint8_t>(11 + relationIndex);
    } else {
        st.Code = 0;
    }

    // With d = 3 (s = 0): start day 21..22, start month 23..24, year 25..28, end day 30..31, end
    // month 32..33, reference years 56..59 and 61..64.
    st.StartDay = ReadDayOrMonth(col(21 + s, 22 + s));
    st.StartMonth = ReadDayOrMonth(col(23 + s, 24 + s));
    st.YearOffset = ReadYear(col(25 + s, 28 + s));
    st.EndDay = ReadDayOrMonth(col(30 + s, 31 + s));
    st.EndMonth = ReadDayOrMonth(col(32 + s, 33 + s));
    st.RefBeginOffset = ReadYear(col(56 + 3 * s, 59 + 3 * s));
    st.RefEndOffset = ReadYear(col(61 + 3 * s, 64 + 3 * s));

    // Each probability spans d + 2 columns: the lower bound is 12..d + 13, the upper bound 39 +
    // s..43 + 2s, so 40..45 for d = 4.
    st.LowerQuantProb = StrToFixed(col(12, 11 + d + 2), d);
    st.UpperQuantProb = StrToFixed(col(39 + s, 43 + 2 * s), d);
    st.Probability = StrToFixed(col(49 + 2 * s, 53 + 3 * s), d);

    // Trimming removes the blanks StatementLine pads short area names with.
    r.Area = std::string(Trim(col(67 + 3 * s, 69 + 3 * s)));
    return r;
}

} // namespace tessaret
