// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objective-function events dialog: five image buttons, the objective
// label and the painted field of events, two to a row, over the dialog model,
// which does all the deciding.
//
// Mouse on the event field: left click selects, right or middle click
// designates the objective, shift-left-click builds an AND, ctrl-left-click an
// OR, alt-left-click a COMPLEMENT. Window managers that keep Alt+click for
// moving windows never pass that click on, so the COMPLEMENT is also offered
// by the field's context menu from the keyboard (menu key or Shift+F10): it
// makes the complement of the selected event, as alt-left-click on it does.
// "?" on the field shows the selection help.
#include "foundation/interaction.h"
#include "modules/weights/objective_events_dialog.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace tessaret::ui {

// New events cannot be defined (no statement editor given).
class NoStatementEditing : public IStatementEditing {
public:
    bool EditStatement(ProbStatement&, std::string&, EditorMode, const StatementLimits&,
                       const std::vector<std::string>&) override {
        return false;
    }
};

class TEventField : public QWidget {
    Q_OBJECT
public:
    TEventField(TObjectiveEventsDialog& model, QWidget* parent);
    // Fires after every mouse action that may have changed the table.
    std::function<void()> Changed;
    std::function<void()> HelpWanted;
    QMenu* ContextMenu = nullptr;
    QAction* ComplementItem = nullptr;
    // The complement of the selected event, as alt-left-click on it makes.
    void ComplementOfSelected();
    // The font the event texts are drawn in: as large as fits the text column.
    QFont EventFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TObjectiveEventsDialog& model_;
};

class TObjectiveFunctionEventsDlg : public QDialog {
    Q_OBJECT
public:
    TObjectiveFunctionEventsDlg(TObjectiveEventsDialog& model, QWidget* owner);

    void SetMessages(IMessageBox& messages) { messages_ = &messages; }

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QLabel* ComboEventLbl = nullptr;
    QScrollArea* Scroller = nullptr;
    QWidget* Content = nullptr;
    TEventField* EventFieldLbl = nullptr;

    TObjectiveEventsDialog& Model() { return model_; }
    // The field point where an event is drawn (its text's middle).
    QPoint EventPoint(int entry) const;

    void OKBtnClick();
    void CancelBtnClick();
    void NewBtnClick();
    void DelBtnClick();
    void HlpBtnClick();

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();

    TObjectiveEventsDialog& model_;
    IMessageBox* messages_ = nullptr;
};

} // namespace tessaret::ui
