// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/selection_dialogs.h"

#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"
#include "ui/common/symbols.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>

namespace tessaret::ui {

void SetWarningColours(QLabel* label) {
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    label->setPalette(pal);
}

namespace {
constexpr int kButton = 24;
constexpr int kFieldHeight = 22;
constexpr int kBarWidth = 17;
constexpr int kBarHeight = 34;

// Wide enough for `digits` digits in the dialog's font; never narrower than
// the classic 7 pixels a digit plus the frame.
int DigitsWidth(const QWidget* w, int digits, int classic) {
    const int digit = w->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return std::max(classic, digit * digits + 14);
}

bool ReadInteger(const QString& text, long long& value) {
    return ParseInteger<long long>(Trim(Std(text)), value) && !Trim(Std(text)).empty();
}
} // namespace

// ---------------------------------------------------------------- NumberField

NumberField::NumberField(QWidget* parent, long long minimum, long long maximum, int largeStep,
                         int width)
    : Minimum(minimum), Maximum(maximum) {
    Edit = new QLineEdit(parent);
    Edit->resize(width, kFieldHeight);
    Edit->setAlignment(Qt::AlignRight);
    Bar = new QScrollBar(Qt::Vertical, parent);
    Bar->setRange(static_cast<int>(minimum), static_cast<int>(maximum));
    Bar->setSingleStep(1);
    Bar->setPageStep(std::max(1, largeStep));
    Bar->resize(kBarWidth, kBarHeight);
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [this] {
        long long v = 0;
        if (Read(v)) {
            updating_ = true;
            Bar->setValue(static_cast<int>(Minimum + Maximum - v));
            updating_ = false;
        }
        if (Changed) {
            Changed();
        }
    });
    QObject::connect(Bar, &QScrollBar::valueChanged, Edit, [this](int position) {
        if (updating_) {
            return;
        }
        Edit->setText(QString::number(Minimum + Maximum - position));
        if (Changed) {
            Changed();
        }
    });
}

void NumberField::SetValue(long long value) {
    Edit->setText(QString::number(value));
    updating_ = true;
    Bar->setValue(static_cast<int>(std::clamp(Minimum + Maximum - value, Minimum, Maximum)));
    updating_ = false;
}

bool NumberField::Read(long long& value) const {
    long long v = 0;
    if (!ReadInteger(Edit->text(), v) || v < Minimum || v > Maximum) {
        return false;
    }
    value = v;
    return true;
}

void NumberField::Place(int left, int top) {
    Edit->move(left, top);
    Bar->move(left + (Edit->width() - kBarWidth) / 2, top + kFieldHeight + 2);
}

int NumberField::Width() const {
    return Edit->width();
}
int NumberField::Bottom() const {
    return Bar->geometry().bottom() + 1;
}

// ---------------------------------------------------------------- TSelectionDlg

TSelectionDlg::TSelectionDlg(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(kDialogFrame);
    OKBtn = ImageButton(this, Glyph::Yes, "OK", "OKBtn");
    OKBtn->move(4, 4);
    OKBtn->setDefault(true);
    CancelBtn = ImageButton(this, Glyph::Cancel, "cancel", "CancelBtn");
    CancelBtn->move(4 + kButton, 4);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectionDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TSelectionDlg::reject);
    WarningLbl = new QLabel(this);
    WarningLbl->setObjectName("WarningLbl");
    WarningLbl->setTextFormat(Qt::PlainText);
    SetWarningColours(WarningLbl);
    WarningLbl->setText(invalidText_);
    WarningLbl->adjustSize();
    WarningLbl->move(2 * kButton + 14, 8);
    WarningLbl->hide();
    Separator = new QFrame(this);
    Separator->setFrameShape(QFrame::HLine);
    Separator->setFrameShadow(QFrame::Sunken);
}

QLabel* TSelectionDlg::AddLabel(const QString& text) {
    // "&&" shows one ampersand, as in every label of the program.
    auto* l = new QLabel(DisplayText(Std(text)), this);
    l->setTextFormat(Qt::PlainText);
    l->adjustSize();
    return l;
}

