// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/results/results_charts.h"

#include "foundation/files.h"
#include "modules/results/results_text.h"
#include "modules/results/weighted_stats.h"
#include "ui/common/ui_common.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFontDatabase>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>
#include <optional>

namespace tessaret::ui {

namespace {

// An x axis over bar indexes 0..n-1 with a label at every `step`-th entry.
QCategoryAxis* IndexAxis(const std::vector<QString>& labels, int step) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t i = 0; i < labels.size(); i += static_cast<std::size_t>(step)) {
        axis->append(labels[i], static_cast<qreal>(i));
    }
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

QChart* WeightsChart(const StudyResults& r) {
    double top = 0;
    for (const YearWeight& y : r.Years) {
        top = std::max(top, y.Weight);
    }
    top = top > 0 ? top : 1.0;
    const bool anyMissing = r.AnyYearWithoutWeight();
    auto* weights = new QBarSet("Weight");
    auto* missing = new QBarSet("No weight (not usable or not selected)");
    weights->setColor(QColor(31, 94, 168));
    missing->setColor(QColor(190, 190, 190));
    std::vector<QString> years;
    for (const YearWeight& y : r.Years) {
        const bool usable = y.State == YearState::Usable;
        weights->append(usable ? y.Weight : 0.0);
        missing->append(usable ? 0.0 : top * 0.04);
        years.push_back(QString::number(y.Year));
    }
    const int step = r.Years.size() > 40 ? 10 : r.Years.size() > 12 ? 5 : 1;
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.8);
    series->append(weights);
    if (anyMissing) {
        series->append(missing);
    } else {
        delete missing;
    }
    QChart* chart = NewChart("Weight of each historical year");
    auto* y = new QValueAxis;
    y->setRange(0, top * 1.05);
    y->applyNiceNumbers();
    y->setTitleText("weight (1 = climatology)");
    y->setLabelFormat("%.1f");
    QCategoryAxis* x = IndexAxis(years, step);
    x->setTitleText("historical year");
    Attach(chart, series, x, y);
    return chart;
}

namespace {

// "12 YRLA 3m Hi T 01Jun25 >.333": the line and the short text.
QString ConstraintLabel(const ConstraintResult& c) {
    // Axis labels are rich text: "<=" would open a tag.
    return QStr(fmt::format("{:>2} {} {}", c.Line, c.Area, c.Text)).toHtmlEscaped();
}

} // namespace

int ProbabilityChartHeight(const StudyResults& r) {
    return std::max(240, 22 * static_cast<int>(r.Constraints.size()) + 110);
}

