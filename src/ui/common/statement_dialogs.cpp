// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/statement_dialogs.h"

#include "ui/common/message_box.h"
#include "ui/common/model_guard.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/symbols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tessaret::ui {

namespace {

// Edits, Scrolls and the grid rows are all indexed by this value, so the enum's order is the order
// of the arrays and of kFields.
constexpr std::size_t Index(EditorField f) {
    return static_cast<std::size_t>(f);
}

// Starts from the parent's palette each time. Switching off therefore restores the parent's
// colours; switching on swaps in its highlight pair.
void Highlight(QLabel* label, bool on) {
    label->setAutoFillBackground(on);
    QPalette pal = label->parentWidget()->palette();
    if (on) {
        pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    }
    label->setPalette(pal);
}

// A warning label: white on the highlight colour, hidden until needed, and
// keeping its room while hidden so that nothing moves when it shows.
QLabel* Warning(QWidget* parent, const char* name, const std::string& text) {
    auto* l = new QLabel(DisplayText(text), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    Highlight(l, true);
    QSizePolicy policy = l->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    l->setSizePolicy(policy);
    l->hide();
    return l;
}

// PlainText shows any markup characters literally. The object name is set only when one is given.
QLabel* Plain(QWidget* parent, const std::string& text, const char* name = nullptr) {
    auto* l = new QLabel(DisplayText(text), parent);
    l->setTextFormat(Qt::PlainText);
    if (name != nullptr) {
        l->setObjectName(name);
    }
    return l;
}

// One row of the field grid: the object names of its edit and scroll bar, and its caption.
struct FieldInfo {
    EditorField field;
    const char* edit;
    const char* scroll;
    const char* caption;
};

// Ten entries in enum order. Build assigns grid rows in this order, and rowOf assumes a field's
// row equals its enum value.
constexpr FieldInfo kFields[kEditorFieldCount] = {
    {EditorField::Tlwr, "EditTlwr", "ScrollTlwr", "Lower Quantile Prob.:"},
    {EditorField::Tupr, "EditTupr", "ScrollTupr", "Upper Quantile Prob.:"},
    {EditorField::Prob, "EditProb", "ScrollProb", "Probability:"},
    {EditorField::Day1, "EditDay1", "ScrollDay1", "Day 1:"},
    {EditorField::Month1, "EditMonth1", "ScrollMonth1", "Month 1:"},
    {EditorField::Year, "EditYear", "ScrollYear", "Year:"},
    {EditorField::Day2, "EditDay2", "ScrollDay2", "Day 2:"},
    {EditorField::Month2, "EditMonth2", "ScrollMonth2", "Month 2:"},
    {EditorField::RefBegYear, "EditRefBegYear", "ScrollRefBegYear", "Ref. Period Beg. Year:"},
    {EditorField::RefEndYear, "EditRefEndYear", "ScrollRefEndYear", "Ref. Period End Year:"},
};

// Button i stands for relation number i + 1, the number ChooseRelation takes and RelationNumber
// returns.
constexpr const char* kRelationNames[5] = {"LTRadBut", "LERadBut", "EQRadBut", "GERadBut",
                                           "GTRadBut"};
constexpr const char* kRelationCaptions[5] = {"  <", "  &<", "  =", "  &>", "  >"};

} // namespace

// ---------------------------------------------------------------- editor

TDefineUserProbConstrDlg::TDefineUserProbConstrDlg(const ProbStatement& record, EditorMode mode,
                                                   const StatementLimits& limits,
                                                   const std::vector<std::string>& climateAreas,
                                                   IChoiceDialogs& choices, QWidget* parent)
    : QDialog(parent),
      model_(std::make_unique<TStatementEditor>(record, mode, limits, climateAreas)),
      choices_(choices) {
    setWindowTitle(QStr(model_->Caption()));
    setWindowFlags(kDialogFrame);
    // Build must come first: Refresh reads every widget it creates and fills them from the model.
    Build(climateAreas);
    Refresh();
}

TDefineUserProbConstrDlg::~TDefineUserProbConstrDlg() = default;

void TDefineUserProbConstrDlg::Build(const std::vector<std::string>&) {
    const bool statement = model_->Mode() == EditorMode::Statement;
    auto* outer = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized. Warnings keep their room while
    // hidden, so showing one does not resize the dialog.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(4, 4, 10, 10);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    OKBtn = ImageButton(this, Glyph::Yes, "OK", "OKBtn");
    CancelBtn = ImageButton(this, Glyph::Cancel, "cancel", "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    outer->addLayout(buttons);
    // OK goes through OKBtnClick, which accepts only when the model approves. Cancel rejects at
    // once; the caller reads Record only after an accept.
    connect(OKBtn, &QPushButton::clicked, this, [this] { RunGuarded([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The variable and the relation.
    auto* panels = new QHBoxLayout;
    VariableTypePanel = new QGroupBox(this);
    VariableTypePanel->setObjectName("VariableTypePanel");
    auto* variableBox = new QVBoxLayout(VariableTypePanel);
    VariableTypeLbl = Plain(VariableTypePanel, "Variable Type:", "VariableTypeLbl");
    TemperatureRadBut = new QRadioButton("Temperature", VariableTypePanel);
    TemperatureRadBut->setObjectName("TemperatureRadBut");
    PrecipitationRadBut = new QRadioButton("Precipitation", VariableTypePanel);
    PrecipitationRadBut->setObjectName("PrecipitationRadBut");
    variableBox->addWidget(VariableTypeLbl);
    auto* variableRow = new QHBoxLayout;
    variableRow->addWidget(TemperatureRadBut);
    variableRow->addWidget(PrecipitationRadBut);
    variableBox->addLayout(variableRow);
    panels->addWidget(VariableTypePanel);
    ConstraintTypePanel = new QGroupBox(this);
    ConstraintTypePanel->setObjectName("ConstraintTypePanel");
    auto* relationBox = new QVBoxLayout(ConstraintTypePanel);
    ConstraintTypeLbl = Plain(ConstraintTypePanel, "Statement Type:", "ConstraintTypeLbl");
    relationBox->addWidget(ConstraintTypeLbl);
    auto* relationRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(DisplayText(kRelationCaptions[i]), ConstraintTypePanel);
        b->setObjectName(kRelationNames[i]);
        relationRow->addWidget(b);
        RelationRadBut[static_cast<std::size_t>(i)] = b;
        // `i` is captured by value, because the loop variable dies. The inner `[&]` is safe
        // because RunGuarded runs it before the handler returns.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            RunGuarded([&] {
                model_->ChooseRelation(i + 1);
                Refresh();
            });
        });
    }
    relationBox->addLayout(relationRow);
    panels->addWidget(ConstraintTypePanel);
    panels->addStretch();
    outer->addLayout(panels);
    connect(TemperatureRadBut, &QRadioButton::clicked, this, [this] {
        RunGuarded([&] {
            model_->ChooseVariable(StatementVariable::Temperature);
            Refresh();
        });
    });
    connect(PrecipitationRadBut, &QRadioButton::clicked, this, [this] {
        RunGuarded([&] {
            model_->ChooseVariable(StatementVariable::Precipitation);
            Refresh();
        });
    });

    // The ten fields: caption, (relation mark), edit, scroll bar, warning.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Room for eleven zero digits in the dialog's font, plus 10 pixels.
    const int editWidth = fontMetrics().horizontalAdvance(QString(11, QLatin1Char('0'))) + 10;
    int row = 0;
    for (const FieldInfo& info : kFields) {
        const std::size_t i = Index(info.field);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(info.edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(editWidth);
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(info.scroll);
        const ScrollRange range = model_->Range(info.field);
        bar->setRange(range.Min, range.Max);
        bar->setSingleStep(range.Small);
        bar->setPageStep(range.Large);
        // 17 pixels wide, as selection_layout::kBarWidth, and as tall as the edit's preferred
        // height.
        bar->setFixedSize(17, edit->sizeHint().height());
        Edits[i] = edit;
        Scrolls[i] = bar;
        const EditorField field = info.field;
        // textEdited fires only on user edits, not on setText. Refresh can therefore rewrite the
        // text without re-entering Typed.
        connect(edit, &QLineEdit::textEdited, this, [this, field] { Typed(field); });
        // valueChanged also fires on Refresh's setValue; Scrolled's `updating_` check stops that
        // echo.
        connect(bar, &QScrollBar::valueChanged, this,
                [this, field](int value) { Scrolled(field, value); });
        // In event mode the probability widgets still exist, so Edits and Scrolls hold all ten and
        // Refresh can loop over them. They are hidden, disabled and left out of the grid, and
        // `row` is not advanced.
        if (info.field == EditorField::Prob && !statement) {
            edit->hide();
            edit->setEnabled(false);
            bar->hide();
            bar->setEnabled(false);
            continue;
        }
        auto* caption = Plain(this, info.caption);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 2);
        grid->addWidget(bar, row, 3);
        ++row;
    }
    // Grid row of a field: its enum value, less one after Prob in event mode. For example, Day1
    // (value 3) sits in row 2 there.
    auto rowOf = [&](EditorField f) {
        int r = static_cast<int>(Index(f));
        return !statement && f > EditorField::Prob ? r - 1 : r;
    };
    // The relation mark sits in column 1, between the probability caption and its edit, in
    // statement mode only.
    LblConstraintType = Plain(this, "?", "LblConstraintType");
    if (statement) {
        grid->addWidget(LblConstraintType, rowOf(EditorField::Prob), 1);
    } else {
        LblConstraintType->hide();
        LblConstraintType->setEnabled(false);
        ConstraintTypePanel->hide();
        ConstraintTypePanel->setEnabled(false);
    }
    // All warnings are created in both modes so Refresh can address each one; placement below
    // decides where they appear.
    LblWarningT1 = Warning(this, "LblWarningT1", "Invalid Quantile!");
    LblWarningT2 = Warning(this, "LblWarningT2", "Lower Quantile &> Upper Quantile!");
    LblWarningProb = Warning(this, "LblWarningProb", "Invalid Probability!");
    LblWarning1 = Warning(this, "LblWarning1", "Invalid Start Date!");
    LblWarning2 = Warning(this, "LblWarning2", "Invalid End Date!");
    LblWarningRefYearRange = Warning(this, "LblWarningRefYearRange", "Invalid Reference Year!");
    LblWarningRefYearInterval =
        Warning(this, "LblWarningRefYearInterval", "Ref. Period Beginning > End!");
    // Each too-many-digits label shares a grid cell with the quantile or probability warning of
    // its row. Refresh decides which, if any, is visible.
    const char* tooMany[3] = {"LblWarning2MnyDgts1", "LblWarning2MnyDgts2", "LblWarning2MnyDgts3"};
    for (std::size_t i = 0; i < 3; ++i) {
        LblWarning2MnyDgts[i] = Warning(this, tooMany[i], model_->TooManyDigitsText());
    }
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(LblWarningT1, rowOf(EditorField::Tlwr), 4, left);
    grid->addWidget(LblWarning2MnyDgts[0], rowOf(EditorField::Tlwr), 4, left);
    grid->addWidget(LblWarningT2, rowOf(EditorField::Tupr), 4, left);
    grid->addWidget(LblWarning2MnyDgts[1], rowOf(EditorField::Tupr), 4, left);
    if (statement) {
        grid->addWidget(LblWarningProb, rowOf(EditorField::Prob), 4, left);
        grid->addWidget(LblWarning2MnyDgts[2], rowOf(EditorField::Prob), 4, left);
    }
    grid->addWidget(LblWarning1, rowOf(EditorField::Day1), 4, left);
    grid->addWidget(LblWarning2, rowOf(EditorField::Day2), 4, left);
    grid->addWidget(LblWarningRefYearRange, rowOf(EditorField::RefBegYear), 4, left);
    grid->addWidget(LblWarningRefYearInterval, rowOf(EditorField::RefEndYear), 4, left);
    // Column 5 takes all extra width, keeping the caption, mark, edit, bar and warning columns
    // packed to the left.
    grid->setColumnStretch(5, 1);
    outer->addLayout(grid);

    // The statement as it reads so far.
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    Label1 = Plain(this, "", "Label1");
    Label2 = Plain(this, "", "Label2");
    Label3 = Plain(this, "", "Label3");
    for (QLabel* l : {Label1, Label2, Label3}) {
        l->setFont(fixed);
        outer->addWidget(l);
    }
    // In event mode only the third line of the statement text is shown.
    if (!statement) {
        Label1->hide();
        Label2->hide();
    }

    AppBtn = new QPushButton(this);
    AppBtn->setObjectName("AppBtn");
    AppBtn->setAutoDefault(false);
    AppLbl = Warning(this, "AppLbl", "Select or Define Application Area!");
    auto* appRow = new QHBoxLayout;
    appRow->addWidget(AppBtn);
    appRow->addWidget(AppLbl);
    appRow->addStretch();
    outer->addLayout(appRow);
    // A default QSizePolicy does not keep room while hidden, so in statement mode this row takes
    // no space when the label is hidden.
    if (statement) {
        AppBtn->hide();
        AppLbl->setSizePolicy(QSizePolicy());
    } else {
        // Area choice goes through `choices_`, so its dialogs open over the same owner as this
        // editor.
        connect(AppBtn, &QPushButton::clicked, this, [this] {
            RunGuarded([&] {
                model_->ChooseArea(choices_);
                Refresh();
            });
        });
    }
    setTabOrder(Edit(EditorField::Tlwr), Edit(EditorField::Tupr));
}

// The whole text goes to the model, then Refresh redraws every field, warning and label from it.
void TDefineUserProbConstrDlg::Typed(EditorField field) {
    RunGuarded([&] {
        model_->SetText(field, Std(Edit(field)->text()));
        Refresh();
    });
}

// The bars run opposite to the value, so pushing a bar up increases it.
void TDefineUserProbConstrDlg::Scrolled(EditorField field, int barValue) {
    // Set only inside Refresh. Without this check, Refresh's setValue would write positions back
    // into the model.
    if (updating_) {
        return;
    }
    RunGuarded([&] {
        const ScrollRange range = model_->Range(field);
        // Converts the bar value to the model position. With range 0..100, a bar value of 30
        // becomes position 70.
        model_->SetScrollPosition(field, range.Min + range.Max - barValue);
        Refresh();
    });
}

void TDefineUserProbConstrDlg::Refresh() {
    updating_ = true;
    for (const FieldInfo& info : kFields) {
        const std::size_t i = Index(info.field);
        const QString text = QStr(model_->Text(info.field));
        // setText moves the cursor to the end, so the field being typed in is left alone unless
        // the model changed its text.
        if (Edits[i]->text() != text) {
            Edits[i]->setText(text);
        }
        const ScrollRange range = model_->Range(info.field);
        // The same inversion in reverse: position 70 in 0..100 puts the bar at 30.
        Scrolls[i]->setValue(range.Min + range.Max - model_->ScrollPosition(info.field));
    }
    updating_ = false;
    TemperatureRadBut->setChecked(model_->Variable() == StatementVariable::Temperature);
    PrecipitationRadBut->setChecked(model_->Variable() == StatementVariable::Precipitation);
    for (std::size_t i = 0; i < 5; ++i) {
        // Exclusivity is lifted while setting, so all five buttons can end unchecked when the
        // model's number matches none. An exclusive group will not uncheck its last checked
        // button.
        RelationRadBut[i]->setAutoExclusive(false);
        RelationRadBut[i]->setChecked(model_->RelationNumber() == static_cast<int>(i) + 1);
        RelationRadBut[i]->setAutoExclusive(true);
    }
    const EditorWarnings w = model_->Warnings();
    LblWarningT1->setVisible(w.T1);
    // An empty T2 only hides the label, which keeps its last text.
    if (!w.T2.empty()) {
        LblWarningT2->setText(DisplayText(w.T2));
    }
    LblWarningT2->setVisible(!w.T2.empty());
    // The probability warnings are placed only in statement mode, so they stay hidden otherwise
    // whatever the model reports.
    LblWarningProb->setVisible(w.Prob && model_->Mode() == EditorMode::Statement);
    LblWarning1->setVisible(w.Start);
    LblWarning2->setVisible(w.End);
    LblWarningRefYearRange->setVisible(w.RefYearRange);
    LblWarningRefYearInterval->setVisible(w.RefYearInterval);
    // The first two labels belong to the quantile rows and the third to probability, which shows
    // only in statement mode.
    for (std::size_t i = 0; i < 3; ++i) {
        LblWarning2MnyDgts[i]->setVisible(w.TooMany[i] &&
                                          (i < 2 || model_->Mode() == EditorMode::Statement));
    }
    Label1->setText(DisplayText(model_->Label1()));
    Label2->setText(DisplayText(model_->Label2()));
    Label3->setText(DisplayText(model_->Label3()));
    LblConstraintType->setText(DisplayText(model_->ConstraintTypeMark()));
    VariableTypeLbl->setText(DisplayText(model_->VariableLabel().Text));
    // Switching the highlight off restores the parent's colours.
    Highlight(VariableTypeLbl, model_->VariableLabel().Highlighted);
    ConstraintTypeLbl->setText(DisplayText(model_->StatementLabel().Text));
    Highlight(ConstraintTypeLbl, model_->StatementLabel().Highlighted);
    AppBtn->setText(QStr(model_->AppButtonCaption()));
    AppLbl->setVisible(model_->AppLabelShown());
}

void TDefineUserProbConstrDlg::Focus(EditorFocus focus) {
    QWidget* target = nullptr;
    switch (focus) {
    case EditorFocus::None:
        return;
    case EditorFocus::VariableTypePanel:
        target = TemperatureRadBut;
        break;
    case EditorFocus::ConstraintTypePanel:
        target = RelationRadBut[0];
        break;
    case EditorFocus::EditTlwr:
        target = Edit(EditorField::Tlwr);
        break;
    case EditorFocus::EditTupr:
        target = Edit(EditorField::Tupr);
        break;
    case EditorFocus::EditDay1:
        target = Edit(EditorField::Day1);
        break;
    case EditorFocus::EditDay2:
        target = Edit(EditorField::Day2);
        break;
    case EditorFocus::EditProb:
        target = Edit(EditorField::Prob);
        break;
    case EditorFocus::EditRefBegYear:
        target = Edit(EditorField::RefBegYear);
        break;
    case EditorFocus::EditRefEndYear:
        target = Edit(EditorField::RefEndYear);
        break;
    case EditorFocus::AppBtn:
        target = AppBtn;
        break;
    }
    target->setFocus(Qt::OtherFocusReason);
    // A line edit gets its whole text selected, so typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        edit->selectAll();
    }
}

