// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date selection dialogs: a day, month and year between two dates; a
// day and month of no particular year; a month and year between two months.
// What each accepts is decided by modules/common/selection_rules.
#include "foundation/dates.h"
#include "ui/common/selection_dialog.h"

#include <string>

class QLabel;

namespace tessaret::ui {

class TSlctDyMoAndYrDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctDyMoAndYrDlg(const QString& caption, const QString& prompt, bool halfMonth,
                      const TDate& latest, const TDate& earliest, int year, int month, int day,
                      QWidget* parent);
    ~TSlctDyMoAndYrDlg() override;
    NumberField *DayField = nullptr, *MonthField = nullptr, *YearField = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;

private:
    bool halfMonth_;
    TDate latest_, earliest_;
};

class TSlctDayAndMonthDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctDayAndMonthDlg(const QString& caption, const QString& prompt, int month, int day,
                        QWidget* parent);
    ~TSlctDayAndMonthDlg() override;
    NumberField *DayField = nullptr, *MonthField = nullptr;
    bool Validate() override;
};

class TSlctMonthAndYearDlg : public TSelectionDlg {
    Q_OBJECT
public:
    TSlctMonthAndYearDlg(const QString& caption, const QString& prompt, bool quarter,
                         int earliestMonth, int earliestYear, int latestMonth, int latestYear,
                         int month, int year, QWidget* parent);
    ~TSlctMonthAndYearDlg() override;
    NumberField *MonthField = nullptr, *YearField = nullptr;
    QLabel* RangeLbl = nullptr;
    bool Validate() override;

private:
    bool quarter_;
    int earliestMonth_, earliestYear_, latestMonth_, latestYear_;
};

// Each placed and remembered under the caller's key (cascade level 1).
bool SelectDate(DialogOwner& owner, const std::string& key, const std::string& caption,
                const std::string& prompt, bool halfMonth, const TDate& latest,
                const TDate& earliest, int& year, int& month, int& day);
bool SelectDayMonth(DialogOwner& owner, const std::string& key, const std::string& caption,
                    const std::string& prompt, int& month, int& day);
bool SelectMonthYear(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, bool quarter, int earliestMonth, int earliestYear,
                     int latestMonth, int latestYear, int& month, int& year);

} // namespace tessaret::ui