void TSelectionDlg::UpdateWarning() {
    const bool valid = Validate();
    // Validate may show a note on a valid entry; only hide what it left hidden.
    if (!valid) {
        WarningLbl->adjustSize();
        WarningLbl->show();
    } else if (WarningLbl->text() == invalidText_ || WarningLbl->text().isEmpty()) {
        WarningLbl->hide();
    }
}

void TSelectionDlg::accept() {
    if (!Validate()) {
        UpdateWarning();
        if (FirstField != nullptr) {
            FirstField->setFocus();
        }
        return;
    }
    QDialog::accept();
}

int TSelectionDlg::ContentWidth(std::initializer_list<QWidget*> widths, int fieldsRight) const {
    int w = std::max(fieldsRight, WarningLbl->x() + WarningLbl->width());
    for (QWidget* item : widths) {
        if (item != nullptr) {
            w = std::max(w, item->width());
        }
    }
    return w + 10;
}

void TSelectionDlg::CentreX(QWidget* w, int clientWidth, int top) const {
    w->move((clientWidth - w->width()) / 2, top);
}

void TSelectionDlg::Finish(int clientWidth, int clientHeight) {
    Separator->setGeometry(0, Separator->y(), clientWidth, 2);
    setFixedSize(clientWidth, clientHeight);
    UpdateWarning(); // an entry that starts out invalid says so at once
    if (FirstField != nullptr) {
        FirstField->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(FirstField)) {
            edit->selectAll();
        }
    }
}

// ---------------------------------------------------------------- integers

TIntegerDlg::TIntegerDlg(const QString& caption, const QString& prompt, int largeStep,
                         long long maximum, long long minimum, long long value, const QString& unit,
                         QWidget* parent)
    : TSelectionDlg(caption, parent) {
    PromptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QString("[%1 - %2]").arg(minimum).arg(maximum));
    UnitLbl = AddLabel(unit);
    const int width = DigitsWidth(this, CountDigits(maximum), 7 * CountDigits(maximum) + 8);
    Field = new NumberField(this, minimum, maximum, largeStep, width);
    Field->SetValue(value);
    Field->Changed = [this] { UpdateWarning(); };
    FirstField = Field->Edit;

    const int fieldsWidth = width + 6 + UnitLbl->width();
    const int client = ContentWidth({PromptLbl, RangeLbl}, fieldsWidth);
    CentreX(PromptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    const int left = (client - width) / 2;
    Field->Place(left, kTop + 50);
    UnitLbl->move(left + width + 6, kTop + 53);
    Finish(client, Field->Bottom() + 8);
}

TIntegerDlg::~TIntegerDlg() {
    delete Field;
}

bool TIntegerDlg::Validate() {
    WarningLbl->setText(invalidText_);
    long long v = 0;
    return Field->Read(v);
}

long long TIntegerDlg::Value() const {
    long long v = 0;
    Field->Read(v);
    return v;
}

// ---------------------------------------------------------------- dates