// The model decides. A refused entry redraws the warnings and moves focus to the field the model
// names.
void TDefineUserProbConstrDlg::OKBtnClick() {
    if (model_->Ok()) {
        accept();
        return;
    }
    Refresh();
    Focus(model_->FocusField());
}

// ---------------------------------------------------------------- list

TDefUsrProbConstraintsDlg::TDefUsrProbConstraintsDlg(std::vector<ProbStatement>& records,
                                                     const StatementLimits& limits,
                                                     IStatementEditing& editing, QWidget* parent)
    : QDialog(parent), list_(std::make_unique<TUserStatementsList>(records, limits, editing)) {
    setWindowTitle(TUserStatementsList::kCaption);
    setWindowFlags(kDialogFrame);
    OKBtn = ImageButton(this, Glyph::Yes, "OK", "OKBtn");
    // No layout here: widgets are placed by hand. The 24-pixel buttons sit side by side at the top
    // left.
    OKBtn->move(0, 0);
    CancelBtn = ImageButton(this, Glyph::Cancel, "cancel", "CancelBtn");
    CancelBtn->move(24, 0);
    // Cancel and Escape go through the reject override, which tells the model to cancel; OK only
    // closes the dialog.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The columns follow the 4:3 rule of the classic 15 x 265 pixel rows; a
    // larger font widens the rows and columns alike.
    const int n = list_->Count();
    rowsPerColumn_ = TUserStatementsList::RowsPerColumn(n);
    const QFontMetrics fm = fontMetrics();
    // Rows are at least kRowHeight tall, or the font height plus 3 if that is taller.
    const int rowHeight = std::max(TUserStatementsList::kRowHeight, fm.height() + 3);
    const int numberWidth = std::max(15, fm.horizontalAdvance("000") + 2);
    const int boxWidth =
        std::max(235, fm.horizontalAdvance("P[p0.333<P01Jan05-31Dec<p0.667]=999") + 30);
    // The number, a 5-pixel gap, the box and a further 10 pixels. At classic widths this is 15 +
    // 235 + 15 = 265.
    const int columnWidth = numberWidth + boxWidth + 15;
    for (int row = 1; row <= n; ++row) {
        const int column = (row - 1) / rowsPerColumn_;
        const int line = (row - 1) % rowsPerColumn_;
        const int x = column * columnWidth + 5;
        const int y = 24 + 5 + line * rowHeight;
        auto* number = new QLabel(this);
        number->setObjectName(QString("NumberLbl%1").arg(row));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setGeometry(x, y, numberWidth, rowHeight);
        auto* box = new QCheckBox(this);
        box->setObjectName(QString("CheckBox%1").arg(row));
        box->setGeometry(x + numberWidth + 5, y, boxWidth, rowHeight);
        // The click passes the row (1-based) and its new state to the model. Refresh then redraws
        // every row from the model, so each box shows the model's Ticked state.
        connect(box, &QCheckBox::clicked, this, [this, row](bool ticked) {
            RunGuarded([&] { list_->Click(row, ticked); });
            Refresh();
        });
        NumberLbls.push_back(number);
        Boxes.push_back(box);
    }
    // An empty list still gets one column of width. For example, 25 rows at 10 per column make 3
    // columns.
    const int columns = n == 0 ? 1 : (n - 1) / rowsPerColumn_ + 1;
    // The height holds one full column below the buttons, whatever the number of rows actually in
    // it.
    setFixedSize(columns * columnWidth + 10, 24 + rowHeight * rowsPerColumn_ + 10);
    Refresh();
}

