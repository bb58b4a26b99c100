/*
 * Builds Qt Charts views of a study's results and writes them into an A4 PDF report. The views are
 * the weight of each year, the probabilities of each constraint and the cumulative distribution of
 * each sample, plus heading text. Each chart function returns a new, parentless QChart;
 * WriteResultsPdf passes each one straight to RenderChart, whose scene takes it and deletes it
 * after drawing. ReportPages keeps a painter open on the PDF writer and a vertical cursor y in
 * device pixels. Text advances y and starts pages on its own, while Chart only draws in the
 * rectangle it is given, so the caller advances y. The report is a first page of text and two
 * charts, then a page with the constraint table, then the distributions six to a page.
 */
#include "ui/weights/results_charts.h"

#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "ui/common/ui_common.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFontDatabase>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <fmt/format.h>

namespace tessaret::ui {

namespace {

// An x axis over bar indexes 0..n-1 with a label at every `step`-th entry.
QCategoryAxis* IndexAxis(const std::vector<QString>& labels, int step) {
    // Labels sit on the bar indexes themselves. Example: 30 labels with step 5 label bars 0, 5, …,
    // 25.
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t i = 0; i < labels.size(); i += static_cast<std::size_t>(step)) {
        axis->append(labels[i], static_cast<qreal>(i));
    }
    // Half an index of margin at each end keeps the first and last bars whole.
    axis->setRange(-0.5, static_cast<qreal>(labels.size()) - 0.5);
    axis->setGridLineVisible(false);
    return axis;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

// top is the largest weight, or 1 when no weight is above 0. The stacked bar sets give one bar per
// year.
QChart* WeightsChart(const StudyResults& r) {
    double top = 0;
    for (const YearWeight& y : r.Years) {
        top = std::max(top, y.Weight);
    }
    top = top > 0 ? top : 1.0;
    auto* weights = new QBarSet("Weight");
    auto* missing = new QBarSet("No weight (not usable or not selected)");
    weights->setColor(QColor(31, 94, 168));
    missing->setColor(QColor(190, 190, 190));
    std::vector<QString> years;
    int step = 1;
    for (const YearWeight& y : r.Years) {
        const bool usable = y.State == YearState::Usable;
        weights->append(usable ? y.Weight : 0.0);
        // A year that is not usable gets a grey stub 4% of top high, so it stays visible next to
        // real weights.
        missing->append(usable ? 0.0 : top * 0.04);
        years.push_back(QString::number(y.Year));
    }
    // Label spacing: every year up to 12 years, every 5th up to 40, every 10th beyond. For
    // example, 30 years are labelled 5 apart.
    step = r.Years.size() > 40 ? 10 : r.Years.size() > 12 ? 5 : 1;
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    series->append(weights);
    series->append(missing);
    QChart* chart = NewChart("Weight of each historical year");
    auto* y = new QValueAxis;
    // The top 5% above the largest bar is rounded out by applyNiceNumbers.
    y->setRange(0, top * 1.05);
    y->applyNiceNumbers();
    y->setTitleText("weight");
    y->setLabelFormat("%.1f");
    Attach(chart, series, IndexAxis(years, step), y);
    return chart;
}

// Three bars side by side for each constraint, in r.Constraints order and labelled by line number.
// A missing climatological or achieved value is drawn as a bar of 0.
QChart* ProbabilityChart(const StudyResults& r) {
    auto* stated = new QBarSet("Stated");
    auto* climatological = new QBarSet("Climatological (all weights 1)");
    auto* achieved = new QBarSet("Achieved (weighted)");
    stated->setColor(QColor(110, 110, 110));
    climatological->setColor(QColor(140, 190, 230));
    achieved->setColor(QColor(214, 96, 33));
    std::vector<QString> lines;
    for (const ConstraintResult& c : r.Constraints) {
        stated->append(c.Stated);
        climatological->append(c.Climatological.value_or(0.0));
        achieved->append(c.Achieved.value_or(0.0));
        lines.push_back(QString::number(c.Line));
    }
    auto* series = new QBarSeries;
    series->setBarWidth(0.9);
    series->append(stated);
    series->append(climatological);
    series->append(achieved);
    QChart* chart = NewChart("Probability of each constraint, by priority");
    auto* y = new QValueAxis;
    y->setRange(0, 1);
    y->setTickCount(6);
    y->setLabelFormat("%.1f");
    y->setTitleText("probability");
    const std::size_t n = lines.size();
    // The same label spacing as the weights chart.
    Attach(chart, series, IndexAxis(lines, n > 40 ? 10 : n > 12 ? 5 : 1), y);
    return chart;
}

// The points are read as sorted by Value: the first one gives lo and the last gives hi. With no
// points both series stay empty and the x axis runs from 0 to 1.
QChart* CdfChart(const SampleCdf& cdf) {
    auto* unweighted = new QLineSeries;
    auto* weighted = new QLineSeries;
    unweighted->setName("Unweighted (climatology)");
    weighted->setName("Weighted");
    unweighted->setColor(QColor(140, 190, 230));
    weighted->setColor(QColor(214, 96, 33));
    QPen pen = weighted->pen();
    pen.setWidthF(2);
    weighted->setPen(pen);
    double lo = 0;
    double hi = 1;
    if (!cdf.Points.empty()) {
        lo = cdf.Points.front().Value;
        hi = cdf.Points.back().Value;
        // The padding is 5% of the span, or 1 when all values are equal. Example: values 2 to 12
        // give a pad of 0.5, so the axis runs from 1.5 to 12.5.
        const double pad = hi > lo ? (hi - lo) * 0.05 : 1.0;
        // Precipitation below zero does not exist: the axis starts at 0 there.
        lo = cdf.Variable == 'P' && lo >= 0 ? std::max(0.0, lo - pad) : lo - pad;
        hi += pad;
        // Steps: flat up to each value, then up to its cumulative fraction.
        double u = 0;
        double w = 0;
        unweighted->append(lo, 0);
        weighted->append(lo, 0);
        // Each value is added twice, at the previous fraction and then at its own, which draws a
        // vertical jump. Example: points (2, .25) and (5, .6) give (lo,0) (2,0) (2,.25) (5,.25)
        // (5,.6) (hi,.6).
        for (const CdfPoint& p : cdf.Points) {
            unweighted->append(p.Value, u);
            weighted->append(p.Value, w);
            u = p.Unweighted;
            w = p.Weighted;
            unweighted->append(p.Value, u);
            weighted->append(p.Value, w);
        }
        unweighted->append(hi, u);
        weighted->append(hi, w);
    }
    QChart* chart = NewChart("Distribution of " + QStr(cdf.Title()));
    auto* x = new QValueAxis;
    x->setRange(lo, hi);
    x->setTitleText(cdf.Variable == 'P' ? "daily precipitation, period mean"
                                        : "daily temperature, period mean");
    x->applyNiceNumbers();
    x->setLabelFormat("%g");
    auto* y = new QValueAxis;
    y->setRange(0, 1);
    y->setTickCount(6);
    y->setLabelFormat("%.1f");
    y->setTitleText("probability");
    // Attach is not used here because both series share one pair of axes.
    chart->addSeries(unweighted);
    chart->addSeries(weighted);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(unweighted), static_cast<QAbstractSeries*>(weighted)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chart;
}

// Three lines: study folder, forecast start and method.
QString ResultsHeading(const StudyResults& r) {
    return QStr(fmt::format("Study: {}\nForecast start: {}\nMethod: {}", r.Dir.string(),
                            r.ForecastStart, r.MethodText));
}

// The effective size is printed to one decimal against the count of usable years.
QString EffectiveSizeText(const StudyResults& r) {
    return QStr(fmt::format("Effective ensemble size: {:.1f} of {} usable years", r.EffectiveSize,
                            r.UsableCount));
}

namespace {

// Draws a chart into `target` of the painter's device at a size the chart's
// fonts were made for.
void RenderChart(QPainter& painter, QChart* chart, const QRectF& target, int resolution) {
    // The chart is deleted when the scene goes out of scope, so a chart passed here cannot be used
    // afterwards.
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns the chart from here
    // Laid out a little larger than the target would be on a screen of 96
    // dots per inch, so that titles and labels fit at their usual font size.
    const QSizeF size = target.size() * 125.0 / resolution;
    chart->resize(size);
    // Pending events are processed and the layout activated so the new size is in effect before
    // rendering.
    QApplication::processEvents();
    chart->layout()->activate();
    scene.render(&painter, target, QRectF(QPointF(0, 0), size));
}

// All sizes and y are device pixels at the writer's resolution, within the margins' paint
// rectangle. Chart does not move y.
class ReportPages {
public:
    // The painter begins on the writer here; Ok reports whether that worked.
    explicit ReportPages(QPdfWriter& writer) : writer_(writer), painter_(&writer) {
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        width_ = page.width();
        height_ = page.height();
        text_ = QFont("DejaVu Sans", 9);
        mono_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono_.setPointSizeF(6.5);
    }
    bool Ok() const { return painter_.isActive(); }
    QPainter& Painter() { return painter_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    double y = 0;

    void NewPage() {
        writer_.newPage();
        y = 0;
    }
    // Lines of text in `font`, starting a page when the next line would not fit.
    void Text(const QString& text, const QFont& font, bool bold = false) {
        QFont f = font;
        f.setBold(bold);
        painter_.setFont(f);
        const QFontMetricsF metrics(f, &writer_);
        for (const QString& line : text.split('\n')) {
            // A line wider than the page (a long study path) wraps.
            const double h = std::max(
                metrics.lineSpacing(),
                metrics.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, line).height());
            if (y + h > height_) {
                NewPage();
            }
            painter_.drawText(QRectF(0, y, width_, h), Qt::TextWordWrap, line);
            y += h;
        }
    }
    void Chart(QChart* chart, double x, double top, double w, double h) {
        RenderChart(painter_, chart, QRectF(x, top, w, h), writer_.resolution());
    }
    const QFont& TextFont() const { return text_; }
    const QFont& Mono() const { return mono_; }

private:
    QPdfWriter& writer_;
    QPainter painter_;
    double width_ = 0;
    double height_ = 0;
    QFont text_;
    QFont mono_;
};

} // namespace

// 150 dots per inch on A4 with 15 mm margins. A painter that cannot start throws EFileError before
// anything is drawn.
void WriteResultsPdf(const StudyResults& r, const std::filesystem::path& file) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setResolution(150);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle("Tessaret results");
    writer.setCreator("Tessaret");
    ReportPages pages(writer);
    if (!pages.Ok()) {
        throw EFileError("Cannot write " + file.string(), FileFault::Unwritable);
    }
    QFont title = pages.TextFont();
    title.setPointSizeF(14);
    pages.Text("Tessaret: what the weights do", title, true);
    pages.Text(ResultsHeading(r) +
                   "\nWritten: " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm"),
               pages.TextFont());
    // Gaps like this one are 10 device pixels, roughly 1.7 mm at 150 dots per inch.
    pages.y += 10;
    pages.Text(EffectiveSizeText(r), pages.TextFont(), true);
    if (r.Objective) {
        pages.Text(QStr(fmt::format("Objective event {}: climatological {:.3f}, achieved {:.3f}",
                                    r.Objective->Text, r.Objective->Climatological,
                                    r.Objective->Achieved)),
                   pages.TextFont());
    }
    for (const std::string& note : r.Notes) {
        pages.Text(QStr("Note: " + note), pages.TextFont());
    }
    pages.y += 10;
    // The height is chosen so both charts fit in the space left on the first page. Example: width
    // 1000 with 900 pixels left below y gives min(550, 440) = 440.
    const double chartHeight = std::min(pages.Width() * 0.55, (pages.Height() - pages.y) / 2 - 10);
    pages.Chart(WeightsChart(r), 0, pages.y, pages.Width(), chartHeight);
    pages.y += chartHeight + 10;
    pages.Chart(ProbabilityChart(r), 0, pages.y, pages.Width(), chartHeight);