namespace {
// Day, month and year fields side by side with their names above them.
int PlaceDateFields(QWidget* dlg,
                    std::initializer_list<std::pair<NumberField*, const char*>> fields, int left,
                    int top) {
    int x = left;
    for (const auto& [field, name] : fields) {
        auto* caption = new QLabel(name, dlg);
        caption->adjustSize();
        caption->move(x + (field->Width() - caption->width()) / 2, top);
        field->Place(x, top + 16);
        x += field->Width() + 8;
    }
    return x - 8;
}

int FieldsWidth(std::initializer_list<NumberField*> fields) {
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
    int d = 0, m = 0, firstYear = 0, lastYear = 0;
    earliest.GetDate(d, m, firstYear);
    latest.GetDate(d, m, lastYear);
    DayField = new NumberField(this, 1, 31, 10, DigitsWidth(this, 2, 22));
    MonthField = new NumberField(this, 1, 12, 4, DigitsWidth(this, 2, 22));
    YearField = new NumberField(this, firstYear, lastYear, 10, DigitsWidth(this, 4, 36));
    DayField->SetValue(day);
    MonthField->SetValue(month);
    YearField->SetValue(year);
    for (NumberField* f : {DayField, MonthField, YearField}) {
        f->Changed = [this] { UpdateWarning(); };
    }
    FirstField = DayField->Edit;
    const int fields = FieldsWidth({DayField, MonthField, YearField});
    const int client = ContentWidth({promptLbl, RangeLbl}, fields);
    CentreX(promptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    PlaceDateFields(this, {{DayField, "Day"}, {MonthField, "Month"}, {YearField, "Year"}},
                    (client - fields) / 2, kTop + 48);
    Finish(client, YearField->Bottom() + 8);
}

TSlctDyMoAndYrDlg::~TSlctDyMoAndYrDlg() {
    delete DayField;
    delete MonthField;
    delete YearField;
}

bool TSlctDyMoAndYrDlg::Validate() {
    WarningLbl->setText(invalidText_);
    long long d = 0, m = 0, y = 0;
    if (!DayField->Read(d) || !MonthField->Read(m) || !YearField->Read(y)) {
        return false;
    }
    const int day = static_cast<int>(d), month = static_cast<int>(m), year = static_cast<int>(y);
    if (!IsValidDate(day, month, year)) {
        return false;
    }
    const std::int32_t n = TDate::Of(day, month, year);
    if (n < earliest_.DayNumber || n > latest_.DayNumber) {
        return false;
    }
    return !halfMonth_ || day == 1 || day == 16;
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
    WarningLbl->setText("29 Feb used as 1 Mar in non leap years");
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
    UpdateWarning();
}

TSlctDayAndMonthDlg::~TSlctDayAndMonthDlg() {
    delete DayField;
    delete MonthField;
}

bool TSlctDayAndMonthDlg::Validate() {
    long long d = 0, m = 0;
    const bool valid = DayField->Read(d) && MonthField->Read(m) &&
                       IsValidDate(static_cast<int>(d), static_cast<int>(m), 1988);
    if (valid && d == 29 && m == 2) {
        WarningLbl->setText("29 Feb used as 1 Mar in non leap years");
        WarningLbl->adjustSize();
        WarningLbl->show();
    } else {
        WarningLbl->setText(invalidText_);
        WarningLbl->adjustSize();
        if (valid) {
            WarningLbl->hide();
        }
    }
    return valid;
}

TSlctMonthAndYearDlg::TSlctMonthAndYearDlg(const QString& caption, const QString& prompt,
                                           bool quarter, int earliestMonth, int earliestYear,
                                           int latestMonth, int latestYear, int month, int year,
                                           QWidget* parent)
    : TSelectionDlg(caption, parent), quarter_(quarter),
      earliest_(earliestMonth + 12 * earliestYear), latest_(latestMonth + 12 * latestYear) {
    auto* promptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QString("[%1 %2 - %3 %4]")
                            .arg(MonthAbbrevOf(earliestMonth))
                            .arg(earliestYear)
                            .arg(MonthAbbrevOf(latestMonth))
                            .arg(latestYear));
    MonthField = new NumberField(this, 1, 12, 4, DigitsWidth(this, 2, 22));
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
    WarningLbl->setText(invalidText_);
    long long m = 0, y = 0;
    if (!MonthField->Read(m) || !YearField->Read(y)) {
        return false;
    }
    const long long index = m + 12 * y;
    if (index < earliest_ || index > latest_) {
        return false;
    }
    return !quarter_ || m % 3 == 0;
}

// ---------------------------------------------------------------- probability

TSlctProbDlg::TSlctProbDlg(const QString& caption, const QString& prompt, std::int32_t maximum,
                           std::int32_t minimum, std::int32_t value, QWidget* parent)
    : TSelectionDlg(caption, parent), maximum_(maximum), minimum_(minimum), value_(value),
      keepZeros_(SgnfDgts::KeepZeros) {
    const int digits = Digits();
    auto* promptLbl = AddLabel(prompt);
    RangeLbl = AddLabel(QStr("[" + FixedToStr(minimum, digits, digits + 2) + " - " +
                             FixedToStr(maximum, digits, digits + 2) + "]"));
    auto* probLbl = AddLabel("Probability");
    // While the dialog is open values show without trailing zeros (0.5, 1.).
    SgnfDgts::KeepZeros = false;
    Edit = new QLineEdit(this);
    Edit->setObjectName("ProbEdit");
    Edit->resize(DigitsWidth(this, digits + 2, 7 * digits + 16), kFieldHeight);
    Edit->setAlignment(Qt::AlignRight);
    Edit->setText(QStr(FixedToStr(std::max(value, 0), digits, digits + 2)));
    Bar = new QScrollBar(Qt::Vertical, this);
    Bar->setRange(minimum, maximum);
    Bar->setSingleStep(1);
    Bar->setPageStep(std::max(1, Scale() / 10));
    Bar->resize(kBarWidth, kBarHeight);
    Bar->setValue(minimum + maximum - std::clamp(value, minimum, maximum));
    FirstField = Edit;
    connect(Edit, &QLineEdit::textEdited, this, [this] {
        if (Validate()) {
            updating_ = true;
            Bar->setValue(minimum_ + maximum_ - value_);
            updating_ = false;
        }
        UpdateWarning();
    });
    connect(Bar, &QScrollBar::valueChanged, this, [this](int position) {
        if (updating_) {
            return;
        }
        Edit->setText(QStr(FixedToStr(minimum_ + maximum_ - position, Digits(), Digits() + 2)));
        UpdateWarning();
    });
    WarningLbl->setText("Too Many Digits!");
    WarningLbl->adjustSize();
    const int fields = probLbl->width() + 6 + Edit->width();
    const int client = ContentWidth({promptLbl, RangeLbl}, fields);
    WarningLbl->setText(invalidText_);
    CentreX(promptLbl, client, kTop);
    CentreX(RangeLbl, client, kTop + 20);
    Separator->move(0, kTop + 42);
    const int left = (client - fields) / 2;
    probLbl->move(left, kTop + 53);
    Edit->move(left + probLbl->width() + 6, kTop + 50);
    Bar->move(Edit->x() + (Edit->width() - kBarWidth) / 2, kTop + 50 + kFieldHeight + 2);
    Finish(client, Bar->geometry().bottom() + 9);
    connect(this, &QDialog::finished, this, [this] { SgnfDgts::KeepZeros = keepZeros_; });
}

TSlctProbDlg::~TSlctProbDlg() {
    SgnfDgts::KeepZeros = keepZeros_;
}

bool TSlctProbDlg::Validate() {
    try {
        const std::int32_t v = StrToFixed(Std(Edit->text()), Digits());
        if (v < minimum_ || v > maximum_) {
            WarningLbl->setText(" Invalid  Entry!");
            return false;
        }
        value_ = v;
        WarningLbl->setText(invalidText_);
        return true;
    } catch (const ETooManyDgtsErr&) {
        WarningLbl->setText("Too Many Digits!");
    } catch (const ESgnfDgtsErr&) {
        WarningLbl->setText(" Invalid  Entry!");
    }
    return false;
}

// ---------------------------------------------------------------- pick lists

namespace {
constexpr int kRows = 15;
} // namespace

TPickBoxDlg::TPickBoxDlg(int firstNumber, const std::vector<std::uint8_t>& flags, QWidget* parent)
    : TSelectionDlg("Pick Numbers", parent) {
    const int n = std::min<int>(static_cast<int>(flags.size()), 150);
    std::vector<QString> labels;
    for (int i = 0; i < n; ++i) {
        labels.push_back(QString::number(firstNumber + i));
    }
    Build(labels, flags, kButton + 4 + 8, QString("Select from these %1").arg(n));
}

void TPickBoxDlg::Build(const std::vector<QString>& labels, const std::vector<std::uint8_t>& flags,
                        int firstRowTop, const QString& countText) {
    const int n = static_cast<int>(labels.size());
    CountLbl = AddLabel(countText);
    CountLbl->move(2 * kButton + 14, 8);
    // Rows are 15 pixels apart in the classic layout; a larger font needs more.
    const int row = std::max(15, fontMetrics().height() + 2);
    int widest = 60;
    for (const QString& l : labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(l) + 24);
    }
    const int column = widest + 2;
    for (int i = 0; i < n; ++i) {
        auto* box = new QCheckBox(labels[i], this);
        box->setChecked(i < static_cast<int>(flags.size()) && flags[i] != 0);
        box->setGeometry(12 + (i / kRows) * column, firstRowTop + (i % kRows) * row, widest, row);
        Boxes.push_back(box);
    }
    Separator->hide();
    const int columns = n == 0 ? 1 : (n - 1) / kRows + 1;
    const int width = std::max({column * (columns - 1) + widest + 12,
                                CountLbl->x() + CountLbl->width() + 10, 62 * (columns - 1) + 72});
    const int height = std::max(kButton + 263, firstRowTop + kRows * row + 12);
    if (!Boxes.empty()) {
        FirstField = Boxes.front();
    }
    Finish(width, height);
}