TDefUsrProbConstraintsDlg::~TDefUsrProbConstraintsDlg() = default;

void TDefUsrProbConstraintsDlg::Refresh() {
    for (int row = 1; row <= list_->Count(); ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        NumberLbls[i]->setText(QStr(TUserStatementsList::NumberText(row)));
        Boxes[i]->setChecked(list_->Ticked(row));
        // The ampersand is doubled after DisplayText so QCheckBox shows it literally instead of
        // taking it as a shortcut marker.
        Boxes[i]->setText(DisplayText(list_->RowCaption(row)).replace('&', "&&"));
    }
}

// QDialog routes Cancel, Escape and closing the window through reject, so the model is told to
// cancel in each case.
void TDefUsrProbConstraintsDlg::reject() {
    list_->Cancel();
    QDialog::reject();
}

// ---------------------------------------------------------------- entry points

bool QtStatementEditing::EditStatement(ProbStatement& record, std::string& area, EditorMode mode,
                                       const StatementLimits& limits,
                                       const std::vector<std::string>& climateAreas) {
    // The editor's area choices open over the same owner.
    QtChoiceDialogs choices(owner_);
    TDefineUserProbConstrDlg dlg(record, mode, limits, climateAreas, choices,
                                 parent_ != nullptr ? parent_ : owner_.Window());
    // The editor opens at cascade level 2 under `key_`, above the list at level 1.
    if (owner_.ExecPlaced(dlg, 2, key_) != QDialog::Accepted) {
        return false;
    }
    // The record is copied back only on accept; the area is read only in event mode.
    record = dlg.Record();
    if (mode == EditorMode::Event) {
        area = dlg.Area();
    }
    return true;
}

bool EditUserStatements(DialogOwner& owner, KindSlots& statements, int count,
                        const StatementLimits& limits) {
    // Clamped to 0 through the slot count. Slots 1 through count are copied into records 0 through
    // count − 1; slot 0 is never touched.
    count = std::clamp(count, 0, static_cast<int>(KindSlots::size()));
    std::vector<ProbStatement> records;
    for (int i = 1; i <= count; ++i) {
        records.push_back(statements[static_cast<std::size_t>(i)]);
    }
    // The editor opened from the list is remembered under its own key, separate from the list's.
    QtStatementEditing editing(owner, kUserStatementDlgKey);
    TDefUsrProbConstraintsDlg dlg(records, limits, editing, owner.Window());
    if (owner.ExecPlaced(dlg, 1, kUserStatementsDlgKey) != QDialog::Accepted) {
        return false;
    }
    // The edited copies are written back only on accept. On cancel, `statements` is left as it
    // was.
    for (int i = 1; i <= count; ++i) {
        statements[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i - 1)];
    }
    return true;
}

} // namespace tessaret::ui
