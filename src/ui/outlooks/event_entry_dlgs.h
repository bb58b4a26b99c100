// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The most-probable-event dialogs on screen (old YRLA 6-10-day, EC 1-month,
// EC 3-month with one page per season): a master box per outlook, one box
// per category, and the button that switches the captions between category
// names and their quantile equations. Every click goes to the model; the
// boxes are then redrawn from it, so no box state is decided here.
#include "modules/outlooks/event_entry_models.h"
#include "ui/outlooks/entry_widgets.h"

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaret::ui {

class TEventEntryDlg : public TEntryDlg {
    Q_OBJECT
public:
    QPushButton* DsplyBtn = nullptr;
    QFrame* TopBevel = nullptr;           // old 6-10-day and EC 1-month
    QFrame* Bevel1 = nullptr;             // old 6-10-day
    QTabWidget* EC3PageControl = nullptr; // EC 3-month
    QCheckBox* NoPrecipBox = nullptr;     // old 6-10-day

    // The widgets of one outlook (one season of the EC 3-month outlook).
    struct Season {
        QWidget* Page = nullptr; // the dialog itself, or TabSheet1..4
        QLabel* PeriodLbl = nullptr;
        QCheckBox* MasterBox = nullptr;
        std::vector<QCheckBox*> TemperatureBoxes;
        std::vector<QCheckBox*> PrecipitationBoxes;
        QFrame* SeasonBevel = nullptr; // EC 3-month: between the variables
    };
    std::vector<Season> Seasons;

protected:
    TEventEntryDlg(TEventDialogModel& model, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSeason(int season, QWidget* page);
    void CategoryClicked(int season, int n, bool temperature, bool checked);
    void LayoutSingle(double growth);
    void LayoutSeasons(double growth);
    void Refresh();
    void Relabel();

    TEventDialogModel& model_;
    EventCaptions names_;
    EventCaptions equations_;
};

// "Set YRLA 6-10d Most-Probable Event".
class TSelectYRLAMostProbableEventDlg : public TEventEntryDlg {
    Q_OBJECT
public:
    TSelectYRLAMostProbableEventDlg(TEventDialogModel& model, QWidget* parent)
        : TEventEntryDlg(model, parent) {}
};

// "Select EC 1-Month Most-Probable Event".
class TSelectEC1MostProbableEventDlg : public TEventEntryDlg {
    Q_OBJECT
public:
    TSelectEC1MostProbableEventDlg(TEventDialogModel& model, QWidget* parent)
        : TEventEntryDlg(model, parent) {}
};

// "Select EC 3-Month Most-Probable Events".
class TSelectEC3xMostProbableEventDlg : public TEventEntryDlg {
    Q_OBJECT
public:
    TSelectEC3xMostProbableEventDlg(TEventDialogModel& model, QWidget* parent)
        : TEventEntryDlg(model, parent) {}
};

} // namespace tessaret::ui
