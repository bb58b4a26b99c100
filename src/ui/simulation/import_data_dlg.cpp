// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulation/import_data_dlg.h"

#include "ui/common/model_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaret::ui {

namespace {

using ingest::PrecipitationUnit;
using ingest::SourceFormat;
using ingest::TemperatureUnit;

// kFormats and kFormatCaptions are parallel arrays: combo index i shows caption i and stands for
// kFormats[i], so both must keep the same order and length. The unit arrays below pair the same
// way.
const SourceFormat kFormats[] = {SourceFormat::Guess, SourceFormat::Ghcnd, SourceFormat::Delimited,
                                 SourceFormat::NetCdf};
const char* const kFormatCaptions[] = {"Guess from the file", "GHCN-Daily (.dly)",
                                       "Delimited text (CSV)", "NetCDF-CF"};
const TemperatureUnit kTemperatureUnits[] = {TemperatureUnit::Celsius, TemperatureUnit::Fahrenheit,
                                             TemperatureUnit::Kelvin};
const char* const kTemperatureCaptions[] = {"°C", "°F", "K"};
const PrecipitationUnit kPrecipitationUnits[] = {
    PrecipitationUnit::Millimetre, PrecipitationUnit::Centimetre, PrecipitationUnit::Inch};
const char* const kPrecipitationCaptions[] = {"mm", "cm", "in"};

// Linear search for the index of a value in a fixed array. A value that is not in the array gives
// 0, so Show then selects the first entry (Guess, °C or mm) rather than leaving the combo empty.
template <typename T, std::size_t N> int IndexOf(const T (&values)[N], T value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Creates a named line edit. A width of 0 leaves its width unbounded; a positive width caps it, as
// with the 60-pixel area code field.
QLineEdit* Edit(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (width > 0) {
        e->setMaximumWidth(width);
    }
    return e;
}

// Read-only output pane with no wrapping and the system fixed-width font, so the characters of
// file rows and report lines stay aligned in columns.
QPlainTextEdit* Pane(QWidget* parent, const char* name) {
    auto* p = new QPlainTextEdit(parent);
    p->setObjectName(name);
    p->setReadOnly(true);
    p->setLineWrapMode(QPlainTextEdit::NoWrap);
    p->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return p;
}

// Joins lines with '\n' and adds no trailing newline. An empty vector gives an empty string, which
// clears the pane.
QString Lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& l : lines) {
        list << QStr(l);
    }
    return list.join('\n');
}

} // namespace

