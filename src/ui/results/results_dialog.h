// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results view: what the weights of a study do, rebuilt from the files the
// last run left (see modules/results/study_results.h for which).
//
//   ShowResultsDialog(parent, studyDir);   // modal; a study that cannot be
//                                          // shown gets a message box instead
//
// Children by object name: "Heading", "EffectiveSize", "Explanation", "Notes",
// "WeightsChart", "ProbabilityChart" (in "ProbabilityScroller"), "ResultTabs"
// with "ConstraintTable", "ProductsTable" and "RankedYearsTable", "CdfChoice",
// "CdfChart", "ExportWeightsCsv", "ExportConstraintsCsv", "ExportPdf",
// "ApplyTraces", "CloseButton".
// Selecting a constraint or a product shows its period's distributions.
#include "modules/results/study_results.h"
#include "modules/results/traces.h"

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
    // Asks for the traces file to read; an empty answer cancels.
    std::function<QString(const QString& caption, const QString& folder)> ChooseTraces;
    // Shows the weighted traces (the program's own modal dialog when null).
    std::function<void(const ApplyResult&)> ShowApplied;

    // The export commands; each asks for its file, writes it and shows a
    // message box when writing fails. False when cancelled or failed.
    bool ExportWeightsCsv();
    bool ExportConstraintsCsv();
    bool ExportPdf();
    // "Apply to Traces...": asks for a traces file (a "year" column, or one
    // column per year), weights it and shows the result; a file that cannot
    // be read gets a message box. False when cancelled or failed.
    bool ApplyTraces();

    void ShowCdf(int index);

private:
    bool Export(const QString& caption, const QString& suggested,
                const std::function<void(const std::filesystem::path&)>& write);
    QTableWidget* ConstraintTable();
    QTableWidget* ProductsTable();
    QTableWidget* RankedYearsTable();

    StudyResults results_;
    QTableWidget* table_ = nullptr;
    QComboBox* cdfChoice_ = nullptr;
    QChartView* cdfView_ = nullptr;
};

// The weighted traces: per column the weighted and unweighted mean,
// quantiles and threshold exceedance, the years left out, and the exceedance
// curves of the chosen column. Children: "Notes", "TracesTable",
// "TraceColumn", "ExceedanceChart", "ExportCsv", "CloseButton".
class TTracesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTracesDlg(ApplyResult applied, QWidget* parent = nullptr);
    const ApplyResult& Applied() const { return applied_; }
    void ShowColumn(int index);
    std::function<QString(const QString& caption, const QString& suggested)> ChooseFile;

private:
    ApplyResult applied_;
    QChartView* chart_ = nullptr;
};

} // namespace tessaret::ui
