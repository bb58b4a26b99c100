// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Import Daily Data...": the file, its format and columns (pre-filled by the
// guesses), the area code, a preview of the first rows and of the report,
// then the import. The model decides and writes; the dialog draws it.
#include "modules/simulation/import_data_model.h"
#include "ui/common/message_box.h"
#include "ui/common/ui_common.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tessaret::ui {

class TImportDataDlg : public QDialog {
    Q_OBJECT
public:
    TImportDataDlg(TImportDataModel& model, DialogOwner& owner, QWidget* parent);

    QLineEdit* FileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QComboBox* FormatCombo = nullptr;
    QLineEdit* AreaEdit = nullptr;
    QLineEdit* DateColumnEdit = nullptr;
    QLineEdit* DateFormatEdit = nullptr;
    QLineEdit* TMaxEdit = nullptr;
    QLineEdit* TMinEdit = nullptr;
    QLineEdit* TMeanEdit = nullptr;
    QLineEdit* PrecipEdit = nullptr;
    QCheckBox* DecimalCommaCheck = nullptr;
    QLineEdit* MissingEdit = nullptr;
    QComboBox* TemperatureUnitCombo = nullptr;
    QComboBox* PrecipitationUnitCombo = nullptr;
    QLineEdit* LatitudeEdit = nullptr;
    QLineEdit* LongitudeEdit = nullptr;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QCheckBox* FillCheck = nullptr;
    QPlainTextEdit* PreviewText = nullptr;
    QPlainTextEdit* ReportText = nullptr;
    QLabel* ProblemLabel = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* ImportButton = nullptr;

    // A file chosen (by the file dialog, or by a test): guesses, then preview.
    void ChooseFile(const QString& path);
    void PreviewClick();
    void ImportClick();

private:
    void BrowseClick();
    // Fields -> model, and model -> fields and panes.
    void Collect();
    void Show();

    TImportDataModel& model_;
    DialogOwner& owner_;
    QtMessageBox messages_;
};

// Runs the dialog over `model`, placed under the model's key; true when it imported.
bool RunImportDataDialog(TImportDataModel& model, DialogOwner& owner);

} // namespace tessaret::ui
