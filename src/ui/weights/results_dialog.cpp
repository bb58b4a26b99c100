/*
 * Builds the modal results dialog from a StudyResults value that the constructor takes by value
 * and keeps in results_; every widget and export reads that member. The constructor lays out a
 * heading, the effective-size label, an optional objective-and-notes label, the weights and
 * probability charts, the constraint table and one distribution chart chosen by a combo box.
 * Selecting a table row moves the combo to that constraint's sample, and the combo's index change
 * calls ShowCdf, which swaps the chart. The three export commands go through Export, which asks
 * ChooseFile for a path and turns any std::exception from the writer into a message box.
 * ShowResultsDialog reads the study first and shows a message box instead of the dialog when
 * reading fails.
 */
#include "ui/weights/results_dialog.h"

#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "ui/common/message_box.h"
#include "ui/common/ui_common.h"
#include "ui/weights/results_charts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace tessaret::ui {

namespace {

// Common setup for all three chart views: the view takes over the chart passed in, and the object
// name lets tests find each view among the dialog's children.
QChartView* ChartView(QChart* chart, const char* name, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    return view;
}

// Formats an optional value with three decimals, or "-" when it is absent. With sign set,
// magnitudes below 0.0005 become 0.0 so that a value which rounds to zero prints "+0.000" and not
// "-0.000". For example, -0.0004 gives "+0.000" and -0.0006 gives "-0.001".
QString Number(const std::optional<double>& v, bool sign = false) {
    if (!v) {
        return "-";
    }
    const double x = sign && std::abs(*v) < 0.0005 ? 0.0 : *v;
    return QStr(sign ? fmt::format("{:+.3f}", x) : fmt::format("{:.3f}", x));
}

// The one error box of this dialog, with the stop symbol and an OK button. It serves both failed
// exports and studies that cannot be read.
void ShowProblem(QWidget* parent, const std::string& text) {
    TCstmMssgDlg box(parent);
    ShowMessageBox(box, "Results", text, static_cast<int>(Symbol::StopHand), Buttons::OK);
}

} // namespace

