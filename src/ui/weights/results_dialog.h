#pragma once
// The results view: what the weights of a study do, rebuilt from the files the
// last run left (see modules/results/study_results.h for which).
//
//   ShowResultsDialog(parent, studyDir);   // modal; a study that cannot be
//                                          // shown gets a message box instead
//
// Children by object name: "Heading", "EffectiveSize", "WeightsChart",
// "ProbabilityChart", "ConstraintTable", "CdfChoice", "CdfChart",
// "ExportWeightsCsv", "ExportConstraintsCsv", "ExportPdf", "CloseButton".
// Selecting a constraint in the table shows its period's distributions.
#include "modules/results/study_results.h"

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>

class QComboBox;
class QTableWidget;
class QChartView;

namespace tessaret::ui {

// Opens the results view of the study in `studyDir` modally. When the study
// has no weights (or they cannot be read) a message box says why.
void ShowResultsDialog(QWidget* parent, const std::filesystem::path& studyDir);

class TResultsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TResultsDlg(StudyResults results, QWidget* parent = nullptr);

    const StudyResults& Results() const { return results_; }

    // Asks for the file to write (caption, suggested name); an empty answer
    // cancels. Tests replace the file dialog with a function of their own.
    std::function<QString(const QString& caption, const QString& suggested)> ChooseFile;

    // The export commands; each asks for its file, writes it and shows a
    // message box when writing fails. False when cancelled or failed.
    bool ExportWeightsCsv();
    bool ExportConstraintsCsv();
    bool ExportPdf();

    void ShowCdf(int index);

private:
    bool Export(const QString& caption, const QString& suggested,
                const std::function<void(const std::filesystem::path&)>& write);

    StudyResults results_;
    QTableWidget* table_ = nullptr;
    QComboBox* cdfChoice_ = nullptr;
    QChartView* cdfView_ = nullptr;
};

} // namespace tessaret::ui
