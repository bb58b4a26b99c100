// SPDX-License-Identifier: GPL-3.0-or-later
// The results view on the example study after "Calculate Weights".
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "modules/common/zip_archive.h"
#include "modules/weights/calculate_weights.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/common/ui_common.h"
#include "ui/results/results_charts.h"
#include "ui/results/results_dialog.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;

// The example study, unpacked and calculated once per method, keeping the
// definition parameters as the weights window does when asked.
const testing::TempDir& ExampleStudy(int method = 2) {
    // One study per method, made once and removed when the tests end.
    static std::map<int, std::unique_ptr<testing::TempDir>> studies;
    std::unique_ptr<testing::TempDir>& study = studies[method];
    if (study != nullptr) {
        return *study;
    }
    study = [method] {
        auto dir = std::make_unique<testing::TempDir>();
        const fs::path archive = testing::BinaryDir() / "src/app/EXAMPLES DATA/IRELAND.ZIP";
        EXPECT_GT(ExtractZip(archive, dir->path()).extracted, 0) << archive;
        testing::ScriptedMessageBox box;
        WeightsStudy s;
        EXPECT_TRUE(LoadWeightsStudy(dir->path(), s, box));
        if (!s.ColumnsBuilt) {
            BuildDefaultColumns(dir->path(), s);
        }
        CalculationSettings settings;
        SetMethod(settings, method);
        settings.KeepDefinition = true;
        SavedPriorityOrder order;
        EXPECT_TRUE(HasWeights(CalculateWeights(dir->path(), s, settings, order, box).Result.code));
        return dir;
    }();
    return *study;
}

// Writes the view (and the PDF pages) for a person to look at when
// TESSARET_GRAB_DIR names a directory.
void GrabForPeople(QWidget& dlg, const std::string& name, const fs::path& pdf = {}) {
    const QByteArray dir = qgetenv("TESSARET_GRAB_DIR");
    if (dir.isEmpty()) {
        return;
    }
    const fs::path out = dir.toStdString();
    fs::create_directories(out);
    EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / (name + ".png")).string())));
    if (pdf.empty()) {
        return;
    }
    const std::string command =
        "pdftoppm -r 60 -png '" + pdf.string() + "' '" + (out / (name + "_pdf")).string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The heading names the areas whose records were imported and their notes.
TEST(ResultsDialog, HeadingNamesImportedRecords) {
    StudyResults r;
    r.ForecastStartIso = "2025-07-01";
    EXPECT_FALSE(ResultsHeading(r).contains("Imported"));
    r.Sources = {{"VAL", "IMPORT.VAL", "imported from dly2275.csv (csv)"},
                 {"NYC", "IMPORT.NYC", "imported from USW00094728.dly (ghcnd)"}};
    EXPECT_TRUE(
        ResultsHeading(r).endsWith("\nImported records: VAL (IMPORT.VAL), NYC (IMPORT.NYC)"))
        << Std(ResultsHeading(r));
}

