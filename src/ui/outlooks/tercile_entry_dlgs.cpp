// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/tercile_entry_dlgs.h"

#include "foundation/fixed_point.h"
#include "ui/common/model_guard.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/symbols.h"
#include "ui/common/ui_common.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

namespace tessaret::ui {

namespace {

// Radio i stands for kCategories[i] when clicked. Refresh instead indexes Radios by the category's
// integer value, so this order must match the enum's values.
constexpr ExcessCategory kCategories[4] = {ExcessCategory::A, ExcessCategory::B, ExcessCategory::N,
                                           ExcessCategory::CL};
constexpr const char* kCategoryCaptions[4] = {"&A", "&B", "&N", "&CL"};
// These are fallback sizes. They act as minimums when the style asks for less.
constexpr int kClassicEditHeight = 22;
constexpr int kBarThickness = 17;
// Horizontal bars of the four-probability dialog: long enough to show a thumb.
constexpr int kHorizontalBarLength = 120;

// The edit is never lower than 22 pixels, even when the style's hint is smaller.
int EditHeight(const QLineEdit* edit) {
    return std::max(kClassicEditHeight, edit->sizeHint().height());
}

// Wide enough for a probability with the most decimals an entry may have.
int ProbabilityEditWidth(const QLineEdit* edit, int classic) {
    // The sample text is "0." followed by min(Digits(),4)+1 zeros. With Digits() of 2 it is
    // "0.000", measured plus 16 pixels, and never narrower than classic.
    const QString widest = "0." + QString(std::min(Digits(), 4) + 1, '0');
    return std::max(classic, edit->fontMetrics().horizontalAdvance(widest) + 16);
}

int BarThickness(const QWidget* w) {
    // The bar is at least 17 pixels thick, and thicker when the style's scroll bar extent is
    // larger.
    return std::max(kBarThickness, w->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// The constructor reads vars_[0] as temperature, so Index(Temperature) is 0 and
// Index(Precipitation) is 1.
std::size_t Index(TercileVariable v) {
    return static_cast<std::size_t>(v);
}

void ShowWarning(QLabel* label, bool shown) {
    label->setVisible(shown);
}

// An empty text hides the label. Any other text is set, the label is resized to it, and the label
// is shown.
void ShowWarningText(QLabel* label, const std::string& text) {
    if (text.empty()) {
        label->hide();
        return;
    }
    label->setText(QStr(text));
    label->adjustSize();
    label->show();
}

// Refresh runs after every keystroke. Rewriting unchanged text would move the caret to the end
// while the user types.
void SetEditText(QLineEdit* edit, const std::string& text) {
    const QString shown = QStr(text);
    if (edit->text() != shown) {
        edit->setText(shown);
    }
}

// The whole text is selected, so typing replaces the old value.
void FocusEdit(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

} // namespace

// ---------------------------------------------------------------- excess likelihoods

TEntr2ZPQNmbrsDlg::TEntr2ZPQNmbrsDlg(TExcessEntryModel& model, QWidget* parent)
    : TEntryDlg(TExcessEntryModel::kCaption, "OK", "cancel", parent), model_(model) {
    // The controls are built first, Layout then places them from their size hints, and Refresh
    // fills them from the model before focus goes to the temperature edit.
    LblRange = TextLabel(this, "LblRange", QStr(model_.RangeText()));
    TemperatureLbl = TextLabel(this, "TemperatureLbl", "Temperature");
    PrecipitationLbl = TextLabel(this, "PrecipitationLbl", "Precipitation");
    BuildVariable(TercileVariable::Temperature, "EditT", "ScrollT",
                  {"RadioButtonTa", "RadioButtonTb", "RadioButtonTn", "RadioButtonTcl"});
    BuildVariable(TercileVariable::Precipitation, "EditP", "ScrollP",
                  {"RadioButtonPa", "RadioButtonPb", "RadioButtonPn", "RadioButtonPcl"});
    // These named pointers alias the controls in vars_. They do not own them.
    const Variable& t = vars_[0];
    const Variable& p = vars_[1];
    EditT = t.Edit;
    EditP = p.Edit;
    ScrollT = t.Bar;
    ScrollP = p.Bar;
    RadioButtonTa = t.Radios[0];
    RadioButtonTb = t.Radios[1];
    RadioButtonTn = t.Radios[2];
    RadioButtonTcl = t.Radios[3];
    RadioButtonPa = p.Radios[0];
    RadioButtonPb = p.Radios[1];
    RadioButtonPn = p.Radios[2];
    RadioButtonPcl = p.Radios[3];
    // This long warning wraps under the entries. The two short warnings sit on the button row.
    LblWarning = WarningLabel(this, "LblWarning", kEvenWarning);
    LblWarning->setWordWrap(true);
    LblWarning2MnyDgts =
        WarningLabel(this, "LblWarning2MnyDgts", QStr(TExcessEntryModel::TooManyDigitsText()));
    LblWarningExcess = WarningLabel(this, "LblWarningExcess", kExcessWarning);
    Layout();
    Refresh();
    FocusEdit(EditT);
}

// Each control sends user actions through RunGuarded to the model and then redraws everything with
// Refresh. The model alone decides the values shown.
void TEntr2ZPQNmbrsDlg::BuildVariable(TercileVariable v, const char* edit, const char* bar,
                                      const std::array<const char*, 4>& radios) {
    Variable& var = vars_[Index(v)];
    var.Group = new QButtonGroup(this);
    for (std::size_t i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(kCategoryCaptions[i], this);
        radio->setObjectName(radios[i]);
        // Each variable's group keeps its four radios exclusive on their own, though all eight
        // radios share the dialog as parent.
        var.Group->addButton(radio, static_cast<int>(i));
        var.Radios[i] = radio;
        // clicked, unlike toggled, is not sent by Refresh's setChecked, so redrawing never calls
        // back into the model.
        connect(radio, &QRadioButton::clicked, this, [this, v, i] {
            RunGuarded([&] {
                model_.SelectCategory(v, kCategories[i]);
                Refresh();
            });
        });
    }
    var.Edit = new QLineEdit(this);
    var.Edit->setObjectName(edit);
    var.Edit->setAlignment(Qt::AlignRight);
    // textEdited comes only from user edits, not from SetEditText, so Refresh does not feed its
    // own text back.
    connect(var.Edit, &QLineEdit::textEdited, this, [this, v](const QString& text) {
        RunGuarded([&] {
            model_.EditChanged(v, Std(text));
            Refresh();
        });
    });
    // Largest value at the top: the model's position runs down from the maximum.
    var.Bar = new QScrollBar(Qt::Vertical, this);
    var.Bar->setObjectName(bar);
    // The page step is a tenth of BarMax and at least 1. BarMax 1000 gives 100, and BarMax 5 gives
    // 1.
    var.Bar->setRange(0, model_.BarMax());
    var.Bar->setSingleStep(1);
    var.Bar->setPageStep(std::max(1, model_.BarMax() / 10));
    // valueChanged also fires for setValue, which is why Refresh blocks the bar's signals while it
    // sets the position.
    connect(var.Bar, &QScrollBar::valueChanged, this, [this, v](int position) {
        RunGuarded([&] {
            model_.BarMoved(v, position);
            Refresh();
        });
    });
}

// Positions come from the current font's hints, with the button row, kImageButton high, at the
// top.
void TEntr2ZPQNmbrsDlg::Layout() {
    const int margin = 8;
    // The short warnings share the row of the buttons.
    int x = ButtonsRight() + margin;
    for (QLabel* w : {LblWarning2MnyDgts, LblWarningExcess}) {
        // Each short warning is centred vertically in the button row, and its top stays at 0 or
        // below it when the label is taller than the row.
        w->move(x, std::max(0, (kImageButton - w->height()) / 2));
        x += w->width() + 6;
    }
    // Subtracting 6 removes the gap added after the last label.
    const int buttonsRowRight = x - 6;
    LblRange->move(margin, kImageButton + 6);
    auto* bevel = Bevel(this, "TopBevel");
    const int bevelTop = LblRange->geometry().bottom() + 5;
    const int top = bevelTop + 8;

    const QRadioButton* sample = vars_[0].Radios[3];
    // The row step uses the "&CL" radio's hint plus 2, and is at least 20 pixels.
    const int rowStep = std::max(20, sample->sizeHint().height() + 2);
    int radioWidth = 0;
    for (const Variable& var : vars_) {
        for (const QRadioButton* r : var.Radios) {
            radioWidth = std::max(radioWidth, r->sizeHint().width());
        }
    }
    const int editWidth = ProbabilityEditWidth(vars_[0].Edit, 64);
    const int editHeight = EditHeight(vars_[0].Edit);
    // The bar spans the four radio rows less 3. A rowStep of 20 gives a bar 77 pixels long.
    const int barHeight = 4 * rowStep - 3;
    const int barWidth = BarThickness(this);
    int left = margin;
    QLabel* titles[2] = {TemperatureLbl, PrecipitationLbl};
    for (std::size_t i = 0; i < 2; ++i) {
        Variable& var = vars_[i];
        titles[i]->move(left, top);
        const int radiosTop = top + titles[i]->height() + 6;
        for (std::size_t r = 0; r < 4; ++r) {
            var.Radios[r]->setGeometry(left + 4, radiosTop + static_cast<int>(r) * rowStep,
                                       radioWidth, sample->sizeHint().height());
        }
        const int editLeft = left + 4 + radioWidth + 10;
        // The edit is centred on the bar. A 77-pixel bar and a 22-pixel edit put the edit 27
        // pixels below the radios' top.
        var.Edit->setGeometry(editLeft, radiosTop + (barHeight - editHeight) / 2, editWidth,
                              editHeight);
        var.Bar->setGeometry(editLeft + editWidth + 6, radiosTop, barWidth, barHeight);
        const int right = std::max(var.Bar->geometry().right() + 1, titles[i]->geometry().right());
        // The next variable starts 28 pixels right of its bar or its title, whichever ends further
        // right.
        left = right + 28;
    }
    const int contentRight =
        std::max({left - 28, LblRange->geometry().right() + 1, buttonsRowRight, ButtonsRight()});
    const int width = contentRight + margin;
    bevel->setGeometry(0, bevelTop, width, 2);
    // The long warning wraps across the width under the entries.
    const int warningTop = vars_[0].Bar->geometry().bottom() + 9;
    const int warningWidth = width - 2 * margin;
    LblWarning->setGeometry(margin, warningTop, warningWidth,
                            LblWarning->heightForWidth(warningWidth));
    FitClient(width, 0, margin);
}

// Every control is redrawn from the model after each change, and again when accept finds the
// entries not ready.
void TEntr2ZPQNmbrsDlg::Refresh() {
    for (TercileVariable v : {TercileVariable::Temperature, TercileVariable::Precipitation}) {
        Variable& var = vars_[Index(v)];
        const auto category = static_cast<std::size_t>(model_.Category(v));
        // setChecked emits toggled but not clicked, so this does not reach SelectCategory.
        var.Radios[category]->setChecked(true);
        SetEditText(var.Edit, model_.EditText(v));
        // The blocker is released at the end of each loop pass, so only this setValue is silent.
        const QSignalBlocker block(var.Bar);
        var.Bar->setValue(model_.BarPosition(v));
    }
    const ExcessDialogVerdict verdict = model_.Verdict();
    ShowWarning(LblWarning, verdict.ShowEvenWarning);
    ShowWarning(LblWarning2MnyDgts, verdict.ShowTooManyDigits);
    ShowWarning(LblWarningExcess, verdict.ShowExcessWarning);
}

// When the model refuses, the dialog stays open, its warnings are redrawn, and focus goes to
// whichever edit the model names.
void TEntr2ZPQNmbrsDlg::accept() {
    if (model_.Ok()) {
        QDialog::accept();
        return;
    }
    Refresh();
    FocusEdit(model_.FocusTemperature() ? EditT : EditP);
}

// ---------------------------------------------------------------- four probabilities

TEntr4NumbersDlg::TEntr4NumbersDlg(TFourProbabilitiesModel& model, QWidget* parent)
    : TEntryDlg(TFourProbabilitiesModel::kCaption, "OK", "cancel", parent), model_(model) {
    // Field i follows the order of kEdits, kBars and kLabels: temperature lower and upper, then
    // precipitation lower and upper.
    LblRange = TextLabel(this, "LblRange", QStr(model_.RangeText()));
    static constexpr const char* kEdits[4] = {"EditTlwr", "EditTupr", "EditPlwr", "EditPupr"};
    static constexpr const char* kBars[4] = {"ScrollTlwr", "ScrollTupr", "ScrollPlwr",
                                             "ScrollPupr"};
    static constexpr const char* kLabels[4] = {"LblTlwr", "LblTupr", "LblPlwr", "LblPupr"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = static_cast<TFourProbabilitiesModel::Field>(i);
        Labels[i] = TextLabel(this, kLabels[i], DisplayText(TFourProbabilitiesModel::kLabels[i]));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(kEdits[i]);
        edit->setAlignment(Qt::AlignRight);
        // As in the excess dialog, user edits and bar moves go to the model, and Refresh redraws
        // all four fields and both warnings.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            RunGuarded([&] {
                model_.EditChanged(field, Std(text));
                Refresh();
            });
        });
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(kBars[i]);
        bar->setRange(0, model_.BarMax());
        bar->setSingleStep(1);
        bar->setPageStep(std::max(1, model_.BarMax() / 10));
        connect(bar, &QScrollBar::valueChanged, this, [this, field](int position) {
            RunGuarded([&] {
                model_.BarMoved(field, position);
                Refresh();
            });
        });
        edits_[i] = edit;
        bars_[i] = bar;
    }
    EditTlwr = edits_[0];
    EditTupr = edits_[1];
    EditPlwr = edits_[2];
    EditPupr = edits_[3];
    ScrollTlwr = bars_[0];
    ScrollTupr = bars_[1];
    ScrollPlwr = bars_[2];
    ScrollPupr = bars_[3];
    // Both warnings start empty. Layout sizes them, and Refresh sets their texts.
    LblWarningT = WarningLabel(this, "LblWarningT", "");
    LblWarningP = WarningLabel(this, "LblWarningP", "");
    Layout();
    Refresh();
    FocusEdit(EditTlwr);
}