TPickAppDlg::TPickAppDlg(const std::vector<std::string>& names,
                         const std::vector<std::uint8_t>& flags, QWidget* parent)
    : TPickBoxDlg("Pick Applications", parent) {
    const int n = std::min<int>(static_cast<int>(names.size()), 100);
    std::vector<QString> labels;
    for (int i = 0; i < n; ++i) {
        labels.push_back(QStr(names[i]));
    }
    Build(labels, flags, 32, QString("Select from these %1:").arg(n));
}

TPickAnApplicationDlg::TPickAnApplicationDlg(const QString& caption, int initialChoice,
                                             bool allowAdding,
                                             const std::vector<std::string>& names, int nameWidth,
                                             QWidget* parent)
    : TSelectionDlg(caption, parent), allowAdding_(allowAdding),
      nameWidth_(std::max(1, nameWidth)) {
    names_.assign(names.begin(), names.begin() + std::min<std::size_t>(names.size(), 100));
    Group = new QGroupBox(this);
    CountLbl = AddLabel("");
    if (allowAdding_) {
        AddLbl = AddLabel("Add to list:");
        AddEdit = new QLineEdit(this);
        AddEdit->setObjectName("AddEdit");
        AddEdit->setMaxLength(3);
        AddEdit->resize(DigitsWidth(this, 4, 40), kFieldHeight);
        AddBtn = ImageButton(this, Glyph::Add, "add a name", "AddBtn");
        connect(AddBtn, &QPushButton::clicked, this, [this] {
            if (AddName(AddEdit->text())) {
                AddEdit->clear();
            }
        });
    }
    Relayout();
    if (initialChoice >= 1 && initialChoice <= static_cast<int>(Radios.size())) {
        Radios[initialChoice - 1]->setChecked(true);
        Radios[initialChoice - 1]->setFocus();
    }
}