TResultsDlg::TResultsDlg(StudyResults results, QWidget* parent)
    : QDialog(parent), results_(std::move(results)) {
    setWindowTitle("Results - " + QStr(results_.Dir.string()));
    // By default this is the Qt save dialog parented to this dialog. Because ChooseFile is a
    // public member, it can be replaced after construction, and Export always calls whatever is
    // stored here.
    ChooseFile = [this](const QString& caption, const QString& suggested) {
        return QFileDialog::getSaveFileName(this, caption, suggested);
    };

    auto* heading = new QLabel(ResultsHeading(results_), this);
    heading->setObjectName("Heading");
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* size = new QLabel(EffectiveSizeText(results_), this);
    size->setObjectName("EffectiveSize");
    QFont big = size->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    size->setFont(big);
    // The objective line comes first, then each note. A newline goes only between entries, so the
    // label never starts with a blank line. When there is neither an objective nor a note, the
    // label is hidden.
    QString extra;
    if (results_.Objective) {
        extra = QStr(fmt::format("Objective event {}: climatological {:.3f}, achieved {:.3f}",
                                 results_.Objective->Text, results_.Objective->Climatological,
                                 results_.Objective->Achieved));
    }
    for (const std::string& note : results_.Notes) {
        extra += (extra.isEmpty() ? "" : "\n") + QStr("Note: " + note);
    }
    auto* notes = new QLabel(extra, this);
    notes->setObjectName("Notes");
    notes->setWordWrap(true);
    notes->setVisible(!extra.isEmpty());

    // One row per constraint and ten columns, matching the header labels. Row k is
    // results_.Constraints[k], and the currentCellChanged handler relies on that mapping.
    table_ = new QTableWidget(static_cast<int>(results_.Constraints.size()), 10, this);
    table_->setObjectName("ConstraintTable");
    table_->setHorizontalHeaderLabels({"Line", "Area", "Pos", "Constraint", "Rel", "Stated",
                                       "Climat.", "Achieved", "Diff.", "Met"});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (std::size_t k = 0; k < results_.Constraints.size(); ++k) {
        const ConstraintResult& c = results_.Constraints[k];
        const QStringList cells = {QString::number(c.Line),
                                   QStr(c.Area),
                                   QString::number(c.Position),
                                   QStr(c.Text),
                                   QStr(c.Relation),
                                   Number(c.Stated),
                                   Number(c.Climatological),
                                   Number(c.Achieved),
                                   Number(c.Difference(), true),
                                   c.Met ? "yes" : "no"};
        // Area, Constraint and Rel (columns 1, 3 and 4) hold text and stay left-aligned; all other
        // columns are right-aligned like numbers.
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col != 1 && col != 3 && col != 4) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The Constraint cell's tooltip shows the equation, plus the constraint's problem on a
            // second line when one is recorded.
            if (col == 3) {
                item->setToolTip(QStr(c.Equation + (c.Problem.empty() ? "" : "\n" + c.Problem)));
            }
            table_->setItem(static_cast<int>(k), col, item);
        }
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();

    cdfChoice_ = new QComboBox(this);
    cdfChoice_->setObjectName("CdfChoice");
    for (const SampleCdf& cdf : results_.Cdfs) {
        cdfChoice_->addItem(QStr(cdf.Title()));
    }
    // With no samples, an empty chart still gives the view a chart. The combo then has no items,
    // so ShowCdf never replaces it.
    cdfView_ = ChartView(results_.Cdfs.empty() ? new QChart : CdfChart(results_.Cdfs[0]),
                         "CdfChart", this);

    auto* weightsView = ChartView(WeightsChart(results_), "WeightsChart", this);
    auto* probabilityView = ChartView(ProbabilityChart(results_), "ProbabilityChart", this);

    auto* exportWeights = new QPushButton("Export &Weights CSV...", this);
    exportWeights->setObjectName("ExportWeightsCsv");
    auto* exportConstraints = new QPushButton("Export &Constraints CSV...", this);
    exportConstraints->setObjectName("ExportConstraintsCsv");
    auto* exportPdf = new QPushButton("Export &PDF Report...", this);
    exportPdf->setObjectName("ExportPdf");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    close->setDefault(true);

    auto* cdfBox = new QVBoxLayout;
    auto* cdfLine = new QHBoxLayout;
    cdfLine->addWidget(new QLabel("Period:", this));
    cdfLine->addWidget(cdfChoice_, 1);
    cdfBox->addLayout(cdfLine);
    cdfBox->addWidget(cdfView_, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(weightsView, 0, 0);
    grid->addWidget(probabilityView, 0, 1);
    grid->addWidget(table_, 1, 0);
    grid->addLayout(cdfBox, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportWeights);
    buttons->addWidget(exportConstraints);
    buttons->addWidget(exportPdf);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(size, 0, Qt::AlignRight | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(notes);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(1200, 820);

    // These connections are made only after the combo is filled. Adding the first item moves its
    // index from -1 to 0, and connecting earlier would rebuild the chart that was just made for
    // sample 0.
    connect(cdfChoice_, &QComboBox::currentIndexChanged, this, [this](int i) { ShowCdf(i); });
    // A negative Cdf means the constraint has no sample, and the combo is left as it is. Setting
    // the index to its current value fires no signal, so the chart is not rebuilt.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row < static_cast<int>(results_.Constraints.size())) {
            const int cdf = results_.Constraints[static_cast<std::size_t>(row)].Cdf;
            if (cdf >= 0) {
                cdfChoice_->setCurrentIndex(cdf);
            }
        }
    });
    connect(exportWeights, &QPushButton::clicked, this, [this] { ExportWeightsCsv(); });
    connect(exportConstraints, &QPushButton::clicked, this, [this] { ExportConstraintsCsv(); });
    connect(exportPdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// An out-of-range index, including the -1 of an empty or cleared combo, leaves the chart as it is.
// The old chart is deleted only after setChart, because the view releases the previous chart
// without deleting it. Deleting it first would leave the view drawing a freed chart.
void TResultsDlg::ShowCdf(int index) {
    if (index < 0 || index >= static_cast<int>(results_.Cdfs.size())) {
        return;
    }
    QChart* old = cdfView_->chart();
    cdfView_->setChart(CdfChart(results_.Cdfs[static_cast<std::size_t>(index)]));
    delete old;
}

// The suggestion is a full path in the study directory, for example Dir/"weights.csv". An empty
// answer from ChooseFile returns false without writing anything. A std::exception thrown by the
// writer is shown in a box and also returns false.
bool TResultsDlg::Export(const QString& caption, const QString& suggested,
                         const std::function<void(const std::filesystem::path&)>& write) {
    const QString file = ChooseFile(caption, QStr((results_.Dir / Std(suggested)).string()));
    if (file.isEmpty()) {
        return false;
    }
    try {
        write(std::filesystem::path(Std(file)));
        return true;
    } catch (const std::exception& e) {
        ShowProblem(this, e.what());
        return false;
    }
}

bool TResultsDlg::ExportWeightsCsv() {
    return Export("Export Weights CSV", "weights.csv", [this](const std::filesystem::path& p) {
        // WeightsCsv builds the text, and a throw from the file write ends up in Export's message
        // box.
        WriteFileAtomicallyOrThrow(p, WeightsCsv(results_));
    });
}

bool TResultsDlg::ExportConstraintsCsv() {
    return Export("Export Constraints CSV", "weights-constraints.csv",
                  [this](const std::filesystem::path& p) {
                      WriteFileAtomicallyOrThrow(p, ConstraintsCsv(results_));
                  });
}

bool TResultsDlg::ExportPdf() {
    return Export("Export PDF Report", "results.pdf",
                  [this](const std::filesystem::path& p) { WriteResultsPdf(results_, p); });
}

// The results are read before the dialog exists, so an unreadable study never opens an empty
// dialog. An EResultsError gets the ordinary problem box; any other std::exception goes to the
// internal-error report.
void ShowResultsDialog(QWidget* parent, const std::filesystem::path& studyDir) {
    try {
        TResultsDlg dialog(ReadStudyResults(studyDir), parent);
        dialog.exec();
    } catch (const EResultsError& e) {
        ShowProblem(parent, e.what());
    } catch (const std::exception& e) {
        ShowInternalError(e.what());
    }
}

} // namespace tessaret::ui