void TEntr4NumbersDlg::Layout() {
    const int margin = 8;
    LblRange->move(margin, kImageButton + 6);
    auto* bevel = Bevel(this, "TopBevel");
    const int bevelTop = LblRange->geometry().bottom() + 5;
    int labelWidth = 0;
    for (const QLabel* l : Labels) {
        labelWidth = std::max(labelWidth, l->width());
    }
    const int editWidth = ProbabilityEditWidth(edits_[0], TFourProbabilitiesModel::EditWidth());
    const int editHeight = EditHeight(edits_[0]);
    // Rows are at least 26 pixels apart and always clear the edit by 4.
    const int rowStep = std::max(26, editHeight + 4);
    const int barHeight = BarThickness(this);
    const int editLeft = margin + labelWidth + 6;
    int top = bevelTop + 10;
    for (std::size_t i = 0; i < 4; ++i) {
        // Labels are right-aligned 6 pixels left of the edits and centred on the edit's height.
        Labels[i]->move(editLeft - 6 - Labels[i]->width(),
                        top + (editHeight - Labels[i]->height()) / 2);
        edits_[i]->setGeometry(editLeft, top, editWidth, editHeight);
        // each bar sits 6 pixels right of its edit
        bars_[i]->setGeometry(editLeft + editWidth + 6, top + (editHeight - barHeight) / 2,
                              kHorizontalBarLength, barHeight);
        top += rowStep;
    }
    // Room for the longest text either warning can show.
    const PairCheck tooMany{false, true, {}};
    const PairCheck invalid{false, false, {}};
    int warningsWidth = 0;
    for (const std::string& text :
         {TemperaturePairWarning(tooMany), TemperaturePairWarning(invalid),
          PrecipitationPairWarning(tooMany), PrecipitationPairWarning(invalid)}) {
        warningsWidth =
            std::max(warningsWidth, LblWarningT->fontMetrics().horizontalAdvance(QStr(text)) + 4);
    }
    top += 2;
    for (QLabel* w : {LblWarningT, LblWarningP}) {
        // Both labels get the same sample text so they stack at equal heights 4 pixels apart.
        // Refresh replaces the text later.
        w->setText(QStr(TemperaturePairWarning(invalid)));
        w->adjustSize();
        w->move(margin, top);
        top += w->height() + 4;
    }
    // The width covers the first bar (all bars end at the same x), the widest warning text and the
    // range label, plus the right margin.
    const int width = std::max({bars_[0]->geometry().right() + 1, margin + warningsWidth,
                                LblRange->geometry().right() + 1}) +
                      margin;
    bevel->setGeometry(0, bevelTop, width, 2);
    FitClient(width, 0, margin);
}

