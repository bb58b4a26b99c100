// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/equations.h"

#include "foundation/errors.h"

#include <algorithm>
#include <string>

namespace tessaret {

// Maps row type codes to relations and slack kinds, and builds the equation tables the weights are
// solved from. EquationRows keeps a row-major grid in which each row holds one coefficient per
// column plus a right-hand side in the last cell; rows can only be appended in order, and only
// rows already appended can be read or written. WeightEquations places one slack column per strict
// or non-strict row after the year columns and records which columns must stay positive.
// LpEquations instead records for each row whether it is an equality. Both start with row 1, every
// year coefficient 1 and right-hand side equal to the number of years.
RowRelation RelationOfCode(int typeCode) {
    switch (typeCode) {
    case 1:
    case 11:
        return RowRelation::Less;
    case 2:
    case 12:
        return RowRelation::AtMost;
    case 3:
    case 13:
        return RowRelation::Equal;
    case 4:
    case 14:
        return RowRelation::AtLeast;
    case 5:
    case 15:
        return RowRelation::Greater;
    default:
        return RowRelation::Invalid;
    }
}

// A strict relation gets a slack column that must be positive; a non-strict one gets a slack that
// may be zero; equality and invalid codes get none.
SlackKind SlackOfRelation(RowRelation r) {
    switch (r) {
    case RowRelation::Less:
    case RowRelation::Greater:
        return SlackKind::Strict;
    case RowRelation::AtMost:
    case RowRelation::AtLeast:
        return SlackKind::NonStrict;
    default:
        return SlackKind::None;
    }
}

// Example: codes {1, 12, 3, 15, 7} give strict 2 (from 1 and 15) and nonStrict 1 (from 12); 3 is
// Equal and 7 is Invalid, so neither is counted.
SlackCounts CountSlacks(std::span<const int> typeCodes) {
    SlackCounts counts;
    for (int code : typeCodes) {
        switch (SlackOfRelation(RelationOfCode(code))) {
        case SlackKind::Strict:
            ++counts.strict;
            break;
        case SlackKind::NonStrict:
            ++counts.nonStrict;
            break;
        case SlackKind::None:
            break;
        }
    }
    return counts;
}

EquationRows::EquationRows(int years, int columns, int constraintRows, int capacity,
                           int firstUsableYear, bool distributions)
    : years_(years), columns_(columns), constraintRows_(constraintRows), capacity_(capacity),
      firstUsableYear_(firstUsableYear), distributions_(distributions) {
    // constraintRows includes the sum row, which is why the limit is MaxConstraints + 1 and the
    // message shows constraintRows - 1. The year coefficients fill columns 1..years, so fewer
    // columns than years is rejected.
    if (years < 0 || years > MaxYears || constraintRows < 1 ||
        constraintRows > MaxConstraints + 1 || columns < years) {
        throw EBadCallIntErr("equation table: " + std::to_string(years) + " years, " +
                             std::to_string(constraintRows - 1) + " constraints");
    }
    // Everything starts at zero, so slack columns that no row sets read as 0.
    cells_.assign(static_cast<std::size_t>(constraintRows_) * (columns_ + 1), 0.0f);
    sampleSize_.assign(constraintRows_, 0);
    threshold_.assign(constraintRows_, 0.0f);
}

// Rows that are reserved but not yet appended throw here, not just rows beyond the table.
std::size_t EquationRows::rowIndex(int r) const {
    if (r < 1 || r > rowCount_) {
        throw EBadCallIntErr("equation row " + std::to_string(r) + " outside 1.." +
                             std::to_string(rowCount_));
    }
    return static_cast<std::size_t>(r - 1);
}

// Column columns_ + 1 is the right-hand side. Example: with columns_ 5, row 2 column 3 is cell 1*6
// + 2 = 8.
std::size_t EquationRows::index(int r, int c) const {
    if (c < 1 || c > columns_ + 1) {
        throw EBadCallIntErr("equation column " + std::to_string(c) + " outside 1.." +
                             std::to_string(columns_ + 1));
    }
    return rowIndex(r) * (columns_ + 1) + (c - 1);
}

std::span<const float> EquationRows::Row(int r) const {
    return std::span<const float>(cells_).subspan(rowIndex(r) * (columns_ + 1), columns_ + 1);
}

int EquationRows::appendRow(std::span<const float> yearCoefficients, float rhs) {
    if (rowCount_ >= constraintRows_) {
        throw EBadCallIntErr("equation table full: " + std::to_string(constraintRows_ - 1) +
                             " constraints");
    }
    if (static_cast<int>(yearCoefficients.size()) != years_) {
        throw EBadCallIntErr("equation row with " + std::to_string(yearCoefficients.size()) +
                             " year coefficients for " + std::to_string(years_) + " years");
    }
    // The count must go up before index() runs, or the new row would fail the rowIndex range
    // check. Only the year columns are copied; slack cells stay 0 until the caller sets them.
    ++rowCount_;
    std::copy(yearCoefficients.begin(), yearCoefficients.end(),
              cells_.begin() + static_cast<std::ptrdiff_t>(index(rowCount_, 1)));
    RightHandSide(rowCount_) = rhs;
    return rowCount_;
}

namespace {

std::vector<float> Ones(int n) {
    return std::vector<float>(static_cast<std::size_t>(n), 1.0f);
}

// Rows the least-squares table can hold: the constraint rows, or as many rows as
// bound the solution plus one bound row per non-strict slack, plus one per year when
// the years may be bounded at zero.
int WeightCapacity(int years, int constraints, int nCols, int nonStrict, bool allYears) {
    // Example: years 10, constraints 4, nCols 16, nonStrict 2, allYears false: r = 5, max(5,
    // min(5, 16) + 2) = 7, and 7 + 10 = 17.
    const int r = constraints + 1;
    return std::max(r, std::min(r, nCols) + nonStrict) + (allYears ? 0 : years);
}

} // namespace

WeightEquations::WeightEquations(int years, int constraints, int strictCount, int nonStrictCount,
                                 int firstUsableYear, bool allYears, bool distributions)
    : EquationRows(years, years + std::max(0, strictCount) + std::max(0, nonStrictCount),
                   constraints + 1,
                   WeightCapacity(years, constraints, years + strictCount + nonStrictCount,
                                  nonStrictCount, allYears),
                   firstUsableYear, distributions),
      constraints_(constraints), strict_(strictCount), nonStrict_(nonStrictCount),
      allYears_(allYears) {
    // This check runs only after the base has been built from the counts clamped at zero.
    if (strictCount < 0 || nonStrictCount < 0 || strictCount + nonStrictCount > constraints) {
        throw EBadCallIntErr("equation table: slack counts exceed the constraints");
    }
    // Indexed by column 1..ColumnCount; entry 0 is unused. Year columns must be positive only when
    // allYears is set.
    mustBePositive_.assign(static_cast<std::size_t>(ColumnCount()) + 1, 0);
    for (int c = 1; c <= years; ++c) {
        mustBePositive_[c] = allYears ? 1 : 0;
    }
    // Indexed by row; 0 means the row has no slack column.
    slackOfRow_.assign(static_cast<std::size_t>(constraints) + 2, 0);
    appendRow(Ones(years), static_cast<float>(years));
}

bool WeightEquations::MustBePositive(int c) const {
    if (c < 1 || c > ColumnCount()) {
        throw EBadCallIntErr("MustBePositive: column " + std::to_string(c));
    }
    return mustBePositive_[c] != 0;
}

int WeightEquations::SlackColumnOfRow(int r) const {
    if (r < 1 || r > RowCount()) {
        throw EBadCallIntErr("SlackColumnOfRow: row " + std::to_string(r));
    }
    return slackOfRow_[r];
}

int WeightEquations::AddRow(std::span<const float> yearCoefficients, SlackKind slack, float rhs) {
    // The check comes before appendRow, so a rejected call leaves the table unchanged.
    if (slack != SlackKind::None && YearCount() + slackCount_ >= ColumnCount()) {
        throw EBadCallIntErr("equation table: more slack columns than counted");
    }
    const int r = appendRow(yearCoefficients, rhs);
    if (slack != SlackKind::None) {
        // Slack columns are handed out in call order right after the year columns: the first slack
        // goes in column years + 1.
        const int column = YearCount() + slackCount_ + 1;
        ++slackCount_;
        Coefficient(r, column) = 1.0f;
        mustBePositive_[column] = slack == SlackKind::Strict ? 1 : 0;
        slackOfRow_[r] = column;
    }
    return r;
}

LpEquations::LpEquations(int years, bool distributions, int firstUsableYear, int constraints)
    : EquationRows(years, years, constraints + 1, constraints + 1, firstUsableYear, distributions),
      constraints_(constraints) {
    // Indexed by row 1..constraints + 1; entry 0 is unused.
    equality_.assign(static_cast<std::size_t>(constraints) + 2, 0);
    AddRow(Ones(years), true, static_cast<float>(years));
}

bool LpEquations::RowIsEquality(int r) const {
    if (r < 1 || r > RowCount()) {
        throw EBadCallIntErr("RowIsEquality: row " + std::to_string(r));
    }
    return equality_[r] != 0;
}

int LpEquations::AddRow(std::span<const float> yearCoefficients, bool equality, float rhs) {
    const int r = appendRow(yearCoefficients, rhs);
    equality_[r] = equality ? 1 : 0;
    return r;
}

} // namespace tessaret
