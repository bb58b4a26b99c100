// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/date_dialogs.h"

#include <QLabel>
#include <QLineEdit>

namespace tessaret::ui {

using namespace selection_layout;

namespace {
// Day, month and year fields side by side with their names above them.
int PlaceDateFields(QWidget* dlg,
                    std::initializer_list<std::pair<NumberField*, const char*>> fields, int left,
                    int top) {
    // x runs left to right; each caption is centred over its field, and the field goes 16 pixels
    // below the caption top.
    int x = left;
    for (const auto& [field, name] : fields) {
        auto* caption = new QLabel(name, dlg);
        caption->adjustSize();
        caption->move(x + (field->Width() - caption->width()) / 2, top);
        field->Place(x, top + 16);
        x += field->Width() + 8;
    }
    // Removes the last 8-pixel gap, giving the right edge of the last field. Example: widths 22
    // and 36 from left 10 place them at 10 and 40 and return 76.
    return x - 8;
}

int FieldsWidth(std::initializer_list<NumberField*> fields) {
    // Starting at -8 gives n fields n - 1 gaps, the same span PlaceDateFields covers. Example: 22,
    // 22 and 36 give 96.
    int w = -8;
    for (NumberField* f : fields) {
        w += f->Width() + 8;
    }
    return w;
}
} // namespace

TSlctDyMoAndYrDlg::TSlctDyMoAndYrDlg(const QString& caption, const QString& prompt, bool halfMonth,
                                     const TDate& latest, const TDate& earliest, int year,
                                     int month, int day, QWidget* parent)
    : TSelectionDlg(caption, parent), halfMonth_(halfMonth), latest_(latest), earliest_(earliest) {
    auto* promptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QStr(DateRangeText(earliest, latest)));
    // Only the years of `earliest` and `latest` are kept here, to bound the year field. The day
    // and month read into d and m are overwritten and not used.
    int d = 0, m = 0, firstYear = 0, lastYear = 0;
    earliest.GetDate(d, m, firstYear);
    latest.GetDate(d, m, lastYear);
    // Day and month are bounded only to 1..31 and 1..12. Checks against the real date range and
    // month lengths happen in Validate through CheckDate.
    DayField = new NumberField(this, 1, 31, 10, DigitsWidth(this, 2, 22));
    MonthField = new NumberField(this, 1, 12, 4, DigitsWidth(this, 2, 22));
    YearField = new NumberField(this, firstYear, lastYear, 10, DigitsWidth(this, 4, 36));
    DayField->SetValue(day);
    MonthField->SetValue(month);
    YearField->SetValue(year);
    // Any edit in any field recomputes the warning.
    for (NumberField* f : {DayField, MonthField, YearField}) {
        f->Changed = [this] { UpdateWarning(); };
    }
    FirstField = DayField->Edit;
    const int fields = FieldsWidth({DayField, MonthField, YearField});
    // The client width has to fit the prompt, the range label and the row of fields together.
    const int client = ContentWidth({promptLbl, RangeLbl}, fields);
    CentreX(promptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    // The field row is centred inside the client width, under the separator.
    PlaceDateFields(this, {{DayField, "Day"}, {MonthField, "Month"}, {YearField, "Year"}},
                    (client - fields) / 2, kTop + 48);
    Finish(client, YearField->Bottom() + 8);
}

TSlctDyMoAndYrDlg::~TSlctDyMoAndYrDlg() {
    // The fields created in the constructor are deleted here.
    delete DayField;
    delete MonthField;
    delete YearField;
}

bool TSlctDyMoAndYrDlg::Validate() {
    long long d = 0, m = 0, y = 0;
    // When a field yields no number, the generic invalid-entry text is shown instead of a date
    // check.
    if (!DayField->Read(d) || !MonthField->Read(m) || !YearField->Read(y)) {
        return ShowCheck({false, kInvalidEntryText});
    }
    // The date must lie between `earliest_` and `latest_`; `halfMonth_` is passed on to
    // CheckDate's rules.
    return ShowCheck(CheckDate(static_cast<int>(d), static_cast<int>(m), static_cast<int>(y),
                               earliest_, latest_, halfMonth_));
}

TSlctDayAndMonthDlg::TSlctDayAndMonthDlg(const QString& caption, const QString& prompt, int month,
                                         int day, QWidget* parent)
    : TSelectionDlg(caption, parent) {
    auto* promptLbl = AddLabel(prompt);
    DayField = new NumberField(this, 1, 31, 10, DigitsWidth(this, 2, 22));
    MonthField = new NumberField(this, 1, 12, 4, DigitsWidth(this, 2, 22));
    DayField->SetValue(day);
    MonthField->SetValue(month);
    for (NumberField* f : {DayField, MonthField}) {
        f->Changed = [this] { UpdateWarning(); };
    }
    FirstField = DayField->Edit;
    // room for the leap-day note beside the buttons
    WarningLbl->setText(kLeapDayNote);
    WarningLbl->adjustSize();
    const int fields = FieldsWidth({DayField, MonthField});
    const int client = ContentWidth({promptLbl}, fields);
    WarningLbl->setText(invalidText_);
    WarningLbl->adjustSize();
    CentreX(promptLbl, client, kTop);
    Separator->move(0, kTop + 22);
    PlaceDateFields(this, {{DayField, "Day"}, {MonthField, "Month"}}, (client - fields) / 2,
                    kTop + 28);
    Finish(client, MonthField->Bottom() + 8);
    // Runs once after construction, so the warning matches the starting day and month before any
    // edit.
    UpdateWarning();
}

TSlctDayAndMonthDlg::~TSlctDayAndMonthDlg() {
    delete DayField;
    delete MonthField;
}

bool TSlctDayAndMonthDlg::Validate() {
    long long d = 0, m = 0;
    if (!DayField->Read(d) || !MonthField->Read(m)) {
        return ShowCheck({false, kInvalidEntryText});
    }
    // The check has no year, since this dialog picks a day and month of no particular year.
    return ShowCheck(CheckDayMonth(static_cast<int>(d), static_cast<int>(m)));
}

TSlctMonthAndYearDlg::TSlctMonthAndYearDlg(const QString& caption, const QString& prompt,
                                           bool quarter, int earliestMonth, int earliestYear,
                                           int latestMonth, int latestYear, int month, int year,
                                           QWidget* parent)
    : TSelectionDlg(caption, parent), quarter_(quarter), earliestMonth_(earliestMonth),
      earliestYear_(earliestYear), latestMonth_(latestMonth), latestYear_(latestYear) {
    auto* promptLbl = AddLabel(prompt);
    // Shows the allowed range with month abbreviations. Example: [Jan 1990 - Dec 2020].
    RangeLbl = AddLabel(QString("[%1 %2 - %3 %4]")
                            .arg(MonthAbbrevOf(earliestMonth))
                            .arg(earliestYear)
                            .arg(MonthAbbrevOf(latestMonth))
                            .arg(latestYear));
    MonthField = new NumberField(this, 1, 12, 4, DigitsWidth(this, 2, 22));
    // The year field only bounds the years. Whether a month in the first or last year is allowed
    // is decided by CheckMonthYear in Validate, together with `quarter_`.
    YearField = new NumberField(this, earliestYear, latestYear, 10, DigitsWidth(this, 4, 36));
    MonthField->SetValue(month);
    YearField->SetValue(year);
    for (NumberField* f : {MonthField, YearField}) {
        f->Changed = [this] { UpdateWarning(); };
    }
    FirstField = MonthField->Edit;
    const int fields = FieldsWidth({MonthField, YearField});
    const int client = ContentWidth({promptLbl, RangeLbl}, fields);
    CentreX(promptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    PlaceDateFields(this, {{MonthField, "Month"}, {YearField, "Year"}}, (client - fields) / 2,
                    kTop + 48);
    Finish(client, YearField->Bottom() + 8);
}

TSlctMonthAndYearDlg::~TSlctMonthAndYearDlg() {
    delete MonthField;
    delete YearField;
}

bool TSlctMonthAndYearDlg::Validate() {
    long long m = 0, y = 0;
    if (!MonthField->Read(m) || !YearField->Read(y)) {
        return ShowCheck({false, kInvalidEntryText});
    }
    return ShowCheck(CheckMonthYear(static_cast<int>(m), static_cast<int>(y), earliestMonth_,
                                    earliestYear_, latestMonth_, latestYear_, quarter_));
}

bool SelectDate(DialogOwner& owner, const std::string& key, const std::string& caption,
                const std::string& prompt, bool halfMonth, const TDate& latest,
                const TDate& earliest, int& year, int& month, int& day) {
    // Note the argument order: `latest` comes before `earliest`, as the dialog constructor
    // expects.
    TSlctDyMoAndYrDlg dlg(QStr(caption), QStr(prompt), halfMonth, latest, earliest, year, month,
                          day, owner.Window());
    // A cancelled dialog returns before the out-parameters are touched, so they keep the values
    // passed in.
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    // The result is read back from the fields only after acceptance, then written to day, month
    // and year.
    long long d = 0, m = 0, y = 0;
    dlg.DayField->Read(d);
    dlg.MonthField->Read(m);
    dlg.YearField->Read(y);
    day = static_cast<int>(d);
    month = static_cast<int>(m);
    year = static_cast<int>(y);
    return true;
}

bool SelectDayMonth(DialogOwner& owner, const std::string& key, const std::string& caption,
                    const std::string& prompt, int& month, int& day) {
    TSlctDayAndMonthDlg dlg(QStr(caption), QStr(prompt), month, day, owner.Window());
    // As in SelectDate, month and day change only when the dialog is accepted.
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    long long d = 0, m = 0;
    dlg.DayField->Read(d);
    dlg.MonthField->Read(m);
    day = static_cast<int>(d);
    month = static_cast<int>(m);
    return true;
}

bool SelectMonthYear(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, bool quarter, int earliestMonth, int earliestYear,
                     int latestMonth, int latestYear, int& month, int& year) {
    TSlctMonthAndYearDlg dlg(QStr(caption), QStr(prompt), quarter, earliestMonth, earliestYear,
                             latestMonth, latestYear, month, year, owner.Window());
    // month and year are written only after acceptance.
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    long long m = 0, y = 0;
    dlg.MonthField->Read(m);
    dlg.YearField->Read(y);
    month = static_cast<int>(m);
    year = static_cast<int>(y);
    return true;
}

} // namespace tessaret::ui