// Builds every widget first and calls Show() last, so the dialog opens with whatever
// model_.Fields, preview, report and problem the model already holds.
TImportDataDlg::TImportDataDlg(TImportDataModel& model, DialogOwner& owner, QWidget* parent)
    : QDialog(parent), model_(model), owner_(owner), messages_(owner) {
    setObjectName("ImportDataDlg");
    setWindowTitle("Import Daily Data");
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("&File:", this));
    FileEdit = Edit(this, "FileEdit");
    fileRow->addWidget(FileEdit, 1);
    BrowseButton = new QPushButton("&Browse...", this);
    BrowseButton->setObjectName("BrowseButton");
    fileRow->addWidget(BrowseButton);
    // itemAt(0) is the "&File:" label added just above. Its buddy can only be set once FileEdit
    // exists, and it makes Alt+F focus the file edit.
    static_cast<QLabel*>(fileRow->itemAt(0)->widget())->setBuddy(FileEdit);
    layout->addLayout(fileRow);

    auto* choices = new QGridLayout;
    FormatCombo = new QComboBox(this);
    FormatCombo->setObjectName("FormatCombo");
    for (const char* c : kFormatCaptions) {
        FormatCombo->addItem(c);
    }
    AreaEdit = Edit(this, "AreaEdit", 60);
    // Together with the 60-pixel width set above, this limits the area code to three characters.
    AreaEdit->setMaxLength(3);
    DateColumnEdit = Edit(this, "DateColumnEdit");
    DateFormatEdit = Edit(this, "DateFormatEdit");
    DateFormatEdit->setToolTip("%Y-%m-%d, %d-%b-%Y, %d/%m/%Y ...");
    TMaxEdit = Edit(this, "TMaxEdit");
    TMinEdit = Edit(this, "TMinEdit");
    TMeanEdit = Edit(this, "TMeanEdit");
    PrecipEdit = Edit(this, "PrecipEdit");
    MissingEdit = Edit(this, "MissingEdit");
    DecimalCommaCheck = new QCheckBox("Decimal &comma", this);
    DecimalCommaCheck->setObjectName("DecimalCommaCheck");
    TemperatureUnitCombo = new QComboBox(this);
    TemperatureUnitCombo->setObjectName("TemperatureUnitCombo");
    for (const char* c : kTemperatureCaptions) {
        TemperatureUnitCombo->addItem(QString::fromUtf8(c));
    }
    PrecipitationUnitCombo = new QComboBox(this);
    PrecipitationUnitCombo->setObjectName("PrecipitationUnitCombo");
    for (const char* c : kPrecipitationCaptions) {
        PrecipitationUnitCombo->addItem(c);
    }
    LatitudeEdit = Edit(this, "LatitudeEdit");
    LongitudeEdit = Edit(this, "LongitudeEdit");
    FromEdit = Edit(this, "FromEdit");
    FromEdit->setPlaceholderText("YYYY-MM-DD");
    ToEdit = Edit(this, "ToEdit");
    ToEdit->setPlaceholderText("YYYY-MM-DD");
    FillCheck = new QCheckBox("Fill &single missing days", this);
    FillCheck->setObjectName("FillCheck");

    // Each logical column c uses two grid columns: the label at 2c and the widget at 2c+1. For
    // example, c = 1 puts the label at column 2 and the widget at column 3. The buddy link lets
    // the label's & mnemonic focus the widget.
    const auto row = [&](int r, int c, const char* caption, QWidget* w) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        choices->addWidget(label, r, c * 2);
        choices->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, "F&ormat:", FormatCombo);
    row(0, 1, "&Area code:", AreaEdit);
    row(1, 0, "&Date column:", DateColumnEdit);
    row(1, 1, "Date fo&rm:", DateFormatEdit);
    row(2, 0, "&Maximum temperature:", TMaxEdit);
    row(2, 1, "M&inimum temperature:", TMinEdit);
    row(3, 0, "Mea&n temperature:", TMeanEdit);
    row(3, 1, "&Precipitation:", PrecipEdit);
    row(4, 0, "&Temperature unit:", TemperatureUnitCombo);
    row(4, 1, "Precipitation &unit:", PrecipitationUnitCombo);
    row(5, 0, "Missing &value text:", MissingEdit);
    // This has no caption of its own, so it sits in the widget column (3) of logical column 1 on
    // row 5, beside the missing-value edit.
    choices->addWidget(DecimalCommaCheck, 5, 3);
    row(6, 0, "Grid &latitude:", LatitudeEdit);
    row(6, 1, "Grid lon&gitude:", LongitudeEdit);
    row(7, 0, "First da&y:", FromEdit);
    row(7, 1, "Last day:", ToEdit);
    // Spans one row and three columns starting at column 1, so the check box sits under the first
    // widget column and reaches the right edge.
    choices->addWidget(FillCheck, 8, 1, 1, 3);
    layout->addLayout(choices);

    auto* panes = new QHBoxLayout;
    auto* previewBox = new QGroupBox("First rows", this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    PreviewText = Pane(previewBox, "PreviewText");
    previewLayout->addWidget(PreviewText);
    auto* reportBox = new QGroupBox("Report", this);
    auto* reportLayout = new QVBoxLayout(reportBox);
    ReportText = Pane(reportBox, "ReportText");
    reportLayout->addWidget(ReportText);
    panes->addWidget(previewBox, 1);
    panes->addWidget(reportBox, 1);
    layout->addLayout(panes, 1);

    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName("ProblemLabel");
    ProblemLabel->setWordWrap(true);
    // Colours only the label's text red (200, 0, 0) by copying and changing its own palette.
    QPalette red = ProblemLabel->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    ProblemLabel->setPalette(red);
    layout->addWidget(ProblemLabel);

    auto* buttons = new QDialogButtonBox(this);
    PreviewButton = buttons->addButton("Pre&view", QDialogButtonBox::ActionRole);
    PreviewButton->setObjectName("PreviewButton");
    ImportButton = buttons->addButton("I&mport", QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName("ImportButton");
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("CancelButton");
    layout->addWidget(buttons);

    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
    // editingFinished fires on Enter and on losing focus. The comparison with the model's file
    // stops a plain tab-away from re-reading a file that is already chosen.
    connect(FileEdit, &QLineEdit::editingFinished, this, [this] {
        if (Std(FileEdit->text()) != model_.Fields.File) {
            ChooseFile(FileEdit->text());
        }
    });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(ImportButton, &QPushButton::clicked, this, [this] { ImportClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 620);
    Show();
}

// The start folder is the model's current file. An empty path means the dialog was cancelled, and
// nothing changes.
void TImportDataDlg::BrowseClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, "Import Daily Data", QStr(model_.Fields.File),
        "Daily records (*.dly *.csv *.txt *.tsv *.nc *.nc4);;All files (*)");
    if (!path.isEmpty()) {
        ChooseFile(path);
    }
}

// Hands the path to the model under a wait cursor, then refreshes every widget from the model.
// Fields the model changes for the new file therefore replace what the user had typed.
void TImportDataDlg::ChooseFile(const QString& path) {
    WaitCursor wait;
    RunGuarded([&] { model_.ChooseFile(Std(path)); });
    Show();
}

// Collect must come first so the preview uses the current edits. Show then puts back the fields
// together with the new preview, report and problem.
void TImportDataDlg::PreviewClick() {
    Collect();
    WaitCursor wait;
    RunGuarded([&] { model_.Preview(); });
    Show();
}