    // The constraint table as the command line prints it.
    pages.NewPage();
    pages.Text("Constraints", pages.TextFont(), true);
    const std::string table = ResultsTable(r);
    // The table is cut from its "Line Area" header to just before "\nWeights:". If either marker
    // is missing, only the "Constraints" heading is printed.
    const std::size_t from = table.find("Line Area");
    const std::size_t to = table.find("\nWeights:");
    if (from != std::string::npos && to != std::string::npos) {
        pages.Text(QStr(table.substr(from, to - from)).trimmed(), pages.Mono());
    }

    // Every sample's distributions, six to a page.
    const double w = pages.Width() / 2 - 6;
    // Two columns and three rows: h is capped so three chart rows fit on a page.
    const double h = std::min(w * 0.8, pages.Height() / 3 - 8);
    for (std::size_t i = 0; i < r.Cdfs.size(); ++i) {
        if (i % 6 == 0) {
            pages.NewPage();
        }
        // The column is i % 2 and the row is (i % 6) / 2. Example: i = 7 is on the page started at
        // i = 6, in column 1 and row 0.
        const double x = static_cast<double>(i % 2) * (w + 12);
        const double top = static_cast<double>((i % 6) / 2) * (h + 12);
        pages.Chart(CdfChart(r.Cdfs[i]), x, top, w, h);
    }
}

} // namespace tessaret::ui