void TPickAnApplicationDlg::Relayout() {
    const int checked = Choice();
    qDeleteAll(Radios);
    Radios.clear();
    const int n = static_cast<int>(names_.size());
    const int w = nameWidth_;
    const int charWidth = std::max(7, fontMetrics().horizontalAdvance(QLatin1Char('W')));
    const int column = 7 * w + 41 + (charWidth - 7) * w;
    const int columns = n == 0 ? 1 : (n - 1) / kRows + 1;
    const int groupWidth = (columns - 1) * column + (column - 2);
    const int row = std::max(17, fontMetrics().height() + 4);
    const int rows = std::min(std::max(n, 1), kRows);
    for (int i = 0; i < n; ++i) {
        auto* radio = new QRadioButton(QStr(names_[i]), Group);
        radio->setGeometry(8 + (i / kRows) * column, 10 + (i % kRows) * row, column - 8, row);
        radio->show();
        Radios.push_back(radio);
    }
    if (checked >= 1 && checked <= n) {
        Radios[checked - 1]->setChecked(true);
    }
    Group->resize(groupWidth + 8, rows * row + 18);
    CountLbl->setText(QString("Select from these %1:").arg(n));
    CountLbl->adjustSize();
    int addWidth = 0;
    if (allowAdding_) {
        addWidth = AddLbl->width() + 6 + AddEdit->width() + 6 + kButton;
    }
    const int client = std::max({Group->width() + 20, CountLbl->width() + 20, addWidth + 20,
                                 WarningLbl->x() + WarningLbl->width() + 10, 2 * kButton + 20});
    CentreX(CountLbl, client, kTop);
    Separator->move(0, kTop + 20);
    CentreX(Group, client, kTop + 26);
    int bottom = Group->geometry().bottom() + 8;
    if (allowAdding_) {
        const int left = (client - addWidth) / 2;
        AddLbl->move(left, bottom + 4);
        AddEdit->move(left + AddLbl->width() + 6, bottom);
        AddBtn->move(AddEdit->geometry().right() + 7, bottom - 1);
        bottom += kButton + 6;
    }
    FirstField = Radios.empty() ? nullptr : Radios.front();
    Finish(client, bottom);
}