TEST(ResultsDialog, ExampleStudyAfterARun) {
    testing::App();
    const testing::TempDir& study = ExampleStudy();
    testing::TempDir out;
    bool inspected = false;
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = testing::As<TResultsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        inspected = true;
        EXPECT_TRUE(dlg->findChild<QLabel*>("EffectiveSize")
                        ->text()
                        .startsWith("Effective ensemble size: "));
        const QString heading = dlg->findChild<QLabel*>("Heading")->text();
        EXPECT_TRUE(heading.contains("Forecast start: 2025-06-01")) << Std(heading);
        EXPECT_TRUE(heading.contains("Reference (tercile) years: 1961-1990")) << Std(heading);
        auto* table = dlg->findChild<QTableWidget*>("ConstraintTable");
        ASSERT_EQ(table->rowCount(), 37);
        EXPECT_EQ(table->item(0, 3)->text(), "YRLA 1m Lo T 01Jun25 =.279");
        EXPECT_EQ(table->horizontalHeaderItem(9)->text(), "Met");
        // Every year of the example has a weight: no "No weight" entry.
        auto* weights = dlg->findChild<QChartView*>("WeightsChart");
        ASSERT_NE(weights, nullptr);
        auto* stacked = qobject_cast<QAbstractBarSeries*>(weights->chart()->series().at(0));
        EXPECT_EQ(stacked->count(), 1);
        // The constraint chart names each bar group by line and short text,
        // the first line at the top.
        auto* probability = dlg->findChild<QChartView*>("ProbabilityChart");
        ASSERT_NE(probability, nullptr);
        auto* categories =
            qobject_cast<QBarCategoryAxis*>(probability->chart()->axes(Qt::Vertical).at(0));
        ASSERT_NE(categories, nullptr);
        ASSERT_EQ(categories->count(), table->rowCount());
        EXPECT_EQ(categories->categories().last(), " 1 DUB YRLA 1m Lo T 01Jun25 =.279");
        // Labels are rich text: "<=" is escaped.
        EXPECT_TRUE(categories->categories().join("\n").contains("&lt;="));

        // The forecast: per area, variable and period the terciles and their
        // probabilities, in °C and mm.
        auto* products = dlg->findChild<QTableWidget*>("ProductsTable");
        ASSERT_EQ(products->rowCount(), static_cast<int>(dlg->Results().Products.size()));
        EXPECT_TRUE(products->item(0, 4)->text().endsWith(QString::fromUtf8(" °C")));
        EXPECT_TRUE(products->item(1, 4)->text().endsWith(" mm/day"));
        EXPECT_TRUE(products->item(0, 6)->text().contains("stated =0.279"))
            << Std(products->item(0, 6)->text());
        auto* ranked = dlg->findChild<QTableWidget*>("RankedYearsTable");
        EXPECT_EQ(ranked->rowCount(), 79);

        // Choosing a constraint shows its period's distributions.
        auto* choice = dlg->findChild<QComboBox*>("CdfChoice");
        table->setCurrentCell(24, 0);
        const int cdf = dlg->Results().Constraints[24].Cdf;
        ASSERT_GE(cdf, 0);
        EXPECT_EQ(choice->currentIndex(), cdf);
        QChart* cdfChart = dlg->findChild<QChartView*>("CdfChart")->chart();
        EXPECT_TRUE(cdfChart->title().contains(
            QString::fromStdString(dlg->Results().Cdfs[static_cast<std::size_t>(cdf)].Title())));
        // Units on the axis; the two reference terciles drawn as lines.
        EXPECT_TRUE(
            cdfChart->axes(Qt::Horizontal).at(0)->titleText().contains("(mm/day)") ||
            cdfChart->axes(Qt::Horizontal).at(0)->titleText().contains(QString::fromUtf8("(°C)")));
        EXPECT_EQ(cdfChart->series().size(), 4);

        // The exports write where the file dialog says; a cancelled dialog writes nothing.
        QString next;
        dlg->ChooseFile = [&](const QString&, const QString&) { return next; };
        next = "";
        EXPECT_FALSE(dlg->ExportWeightsCsv());
        for (const auto& [button, name] :
             {std::pair{"ExportWeightsCsv", "w.csv"}, std::pair{"ExportConstraintsCsv", "c.csv"},
              std::pair{"ExportPdf", "r.pdf"}}) {
            next = QString::fromStdString((out / name).string());
            QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
            EXPECT_TRUE(fs::exists(out / name)) << name;
        }
        EXPECT_EQ(out.Read("r.pdf").rfind("%PDF", 0), 0u);
        GrabForPeople(*dlg, "results_view", out / "r.pdf");
        QTest::mouseClick(dlg->findChild<QPushButton*>("CloseButton"), Qt::LeftButton);
    });
    ShowResultsDialog(nullptr, study.path());
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(script.Done());

    // The weights CSV reads back to the weights file's values.
    const std::vector<std::string> csv = SplitLines(out.Read("w.csv"));
    const std::vector<std::string> weights = SplitLines(study.Read("VEZOZUVA.$$$"));
    ASSERT_EQ(csv.size(), weights.size() - 1);
    for (std::size_t i = 2; i < weights.size(); ++i) {
        double expected = 0;
        double read = 0;
        ASSERT_TRUE(ParseReal(Trim(weights[i].substr(6)), expected));
        const std::string& row = csv[i - 1];
        ASSERT_EQ(row.substr(0, 5), std::string(Trim(weights[i].substr(0, 6))) + ",");
        ASSERT_TRUE(ParseReal(row.substr(5, row.rfind(',') - 5), read)) << row;
        EXPECT_EQ(read, expected) << row;
    }
    EXPECT_EQ(SplitLines(out.Read("c.csv")).size(), 38u); // a header and 37 constraints
}