void TEntr4NumbersDlg::Refresh() {
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = static_cast<TFourProbabilitiesModel::Field>(i);
        SetEditText(edits_[i], model_.EditText(field));
        const QSignalBlocker block(bars_[i]);
        bars_[i]->setValue(model_.BarPosition(field));
    }
    // An empty warning from the model hides its label.
    ShowWarningText(LblWarningT, model_.TemperatureWarning());
    ShowWarningText(LblWarningP, model_.PrecipitationWarning());
}

void TEntr4NumbersDlg::accept() {
    if (model_.Ok()) {
        QDialog::accept();
        return;
    }
    Refresh();
    // Focus() is used directly as an index into the four edits.
    FocusEdit(edits_[model_.Focus()]);
}

// ---------------------------------------------------------------- pick boxes

TTercilePickBoxDlg::TTercilePickBoxDlg(TTercilePickBoxModel& model, const Geometry& geometry,
                                       QWidget* parent)
    : TEntryDlg(model.Caption(), "OK", "cancel", parent), model_(model) {
    // The period label sits on the button row, 8 pixels right of the buttons.
    PeriodLbl = TextLabel(this, "PeriodLbl", QStr(model_.PeriodLabel()));
    PeriodLbl->move(ButtonsRight() + 8, std::max(0, (kImageButton - PeriodLbl->height()) / 2));
    const int rows = model_.RowCount();
    int boxWidth = geometry.BoxWidth;
    const int boxHeight = BoxHeight(this, geometry.BoxHeight);
    // Model rows are numbered from 1, and the Boxes and ValueLbls vectors from 0.
    for (int r = 1; r <= rows; ++r) {
        const QString caption = BoxCaption(model_.RowCaption(r));
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString("PeriodBox%1").arg(r));
        // The box width grows to fit each caption, so all boxes take the widest one.
        boxWidth = BoxWidth(box, {caption}, boxWidth);
        // clicked is not sent by Refresh's setChecked, so redrawing does not call SetChecked
        // again.
        connect(box, &QCheckBox::clicked, this, [this, r](bool checked) {
            RunGuarded([&] {
                model_.SetChecked(r, checked);
                Refresh();
            });
        });
        Boxes.push_back(box);
        auto* label = TextLabel(this, "", "");
        label->setObjectName(QString("ValueLbl%1").arg(r));
        ValueLbls.push_back(label);
    }
    // Room for the longest label either entry mode writes.
    const QFontMetrics fm = fontMetrics();
    // The label width fits the wider of the two sample texts plus 6, or the geometry's width if
    // that is larger.
    const int labelWidth =
        std::max({geometry.LabelWidth, fm.horizontalAdvance("888,888,888,888") + 6,
                  fm.horizontalAdvance("T:888a,P:888a") + 6});
    const int labelLeft = geometry.BoxLeft + boxWidth;
    // The row step is the geometry's step grown for the font, but always at least the box height
    // plus 2.
    const int rowStep = std::max(Grown(geometry.RowStep, RowGrowth(this)), boxHeight + 2);
    // The column step widens so one column's box, its label and a 20-pixel gap all fit.
    const int columnStep =
        std::max(geometry.ColumnStep, labelLeft + labelWidth - geometry.BoxLeft + 20);
    // The rows start under the period label when that label reaches below geometry.Top.
    const int top = std::max(geometry.Top, PeriodLbl->geometry().bottom() + 4);
    for (int i = 0; i < rows; ++i) {
        // Rows fill each column top to bottom. With 7 rows per column, index 9 goes to column 1,
        // row 2, shifted one column step to the right.
        const int column = i / geometry.RowsPerColumn;
        const int y = top + (i % geometry.RowsPerColumn) * rowStep;
        const int dx = column * columnStep;
        Boxes[static_cast<std::size_t>(i)]->setGeometry(geometry.BoxLeft + dx, y, boxWidth,
                                                        boxHeight);
        ValueLbls[static_cast<std::size_t>(i)]->setGeometry(labelLeft + dx, y, labelWidth,
                                                            boxHeight);
    }
    // The boxes and labels are filled before FitClient sizes the client around them.
    Refresh();
    FitClient(geometry.ClientWidth, 0, 6);
    if (!Boxes.empty()) {
        Boxes.front()->setFocus();
    }
}

