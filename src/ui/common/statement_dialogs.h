// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user probability statement dialogs on screen: the editor of one
// statement or objective-function period event, and the list of the user
// statements with a tick each. Both only draw their models
// (modules/common/statement_editor.h) and forward the user's actions.
//
// API for the windows that open them
//   QtStatementEditing editing(owner, "SetLPUserProbObjFuncDlgLoc");
//       IStatementEditing for the models: EditStatement opens the editor
//       (cascade level 2 under the key) and changes the record (and the area
//       in event mode) only on OK. Hand it to TObjectiveEventsDialog.
//   bool EditUserStatements(owner, statements, count, limits)
//       the outlooks module's user statements 1..count in `statements`; the
//       list dialog under "DefUsrProbConstraintsDlgLoc" (level 1), its editor
//       under "DefineUserProbConstrDlgLoc" (level 2). True on OK; on cancel
//       every statement is as before. Limits: UserStatementLimits(today,
//       minimum period) of modules/common/statement_limits.h.
//   TDefineUserProbConstrDlg, TDefUsrProbConstraintsDlg
//       the dialogs themselves, with their controls named as in the form.
#include "modules/common/statement_editor.h"
#include "outlooks/outlook_kinds.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tessaret::ui {

class TDefineUserProbConstrDlg : public QDialog {
    Q_OBJECT
public:
    // The editor model lives as long as the dialog: trailing zeros of
    // probabilities are dropped while it is open.
    TDefineUserProbConstrDlg(const ProbStatement& record, EditorMode mode,
                             const StatementLimits& limits,
                             const std::vector<std::string>& climateAreas, IChoiceDialogs& choices,
                             QWidget* parent = nullptr);
    ~TDefineUserProbConstrDlg() override;

    const TStatementEditor& Model() const { return *model_; }

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QGroupBox* VariableTypePanel = nullptr;
    QLabel* VariableTypeLbl = nullptr;
    QRadioButton* TemperatureRadBut = nullptr;
    QRadioButton* PrecipitationRadBut = nullptr;
    QGroupBox* ConstraintTypePanel = nullptr;
    QLabel* ConstraintTypeLbl = nullptr;
    std::array<QRadioButton*, 5> RelationRadBut{}; // LTRadBut .. GTRadBut
    // Indexed by EditorField.
    std::array<QLineEdit*, kEditorFieldCount> Edits{};
    std::array<QScrollBar*, kEditorFieldCount> Scrolls{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblConstraintType = nullptr;
    QLabel* LblWarningT1 = nullptr;
    QLabel* LblWarningT2 = nullptr;
    QLabel* LblWarningProb = nullptr;
    QLabel* LblWarning1 = nullptr;
    QLabel* LblWarning2 = nullptr;
    QLabel* LblWarningRefYearRange = nullptr;
    QLabel* LblWarningRefYearInterval = nullptr;
    std::array<QLabel*, 3> LblWarning2MnyDgts{};
    QPushButton* AppBtn = nullptr;
    QLabel* AppLbl = nullptr;

    QLineEdit* Edit(EditorField f) const { return Edits[static_cast<std::size_t>(f)]; }
    QScrollBar* Scroll(EditorField f) const { return Scrolls[static_cast<std::size_t>(f)]; }
    // The record as accepted (valid after OK closed the dialog).
    const ProbStatement& Record() const { return model_->Record(); }
    const std::string& Area() const { return model_->Area(); }

    void OKBtnClick();

private:
    void Build(const std::vector<std::string>& climateAreas);
    void Typed(EditorField field);
    void Scrolled(EditorField field, int barValue);
    void Refresh();
    void Focus(EditorFocus focus);

    std::unique_ptr<TStatementEditor> model_;
    IChoiceDialogs& choices_;
    bool updating_ = false;
};

class TDefUsrProbConstraintsDlg : public QDialog {
    Q_OBJECT
public:
    // `records` are edited in place through `editing`; cancel puts them back.
    TDefUsrProbConstraintsDlg(std::vector<ProbStatement>& records, const StatementLimits& limits,
                              IStatementEditing& editing, QWidget* parent = nullptr);
    ~TDefUsrProbConstraintsDlg() override;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    std::vector<QLabel*> NumberLbls;
    std::vector<QCheckBox*> Boxes;
    int RowsPerColumn() const { return rowsPerColumn_; }

protected:
    void reject() override;

private:
    void Refresh();
    std::unique_ptr<TUserStatementsList> list_;
    int rowsPerColumn_ = 1;
};

// The editor as the models open it, placed under `key` at cascade level 2.
class QtStatementEditing : public IStatementEditing {
public:
    QtStatementEditing(DialogOwner& owner, std::string key, QWidget* parent = nullptr)
        : owner_(owner), key_(std::move(key)), parent_(parent) {}
    bool EditStatement(ProbStatement& record, std::string& area, EditorMode mode,
                       const StatementLimits& limits,
                       const std::vector<std::string>& climateAreas) override;

private:
    DialogOwner& owner_;
    std::string key_;
    QWidget* parent_;
};

inline constexpr const char* kUserStatementsDlgKey = "DefUsrProbConstraintsDlgLoc";
inline constexpr const char* kUserStatementDlgKey = "DefineUserProbConstrDlgLoc";

bool EditUserStatements(DialogOwner& owner, KindSlots& statements, int count,
                        const StatementLimits& limits);

} // namespace tessaret::ui
