// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the outlook entry dialogs, with their warnings and both caption
// displays, for a person to look at.
#include "entry_dialog_samples.h"
#include "support/ui_grabs.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace tessaret::ui {
namespace {

using testing::Type;

class EntryGrabs : public testing::GrabTest {};

TEST_F(EntryGrabs, EveryDialogInBothDisplays) {
    // There are two passes: false gives the plain caption display and true the equations display.
    // Fresh samples are built on each pass, so boxes clicked or typed in the first pass never
    // appear in the second.
    for (bool equations : {false, true}) {
        EntryDialogSamples samples(equations);
        for (const auto& [name, dialog] : samples.Dialogs()) {
            // only the event dialogs have a second display
            if (!equations || name.starts_with("event_")) {
                // The second pass adds an "_equations" suffix, so the two displays of one dialog
                // give distinct pictures, e.g. "outlooks_event_ec3" and
                // "outlooks_event_ec3_equations".
                Grab(*dialog, "outlooks_" + name + (equations ? "_equations" : ""));
            }
        }
        // The warning and ticked-box pictures below are taken only in the plain display pass.
        if (equations) {
            continue;
        }
        // The warnings, and the boxes a user has set.
        auto* zpq = samples.Get<TEntr2ZPQNmbrsDlg>("zpq");
        zpq->RadioButtonTn->click();
        // These values are typed so the picture shows the dialog's warnings rather than its empty
        // state.
        Type(zpq->EditT, "0.101");
        Type(zpq->EditP, "0.1234");
        Grab(*zpq, "outlooks_zpq_warnings");
        auto* four = samples.Get<TEntr4NumbersDlg>("four");
        Type(four->EditTlwr, "0.7");
        Type(four->EditPupr, "0.12345");
        Grab(*four, "outlooks_four_warnings");
        auto* old = samples.Get<TEventEntryDlg>("event_old610");
        old->Seasons[0].MasterBox->click();
        old->Seasons[0].TemperatureBoxes[3]->click();
        old->NoPrecipBox->click();
        Grab(*old, "outlooks_event_old610_noprecipitation");
        auto* ec3 = samples.Get<TEventEntryDlg>("event_ec3");
        ec3->Seasons[1].MasterBox->click();
        ec3->Seasons[1].PrecipitationBoxes[2]->click();
        // This turns to the second page so the ticked second-season boxes are visible in the
        // picture.
        ec3->EC3PageControl->setCurrentIndex(1);
        Grab(*ec3, "outlooks_event_ec3_season2");
    }
}

TEST_F(EntryGrabs, EveryDialogAtALargeFont) {
    // The application font is global to the process, so it is kept here and put back at the end
    // for the tests that follow.
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPixelSize(24);
    QApplication::setFont(large);
    {
        EntryDialogSamples samples(true);
        for (const auto& [name, dialog] : samples.Dialogs()) {
            Grab(*dialog, "outlooks_" + name + "_largefont");
        }
    }
    QApplication::setFont(normal);
}

} // namespace
} // namespace tessaret::ui
