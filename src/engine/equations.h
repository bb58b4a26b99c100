// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Equation tables of a weights computation.
//
// The weights w[1..J] of the J usable years sum to J. Every constraint becomes one
// row over the weights; row 1 is always the sum row (1 in every year column,
// right-hand side J). Two tables exist, one per solver family:
//
//   WeightEquations  (least squares)   columns 1..J are the years, then one slack
//                                      column per inequality constraint, handed out
//                                      in the order the rows are added; each row reads
//                                      sum(a[j] w[j]) + s = rhs.
//   LpEquations      (linear program)  columns 1..J are the years only; each row is an
//                                      equality or an "at most" row (sum <= rhs).
//
// Both derive from EquationRows, which holds the rows (single precision, 1-based
// rows and columns), the right-hand sides and the per-row RowSampleSize and
// RowThreshold of parametric rows. Row builders and tests use:
//
//   WeightEquations t(J, constraints, strictCount, nonStrictCount, firstYear,
//                     allYears, distributions);
//   int r = t.AddRow(yearCoefficients, SlackKind::NonStrict, rhs);  // "<=" or ">="
//   t.Coefficient(r, j) = ...;  t.RightHandSide(r) = ...;            // moment rows
//
//   LpEquations lp(J, distributions, firstYear, constraints);
//   int r = lp.AddRow(yearCoefficients, /*equality=*/true, rhs);
//
// Counting of the slack columns a run needs: RelationOfCode / CountSlacks.
// Capacities are checked: adding more constraint rows than the table was made for,
// or more slack columns than counted, raises EBadCallIntErr.
#include <cstdint>
#include <span>
#include <vector>

namespace tessaret {

inline constexpr int MaxYears = 150;       // historical years (weight columns)
inline constexpr int MaxConstraints = 100; // constraint slots

// Relation class of a constraint's type code: 1, 11 "<"; 2, 12 "<="; 3, 13 "=";
// 4, 14 ">="; 5, 15 ">".
enum class RowRelation { Less, AtMost, Equal, AtLeast, Greater, Invalid };
RowRelation RelationOfCode(int typeCode);

// How the slack of a least-squares row is signed: none for "=", a non-strict slack
// (>= 0) for "<=" and ">=", a strict one (> 0) for "<" and ">".
enum class SlackKind { None, NonStrict, Strict };
SlackKind SlackOfRelation(RowRelation r);

struct SlackCounts {
    int strict = 0;    // codes 1, 5, 11, 15
    int nonStrict = 0; // codes 2, 4, 12, 14
};
SlackCounts CountSlacks(std::span<const int> typeCodes);

// Rows over a fixed number of variable columns plus a right-hand side.
class EquationRows {
public:
    int YearCount() const { return years_; }     // J
    int ColumnCount() const { return columns_; } // variable columns (years, slacks)
    int RowCount() const { return rowCount_; }   // rows added so far, sum row included
    int RowCapacity() const { return capacity_; }
    int FirstUsableYear() const { return firstUsableYear_; }
    bool Distributions() const { return distributions_; }

    // 1-based row r (1..RowCount) and column c (1..ColumnCount).
    float& Coefficient(int r, int c) { return cells_[index(r, c)]; }
    float Coefficient(int r, int c) const { return cells_[index(r, c)]; }
    float& RightHandSide(int r) { return cells_[index(r, columns_ + 1)]; }
    float RightHandSide(int r) const { return cells_[index(r, columns_ + 1)]; }
    // The coefficients of row r followed by its right-hand side (ColumnCount + 1 values).
    std::span<const float> Row(int r) const;

    std::int16_t& RowSampleSize(int r) { return sampleSize_[rowIndex(r)]; }
    std::int16_t RowSampleSize(int r) const { return sampleSize_[rowIndex(r)]; }
    float& RowThreshold(int r) { return threshold_[rowIndex(r)]; }
    float RowThreshold(int r) const { return threshold_[rowIndex(r)]; }

protected:
    EquationRows(int years, int columns, int constraintRows, int capacity, int firstUsableYear,
                 bool distributions);
    // Appends a zero row with the given year coefficients and right-hand side.
    int appendRow(std::span<const float> yearCoefficients, float rhs);

private:
    std::size_t rowIndex(int r) const;
    std::size_t index(int r, int c) const;

    int years_;
    int columns_;
    int constraintRows_; // sum row + constraints: the rows that may be added
    int capacity_;
    int rowCount_ = 0;
    int firstUsableYear_;
    bool distributions_;
    std::vector<float> cells_; // constraintRows_ x (columns_ + 1), row-major
    std::vector<std::int16_t> sampleSize_;
    std::vector<float> threshold_;
};

// Least-squares table: years, then StrictCount + NonStrictCount slack columns.
class WeightEquations : public EquationRows {
public:
    // Starts with the sum row. `allYears`: methods "using all years" (weights > 0).
    WeightEquations(int years, int constraints, int strictCount, int nonStrictCount,
                    int firstUsableYear, bool allYears, bool distributions);

    int ConstraintCount() const { return constraints_; }
    int StrictCount() const { return strict_; }
    int NonStrictCount() const { return nonStrict_; }
    int SlackCount() const { return slackCount_; } // slack columns handed out so far
    bool AllYears() const { return allYears_; }
    // 1 for a strictly positive variable: every year in "using all years", the slack
    // of "<" and ">" rows.
    bool MustBePositive(int c) const;
    // The slack column of row r, 0 when the row has none.
    int SlackColumnOfRow(int r) const;

    // Appends a constraint row: the year coefficients (J values), a new slack column
    // with coefficient 1 unless `slack` is None, and the right-hand side.
    int AddRow(std::span<const float> yearCoefficients, SlackKind slack, float rhs);

private:
    int constraints_;
    int strict_;
    int nonStrict_;
    int slackCount_ = 0;
    bool allYears_;
    std::vector<std::uint8_t> mustBePositive_; // per column
    std::vector<int> slackOfRow_;              // per row, 0 = none
};

// Linear-programming table: years only; equality or "at most" rows.
class LpEquations : public EquationRows {
public:
    LpEquations(int years, bool distributions, int firstUsableYear, int constraints);

    int ConstraintCount() const { return constraints_; }
    bool RowIsEquality(int r) const;
    int AddRow(std::span<const float> yearCoefficients, bool equality, float rhs);

private:
    int constraints_;
    std::vector<std::uint8_t> equality_;
};

} // namespace tessaret