bool TPickAnApplicationDlg::AddName(const QString& text) {
    const std::string name = ToUpper(Std(text));
    if (name.size() != 3 || names_.size() >= 100) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
        return false;
    }
    names_.push_back(name);
    Relayout();
    return true;
}

int TPickAnApplicationDlg::Choice() const {
    for (std::size_t i = 0; i < Radios.size(); ++i) {
        if (Radios[i]->isChecked()) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- directories

TEntrDirFrm::TEntrDirFrm(QWidget* parent) : TSelectionDlg("Enter New Subdirectory", parent) {
    auto* prompt = AddLabel("Name of the new subdirectory:");
    Edit = new QLineEdit(this);
    Edit->setObjectName("DirEdit");
    Edit->resize(std::max(prompt->width(), 200), kFieldHeight);
    FirstField = Edit;
    const int client = ContentWidth({prompt, Edit}, 0);
    CentreX(prompt, client, kTop);
    Separator->move(0, kTop + 20);
    CentreX(Edit, client, kTop + 28);
    Finish(client, Edit->geometry().bottom() + 10);
}

namespace {
QString CurrentDir() {
    return QDir::currentPath();
}

bool ChangeDir(const QString& path) {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(Std(path)), ec);
    return !ec;
}
} // namespace

TChngDirDlg::TChngDirDlg(DialogOwner& owner, QWidget* parent, std::string entryKey)
    : TSelectionDlg("Directory Selection", parent), owner_(owner), entryKey_(std::move(entryKey)),
      start_(CurrentDir()) {
    NewDirBtn = ImageButton(this, Glyph::NewFolder, "New Directory", "NewDirBtn");
    NewDirBtn->move(4 + 2 * kButton + 8, 4);
    CannotDeleteLbl = AddLabel("Cannot Delete!");
    CannotDeleteLbl->setObjectName("CannotDeleteLbl");
    CannotDeleteLbl->setAutoFillBackground(true);
    CannotDeleteLbl->setPalette(WarningLbl->palette());
    CannotDeleteLbl->move(NewDirBtn->geometry().right() + 12, 8);
    CannotDeleteLbl->hide();
    PathLbl = AddLabel("");
    PathLbl->setObjectName("PathLbl");
    PathLbl->move(8, kTop);
    DirList = new QListWidget(this);
    DirList->setObjectName("DirList");
    DirList->setGeometry(8, kTop + 20, 300, 220);
    DirList->installEventFilter(this);
    DirList->viewport()->installEventFilter(this);
    DriveList = new QComboBox(this);
    DriveList->setObjectName("DriveList");
    DriveList->addItem("/", "/");
    DriveList->addItem(QDir::homePath(), QDir::homePath());
    DriveList->setGeometry(8, DirList->geometry().bottom() + 8, 300, kFieldHeight + 2);
    Separator->move(0, kTop - 4);
    FirstField = DirList;
    connect(DirList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EnterDirectory(item->data(Qt::UserRole).toString()); });
    connect(DirList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { EnterDirectory(item->data(Qt::UserRole).toString()); });
    connect(DriveList, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { EnterDirectory(DriveList->itemData(index).toString()); });
    connect(NewDirBtn, &QPushButton::clicked, this, &TChngDirDlg::NewDirectory);
    Refresh();
    Finish(316, DriveList->geometry().bottom() + 8);
}

void TChngDirDlg::Refresh() {
    const QString current = CurrentDir();
    const QString shown = QStr(ShownPath(Std(QDir::toNativeSeparators(current))));
    PathLbl->setText(shown);
    PathLbl->adjustSize();
    if (PathLbl->width() > 300) {
        PathLbl->setText(PathLbl->fontMetrics().elidedText(shown, Qt::ElideMiddle, 300));
        PathLbl->adjustSize();
    }
    DirList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The path from the root down to the current directory, then its children.
    QStringList parts = current.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    int depth = 0;
    auto add = [&](const QString& text, const QString& full, const QIcon& icon, int indent) {
        auto* item = new QListWidgetItem(icon, QString(indent * 2, ' ') + text, DirList);
        item->setData(Qt::UserRole, full);
    };
    add("/", "/", open, 0);
    for (const QString& part : parts) {
        path = path == "/" ? "/" + part : path + "/" + part;
        add(part, path, open, ++depth);
    }
    DirList->setCurrentRow(DirList->count() - 1);
    QDir dir(current);
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        add(child, current == "/" ? "/" + child : current + "/" + child, closed, depth + 1);
    }
}

