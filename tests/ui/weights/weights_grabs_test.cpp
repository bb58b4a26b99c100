// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the weights window (before, during and after a run) and of the
// objective-event dialog for a person to look at: written only when
// TESSARET_GRAB_DIR names a directory. The offscreen platform draws no window
// frame, so each picture gets a caption strip with the window's title.
#include "ui/weights/objective_events_dlg.h"
#include "weights_window_support.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaret::ui {
namespace {

using namespace tessaret::ui::testing;

class WeightsGrabs : public ::testing::Test {
protected:
    void SetUp() override {
        tessaret::testing::App();
        const QByteArray dir = qgetenv("TESSARET_GRAB_DIR");
        if (dir.isEmpty()) {
            GTEST_SKIP() << "TESSARET_GRAB_DIR not set";
        }
        out = dir.toStdString();
        fs::create_directories(out);
        ASSERT_TRUE(UnpackExample(study.path()));
    }
    void Grab(QWidget& w, const std::string& name) {
        QApplication::processEvents();
        const QPixmap client = w.grab();
        const int strip = 22;
        const qreal ratio = client.devicePixelRatio();
        QPixmap whole(static_cast<int>(std::max(w.width(), 240) * ratio),
                      static_cast<int>((w.height() + strip) * ratio));
        whole.setDevicePixelRatio(ratio);
        whole.fill(Qt::lightGray);
        QPainter p(&whole);
        p.fillRect(QRect(0, 0, std::max(w.width(), 240), strip), QColor(40, 60, 110));
        p.setPen(Qt::white);
        p.drawText(QRect(6, 0, std::max(w.width(), 240) - 12, strip), Qt::AlignVCenter,
                   w.windowTitle());
        p.drawPixmap(0, strip, client);
        p.end();
        EXPECT_TRUE(whole.save(QString::fromStdString((out / (name + ".png")).string())));
    }
    fs::path out;
    TempDir program, study;
};

TEST_F(WeightsGrabs, WindowAroundARunAndTheEventDialog) {
    TMixedOutlooksDlg dlg(program.path(), study.path(), nullptr);
    RecordingBox box(&dlg);
    ScriptedPriority priority;
    WeightsWindowParts parts;
    parts.Messages = &box;
    parts.ShowResults = [](const std::filesystem::path&) {};
    priority.during = [&] {
        if (priority.calls.size() == 1) {
            Grab(dlg, "weights_during");
        }
    };
    priority.Attach(dlg, parts);
    dlg.UseParts(parts);
    ASSERT_TRUE(dlg.Open());
    dlg.show();
    dlg.resize(480, 300);
    dlg.ListBoxes.at(0)->item(1)->setSelected(false);
    Grab(dlg, "weights_before");
    dlg.Run(WeightsCommand::NonParametric);
    dlg.Run(WeightsCommand::CalculateWeights);
    EXPECT_NE(box.shown.back().text.find("actually used"), std::string::npos);
    Grab(dlg, "weights_after");
    dlg.resize(300, 300); // narrower than its columns: scrolled sideways
    Grab(dlg, "weights_narrow");

    EventTable events = ReadObjectiveEvents(study.path());
    NoStatementEditing editing;
    TObjectiveEventsDialog model(events, {}, {"DUB", "SNN", "VAL"}, editing);
    TObjectiveFunctionEventsDlg ev(model, nullptr);
    ev.SetMessages(box);
    ev.show();
    QApplication::processEvents();
    QTest::mouseClick(ev.EventFieldLbl, Qt::LeftButton, {}, ev.EventPoint(3));
    Grab(ev, "events_dialog");
    // a dangling component: the failing event white on red
    QTest::mouseClick(ev.EventFieldLbl, Qt::LeftButton, {}, ev.EventPoint(6));
    ev.DelBtn->click();
    ev.OKBtn->click();
    Grab(ev, "events_dialog_failed");
    ev.resize(700, 300);
    Grab(ev, "events_dialog_wide");
    ev.CancelBtn->click();
    dlg.close();
}

} // namespace
} // namespace tessaret::ui
