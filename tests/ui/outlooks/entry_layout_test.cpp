// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the outlook entry dialogs: at the default font the boxes sit
// where the classic layout puts them; at any font every text fits its widget,
// every widget lies inside its dialog and no two overlap.
#include "entry_dialog_samples.h"
#include "support/ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

// The direct children of `parent` that the dialog draws: their texts fit,
// they lie inside `parent` and do not overlap one another.
void CheckChildren(const std::string& dialog, QWidget* parent, std::vector<std::string>& faults) {
    // Visible children are gathered here for the pairwise overlap check after the loop.
    std::vector<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A hidden child takes part in no check, not even the overlap check.
        if (w->isHidden()) {
            continue;
        }
        shown.push_back(w);
        const std::string name = dialog + "/" + w->objectName().toStdString();
        // Fault messages identify widgets by object name, so every shown child must have one.
        if (w->objectName().isEmpty()) {
            faults.push_back(name + " has no object name");
        }
        // geometry() is in parent coordinates and rect() starts at (0,0), so a child reaching even
        // one pixel past the parent's right or bottom edge is reported.
        if (!parent->rect().contains(w->geometry())) {
            faults.push_back(name + " leaves its parent");
        }
        const auto* label = qobject_cast<QLabel*>(w);
        // Word-wrapping labels are tested by the height their text needs at the current width.
        // Other labels, check boxes and radio buttons are tested by size-hint width and one line
        // of font height. Any other widget type gets no text check.
        const bool wraps = label != nullptr && label->wordWrap();
        if (wraps && label->heightForWidth(label->width()) > label->height()) {
            faults.push_back(name + " cuts its lines");
        } else if ((label != nullptr && !wraps) || qobject_cast<QCheckBox*>(w) ||
                   qobject_cast<QRadioButton*>(w)) {
            if (w->sizeHint().width() > w->width() || w->fontMetrics().height() > w->height()) {
                faults.push_back(name + " clips its text");
            }
        }
    }
    // Each unordered pair is compared once (j > i), so 5 shown children give 10 comparisons.
    // Widgets that only touch, e.g. x 0–89 and x 90 on, do not intersect.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i]->geometry().intersects(shown[j]->geometry())) {
                faults.push_back(dialog + "/" + shown[i]->objectName().toStdString() +
                                 " overlaps " + shown[j]->objectName().toStdString());
            }
        }
    }
}

// This builds a fresh sample set and checks each dialog's direct children and each tab page's
// children. An empty result means no faults.
std::vector<std::string> LayoutFaults(bool equations) {
    std::vector<std::string> faults;
    EntryDialogSamples samples(equations);
    for (const auto& [name, dialog] : samples.Dialogs()) {
        // Showing the dialog and processing events lets Qt lay out and size the widgets before
        // their geometry is read.
        dialog->show();
        QApplication::processEvents();
        CheckChildren(name, dialog.get(), faults);
        // findChild returns a single tab widget, so only that one's pages are checked. Page
        // children are measured against their page, not the dialog.
        if (auto* pages = dialog->findChild<QTabWidget*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                CheckChildren(name + "/" + pages->widget(i)->objectName().toStdString(),
                              pages->widget(i), faults);
            }
        }
        dialog->hide();
    }
    return faults;
}

TEST(EntryDialogLayout, TextsFitAndNothingOverlapsAtTheDefaultAndALargeFont) {
    testing::App();
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPixelSize(24);
    // pixelSize() is -1 for a font set in points, so the failure message may show -1 for the
    // default font.
    for (const QFont& font : {normal, large}) {
        QApplication::setFont(font);
        for (bool equations : {false, true}) {
            EXPECT_EQ(LayoutFaults(equations), std::vector<std::string>{})
                << font.pixelSize() << " px, equations " << equations;
        }
    }
    QApplication::setFont(normal);
}

TEST(EntryDialogLayout, ClassicPlacesAtTheDefaultFont) {
    testing::App();
    EntryDialogSamples samples(false);
    auto* old = samples.Get<TEventEntryDlg>("event_old610");
    // The fixed positions below hold only when rows are not grown, so a larger default font skips
    // the test instead of failing it.
    if (RowGrowth(old) > 1.0) {
        GTEST_SKIP() << "the default font is larger than the classic layout's";
    }
    struct Place {
        const char* dialog;
        const char* widget;
        int left, top;
    };
    // pos() is relative to a widget's parent, and findChild searches recursively. Widgets inside
    // tab pages, such as those of event_ec3, are therefore placed relative to their page.
    const Place places[] = {
        {"event_old610", "MasterBox", 78, 4},     {"event_old610", "TopBevel", 0, 51},
        {"event_old610", "TBox1", 24, 59},        {"event_old610", "TBox5", 24, 139},
        {"event_old610", "Bevel1", 0, 160},       {"event_old610", "PBox1", 24, 168},
        {"event_old610", "PBox3", 24, 208},       {"event_old610", "NoPrecipBox", 24, 248},
        {"event_ec1", "TBox3", 24, 99},           {"event_ec3", "MasterBox2", 24, 26},
        {"event_ec3", "TBox2_1", 24, 61},         {"event_ec3", "PBox4_3", 24, 174},
        {"pickbox_zpq", "PeriodBox1", 10, 30},    {"pickbox_zpq", "PeriodBox7", 10, 150},
        {"daypickbox_814", "PeriodBox1", 10, 30},
    };
    for (const Place& p : places) {
        QWidget* w = samples.Get<QDialog>(p.dialog)->findChild<QWidget*>(p.widget);
        // A missing widget stops the test at once, before pos() is called on a null pointer.
        ASSERT_NE(w, nullptr) << p.widget;
        EXPECT_EQ(w->pos(), QPoint(p.left, p.top)) << p.dialog << "/" << p.widget;
    }
    // The pick boxes: check boxes 90 and 210 wide with their labels beside them.
    auto* monthly = samples.Get<TPeriodPickBoxDlg>("pickbox_zpq");
    // Each box is followed by a 10 px gap before its label: width 90 with the label at 100 here,
    // width 210 with the label at 220 in the day pick box.
    EXPECT_EQ(monthly->Boxes[0]->width(), 90);
    EXPECT_EQ(monthly->ValueLbls[0]->x(), 100);
    EXPECT_GE(monthly->width(), 415);
    auto* day = samples.Get<TYRLA8to14DayPickBoxDlg>("daypickbox_814");
    EXPECT_EQ(day->Boxes[0]->width(), 210);
    EXPECT_EQ(day->ValueLbls[0]->x(), 220);
}

} // namespace
} // namespace tessaret::ui
