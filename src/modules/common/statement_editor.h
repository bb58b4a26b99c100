// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user probability statement dialogs without their widgets.
//
// API overview
//   PutText(text, template, position)   the first up to 5 characters of text written into the
//                                       template from 1-based position, length unchanged;
//                                       EStrMptyInvalid "Invalid Empty String" for empty input
//   TStatementEditor                    TDefineUserProbConstrDlg: one statement (statement mode)
//                                       or one period event with its area (event mode)
//     Field / SetText / Text            the ten edit boxes, as typed
//     ScrollRange / ScrollPosition / SetScrollPosition   the scroll bar of each edit box
//     ChooseVariable / ChooseRelation   the radio buttons
//     Warnings()                        which warning labels show, with their texts
//     Label1/2/3, ConstraintTypeMark    the preview labels
//     VariableLabel / StatementLabel / AppLabelShown / AppButtonCaption
//     ChooseArea(choices)               "Select or Define Application Area"
//     Ok() -> bool                      accepts (record written) or sets FocusField()
//     The editor drops trailing zeros of probability texts while it lives and
//     puts the previous setting back when destroyed.
//   IStatementEditing                   opens the editor (the widget, or a test script)
//   TUserStatementsList                 TDefUsrProbConstraintsDlg: the user statements with a
//                                       tick each; RowsPerColumn / ClientSize / RowCaption /
//                                       NumberText / Click(row, ticked) / Cancel
#include "foundation/interaction.h"
#include "modules/common/statement_limits.h"
#include "outlooks/prob_statement.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaret {

class EStrMptyInvalid : public std::runtime_error {
public:
    EStrMptyInvalid() : std::runtime_error("Invalid Empty String") {}
};

std::string PutText(const std::string& text, const std::string& templ, int position);

enum class EditorMode : std::uint8_t { Statement, Event };

enum class EditorField : std::uint8_t {
    Tlwr,
    Tupr,
    Prob,
    Day1,
    Month1,
    Year,
    Day2,
    Month2,
    RefBegYear,
    RefEndYear,
};
inline constexpr int kEditorFieldCount = 10;

// What gets the focus after a refused OK.
enum class EditorFocus : std::uint8_t {
    None,
    VariableTypePanel,
    ConstraintTypePanel,
    EditTlwr,
    EditTupr,
    EditDay1,
    EditDay2,
    EditProb,
    EditRefBegYear,
    EditRefEndYear,
    AppBtn,
};

// Visible warning labels (white on the highlight colour).
struct EditorWarnings {
    bool T1 = false;                  // "Invalid Quantile!"
    std::string T2;                   // empty when hidden
    bool Prob = false;                // "Invalid Probability!"
    bool Start = false;               // "Invalid Start Date!"
    bool End = false;                 // "Invalid End Date!"
    bool RefYearRange = false;        // "Invalid Reference Year!"
    bool RefYearInterval = false;     // "Ref. Period Beginning > End!"
    std::array<bool, 3> TooMany = {}; // beside lower, upper, probability
};

struct ScrollRange {
    int Min = 0;
    int Max = 0;
    int Small = 1;
    int Large = 1;
};

// A caption with a flag for the highlight colours.
struct EditorLabel {
    std::string Text;
    bool Highlighted = false;
};

class TStatementEditor {
public:
    static constexpr const char* kAppButtonCaption = "Select or Define Application Area";
    // The area choice has the caption it has everywhere else.
    static constexpr const char* kPickAreaCaption = "Pick An Application";

    TStatementEditor(const ProbStatement& record, EditorMode mode, StatementLimits limits,
                     std::vector<std::string> climateAreas = {});
    ~TStatementEditor();
    TStatementEditor(const TStatementEditor&) = delete;
    TStatementEditor& operator=(const TStatementEditor&) = delete;

    std::string Caption() const;
    EditorMode Mode() const { return mode_; }

    const std::string& Text(EditorField field) const;
    void SetText(EditorField field, std::string text);
    ScrollRange Range(EditorField field) const;
    int ScrollPosition(EditorField field) const;
    void SetScrollPosition(EditorField field, int position);

