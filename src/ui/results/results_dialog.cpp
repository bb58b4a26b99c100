// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/results/results_dialog.h"

#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "modules/results/weighted_stats.h"
#include "ui/common/message_box.h"
#include "ui/common/ui_common.h"
#include "ui/results/results_charts.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace tessaret::ui {

namespace {

// Wraps a chart in an antialiased view, which takes ownership of the chart; the 360 by 240 minimum
// keeps a chart readable when its grid cell shrinks.
QChartView* ChartView(QChart* chart, const char* name, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    return view;
}

// Three decimals, or "-" when the value is absent. With sign set, values within 0.0005 of zero
// become exactly 0.0 and skip MachineNumber, so -0.0003 prints "+0.000" rather than "-0.000";
// other values go through MachineNumber before formatting.
QString Number(const std::optional<double>& v, bool sign = false) {
    if (!v) {
        return "-";
    }
    const double x = sign && std::abs(*v) < 0.0005 ? 0.0 : MachineNumber(*v);
    return QStr(sign ? fmt::format("{:+.3f}", x) : fmt::format("{:.3f}", x));
}

// Stop-hand box titled "Results" with only an OK button; the export, trace and study-reading
// failures below all end here.
void ShowProblem(QWidget* parent, const std::string& text) {
    TCstmMssgDlg box(parent);
    ShowMessageBox(box, "Results", text, static_cast<int>(Symbol::StopHand), Buttons::OK);
}

// Read-only table with no row numbers and single whole-row selection. The column count comes from
// the heading list, so each heading a caller adds is also a column a cell can be set in; rows are
// allocated up front and filled with SetCell.
QTableWidget* NewTable(QWidget* parent, const char* name, int rows, const QStringList& heads) {
    auto* table = new QTableWidget(rows, static_cast<int>(heads.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(heads);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    return table;
}

// A new item per cell, right-aligned and vertically centred when right is set; an empty tip adds
// no tooltip. setItem hands the item to the table.
void SetCell(QTableWidget* table, int row, int col, const QString& text, bool right,
             const QString& tip = {}) {
    auto* item = new QTableWidgetItem(text);
    if (right) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!tip.isEmpty()) {
        item->setToolTip(tip);
    }
    table->setItem(row, col, item);
}

// Two decimals and the unit after one space, applied to the MachineNumber form of the value.
QString Value(double v, const char* unit) {
    return QStr(fmt::format("{:.2f} {}", MachineNumber(v), unit));
}

// The fraction times 100, passed through MachineNumber, in %g form, which drops trailing zeros and
// keeps at most six significant digits.
QString Percent(double q) {
    return QStr(fmt::format("{:g}%", MachineNumber(q * 100)));
}

// Weighted share, then the climatological one and, only when a probability was stated, its
// relation and value; a relation ">" with 0.4 ends the text with "; stated >0.400)".
QString Share(double weighted, double climatological, const std::optional<StatedShare>& stated) {
    std::string text =
        fmt::format("{:.3f} (clim. {:.3f}", MachineNumber(weighted), MachineNumber(climatological));
    if (stated) {
        text += fmt::format("; stated {}{:.3f}", stated->Relation, stated->Probability);
    }
    return QStr(text + ")");
}

} // namespace

QTableWidget* TResultsDlg::ConstraintTable() {
    // The Used column is added only when some constraint carries a Used value at all; rows whose
    // value is absent then show "-".
    const bool used = std::any_of(results_.Constraints.begin(), results_.Constraints.end(),
                                  [](const ConstraintResult& c) { return c.Used.has_value(); });
    QStringList heads = {"Line",   "Area",    "Pos",      "Constraint", "Rel",
                         "Stated", "Climat.", "Achieved", "Diff.",      QStr(MetHeading(results_))};
    if (used) {
        heads << "Used";
    }
    // Row k is constraint k, in the order of results_.Constraints; the selection link in the
    // constructor depends on this to find a constraint's distribution.
    auto* table =
        NewTable(this, "ConstraintTable", static_cast<int>(results_.Constraints.size()), heads);
    for (std::size_t k = 0; k < results_.Constraints.size(); ++k) {
        const ConstraintResult& c = results_.Constraints[k];
        // Cells in the same order as heads; the Met column reads "yes" or "no" from c.Met, under
        // the heading MetHeading gives.
        QStringList cells = {QString::number(c.Line),
                             QStr(c.Area),
                             QString::number(c.Position),
                             QStr(c.Text),
                             QStr(c.Relation),
                             Number(c.Stated),
                             Number(c.Climatological),
                             Number(c.Achieved),
                             Number(c.Difference(), true),
                             c.Met ? "yes" : "no"};
        if (used) {
            cells << (c.Used ? (*c.Used ? "yes" : "no") : "-");
        }
        for (int col = 0; col < cells.size(); ++col) {
            // Only the Constraint column (3) carries a tooltip: the equation, followed on a new
            // line by the problem when there is one.
            const QString tip =
                col == 3 ? QStr(c.Equation + (c.Problem.empty() ? "" : "\n" + c.Problem)) : "";
            // Area, Constraint and Rel (columns 1, 3, 4) are text and stay left-aligned; every
            // other column is numeric and right-aligned.
            SetCell(table, static_cast<int>(k), col, cells[col], col != 1 && col != 3 && col != 4,
                    tip);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    return table;
}

QTableWidget* TResultsDlg::ProductsTable() {
    // Nine fixed columns, then one per entry of results_.Quantiles; the quantile cells below start
    // at column 9 to match.
    QStringList heads = {"Area",         "Variable",      "Period",
                         "Reference",    "Lower tercile", "Upper tercile",
                         "Below normal", "Near normal",   "Above normal"};
    for (double q : results_.Quantiles) {
        heads << Percent(q) + " weighted / climat.";
    }
    auto* table =
        NewTable(this, "ProductsTable", static_cast<int>(results_.Products.size()), heads);
    for (std::size_t i = 0; i < results_.Products.size(); ++i) {
        const ForecastProduct& p = results_.Products[i];
        const int row = static_cast<int>(i);
        const char* unit = p.Unit();
        SetCell(table, row, 0, QStr(p.Area), false);
        SetCell(table, row, 1, p.Precipitation() ? "precipitation" : "temperature", false);
        // The tooltip gives the period's length in days, with ", asked for" added when the period
        // did not come from the run.
        SetCell(table, row, 2, QStr(p.StartText() + ".." + p.EndText()), false,
                QStr(fmt::format("{} days{}", p.Days(), p.FromRun ? "" : ", asked for")));
        SetCell(table, row, 3, QStr(fmt::format("{}-{} ({})", p.RefBegin, p.RefEnd, p.RefCount)),
                false);
        // Shares and tercile values need both terciles; when either is missing, the product's
        // problem text takes the lower-tercile column and columns 5 to 8 stay empty.
        if (p.LowerTercile && p.UpperTercile) {
            SetCell(table, row, 4, Value(*p.LowerTercile, unit), true);
            SetCell(table, row, 5, Value(*p.UpperTercile, unit), true);
            SetCell(table, row, 6, Share(p.Weighted.Below, p.Climatological.Below, p.StatedBelow),
                    true);
            SetCell(table, row, 7, Share(p.Weighted.Near, p.Climatological.Near, p.StatedNear),
                    true);
            SetCell(table, row, 8, Share(p.Weighted.Above, p.Climatological.Above, p.StatedAbove),
                    true);
        } else {
            SetCell(table, row, 4, QStr(p.Problem), false);
        }
        for (std::size_t q = 0; q < p.Quantiles.size(); ++q) {
            const QuantileValue& v = p.Quantiles[q];
            // Period totals in millimetres appear as tooltip only where TotalQuantiles has an
            // entry at the same index; otherwise the cell has no tooltip.
            const QString tip =
                q < p.TotalQuantiles.size()
                    ? QStr(fmt::format("period total {:.1f} mm weighted, {:.1f} mm climatological",
                                       MachineNumber(p.TotalQuantiles[q].Weighted),
                                       MachineNumber(p.TotalQuantiles[q].Climatological)))
                    : QString();
            SetCell(table, row, 9 + static_cast<int>(q),
                    QStr(fmt::format("{:.2f} / {:.2f} {}", MachineNumber(v.Weighted),
                                     MachineNumber(v.Climatological), unit)),
                    true, tip);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    return table;
}

QTableWidget* TResultsDlg::RankedYearsTable() {
    QStringList heads = {"Rank", "Year", "Weight", "Share"};
    // One column per product after the four fixed ones, headed by area, variable, the first seven
    // characters of the start text and the unit; the full title goes into the heading's tooltip
    // below.
    for (const ForecastProduct& p : results_.Products) {
        heads << QStr(
            fmt::format("{} {} {} ({})", p.Area, p.Variable, p.StartText().substr(0, 7), p.Unit()));
    }
    auto* table =
        NewTable(this, "RankedYearsTable", static_cast<int>(results_.RankedYears.size()), heads);
    for (std::size_t p = 0; p < results_.Products.size(); ++p) {
        table->horizontalHeaderItem(static_cast<int>(p) + 4)
            ->setToolTip(QStr(results_.Products[p].Title()));
    }
    for (std::size_t k = 0; k < results_.RankedYears.size(); ++k) {
        const RankedYear& y = results_.RankedYears[k];
        const int row = static_cast<int>(k);
        SetCell(table, row, 0, QString::number(k + 1), true);
        SetCell(table, row, 1, QString::number(y.Year), true);
        SetCell(table, row, 2, QStr(fmt::format("{:.6f}", MachineNumber(y.Weight))), true);
        SetCell(table, row, 3, QStr(fmt::format("{:.3f}", MachineNumber(y.Share))), true);
        for (std::size_t p = 0; p < results_.Products.size(); ++p) {
            const ForecastProduct& product = results_.Products[p];
            // A product's value for the year is looked up by the year's Index; an index past the
            // end of the product's values shows "-" instead.
            SetCell(table, row, static_cast<int>(p) + 4,
                    y.Index < product.Values.size()
                        ? QStr(fmt::format("{:.2f}", MachineNumber(product.Values[y.Index])))
                        : QString("-"),
                    true);
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    return table;
}

TResultsDlg::TResultsDlg(StudyResults results, QWidget* parent)
    : QDialog(parent), results_(std::move(results)) {
    setWindowTitle("Results - " + QStr(results_.Dir.string()));
    // File choosers are function members set to the standard Qt dialogs; Export and ApplyTraces
    // pick files only through them, so replacing them changes how a file is chosen without
    // touching those methods.
    ChooseFile = [this](const QString& caption, const QString& suggested) {
        return QFileDialog::getSaveFileName(this, caption, suggested);
    };
    ChooseTraces = [this](const QString& caption, const QString& folder) {
        return QFileDialog::getOpenFileName(this, caption, folder,
                                            "Traces (*.csv *.txt *.tsv);;All files (*)");
    };

    auto* heading = new QLabel(ResultsHeading(results_), this);
    heading->setObjectName("Heading");
    // Selectable so the study path and method text can be copied.
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* size = new QLabel(EffectiveSizeText(results_), this);
    size->setObjectName("EffectiveSize");
    QFont big = size->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    size->setFont(big);
    auto* explanation = new QLabel(ExplanationText(results_), this);
    explanation->setObjectName("Explanation");
    explanation->setWordWrap(true);
    // Hidden when empty, so no blank label takes a row in the layout; the notes below follow the
    // same rule.
    explanation->setVisible(!explanation->text().isEmpty());
    QString extra;
    for (const std::string& note : results_.Notes) {
        extra += (extra.isEmpty() ? "" : "\n") + QStr("Note: " + note);
    }
    auto* notes = new QLabel(extra, this);
    notes->setObjectName("Notes");
    notes->setWordWrap(true);
    notes->setVisible(!extra.isEmpty());

    // Kept in table_ because the row-selection link below reads it.
    table_ = ConstraintTable();
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("ResultTabs");
    tabs->addTab(table_, "Constraints");
    QTableWidget* products = ProductsTable();
    tabs->addTab(products, "Forecast (terciles, quantiles)");
    tabs->addTab(RankedYearsTable(), "Years by Weight");

    cdfChoice_ = new QComboBox(this);
    cdfChoice_->setObjectName("CdfChoice");
    // Combo entries follow results_.Cdfs one for one, so a combo index is a Cdfs index; ShowCdf,
    // the constraint Cdf field and the product match below all rely on it.
    for (const SampleCdf& cdf : results_.Cdfs) {
        cdfChoice_->addItem(QStr(cdf.Title()));
    }
    // With no samples the view holds an empty chart and the combo stays empty; otherwise the first
    // sample is drawn, matching the combo's first entry.
    cdfView_ = ChartView(results_.Cdfs.empty() ? new QChart : CdfChart(results_.Cdfs[0]),
                         "CdfChart", this);

    auto* weightsView = ChartView(WeightsChart(results_), "WeightsChart", this);
    auto* probabilityView = ChartView(ProbabilityChart(results_), "ProbabilityChart", this);
    // Minimum height from the constraint count, so the scroller scrolls rather than squeezing
    // labels: 10 constraints give max(240, 22 × 10 + 110) = 330 pixels.
    probabilityView->setMinimumSize(360, ProbabilityChartHeight(results_));
    auto* probabilityScroller = new QScrollArea(this);
    probabilityScroller->setObjectName("ProbabilityScroller");
    probabilityScroller->setWidgetResizable(true);
    // No horizontal scrolling: with a resizable widget the chart follows the scroller's width and
    // only grows downward.
    probabilityScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    probabilityScroller->setWidget(probabilityView);
    probabilityScroller->setMinimumSize(380, 240);
    // The whole statement of a constraint when the pointer rests on its bars.
    for (QAbstractSeries* s : probabilityView->chart()->series()) {
        // Every bar series gets the hover link; the one from ProbabilityChart holds the stated,
        // climatological and achieved sets, so each hovered bar reports its own set.
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
            connect(bars, &QAbstractBarSeries::hovered, this,
                    [this](bool on, int index, QBarSet* set) {
                        const int n = static_cast<int>(results_.Constraints.size());
                        // Leaving a bar, or an index outside the constraints, hides the tooltip.
                        if (!on || index < 0 || index >= n) {
                            QToolTip::hideText();
                            return;
                        }
                        // Categories run from the bottom up.
                        const ConstraintResult& c =
                            results_.Constraints[static_cast<std::size_t>(n - 1 - index)];
                        // With 5 constraints, hovered index 0 (the bottom group) is constraint 4,
                        // the last one. The value is read from the chart's set, so an absent
                        // climatological or achieved probability shows as 0.000, the value the
                        // chart drew.
                        QToolTip::showText(QCursor::pos(),
                                           QStr(fmt::format("{} {} #{}: {}\n{}\n", c.Line, c.Area,
                                                            c.Position, c.Text, c.Equation)) +
                                               set->label() + ": " +
                                               QString::number(set->at(index), 'f', 3));
                    });
        }
    }

    auto* exportWeights = new QPushButton("Export &Weights CSV...", this);
    exportWeights->setObjectName("ExportWeightsCsv");
    auto* exportConstraints = new QPushButton("Export &Constraints CSV...", this);
    exportConstraints->setObjectName("ExportConstraintsCsv");
    auto* exportPdf = new QPushButton("Export &PDF Report...", this);
    exportPdf->setObjectName("ExportPdf");
    auto* applyTraces = new QPushButton("&Apply to Traces...", this);
    applyTraces->setObjectName("ApplyTraces");
    applyTraces->setToolTip("Weight your own ensemble: a CSV file with one value per historical "
                            "year (a \"year\" column, or one column per year)");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    // Default button: Enter in the dialog closes it through accept.
    close->setDefault(true);

    auto* cdfBox = new QVBoxLayout;
    auto* cdfLine = new QHBoxLayout;
    cdfLine->addWidget(new QLabel("Period:", this));
    cdfLine->addWidget(cdfChoice_, 1);
    cdfBox->addLayout(cdfLine);
    cdfBox->addWidget(cdfView_, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(weightsView, 0, 0);
    grid->addWidget(probabilityScroller, 0, 1);
    grid->addWidget(tabs, 1, 0);
    grid->addLayout(cdfBox, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Two rows of buttons, so that a narrow window still holds them all.
    auto* buttons = new QGridLayout;
    buttons->addWidget(exportWeights, 0, 0);
    buttons->addWidget(exportConstraints, 0, 1);
    buttons->addWidget(exportPdf, 0, 2);
    buttons->addWidget(applyTraces, 1, 0);
    // The stretch in column 3 pushes Close, in column 4 of the second row, to the right edge.
    buttons->setColumnStretch(3, 1);
    buttons->addWidget(close, 1, 4);

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(size, 0, Qt::AlignRight | Qt::AlignTop);

    // The view scrolls inside a window of any size; the buttons stay in sight.
    auto* body = new QWidget;
    // Created without a parent; setWidget below hands it to the scroller, which owns it from then
    // on.
    body->setObjectName("ResultsBody");
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(top);
    content->addWidget(explanation);
    content->addWidget(notes);
    content->addLayout(grid, 1);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName("ResultsScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroller, 1);
    layout->addLayout(buttons);
    resize(1200, 820);

    connect(cdfChoice_, &QComboBox::currentIndexChanged, this, [this](int i) { ShowCdf(i); });
    // Selecting a constraint row moves the period choice to its distribution, which redraws the
    // chart through ShowCdf; a negative Cdf means the constraint has none and the chart stays as
    // it was. The row-to-constraint match holds because ConstraintTable fills row k from
    // constraint k.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row < static_cast<int>(results_.Constraints.size())) {
            const int cdf = results_.Constraints[static_cast<std::size_t>(row)].Cdf;
            if (cdf >= 0) {
                cdfChoice_->setCurrentIndex(cdf);
            }
        }
    });
    // Selecting a product shows the sample with the same area, variable, period start and period
    // end. Each match sets the index, so when several match the last one is shown; with no match
    // the chart is left as it was.
    connect(products, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row < 0 || row >= static_cast<int>(results_.Products.size())) {
            return;
        }
        const ForecastProduct& p = results_.Products[static_cast<std::size_t>(row)];
        for (std::size_t i = 0; i < results_.Cdfs.size(); ++i) {
            const SampleCdf& c = results_.Cdfs[i];
            if (c.Area == p.Area && c.Variable == p.Variable && c.PeriodStart == p.PeriodStart &&
                c.PeriodEnd == p.PeriodEnd) {
                cdfChoice_->setCurrentIndex(static_cast<int>(i));
            }
        }
    });
    connect(exportWeights, &QPushButton::clicked, this, [this] { ExportWeightsCsv(); });
    connect(exportConstraints, &QPushButton::clicked, this, [this] { ExportConstraintsCsv(); });
    connect(exportPdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
    connect(applyTraces, &QPushButton::clicked, this, [this] { ApplyTraces(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TResultsDlg::ShowCdf(int index) {
    if (index < 0 || index >= static_cast<int>(results_.Cdfs.size())) {
        return;
    }
    // setChart gives the new chart to the view and releases the old one without deleting it, so
    // the old chart is taken first and deleted only after the swap; out-of-range indexes, such as
    // -1 from an empty combo, were turned away above.
    QChart* old = cdfView_->chart();
    cdfView_->setChart(CdfChart(results_.Cdfs[static_cast<std::size_t>(index)]));
    delete old;
}

// Shared path of the three exports: suggests the file name inside the study folder, returns false
// without writing when the chooser gives an empty name, and turns any std::exception from write
// into a message box and false. True means write returned normally.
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
        // The CSV text comes from WeightsCsv; a throw while making or writing it reaches Export's
        // handler.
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
    // WriteResultsPdf throws EFileError when its PDF painter cannot start, which Export shows as a
    // message.
    return Export("Export PDF Report", "results.pdf",
                  [this](const std::filesystem::path& p) { WriteResultsPdf(results_, p); });
}

bool TResultsDlg::ApplyTraces() {
    // The chooser opens in the study folder with a filter for CSV, TXT and TSV files; an empty
    // name returns false.
    const QString file = ChooseTraces("Apply to Traces", QStr(results_.Dir.string()));
    if (file.isEmpty()) {
        return false;
    }
    // Declared before the try so the result outlives the block; reading the traces and weighting
    // them share one handler, and either failure returns false after a message.
    ApplyResult applied;
    try {
        applied = ApplyWeights(results_, ReadTracesEitherLayout(Std(file)), ApplyOptions{});
    } catch (const std::exception& e) {
        ShowProblem(this, e.what());
        return false;
    }
    // A ShowApplied hook, when set, receives the result in place of the modal traces dialog;
    // either way the result is moved on and not used here again.
    if (ShowApplied) {
        ShowApplied(applied);
    } else {
        TTracesDlg dialog(std::move(applied), this);
        dialog.exec();
    }
    return true;
}

TTracesDlg::TTracesDlg(ApplyResult applied, QWidget* parent)
    : QDialog(parent), applied_(std::move(applied)) {
    setWindowTitle("Weighted Traces - " + QStr(applied_.Study.string()));
    ChooseFile = [this](const QString& caption, const QString& suggested) {
        return QFileDialog::getSaveFileName(this, caption, suggested);
    };
    // Notes from ApplyNotes, one per line; with none, a fixed sentence says every year with a
    // weight has a value.
    QString text;
    for (const std::string& note : ApplyNotes(applied_)) {
        text += (text.isEmpty() ? "" : "\n") + QStr(note);
    }
    auto* notes = new QLabel(text.isEmpty() ? "Every year with a weight has a value." : text, this);
    notes->setObjectName("Notes");
    notes->setWordWrap(true);

    // Three fixed columns, then one per quantile and one per threshold, in the order the col
    // counter fills them below.
    QStringList heads = {"Column", "Years", "Mean weighted / unweighted"};
    for (double q : applied_.Quantiles) {
        heads << Percent(q) + " weighted / unweighted";
    }
    for (double t : applied_.Thresholds) {
        heads << QStr(fmt::format("P[x > {:g}]", t));
    }
    auto* table = NewTable(this, "TracesTable", static_cast<int>(applied_.Columns.size()), heads);
    auto* choice = new QComboBox(this);
    choice->setObjectName("TraceColumn");
    for (std::size_t i = 0; i < applied_.Columns.size(); ++i) {
        const TraceColumnResult& c = applied_.Columns[i];
        const int row = static_cast<int>(i);
        choice->addItem(QStr(c.Column));
        SetCell(table, row, 0, QStr(c.Column), false);
        SetCell(table, row, 1, QString::number(c.Count), true);
        // A column with no values keeps only its name and a count of 0; its other cells stay
        // empty.
        if (c.Count == 0) {
            continue;
        }
        // Weighted and unweighted values with at most four significant digits, each through
        // MachineNumber.
        const auto pair = [](double w, double u) {
            return QStr(fmt::format("{:.4g} / {:.4g}", MachineNumber(w), MachineNumber(u)));
        };
        SetCell(table, row, 2, pair(c.WeightedMean, c.Mean), true);
        // col starts after the three fixed columns and runs through quantiles, then exceedance
        // probabilities, as the headings do.
        int col = 3;
        for (const QuantileValue& q : c.Quantiles) {
            SetCell(table, row, col++, pair(q.Weighted, q.Climatological), true);
        }
        for (const ExceedanceValue& e : c.Exceedance) {
            SetCell(table, row, col++,
                    QStr(fmt::format("{:.3f} / {:.3f}", MachineNumber(e.Weighted),
                                     MachineNumber(e.Climatological))),
                    true);
        }
    }
    table->resizeColumnsToContents();
    // The chart starts on the first column, matching the chooser's first entry; with no columns
    // the view holds an empty chart.
    chart_ =
        ChartView(applied_.Columns.empty() ? new QChart : ExceedanceChart(applied_.Columns.front()),
                  "ExceedanceChart", this);
    auto* exportCsv = new QPushButton("&Export CSV...", this);
    exportCsv->setObjectName("ExportCsv");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    close->setDefault(true);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel("Column:", this));
    chooser->addWidget(choice, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportCsv);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notes);
    layout->addWidget(table, 1);
    layout->addLayout(chooser);
    layout->addWidget(chart_, 2);
    layout->addLayout(buttons);
    resize(900, 640);

    connect(choice, &QComboBox::currentIndexChanged, this, [this](int i) { ShowColumn(i); });
    // Table rows and chooser entries are in the same order, so a selected row picks the same
    // column; row -1 when the selection is cleared leaves the chooser without a current item,
    // which ShowColumn ignores.
    connect(table, &QTableWidget::currentCellChanged, this,
            [choice](int row, int, int, int) { choice->setCurrentIndex(row); });
    connect(exportCsv, &QPushButton::clicked, this, [this] {
        // Suggests weighted-traces.csv in the study folder; an empty name does nothing, and a
        // failure while making or writing the CSV is shown as a message.
        const QString file = ChooseFile("Export Weighted Traces CSV",
                                        QStr((applied_.Study / "weighted-traces.csv").string()));
        if (file.isEmpty()) {
            return;
        }
        try {
            WriteFileAtomicallyOrThrow(Std(file), ApplyCsv(applied_));
        } catch (const std::exception& e) {
            ShowProblem(this, e.what());
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Same swap as ShowCdf: out-of-range indexes are ignored, and the old chart is deleted only after
// setChart has released it.
void TTracesDlg::ShowColumn(int index) {
    if (index < 0 || index >= static_cast<int>(applied_.Columns.size())) {
        return;
    }
    QChart* old = chart_->chart();
    chart_->setChart(ExceedanceChart(applied_.Columns[static_cast<std::size_t>(index)]));
    delete old;
}

void ShowResultsDialog(QWidget* parent, const std::filesystem::path& studyDir) {
    try {
        // The study is read before the dialog exists, so a read failure shows a message without
        // opening any window.
        TResultsDlg dialog(ReadStudyResults(studyDir), parent);
        // Over the middle of its owner, as far as the screen allows.
        const QRect over =
            parent != nullptr ? parent->frameGeometry() : dialog.screen()->availableGeometry();
        // Without a parent the target is the available area of the dialog's own screen; rect() is
        // in the dialog's own coordinates, so subtracting its centre puts the dialog's centre on
        // the target's.
        dialog.move(over.center() - dialog.rect().center());
        KeepOnScreen(dialog);
        dialog.exec();
    } catch (const EResultsError& e) {
        ShowProblem(parent, e.what());
    } catch (const std::exception& e) {
        ShowInternalError(e.what());
    }
}

} // namespace tessaret::ui
