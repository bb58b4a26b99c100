// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/statement_texts.h"
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

ProbStatement Statement(int code, int d1, int m1, int year, int d2, int m2, int lower, int upper,
                        int p, int refBegin = 1971, int refEnd = 2000) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = static_cast<std::uint8_t>(d1);
    s.StartMonth = static_cast<std::uint8_t>(m1);
    s.YearOffset = YearToOffset(year);
    s.EndDay = static_cast<std::uint8_t>(d2);
    s.EndMonth = static_cast<std::uint8_t>(m2);
    s.RefBeginOffset = YearToOffset(refBegin);
    s.RefEndOffset = YearToOffset(refEnd);
    // Bounds and probability are thousandths: 333 prints as "t333" in equations and "t0.333" in
    // stored lines.
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = p;
    return s;
}

// Kinds 2, 5 and 6 hold no positions in the factory choice.
AgencyChoice ChoiceWithEnsembles() {
    AgencyChoice c;
    // Each position's slot restarts at 1 after every nonzero end in this table. So positions 1-8
    // get slots 1-8, 9-44 get 1-36, 45-56 get 1-12 and 57-100 get 1-44. For example, position 14
    // is slot 6 and position 53 is slot 9, as the trailing comments in the label cases note.
    c.KindEnd = {0, 0, 8, 8, 8, 44, 56, 56, 56, 100};
    for (int p = 1; p <= 8; ++p) {
        c.PositionSlot[p] = static_cast<std::uint8_t>(p);
    }
    for (int p = 9; p <= 44; ++p) {
        c.PositionSlot[p] = static_cast<std::uint8_t>(p - 8);
    }
    for (int p = 45; p <= 56; ++p) {
        c.PositionSlot[p] = static_cast<std::uint8_t>(p - 44);
    }
    for (int p = 57; p <= 100; ++p) {
        c.PositionSlot[p] = static_cast<std::uint8_t>(p - 56);
    }
    return c;
}

// Position numbers keep two digits, zero-padded, and 100 shows as "00", as it also does after "#"
// in stored lines.
TEST(PositionTexts, NumbersAndLabels) {
    EXPECT_EQ(PositionNumberText(1), "01");
    EXPECT_EQ(PositionNumberText(7), "07");
    EXPECT_EQ(PositionNumberText(99), "99");
    EXPECT_EQ(PositionNumberText(100), "00");

    const AgencyChoice f = AgencyChoice::FactoryDefaults();
    const AgencyChoice e = ChoiceWithEnsembles();
    struct Case {
        const AgencyChoice& choice;
        int position;
        const char* label;
    } cases[] = {
        {f, 1, "YRLA 1-3m Otlk 01: lwr T"},                                         // slot 3
        {f, 8, "YRLA 1-3m Otlk 02: upr P"},                                         // slot 6
        {f, 56, "YRLA 1-3m Otlk 14: upr P"},                                        // slot 54
        {f, 57, "YRLA 6-10d Otlk 01: lwr T"},                                       // slot 3
        {f, 64, "YRLA 8-14d Otlk 01: upr P"},                                       // slot 2
        {f, 66, "Env Can 1m Evnt 1: nor T"},   {f, 77, "Env Can 3m Evnt 2: low P"}, // slot 10
        {f, 100, "User-defined constraint 9"}, {e, 1, "YRLA 6-10d Evnt 01: low P"},
        {e, 8, "YRLA 6-10d Evnt 05: vhi T"},   {e, 14, "YRLA En 1d Otlk 02: 025 P"}, // slot 6
        {e, 53, "YRLA En Ex Otlk 7d2 010 P"},                                        // slot 9
    };
    // The same position gives different labels under the two choices: position 1 is "YRLA 1-3m
    // Otlk 01" in the factory choice but "YRLA 6-10d Evnt 01" in the ensemble one. The label
    // therefore depends on the choice's layout and not only on the position.
    for (const auto& c : cases) {
        EXPECT_EQ(PositionLabel(c.choice, c.position), c.label);
    }
}