void TChngDirDlg::EnterDirectory(const QString& path) {
    CannotDeleteLbl->hide();
    if (ChangeDir(path)) {
        Refresh();
    }
}

void TChngDirDlg::DeleteSelected() {
    const int row = DirList->currentRow();
    if (row <= 0) {
        return; // the root cannot be deleted
    }
    const QString target = DirList->item(row)->data(Qt::UserRole).toString();
    EnterDirectory(DirList->item(row - 1)->data(Qt::UserRole).toString());
    // Only an empty directory is ever removed; nothing below it is touched.
    std::error_code ec;
    const bool removed = std::filesystem::remove(std::filesystem::path(Std(target)), ec) && !ec;
    if (!removed) {
        EnterDirectory(target);
        CannotDeleteLbl->show();
    } else {
        Refresh();
    }
}

void TChngDirDlg::NewDirectory() {
    TEntrDirFrm entry(this);
    if (owner_.ExecPlaced(entry, 2, entryKey_) == QDialog::Accepted) {
        const std::string name = Std(entry.Edit->text().trimmed());
        if (!name.empty()) {
            std::error_code ec; // a failure is ignored: the list shows what exists
            std::filesystem::create_directory(std::filesystem::current_path(ec) / name, ec);
        }
    }
    Refresh();
}

void TChngDirDlg::reject() {
    ChangeDir(start_);
    QDialog::reject();
}