// Each box's check and each value label are redrawn from the model.
void TTercilePickBoxDlg::Refresh() {
    for (int r = 1; r <= model_.RowCount(); ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        Boxes[i]->setChecked(model_.RowChecked(r));
        ValueLbls[i]->setText(QStr(model_.RowLabel(r)));
    }
}

// Period rows stand in columns of seven.
TPeriodPickBoxDlg::TPeriodPickBoxDlg(TTercilePickBoxModel& model, QWidget* parent)
    : TTercilePickBoxDlg(model,
                         Geometry{.RowsPerColumn = 7,
                                  .ColumnStep = 205,
                                  .Top = 30,
                                  .RowStep = 20,
                                  .BoxLeft = 10,
                                  .BoxWidth = 90,
                                  .BoxHeight = 17,
                                  .LabelWidth = 85,
                                  .ClientWidth = 415},
                         parent) {}

// With one row per column, the rows stand side by side on one line. Their spacing comes from the
// computed column step, since ColumnStep is 0.
TYRLA8to14DayPickBoxDlg::TYRLA8to14DayPickBoxDlg(TTercilePickBoxModel& model, QWidget* parent)
    : TTercilePickBoxDlg(model,
                         Geometry{.RowsPerColumn = 1,
                                  .ColumnStep = 0,
                                  .Top = 30,
                                  .RowStep = 20,
                                  .BoxLeft = 10,
                                  .BoxWidth = 210,
                                  .BoxHeight = 15,
                                  .LabelWidth = 205,
                                  .ClientWidth = 435},
                         parent) {}

} // namespace tessaret::ui