// imported stays false unless the guarded call sets it. The inner scope restores the cursor before
// Show and accept. On failure the dialog stays open and Show displays the model's problem.
void TImportDataDlg::ImportClick() {
    Collect();
    bool imported = false;
    {
        WaitCursor wait;
        RunGuarded([&] { imported = model_.Import(messages_); });
    }
    Show();
    if (imported) {
        accept();
    }
}

// Copies every widget into model_.Fields and is the inverse of Show. std::max(0, ...) turns a
// combo's -1 (no selection) into 0, so the arrays are never indexed below their start.
void TImportDataDlg::Collect() {
    auto& f = model_.Fields;
    f.File = Std(FileEdit->text());
    f.Format = kFormats[std::max(0, FormatCombo->currentIndex())];
    f.Area = Std(AreaEdit->text());
    f.DateColumn = Std(DateColumnEdit->text());
    f.DateFormat = Std(DateFormatEdit->text());
    f.TMax = Std(TMaxEdit->text());
    f.TMin = Std(TMinEdit->text());
    f.TMean = Std(TMeanEdit->text());
    f.Precipitation = Std(PrecipEdit->text());
    f.DecimalComma = DecimalCommaCheck->isChecked();
    f.Missing = Std(MissingEdit->text());
    f.TemperatureUnit = kTemperatureUnits[std::max(0, TemperatureUnitCombo->currentIndex())];
    f.PrecipitationUnit = kPrecipitationUnits[std::max(0, PrecipitationUnitCombo->currentIndex())];
    f.Latitude = Std(LatitudeEdit->text());
    f.Longitude = Std(LongitudeEdit->text());
    f.From = Std(FromEdit->text());
    f.To = Std(ToEdit->text());
    f.FillSingleDays = FillCheck->isChecked();
}

// Overwrites every widget from the model, so any edit not yet collected is lost. Every model call
// that should see the user's edits needs Collect before it.
void TImportDataDlg::Show() {
    const auto& f = model_.Fields;
    FileEdit->setText(QStr(f.File));
    FormatCombo->setCurrentIndex(IndexOf(kFormats, f.Format));
    AreaEdit->setText(QStr(f.Area));
    DateColumnEdit->setText(QStr(f.DateColumn));
    DateFormatEdit->setText(QStr(f.DateFormat));
    TMaxEdit->setText(QStr(f.TMax));
    TMinEdit->setText(QStr(f.TMin));
    TMeanEdit->setText(QStr(f.TMean));
    PrecipEdit->setText(QStr(f.Precipitation));
    DecimalCommaCheck->setChecked(f.DecimalComma);
    MissingEdit->setText(QStr(f.Missing));
    TemperatureUnitCombo->setCurrentIndex(IndexOf(kTemperatureUnits, f.TemperatureUnit));
    PrecipitationUnitCombo->setCurrentIndex(IndexOf(kPrecipitationUnits, f.PrecipitationUnit));
    LatitudeEdit->setText(QStr(f.Latitude));
    LongitudeEdit->setText(QStr(f.Longitude));
    FromEdit->setText(QStr(f.From));
    ToEdit->setText(QStr(f.To));
    FillCheck->setChecked(f.FillSingleDays);
    // Text formats take their units from these choices; NetCDF from the file.
    const bool delimited =
        model_.FormatRead() == SourceFormat::Delimited || f.Format == SourceFormat::Delimited;
    for (QWidget* w : {static_cast<QWidget*>(DateColumnEdit), static_cast<QWidget*>(DateFormatEdit),
                       static_cast<QWidget*>(DecimalCommaCheck), static_cast<QWidget*>(MissingEdit),
                       static_cast<QWidget*>(TemperatureUnitCombo),
                       static_cast<QWidget*>(PrecipitationUnitCombo)}) {
        // The text-only fields are enabled for delimited input, or while the detected format is
        // still Guess. For example, with both formats set to Ghcnd they are disabled. With Ghcnd
        // chosen but nothing detected yet (Guess), they stay enabled.
        w->setEnabled(delimited || model_.FormatRead() == SourceFormat::Guess);
    }
    PreviewText->setPlainText(Lines(model_.PreviewLines()));
    ReportText->setPlainText(Lines(model_.ReportLines()));
    ProblemLabel->setText(QStr(model_.Problem()));
    // Hidden when the model reports no problem, so no empty red line takes space.
    ProblemLabel->setVisible(!model_.Problem().empty());
    // Checks the model's file, not the edit's text. A name typed but not yet taken over leaves
    // Import disabled until editingFinished or a click updates the model.
    ImportButton->setEnabled(!f.File.empty());
}

// True only when the dialog was accepted, which happens only after model_.Import returned true.
// Cancel or closing the window gives false.
bool RunImportDataDialog(TImportDataModel& model, DialogOwner& owner) {
    TImportDataDlg dlg(model, owner, owner.Window());
    return owner.ExecPlaced(dlg, 1, TImportDataModel::kDialogKey) == QDialog::Accepted;
}

} // namespace tessaret::ui