bool TChngDirDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DirList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    if (watched == DirList->viewport() && event->type() == QEvent::MouseButtonPress) {
        CannotDeleteLbl->hide();
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- entry points

bool SelectInteger16(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int16_t maximum,
                     std::int16_t minimum, std::int16_t& value, const std::string& unit) {
    TSlctYearDlg dlg(QStr(caption), QStr(prompt), largeStep, maximum, minimum, value, QStr(unit),
                     owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    value = static_cast<std::int16_t>(dlg.Value());
    return true;
}

bool SelectInteger32(DialogOwner& owner, const std::string& key, const std::string& caption,
                     const std::string& prompt, int largeStep, std::int32_t maximum,
                     std::int32_t minimum, std::int32_t& value, const std::string& unit) {
    TSelctIntDlg dlg(QStr(caption), QStr(prompt), largeStep, maximum, minimum, value, QStr(unit),
                     owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    value = static_cast<std::int32_t>(dlg.Value());
    return true;
}

bool SelectDate(DialogOwner& owner, const std::string& key, const std::string& caption,
                const std::string& prompt, bool halfMonth, const TDate& latest,
                const TDate& earliest, int& year, int& month, int& day) {
    TSlctDyMoAndYrDlg dlg(QStr(caption), QStr(prompt), halfMonth, latest, earliest, year, month,
                          day, owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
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

bool SelectProbability(DialogOwner& owner, const std::string& key, const std::string& caption,
                       const std::string& prompt, std::int32_t maximum, std::int32_t minimum,
                       std::int32_t& value) {
    TSlctProbDlg dlg(QStr(caption), QStr(prompt), maximum, minimum, value, owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    value = dlg.Value();
    return true;
}

namespace {
bool RunPickBoxes(DialogOwner& owner, const std::string& key, TPickBoxDlg& dlg,
                  std::vector<std::uint8_t>& flags) {
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return false;
    }
    for (std::size_t i = 0; i < dlg.Boxes.size() && i < flags.size(); ++i) {
        flags[i] = dlg.Boxes[i]->isChecked() ? 1 : 0;
    }
    return true;
}
} // namespace

bool PickNumbers(DialogOwner& owner, const std::string& key, int firstNumber,
                 std::vector<std::uint8_t>& flags) {
    TPickBoxDlg dlg(firstNumber, flags, owner.Window());
    return RunPickBoxes(owner, key, dlg, flags);
}

bool PickNames(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
               std::vector<std::uint8_t>& flags) {
    TPickAppDlg dlg(names, flags, owner.Window());
    return RunPickBoxes(owner, key, dlg, flags);
}

int PickOne(DialogOwner& owner, const std::string& key, const std::string& caption,
            int initialChoice, bool allowAdding, std::vector<std::string>& names, int nameWidth) {
    TPickAnApplicationDlg dlg(QStr(caption), initialChoice, allowAdding, names, nameWidth,
                              owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return 0;
    }
    names = dlg.Names();
    return dlg.Choice();
}

int PickAnExample(DialogOwner& owner, const std::string& key, const std::vector<std::string>& names,
                  int nameWidth) {
    TPickAnExampleDlg dlg(0, names, nameWidth, owner.Window());
    if (owner.ExecPlaced(dlg, 1, key) != QDialog::Accepted) {
        return 0;
    }
    return dlg.Choice();
}

bool SelectDirectory(DialogOwner& owner, const std::string& key, const std::string& entryKey) {
    TChngDirDlg dlg(owner, owner.Window(), entryKey);
    return owner.ExecPlaced(dlg, 1, key) == QDialog::Accepted;
}

// ---------------------------------------------------------------- IChoiceDialogs

bool QtChoiceDialogs::SelectInteger16(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, int largeStep,
                                      std::int16_t maximum, std::int16_t minimum,
                                      std::int16_t& value, const std::string& unit) {
    return ui::SelectInteger16(owner_, dialogKey, caption, prompt, largeStep, maximum, minimum,
                               value, unit);
}
bool QtChoiceDialogs::SelectInteger32(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, int largeStep,
                                      std::int32_t maximum, std::int32_t minimum,
                                      std::int32_t& value, const std::string& unit) {
    return ui::SelectInteger32(owner_, dialogKey, caption, prompt, largeStep, maximum, minimum,
                               value, unit);
}
bool QtChoiceDialogs::SelectDate(const std::string& dialogKey, const std::string& caption,
                                 const std::string& prompt, bool halfMonth, const TDate& latest,
                                 const TDate& earliest, int& year, int& month, int& day) {
    return ui::SelectDate(owner_, dialogKey, caption, prompt, halfMonth, latest, earliest, year,
                          month, day);
}
bool QtChoiceDialogs::SelectDayMonth(const std::string& dialogKey, const std::string& caption,
                                     const std::string& prompt, int& month, int& day) {
    return ui::SelectDayMonth(owner_, dialogKey, caption, prompt, month, day);
}
bool QtChoiceDialogs::SelectMonthYear(const std::string& dialogKey, const std::string& caption,
                                      const std::string& prompt, bool quarter, int earliestMonth,
                                      int earliestYear, int latestMonth, int latestYear, int& month,
                                      int& year) {
    return ui::SelectMonthYear(owner_, dialogKey, caption, prompt, quarter, earliestMonth,
                               earliestYear, latestMonth, latestYear, month, year);
}
bool QtChoiceDialogs::SelectProbability(const std::string& dialogKey, const std::string& caption,
                                        const std::string& prompt, std::int32_t maximum,
                                        std::int32_t minimum, std::int32_t& value) {
    return ui::SelectProbability(owner_, dialogKey, caption, prompt, maximum, minimum, value);
}
bool QtChoiceDialogs::PickNumbers(const std::string& dialogKey, int firstNumber,
                                  std::vector<std::uint8_t>& flags) {
    return ui::PickNumbers(owner_, dialogKey, firstNumber, flags);
}
bool QtChoiceDialogs::PickNames(const std::string& dialogKey, const std::vector<std::string>& names,
                                std::vector<std::uint8_t>& flags) {
    return ui::PickNames(owner_, dialogKey, names, flags);
}
int QtChoiceDialogs::PickOne(const std::string& dialogKey, const std::string& caption,
                             int initialChoice, bool allowAdding, std::vector<std::string>& names,
                             int nameWidth) {
    return ui::PickOne(owner_, dialogKey, caption, initialChoice, allowAdding, names, nameWidth);
}

} // namespace tessaret::ui