// The results view opens on the screen however small it is, and can be made
// smaller still: the view scrolls, its buttons stay in the window.
TEST(ScreenFit, TheResultsViewFitsTheScreenAndCanBeMadeSmall) {
    testing::App();
    const testing::TempDir& study = ExampleStudy();
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        testing::ExpectOnScreen(*w);
        const QRect available = w->screen()->availableGeometry();
        const QSize small(std::min(640, available.width()), std::min(400, available.height()));
        w->resize(small);
        EXPECT_EQ(w->size(), small);
        QApplication::processEvents();
        auto* close = w->findChild<QPushButton*>("CloseButton");
        EXPECT_TRUE(w->rect().contains(QRect(close->mapTo(w, QPoint(0, 0)), close->size())));
        close->click();
    });
    ShowResultsDialog(nullptr, study.path());
    EXPECT_TRUE(script.Done());
}

// The user's own traces: each year's value of the first product, so that the
// weighted quantiles come back; a file that is no traces file says why.
TEST(ResultsDialog, ApplyToTracesShowsTheWeightedTraces) {
    testing::App();
    testing::TempDir out;
    TResultsDlg dlg(ReadStudyResults(ExampleStudy().path()));
    const ForecastProduct& first = dlg.Results().Products.at(0);
    std::string text = "year,first,second\n";
    for (const RankedYear& y : dlg.Results().RankedYears) {
        text += fmt::format("{},{},{}\n", y.Year, first.Values[y.Index], y.Weight > 1 ? 1 : 0);
    }
    out.Write("traces.csv", text);
    out.Write("bad.csv", "year,first\n1950,x\n");
    QString next = QString::fromStdString((out / "traces.csv").string());
    dlg.ChooseTraces = [&](const QString&, const QString&) { return next; };
    std::optional<ApplyResult> shown;
    dlg.ShowApplied = [&](const ApplyResult& a) { shown = a; };
    QTest::mouseClick(dlg.findChild<QPushButton*>("ApplyTraces"), Qt::LeftButton);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->Columns.size(), 2u);
    for (std::size_t i = 0; i < first.Quantiles.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown->Columns[0].Quantiles[i].Weighted, first.Quantiles[i].Weighted);
    }
    TTracesDlg traces(*shown);
    EXPECT_EQ(traces.findChild<QTableWidget*>("TracesTable")->rowCount(), 2);
    traces.findChild<QComboBox*>("TraceColumn")->setCurrentIndex(1);
    EXPECT_EQ(traces.findChild<QChartView*>("ExceedanceChart")->chart()->series().size(), 2);
    EXPECT_TRUE(
        traces.findChild<QChartView*>("ExceedanceChart")->chart()->title().contains("second"));
    GrabForPeople(traces, "weighted_traces");

    next = QString::fromStdString((out / "bad.csv").string());
    std::string problem;
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = testing::As<TCstmMssgDlg>(w);
        ASSERT_NE(box, nullptr);
        problem = box->MssgField->text().toStdString();
        box->OKBtn->click();
    });
    EXPECT_FALSE(dlg.ApplyTraces());
    EXPECT_NE(problem.find("bad.csv, line 2"), std::string::npos) << problem;
}

