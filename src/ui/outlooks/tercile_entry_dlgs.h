// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tercile outlook entry dialogs on screen, each drawing its model and
// forwarding the user's actions to it: "Enter ZPQ Excess Likelihoods",
// "Enter 4 Probabilities", the 1- and 3-month pick box and the 6-10-day /
// 8-14-day pick box. Values that the model sets (edit texts, bar positions,
// check marks) are shown without being sent back to it.
#include "modules/outlooks/tercile_entry_models.h"
#include "ui/outlooks/entry_widgets.h"

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace tessaret::ui {

class TEntr2ZPQNmbrsDlg : public TEntryDlg {
    Q_OBJECT
public:
    TEntr2ZPQNmbrsDlg(TExcessEntryModel& model, QWidget* parent);

    QLabel* LblRange = nullptr;
    QLabel* TemperatureLbl = nullptr;
    QLabel* PrecipitationLbl = nullptr;
    QLineEdit* EditT = nullptr;
    QLineEdit* EditP = nullptr;
    QScrollBar* ScrollT = nullptr;
    QScrollBar* ScrollP = nullptr;
    QRadioButton *RadioButtonTa = nullptr, *RadioButtonTb = nullptr, *RadioButtonTn = nullptr,
                 *RadioButtonTcl = nullptr;
    QRadioButton *RadioButtonPa = nullptr, *RadioButtonPb = nullptr, *RadioButtonPn = nullptr,
                 *RadioButtonPcl = nullptr;
    QLabel* LblWarning = nullptr;
    QLabel* LblWarning2MnyDgts = nullptr;
    QLabel* LblWarningExcess = nullptr;

protected:
    // Closes only when the model accepts; else the focus goes to the edit at fault.
    void accept() override;

private:
    struct Variable {
        QLineEdit* Edit = nullptr;
        QScrollBar* Bar = nullptr;
        std::array<QRadioButton*, 4> Radios{};
        QButtonGroup* Group = nullptr;
    };
    void BuildVariable(TercileVariable v, const char* edit, const char* bar,
                       const std::array<const char*, 4>& radios);
    void Layout();
    void Refresh();

    TExcessEntryModel& model_;
    std::array<Variable, 2> vars_;
};

class TEntr4NumbersDlg : public TEntryDlg {
    Q_OBJECT
public:
    TEntr4NumbersDlg(TFourProbabilitiesModel& model, QWidget* parent);

    QLabel* LblRange = nullptr;
    // In the order of TFourProbabilitiesModel::Field.
    std::array<QLabel*, 4> Labels{};
    QLineEdit *EditTlwr = nullptr, *EditTupr = nullptr, *EditPlwr = nullptr, *EditPupr = nullptr;
    QScrollBar *ScrollTlwr = nullptr, *ScrollTupr = nullptr, *ScrollPlwr = nullptr,
               *ScrollPupr = nullptr;
    QLabel* LblWarningT = nullptr;
    QLabel* LblWarningP = nullptr;

    QLineEdit* Edit(TFourProbabilitiesModel::Field f) const { return edits_[f]; }

protected:
    void accept() override;

private:
    void Layout();
    void Refresh();

    TFourProbabilitiesModel& model_;
    std::array<QLineEdit*, 4> edits_{};
    std::array<QScrollBar*, 4> bars_{};
};

// The pick boxes: one check box per outlook with its value label beside it.
// A click forwards to the model, which may open an entry dialog; the rows are
// then redrawn from the model.
class TTercilePickBoxDlg : public TEntryDlg {
    Q_OBJECT
public:
    QLabel* PeriodLbl = nullptr;
    // Row r (1-based) at index r - 1.
    std::vector<QCheckBox*> Boxes;
    std::vector<QLabel*> ValueLbls;

protected:
    // Classic geometry of the rows; the value labels follow their boxes.
    struct Geometry {
        int RowsPerColumn = 1;
        int ColumnStep = 0;
        int Top = 30;
        int RowStep = 20;
        int BoxLeft = 10;
        int BoxWidth = 90;
        int BoxHeight = 17;
        int LabelWidth = 85;
        int ClientWidth = 415;
    };
    TTercilePickBoxDlg(TTercilePickBoxModel& model, const Geometry& geometry, QWidget* parent);

private:
    void Refresh();

    TTercilePickBoxModel& model_;
};

// "Select YRLA 1- & 3-Mo. Periods & Define Probabilities": fourteen rows in two
// columns of seven.
class TPeriodPickBoxDlg : public TTercilePickBoxDlg {
    Q_OBJECT
public:
    TPeriodPickBoxDlg(TTercilePickBoxModel& model, QWidget* parent);
};

// "Define YRLA 6-10 Day Probabilities" / "Define YRLA 8-14 Day Probabilities":
// one row.
class TYRLA8to14DayPickBoxDlg : public TTercilePickBoxDlg {
    Q_OBJECT
public:
    TYRLA8to14DayPickBoxDlg(TTercilePickBoxModel& model, QWidget* parent);
};

} // namespace tessaret::ui
