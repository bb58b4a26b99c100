// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names, descriptions and the fixed-column storage line of constraints.
//
// API overview
//   PositionNumberText(position)              "01" .. "99", "00" for 100
//   PositionLabel(choice, position)           "YRLA 1-3m Otlk 01: lwr T" (cut to 33)
//   InfoText(choice, position, statement)     "YRLA 1m Lo T 01Jan05 <" (cut to 33)
//   EquationText(statement)                   "P[t333<T01Jan05-31Mar<t667]=" (cut to 33)
//   RowText(choice, position, statement, eq)  a priority-dialog row (cut to 33)
//   RelationMark(code)                        "<", "&<", "=", "&>", ">" or ""
//   StatementLine(line, statement, area, position)
//                                             the 88-character storage line
//   ParseStatementLine(text) -> ParsedStatementLine
//                                             reads it back; raises ESgnfDgtsErr (format),
//                                             ETooManyDgtsErr (probabilities) or
//                                             ERangeError (years); nothing is filled on failure
// Texts are cut to their length after every concatenation step, as the
// fixed-length strings they are stored in would be. Labels show "&<" and "&>"
// as underlined "<" and ">", read as "less or equal" and "greater or equal".
#include "outlooks/outlook_kinds.h"
#include "outlooks/prob_statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaret {

inline constexpr std::size_t kShortTextLength = 33;
inline constexpr std::size_t kStatementLineLength = 88;

// A string that keeps at most `limit` characters after every append.
class CutText {
public:
    explicit CutText(std::size_t limit) : limit_(limit) {}
    CutText& operator+=(std::string_view part) {
        text_ += part;
        if (text_.size() > limit_) {
            text_.resize(limit_);
        }
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::size_t limit_;
    std::string text_;
};

std::string PositionNumberText(int position);

std::string PositionLabel(const AgencyChoice& choice, int position);

std::string InfoText(const AgencyChoice& choice, int position, const ProbStatement& statement);

std::string EquationText(const ProbStatement& statement);

std::string RowText(const AgencyChoice& choice, int position, const ProbStatement& statement,
                    bool equationDisplay);

// The relation mark of a statement code; empty for 0 and 21 up.
std::string RelationMark(int code);

std::string StatementLine(int lineNumber, const ProbStatement& statement, std::string_view area,
                          int position);

struct ParsedStatementLine {
    std::int16_t LineNumber = 0;
    std::int16_t Position = 0; // 1..100
    std::string Area;
    ProbStatement Statement;
};

ParsedStatementLine ParseStatementLine(std::string_view text);

} // namespace tessaret