// Linear programming shows its objective in words, the methods with fitted
// distributions say what "met" means for them.
TEST(ResultsDialog, ObjectiveAndFittedDistributionsExplainThemselves) {
    testing::App();
    for (const int method : {3, 5}) {
        SCOPED_TRACE(method);
        TResultsDlg dlg(ReadStudyResults(ExampleStudy(method).path()));
        auto* explanation = dlg.findChild<QLabel*>("Explanation");
        auto* table = dlg.findChild<QTableWidget*>("ConstraintTable");
        if (method == 3) {
            EXPECT_TRUE(explanation->text().startsWith("Objective event: "));
            EXPECT_FALSE(explanation->text().contains("not known"));
            EXPECT_EQ(table->horizontalHeaderItem(9)->text(), "Met");
        } else {
            EXPECT_TRUE(explanation->text().startsWith("Methods 4-6 match the moments"));
            EXPECT_EQ(table->horizontalHeaderItem(9)->text(), "Met (fitted distribution)");
        }
        testing::TempDir out;
        WriteResultsPdf(dlg.Results(), out / "r.pdf");
        dlg.resize(1200, 820);
        GrabForPeople(dlg, fmt::format("results_view_method{}", method), out / "r.pdf");
    }
}

// The weights chart's legend has "No weight" only in a study where a year has
// none: here 1990 is left out of the simulation's years and the weights are
// computed again.
TEST(ResultsDialog, NoWeightInTheLegendOnlyWhenAYearHasNone) {
    testing::App();
    const testing::TempDir& example = ExampleStudy();
    testing::TempDir withoutWeight;
    fs::copy(example.path(), withoutWeight.path(), fs::copy_options::recursive);
    std::vector<int> years;
    for (const YearWeight& y : ReadStudyResults(example.path()).Years) {
        if (y.Year != 1990) {
            years.push_back(y.Year);
        }
    }
    withoutWeight.Write(
        "years.json", fmt::format(R"({{"simulation": {{"years": [{}]}}}})", fmt::join(years, ",")));
    const std::string cli = std::string("'") + TESSARET_CLI + "' ";
    const std::string dir = " --dir '" + withoutWeight.path().string() + "'";
    ASSERT_EQ(std::system((cli + "configure '" + (withoutWeight / "years.json").string() + "'" +
                           dir + " > /dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((cli + "calculate --quiet --method 2" + dir + " > /dev/null").c_str()),
              0);

    for (const auto& [study, noWeight] :
         {std::pair{example.path(), false}, std::pair{withoutWeight.path(), true}}) {
        SCOPED_TRACE(noWeight);
        TResultsDlg dlg(ReadStudyResults(study));
        auto* chart = dlg.findChild<QChartView*>("WeightsChart");
        ASSERT_NE(chart, nullptr);
        QStringList labels;
        for (QLegendMarker* marker : chart->chart()->legend()->markers()) {
            labels << marker->label();
        }
        EXPECT_TRUE(labels.contains("Weight")) << Std(labels.join(", "));
        EXPECT_EQ(labels.join("\n").contains("No weight"), noWeight) << Std(labels.join(", "));
        if (noWeight) {
            dlg.resize(1200, 820);
            GrabForPeople(dlg, "results_view_no_weight");
        }
    }
}

TEST(ResultsDialog, StudyWithoutWeightsSaysSo) {
    testing::App();
    testing::TempDir empty;
    std::string shown;
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = testing::As<TCstmMssgDlg>(w);
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle().toStdString() + ": " + box->MssgField->text().toStdString();
        box->OKBtn->click();
    });
    ShowResultsDialog(nullptr, empty.path());
    EXPECT_EQ(shown.rfind("Results: No weights file VEZOZUVA.$$$ in ", 0), 0u) << shown;
}

} // namespace
} // namespace tessaret::ui