// Some tags come from the period's length in days, counted inclusively. 1 Jan to 2 Apr 2005 is
// 31+28+31+2 = 92, giving "User 0092d". 1 Dec 1998 to 28 Feb 1999 is 31+31+28 = 90, giving
// "0090d". The relation suffix follows the code: code 1 gives "<", code 2 gives "&<", and code 0
// gives nothing.
TEST(InfoTexts, NameTagVariableDateAndRelation) {
    const AgencyChoice f = AgencyChoice::FactoryDefaults();
    const AgencyChoice e = ChoiceWithEnsembles();
    struct Case {
        const AgencyChoice& choice;
        int position;
        ProbStatement s;
        const char* text;
    } cases[] = {
        {f, 1, Statement(1, 1, 1, 2005, 31, 1, 0, 333, 330), "YRLA 1m Lo T 01Jan05 <"},
        {f, 6, Statement(13, 1, 2, 2005, 30, 4, 667, 1000, 330), "YRLA 3m Hi P 01Feb05 ="},
        {f, 92, Statement(2, 1, 1, 2005, 2, 4, 0, 333, 330), "User 0092d T 01Jan05 &<"},
        {f, 92, Statement(14, 1, 12, 1998, 28, 2, 0, 333, 330), "User 0090d P 01Dec98 &>"},
        {f, 69, Statement(9, 1, 3, 2005, 31, 5, 333, 667, 330), "EnCa 3m Nr T 01Mar05 &>"},
        {e, 1, Statement(13, 1, 7, 2005, 5, 7, 0, 0, 1000), "oYRL 5d Ze P 01Jul05 ="},
        {e, 1, Statement(12, 1, 7, 2005, 5, 7, 0, 333, 333), "oYRL 5d Lo P 01Jul05 &<"},
        {e, 4, Statement(5, 1, 7, 2005, 5, 7, 0, 100, 100), "oYRL 5d vL T 01Jul05 >"},
        {e, 14, Statement(11, 1, 7, 2005, 1, 7, 0, 0, 0), "YRLA d2 25 P 01Jul05 <"},
        {e, 56, Statement(0, 1, 7, 2005, 1, 7, 0, 0, 0), "YRLA x3 1. P 01Jul05 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InfoText(c.choice, c.position, c.s), c.text);
    }
}

// A lower bound of 0 and an upper bound of 1000 are left out of the bracket. Equal bounds collapse
// to a single "=t500", and the bound letter is lower case (t or p) after the variable letter.
TEST(EquationTexts, BoundsAndRelations) {
    struct Case {
        ProbStatement s;
        const char* text;
    } cases[] = {
        {Statement(3, 1, 1, 2005, 31, 3, 333, 667, 330), "P[t333<T01Jan05-31Mar<t667]="},
        {Statement(2, 1, 1, 2005, 31, 3, 0, 333, 330), "P[T01Jan05-31Mar<t333]&<"},
        {Statement(5, 1, 1, 2005, 31, 3, 667, 1000, 330), "P[t667<T01Jan05-31Mar]>"},
        {Statement(3, 1, 1, 2005, 31, 3, 500, 500, 330), "P[T01Jan05-31Mar=t500]="},
        {Statement(18, 1, 12, 1998, 28, 2, 0, 1000, 330), "P[P01Dec98-28Feb]="},
        // An end of 29 February in a common year is 1 March.
        {Statement(14, 1, 12, 2004, 29, 2, 0, 333, 330), "P[P01Dec04-29Mar<p333]&>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EquationText(c.s), c.text);
    }
}

// The boolean picks the equation form (true) or the info form (false). Both end with the same
// probability suffix.
TEST(RowTexts, ProbabilitySuffixesAndUnusedStatements) {
    const AgencyChoice f = AgencyChoice::FactoryDefaults();
    const ProbStatement one = Statement(3, 1, 1, 2005, 31, 3, 333, 667, 1000);
    EXPECT_EQ(RowText(f, 1, one, true), "P[t333<T01Jan05-31Mar<t667]=1.00");
    EXPECT_EQ(RowText(f, 65, one, false), "EnCa 1m Lo T 01Jan05 =1.00");
    EXPECT_EQ(RowText(f, 92, one, false), "User 0090d T 01Jan05 =1.00");
    ProbStatement small = Statement(13, 1, 1, 2005, 31, 3, 0, 333, 50);
    // Probabilities below one drop the leading zero to keep four characters: 50 gives ".050", 330
    // gives ".330" and 1000 gives "1.00".
    EXPECT_EQ(RowText(f, 1, small, true), "P[P01Jan05-31Mar<p333]=.050");
    ProbStatement unused = Statement(8, 1, 1, 2005, 31, 3, 0, 333, 50);
    EXPECT_EQ(RowText(f, 1, unused, true), "P[T01Jan05-31Mar<t333]=????");
    EXPECT_EQ(RowText(f, 92, unused, true), "P[x--<X-------------<x--] ????");
    EXPECT_EQ(RowText(f, 92, unused, false), "User ----d X -------  ????");
    // The widest equation row just fits 33 characters.
    const ProbStatement wide = Statement(2, 1, 1, 2005, 31, 3, 333, 667, 330);
    EXPECT_EQ(RowText(f, 1, wide, true), "P[t333<T01Jan05-31Mar<t667]&<.330");
}

// Field widths are fixed. The line number is right-aligned in three columns before ")", the date
// is DDMMYYYY-DDMM, the relation takes three columns, the area three columns after "; " and the
// position two digits after "#".
TEST(StatementLines, LayoutOfTheStorageLine) {
    const ProbStatement s = Statement(1, 1, 1, 2005, 31, 3, 0, 333, 330);
    const std::string line = StatementLine(1, s, "ABC", 1);
    EXPECT_EQ(line, "  1) Prob[t0.000 < T01012005-3103 <= t0.333] <  0.330 (1971-2000; ABC#01)");
    EXPECT_EQ(StatementLine(100, Statement(20, 1, 12, 1998, 28, 2, 500, 500, 1000, 1961, 1990),
                            "XY1", 100),
              "100) Prob[p0.500 = P01121998-2802 <= p0.500] > u1.000 (1961-1990; XY1#00)");
    // An all-zero record prints letter 'u', a blank relation and a zero day and month in the
    // year-2000 date. It still fills every column.
    EXPECT_EQ(StatementLine(3, ProbStatement{}, "A", 7),
              "  3) Prob[u0.000 = U00002000-0000 <= u0.000]   u0.000 (2000-2000; A  #07)");
    // Cut to 88 characters after every step.
    EXPECT_EQ(StatementLine(1, s, std::string(40, 'Z'), 1).size(), kStatementLineLength);
}

TEST(StatementLines, KeepZerosEvenWhenTheDialogDroppedThem) {
    SgnfDgts::KeepZeros = false;
    const std::string line =
        StatementLine(1, Statement(1, 1, 1, 2005, 31, 3, 0, 500, 1000), "ABC", 1);
    EXPECT_EQ(line, "  1) Prob[t0.000 < T01012005-3103 <= t0.500] <  1.000 (1971-2000; ABC#01)");
    EXPECT_FALSE(SgnfDgts::KeepZeros);
    SgnfDgts::KeepZeros = true;
}

TEST(StatementLines, ParseGivesTheRecordBack) {
    // The third case uses 29 Feb in a leap year and the reference years 1872 and 2127. Those are
    // the widest values the parser accepts, since 1871 and 2128 raise range errors below.
    const ProbStatement cases[] = {
        Statement(1, 1, 1, 2005, 31, 3, 0, 333, 330),
        Statement(20, 1, 12, 1998, 28, 2, 500, 500, 1000, 1961, 1990),
        Statement(14, 29, 2, 2004, 3, 3, 667, 1000, 5, 1872, 2127),
        Statement(8, 16, 11, 2030, 15, 12, 0, 100, 100),
        ProbStatement{},
    };
    int position = 1;
    for (const ProbStatement& s : cases) {
        const ParsedStatementLine r = ParseStatementLine(StatementLine(42, s, "Ab9", position));
        EXPECT_EQ(r.Statement, s) << StatementLine(42, s, "Ab9", position);
        EXPECT_EQ(r.LineNumber, 42);
        EXPECT_EQ(r.Position, position);
        EXPECT_EQ(r.Area, "Ab9");
        // Cycles the position through 1, 7, 49, 40, 78, so the two-digit position column is tested
        // with several values.
        position = position * 7 % 101;
    }
    // Position 100 is printed as "00" yet parses back as 100. Year 1998 parses back to offset -2.
    const ParsedStatementLine y = ParseStatementLine(
        StatementLine(1, Statement(3, 1, 1, 1998, 31, 1, 0, 333, 330), "ABC", 100));
    EXPECT_EQ(y.Statement.YearOffset, -2);
    EXPECT_EQ(y.Position, 100);
}

// Area codes of one or two characters fill the three area columns with
// blanks, so "#" and the position stay where readers look for them. Columns
// are bytes: a damaged file's two-byte character still takes two of them.
TEST(StatementLines, ShortAreaCodesKeepTheColumns) {
    const ProbStatement s = Statement(1, 1, 1, 2005, 31, 3, 0, 333, 330);
    for (const char* area : {"Z", "ZZ", "ZZZ", "D\xc6\xbe"}) {
        const std::string line = StatementLine(1, s, area, 7);
        EXPECT_EQ(line.substr(69, 3), "#07") << line;
        EXPECT_EQ(ParseStatementLine(line).Area, area);
        EXPECT_EQ(ParseStatementLine(line).Statement, s);
    }
}

TEST(StatementLines, RelationCodesAndLetters) {
    const std::string base =
        "  1) Prob[t0.000 < T01012005-3103 <= t0.333] <  0.330 (1971-2000; ABC#01)";
    const auto with = [&](char letter, const char* relation) {
        std::string l = base;
        l[10] = letter;
        l.replace(45, 3, relation);
        return l;
    };
    EXPECT_EQ(ParseStatementLine(with('p', "> u")).Statement.Code, 20);
    EXPECT_EQ(ParseStatementLine(with('t', ">= ")).Statement.Code, 4);
    EXPECT_EQ(ParseStatementLine(with('u', "?? ")).Statement.Code, 0);
    EXPECT_EQ(ParseStatementLine(with('x', "<  ")).Statement.Code, 0);
    try {
        ParseStatementLine(with('t', "?? "));
        FAIL();
    } catch (const ESgnfDgtsErr& e) {
        EXPECT_STREQ(e.what(), "String format corrupt (2)!");
    }
    try {
        ParseStatementLine(with('p', "=u "));
        FAIL();
    } catch (const ESgnfDgtsErr& e) {
        EXPECT_STREQ(e.what(), "String format corrupt (3)!");
    }
}

// The lambda returns the exception text, or "parsed" when nothing is thrown, so every bad line can
// be checked against its message.
TEST(StatementLines, MalformedLinesRaise) {
    const ProbStatement s = Statement(1, 1, 1, 2005, 31, 3, 0, 333, 330);
    const std::string good = StatementLine(1, s, "ABC", 1);
    const auto message = [](const std::string& line) -> std::string {
        try {
            ParseStatementLine(line);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "parsed";
    };
    // "#" moved one column to the left, as a two-character area written
    // without its blank would put it.
    EXPECT_EQ(message(std::string(good).erase(66, 1)), "String format corrupt (1)!");
    // A line cut short before the area and position fails the same column check as a shifted "#".
    EXPECT_EQ(message(good.substr(0, 60)), "String format corrupt (1)!");
    EXPECT_EQ(message(""), "String incompatable with internal number of digits!");
    // Replacements use the good line's columns: year at 24-27, month at 22-23, probability at
    // 48-52, reference end at 60-63 and position at 70-71.
    const auto replaced = [&](std::size_t at, std::size_t length, const char* text) {
        return std::string(good).replace(at, length, text);
    };
    // Four decimals; no blank before the relation.
    EXPECT_EQ(message(replaced(11, 5, "0.0000")),
              "String incompatable with internal number of digits!");
    // Twelve characters are replaced by twelve, so the total length stays the same. Only the
    // missing blank between "0.000" and "<" is wrong.
    EXPECT_EQ(message(replaced(11, 12, "0.000<<T0101")),
              "String incompatable with internal number of digits!");

    // Numbers out of range raise a range error, fields that are no numbers a
    // format error.
    struct Case {
        std::size_t at;
        std::size_t length;
        const char* text;
        bool outOfRange;
    } cases[] = {
        {24, 4, "1871", true},   // year
        {60, 4, "2128", true},   // end of the reference period
        {24, 4, "20x5", false},  // year
        {48, 5, "0.3.0", false}, // probability
        {70, 2, "x1", false},    // position
        {22, 2, "-1", true},     // month
    };
    // A number outside its range raises ERangeError, while text that is not a number in a numeric
    // field raises ESgnfDgtsErr. A month of -1 counts as out of range, not as malformed.
    for (const Case& c : cases) {
        const std::string line = replaced(c.at, c.length, c.text);
        if (c.outOfRange) {
            EXPECT_THROW(ParseStatementLine(line), ERangeError) << line;
        } else {
            EXPECT_THROW(ParseStatementLine(line), ESgnfDgtsErr) << line;
        }
    }
}

} // namespace
} // namespace tessaret
