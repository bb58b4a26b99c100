// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Change Agency Outlooks Used" (the 100 positions: drag to reorder within a
// kind, right-click to delete) and "Choose Agency Outlooks to Use" (a page of
// check boxes per agency kind), drawn over their models.
#include "modules/outlooks/agency_choice_models.h"
#include "ui/common/ui_common.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace tessaret::ui {

class TAddOutlookDlg : public QDialog {
    Q_OBJECT
public:
    TAddOutlookDlg(TAddOutlookModel& model, QWidget* parent);
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* Count = nullptr;
    QTabWidget* AgencyPageControl = nullptr;
    // Boxes[page - 1][n - 1]: slot n (display order) of agency kind `page`.
    std::vector<std::vector<QCheckBox*>> Boxes;

private:
    void Redraw();
    TAddOutlookModel& model_;
};

class TAgencyOutlookChoiceDlg : public QDialog {
    Q_OBJECT
public:
    TAgencyOutlookChoiceDlg(TAgencyChoiceModel& model, QWidget* parent);
    QPushButton* OKBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QPushButton* HlpBtn = nullptr;
    QScrollArea* Scroller = nullptr;
    // Receives the mouse over the whole grid (its own coordinates are the
    // model's grid coordinates).
    QWidget* Lbl = nullptr;
    // Indexed by position 1..100 (index 0 unused).
    std::vector<QLabel*> NumberLabels;
    std::vector<QLabel*> TextLabels;

    void Redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TAgencyChoiceModel& model_;
};

// Runs "Choose Agency Outlooks to Use" over the agency choice dialog, placed
// one cascade level further.
class QtAddOutlookDialog : public IAddOutlookDialog {
public:
    explicit QtAddOutlookDialog(DialogOwner& owner) : owner_(owner) {}
    QWidget* Parent = nullptr;
    bool Run(TAddOutlookModel& model) override;

private:
    DialogOwner& owner_;
};

// The agency choice as the outlooks module asks for it: edits `choice` in
// place, returns whether it changed; the window size in/out.
bool RunAgencyChoice(DialogOwner& owner, IMessageBox& messages, AgencyChoice& choice, int& width,
                     int& height);

} // namespace tessaret::ui