    StatementVariable Variable() const { return variable_; }
    int RelationNumber() const { return relation_; } // 0 none, 1..5 < <= = >= >
    void ChooseVariable(StatementVariable variable);
    void ChooseRelation(int relation);

    EditorWarnings Warnings() const;
    std::string TooManyDigitsText() const;
    std::string Label1() const;
    std::string Label2() const;
    std::string Label3() const;
    std::string ConstraintTypeMark() const;
    const EditorLabel& VariableLabel() const { return variableLabel_; }
    const EditorLabel& StatementLabel() const { return statementLabel_; }

    bool AppLabelShown() const { return appLabelShown_; }
    std::string AppButtonCaption() const;
    const std::string& Area() const { return area_; }
    // The area choice dialog with the current area preselected.
    void ChooseArea(IChoiceDialogs& choices);

    // OK: true when everything is valid (the record then holds the entries);
    // otherwise FocusField() names the first problem.
    bool Ok();
    EditorFocus FocusField() const { return focus_; }
    const ProbStatement& Record() const { return record_; }

private:
    struct Reading {
        bool valid = false;
        bool tooMany = false;
        std::int32_t value = 0;
    };
    Reading Probability(EditorField field, bool upperAllowsScale) const;
    bool ReadInteger(EditorField field, int min, int max, int& value) const;
    bool StartDate(TDate& start) const;
    bool EndDate(const TDate& start, bool startValid, TDate& end) const;
    bool RefYear(EditorField field, int& year) const;
    std::string QuantileText(EditorField field, bool upper) const;
    std::string DateLabel(bool withYears, std::string templ, int position) const;
    char Letter(bool upper) const;

    ProbStatement record_;
    EditorMode mode_;
    StatementLimits limits_;
    std::vector<std::string> climateAreas_;
    bool keptZeros_;
    std::array<std::string, kEditorFieldCount> texts_;
    std::array<int, kEditorFieldCount> scroll_{};
    StatementVariable variable_ = StatementVariable::None;
    int relation_ = 0;
    EditorLabel variableLabel_{"Variable Type:", false};
    EditorLabel statementLabel_{"Statement Type:", false};
    bool appLabelShown_ = false;
    std::string area_;
    EditorFocus focus_ = EditorFocus::None;
};

// Opens the statement editor; true when accepted, the record (and in event
// mode the area) then changed.
class IStatementEditing {
public:
    virtual ~IStatementEditing() = default;
    virtual bool EditStatement(ProbStatement& record, std::string& area, EditorMode mode,
                               const StatementLimits& limits,
                               const std::vector<std::string>& climateAreas) = 0;
};

class TUserStatementsList {
public:
    static constexpr const char* kCaption = "Define User Probability Statements";
    static constexpr const char* kPlaceholder = "P[x--<X-------------<x--] ???";
    static constexpr int kRowHeight = 15;
    static constexpr int kColumnWidth = 265;

    // `records` are the statements of the user positions (at most 100), edited in place.
    TUserStatementsList(std::vector<ProbStatement>& records, StatementLimits limits,
                        IStatementEditing& editor);

    int Count() const { return static_cast<int>(records_.size()); }
    // Rows per column: the first d at which 3 x width comes closest to 4 x height.
    static int RowsPerColumn(int count);
    static std::pair<int, int> ClientSize(int count, int rowsPerColumn);

    bool Ticked(int row) const { return ticks_.at(static_cast<std::size_t>(row - 1)); }
    std::string RowCaption(int row) const;
    static std::string NumberText(int row);

    // A click that leaves the box of `row` ticked or not.
    void Click(int row, bool ticked);
    void Cancel() { records_ = copy_; }

private:
    std::vector<ProbStatement>& records_;
    std::vector<ProbStatement> copy_;
    std::vector<bool> ticks_;
    StatementLimits limits_;
    IStatementEditing& editor_;
};

} // namespace tessaret