QChart* ProbabilityChart(const StudyResults& r) {
    auto* stated = new QBarSet("Stated");
    auto* climatological = new QBarSet("Climatological (all weights 1)");
    auto* achieved = new QBarSet("Achieved (weighted)");
    stated->setColor(QColor(110, 110, 110));
    climatological->setColor(QColor(140, 190, 230));
    achieved->setColor(QColor(214, 96, 33));
    QStringList labels;
    // The first line at the top: categories run from the bottom up.
    for (auto c = r.Constraints.rbegin(); c != r.Constraints.rend(); ++c) {
        stated->append(c->Stated);
        climatological->append(c->Climatological.value_or(0.0));
        achieved->append(c->Achieved.value_or(0.0));
        labels << ConstraintLabel(*c);
    }
    auto* series = new QHorizontalBarSeries;
    series->setBarWidth(0.85);
    series->append(stated);
    series->append(climatological);
    series->append(achieved);
    QChart* chart =
        NewChart(r.Parametric() ? "Probability of each constraint (counted), by priority"
                                : "Probability of each constraint, by priority");
    auto* x = new QValueAxis;
    x->setRange(0, 1);
    x->setTickCount(6);
    x->setLabelFormat("%.1f");
    x->setTitleText("probability");
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    QFont small = y->labelsFont();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
    y->setLabelsFont(small);
    y->setGridLineVisible(false);
    // Scale and legend at the top, where a tall chart in a scroller is seen.
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->addSeries(series);
    chart->addAxis(x, Qt::AlignTop);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

namespace {

QLineSeries* VerticalLine(double x, const QString& name, const QColor& color) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(x, 0);
    line->append(x, 1);
    QPen pen(color);
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(1.5);
    line->setPen(pen);
    return line;
}

// Steps of a cumulative curve: flat up to each value, then up (or down) to
// its new level.
void AppendSteps(QLineSeries* series, double lo, double hi, double start,
                 const std::vector<std::pair<double, double>>& points) {
    double level = start;
    series->append(lo, level);
    for (const auto& [x, next] : points) {
        series->append(x, level);
        level = next;
        series->append(x, level);
    }
    series->append(hi, level);
}

void AttachAll(QChart* chart, QValueAxis* x, QValueAxis* y) {
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

QValueAxis* ProbabilityAxis(const QString& title) {
    auto* y = new QValueAxis;
    y->setRange(0, 1);
    y->setTickCount(6);
    y->setLabelFormat("%.1f");
    y->setTitleText(title);
    return y;
}

} // namespace

namespace {

struct CurvePoint {
    double Value;
    double Unweighted;
    double Weighted;
};

// The unweighted and the weighted steps of one distribution, shown from Lo to
// Hi.
struct StepCurves {
    QLineSeries* Unweighted;
    QLineSeries* Weighted;
    double Lo = 0;
    double Hi = 1;
};

// The two curves over the values' span with 5 % room each side, widened to
// take in `alsoShown`; never below zero when `nonNegative` and no value is.
// Left of the first value the curves stand at `start` (0 for a cumulative
// distribution, 1 for an exceedance curve).
StepCurves MakeStepCurves(const QString& unweightedName, double start,
                          const std::vector<CurvePoint>& points,
                          std::initializer_list<std::optional<double>> alsoShown,
                          bool nonNegative) {
    StepCurves curves{new QLineSeries, new QLineSeries};
    curves.Unweighted->setName(unweightedName);
    curves.Weighted->setName("Weighted");
    curves.Unweighted->setColor(QColor(140, 190, 230));
    curves.Weighted->setColor(QColor(214, 96, 33));
    QPen pen = curves.Weighted->pen();
    pen.setWidthF(2);
    curves.Weighted->setPen(pen);
    if (points.empty()) {
        return curves;
    }
    double lo = points.front().Value;
    double hi = points.back().Value;
    for (const std::optional<double>& v : alsoShown) {
        if (v) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    }
    const double pad = hi > lo ? (hi - lo) * 0.05 : 1.0;
    curves.Lo = nonNegative && lo >= 0 ? std::max(0.0, lo - pad) : lo - pad;
    curves.Hi = hi + pad;
    std::vector<std::pair<double, double>> u;
    std::vector<std::pair<double, double>> w;
    for (const CurvePoint& p : points) {
        u.emplace_back(p.Value, p.Unweighted);
        w.emplace_back(p.Value, p.Weighted);
    }
    AppendSteps(curves.Unweighted, curves.Lo, curves.Hi, start, u);
    AppendSteps(curves.Weighted, curves.Lo, curves.Hi, start, w);
    return curves;
}

// The value axis below the curves and the probability axis beside them,
// attached to every series of the chart.
void AddCurveAxes(QChart* chart, const StepCurves& curves, const QString& valueTitle,
                  const QString& probabilityTitle) {
    auto* x = new QValueAxis;
    x->setRange(curves.Lo, curves.Hi);
    x->setTitleText(valueTitle);
    x->applyNiceNumbers();
    x->setLabelFormat("%g");
    AttachAll(chart, x, ProbabilityAxis(probabilityTitle));
}

} // namespace

QChart* CdfChart(const SampleCdf& cdf) {
    std::vector<CurvePoint> points;
    for (const CdfPoint& p : cdf.Points) {
        points.push_back({p.Value, p.Unweighted, p.Weighted});
    }
    // Precipitation below zero does not exist: the axis starts at 0 there.
    const StepCurves curves =
        MakeStepCurves("Unweighted (climatology)", 0, points, {cdf.LowerTercile, cdf.UpperTercile},
                       cdf.Variable == 'P');
    QChart* chart = NewChart("Distribution of " + QStr(cdf.Title()));
    chart->addSeries(curves.Unweighted);
    chart->addSeries(curves.Weighted);
    if (cdf.LowerTercile && cdf.UpperTercile) {
        const QString years = QStr(fmt::format("Terciles {}-{}", cdf.RefBegin, cdf.RefEnd));
        chart->addSeries(VerticalLine(*cdf.LowerTercile, years, QColor(90, 90, 90)));
        QLineSeries* upper = VerticalLine(*cdf.UpperTercile, years, QColor(90, 90, 90));
        chart->addSeries(upper);
        // One legend entry for both lines.
        const QList<QLegendMarker*> markers = chart->legend()->markers(upper);
        for (QLegendMarker* m : markers) {
            m->setVisible(false);
        }
    }
    AddCurveAxes(chart, curves,
                 cdf.Variable == 'P'
                     ? QString("mean daily precipitation over the period (mm/day)")
                     : QString::fromUtf8("mean daily temperature over the period (°C)"),
                 QString::fromUtf8("P(value ≤ x)"));
    return chart;
}

QChart* ExceedanceChart(const TraceColumnResult& column) {
    std::vector<CurvePoint> points;
    for (const ExceedancePoint& p : column.Curve) {
        points.push_back({p.Value, p.Unweighted, p.Weighted});
    }
    const StepCurves curves = MakeStepCurves("Unweighted", 1, points, {}, false);
    QChart* chart = NewChart("Exceedance of " + QStr(column.Column));
    chart->addSeries(curves.Unweighted);
    chart->addSeries(curves.Weighted);
    AddCurveAxes(chart, curves, QStr(column.Column) + " (units of the traces)", "P(value > x)");
    return chart;
}

std::string ReferenceYearsText(const StudyResults& r) {
    std::vector<std::pair<int, int>> years;
    for (const ForecastProduct& p : r.Products) {
        const std::pair<int, int> y{p.RefBegin, p.RefEnd};
        if (std::find(years.begin(), years.end(), y) == years.end()) {
            years.push_back(y);
        }
    }
    std::string out;
    for (const auto& [b, e] : years) {
        out += fmt::format("{}{}-{}", out.empty() ? "" : ", ", b, e);
    }
    return out;
}

QString ExplanationText(const StudyResults& r) {
    std::string out;
    if (r.Parametric()) {
        out += kFittedMetExplanation;
    }
    if (r.Objective) {
        out += fmt::format("{}Objective event: {} (climatological probability {:.3f}, achieved "
                           "{:.3f})",
                           out.empty() ? "" : "\n",
                           r.Objective->Text.empty() ? "its text is not known" : r.Objective->Text,
                           r.Objective->Climatological, r.Objective->Achieved);
    }
    return QStr(out);
}

QString ResultsHeading(const StudyResults& r) {
    const std::string reference = ReferenceYearsText(r);
    // The areas whose records were imported, with the note that tells from
    // where and what was left out or filled.
    std::string imported;
    for (const RecordSource& source : r.Sources) {
        imported +=
            fmt::format("{}{} ({})", imported.empty() ? "" : ", ", source.Area, source.NoteFile);
    }
    return QStr(fmt::format("Study: {}\nForecast start: {}\nMethod: {}{}{}", r.Dir.string(),
                            r.ForecastStartIso, r.MethodText.empty() ? "unknown" : r.MethodText,
                            reference.empty() ? "" : "\nReference (tercile) years: " + reference,
                            imported.empty() ? "" : "\nImported records: " + imported));
}

QString EffectiveSizeText(const StudyResults& r) {
    return QStr(fmt::format("Effective ensemble size: {:.1f} of {} usable years", r.EffectiveSize,
                            r.UsableCount));
}

namespace {

// Draws a chart into `target` of the painter's device at a size the chart's
// fonts were made for.
void RenderChart(QPainter& painter, QChart* chart, const QRectF& target, int resolution) {
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns the chart from here
    // Laid out a little larger than the target would be on a screen of 96
    // dots per inch, so that titles and labels fit at their usual font size.
    const QSizeF size = target.size() * 125.0 / resolution;
    chart->resize(size);
    scene.render(&painter, target, QRectF(QPointF(0, 0), size));
}

class ReportPages {
public:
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
        const double spacing = metrics.lineSpacing();
        // A line wider than the page (a long study path) wraps; one that is
        // plainly narrower takes one line's spacing, without the costlier
        // measure of how it would wrap.
        const auto heightOf = [&](const QString& line) {
            if (metrics.leading() >= 0 && metrics.horizontalAdvance(line) < width_ - 1) {
                return spacing;
            }
            const QRectF wrapped =
                metrics.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, line);
            return std::max(spacing, wrapped.height());
        };
        for (const QString& line : text.split('\n')) {
            const double h = heightOf(line);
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
    pages.y += 10;
    pages.Text(EffectiveSizeText(r), pages.TextFont(), true);
    const QString explanation = ExplanationText(r);
    if (!explanation.isEmpty()) {
        pages.Text(explanation, pages.TextFont());
    }
    for (const std::string& note : r.Notes) {
        pages.Text(QStr("Note: " + note), pages.TextFont());
    }
    pages.y += 10;
    const double chartHeight = std::min(pages.Width() * 0.55, pages.Height() - pages.y - 10);
    pages.Chart(WeightsChart(r), 0, pages.y, pages.Width(), chartHeight);

    // The probability chart on a page of its own, as tall as its labels need.
    pages.NewPage();
    const double probabilityHeight = std::min(
        pages.Height(), ProbabilityChartHeight(r) * static_cast<double>(writer.resolution()) / 125);
    pages.Chart(ProbabilityChart(r), 0, 0, pages.Width(), probabilityHeight);

    // The constraint table and the forecast products as the command line
    // prints them.
    pages.NewPage();
    pages.Text("Constraints and forecast products", pages.TextFont(), true);
    const std::string table = ResultsTable(r);
    const std::size_t from = table.find("Line Area");
    const std::size_t to = table.find("\nWeights:");
    if (from != std::string::npos && to != std::string::npos) {
        pages.Text(QStr(table.substr(from, to - from)).trimmed(), pages.Mono());
    }

    // Every sample's distributions, six to a page.
    const double w = pages.Width() / 2 - 6;
    const double h = std::min(w * 0.8, pages.Height() / 3 - 8);
    for (std::size_t i = 0; i < r.Cdfs.size(); ++i) {
        if (i % 6 == 0) {
            pages.NewPage();
        }
        const double x = static_cast<double>(i % 2) * (w + 12);
        const double top = static_cast<double>((i % 6) / 2) * (h + 12);
        pages.Chart(CdfChart(r.Cdfs[i]), x, top, w, h);
    }
}

} // namespace tessaret::ui
