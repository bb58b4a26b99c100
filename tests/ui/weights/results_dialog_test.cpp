// The results view on the example study after "Calculate Weights".
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "modules/common/zip_archive.h"
#include "modules/weights/calculate_weights.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/weights/results_dialog.h"

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;

// The example study, unpacked and calculated once, keeping the definition
// parameters as the weights window does when asked.
const testing::TempDir& ExampleStudy() {
    // The lambda runs only on the first call and the directory is allocated and never freed, so
    // every test gets the same unpacked and calculated study. A failed extraction, load or run is
    // reported in whichever test called first, and the directory is returned anyway.
    static const auto* study = [] {
        auto* dir = new testing::TempDir;
        const fs::path archive = testing::BinaryDir() / "src/app/EXAMPLES DATA/IRELAND.ZIP";
        EXPECT_GT(ExtractZip(archive, dir->path()).extracted, 0) << archive;
        testing::ScriptedMessageBox box;
        WeightsStudy s;
        EXPECT_TRUE(LoadWeightsStudy(dir->path(), s, box));
        // When loading leaves the columns unbuilt, the default columns are built first, because
        // the calculation runs on them.
        if (!s.ColumnsBuilt) {
            BuildDefaultColumns(dir->path(), s);
        }
        CalculationSettings settings;
        SetMethod(settings, 2);
        settings.KeepDefinition = true;
        SavedPriorityOrder order;
        // The run must report Computed; the default SavedPriorityOrder is passed as the constraint
        // order, and no dialog opens.
        EXPECT_EQ(CalculateWeights(dir->path(), s, settings, order, box).Result.code,
                  WeightsRunCode::Computed);
        return dir;
    }();
    return *study;
}

// Writes the view (and the PDF pages) for a person to look at when
// TESSARET_GRAB_DIR names a directory.
void GrabForPeople(TResultsDlg& dlg, const fs::path& pdf) {
    // An unset or empty variable returns at once, so ordinary runs write no files.
    const QByteArray dir = qgetenv("TESSARET_GRAB_DIR");
    if (dir.isEmpty()) {
        return;
    }
    const fs::path out = dir.toStdString();
    fs::create_directories(out);
    EXPECT_TRUE(dlg.grab().save(QString::fromStdString((out / "results_view.png").string())));
    // pdftoppm renders the PDF at 60 dpi into PNG files named with the results_pdf prefix; any
    // nonzero status from std::system fails the expectation.
    const std::string command =
        "pdftoppm -r 60 -png '" + pdf.string() + "' '" + (out / "results_pdf").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ResultsDialog, ExampleStudyAfterARun) {
    testing::App();
    const testing::TempDir& study = ExampleStudy();
    testing::TempDir out;
    bool inspected = false;
    // The script step runs on the dialog once it is shown modally. ShowResultsDialog returns only
    // after the step clicks CloseButton, which is why `inspected` and Done are checked after it.
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* dlg = testing::As<TResultsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        inspected = true;
        EXPECT_TRUE(dlg->findChild<QLabel*>("EffectiveSize")
                        ->text()
                        .startsWith("Effective ensemble size: "));
        EXPECT_TRUE(
            dlg->findChild<QLabel*>("Heading")->text().contains("Forecast start: 1 Jun 2025"));
        auto* table = dlg->findChild<QTableWidget*>("ConstraintTable");
        // The example study gives 37 constraint rows; column 3 of row 0 holds the first
        // constraint's description.
        ASSERT_EQ(table->rowCount(), 37);
        EXPECT_EQ(table->item(0, 3)->text(), "YRLA 1m Lo T 01Jun25 =.279");
        ASSERT_NE(dlg->findChild<QChartView*>("WeightsChart"), nullptr);
        ASSERT_NE(dlg->findChild<QChartView*>("ProbabilityChart"), nullptr);

        // Choosing a constraint shows its period's distributions.
        auto* choice = dlg->findChild<QComboBox*>("CdfChoice");
        // Selecting row 24 must move CdfChoice to that constraint's distribution index. The index
        // is asserted non-negative before it is cast and used to look up the title that the CDF
        // chart must contain.
        table->setCurrentCell(24, 0);
        const int cdf = dlg->Results().Constraints[24].Cdf;
        ASSERT_GE(cdf, 0);
        EXPECT_EQ(choice->currentIndex(), cdf);
        EXPECT_TRUE(dlg->findChild<QChartView*>("CdfChart")
                        ->chart()
                        ->title()
                        .contains(QString::fromStdString(
                            dlg->Results().Cdfs[static_cast<std::size_t>(cdf)].Title())));

        // The exports write where the file dialog says; a cancelled dialog writes nothing.
        QString next;
        // The file dialog is replaced by a lambda that returns `next`, so an empty string acts as
        // a cancelled dialog and the export returns false.
        dlg->ChooseFile = [&](const QString&, const QString&) { return next; };
        next = "";
        EXPECT_FALSE(dlg->ExportWeightsCsv());
        // For each button, `next` is set to a path inside `out` before the click, and the named
        // file must exist afterwards.
        for (const auto& [button, name] :
             {std::pair{"ExportWeightsCsv", "w.csv"}, std::pair{"ExportConstraintsCsv", "c.csv"},
              std::pair{"ExportPdf", "r.pdf"}}) {
            next = QString::fromStdString((out / name).string());
            QTest::mouseClick(dlg->findChild<QPushButton*>(button), Qt::LeftButton);
            EXPECT_TRUE(fs::exists(out / name)) << name;
        }
        // rfind with position 0 matches only at the start, so this checks that the file begins
        // with the PDF signature.
        EXPECT_EQ(out.Read("r.pdf").rfind("%PDF", 0), 0u);
        GrabForPeople(*dlg, out / "r.pdf");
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
        // The target size is 640×400, cut down to the available screen. The resize must take
        // effect exactly. After layout events are processed, the close button's rectangle, mapped
        // into window coordinates, must lie wholly inside the window.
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

// An empty study directory has no weights file, so a message box opens in place of the results
// view.
TEST(ResultsDialog, StudyWithoutWeightsSaysSo) {
    testing::App();
    testing::TempDir empty;
    std::string shown;
    testing::ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = testing::As<TCstmMssgDlg>(w);
        ASSERT_NE(box, nullptr);
        // Title and text are joined with ": " so one prefix check covers the caption and the start
        // of the message.
        shown = box->windowTitle().toStdString() + ": " + box->MssgField->text().toStdString();
        box->OKBtn->click();
    });
    ShowResultsDialog(nullptr, empty.path());
    EXPECT_EQ(shown.rfind("Results: No weights file VEZOZUVA.$$$ in ", 0), 0u) << shown;
}

} // namespace
} // namespace tessaret::ui
