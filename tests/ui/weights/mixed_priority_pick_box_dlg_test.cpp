// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sample_statements.h"
#include "support/scripted_ui.h"
#include "support/ui_test_support.h"
#include "ui/common/owner_fixture.h"
#include "ui/weights/mixed_priority_pick_box_dlg.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace tessaret::ui {
namespace {

// The statement comes from JanMarStatement with the given code and bounds, in area ABC, with rank
// equal to position.
RankedConstraint Constraint(int code, std::int32_t lower, std::int32_t upper, int position) {
    RankedConstraint c;
    c.Statement = tessaret::testing::JanMarStatement(code, lower, upper, 300);
    c.Area = "ABC";
    c.Position = position;
    c.Rank = position;
    return c;
}

// Ranked: 1, 2 a temperature pair; 3, 4, 5 a precipitation triple; 6 ungrouped.
std::vector<RankedConstraint> Ranked() {
    return {Constraint(3, 0, 333, 1),  Constraint(3, 667, 1000, 2), Constraint(13, 0, 333, 3),
            Constraint(13, 0, 500, 4), Constraint(13, 0, 667, 5),   Constraint(1, 0, 333, 6)};
}

// Sends a press and then a release at the row's centre. The release has no button still held.
void Press(TPriorityDialogBase& d, int row, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = d.RowCentre(row);
    QMouseEvent down(QEvent::MouseButtonPress, at, d.Lbl->mapToGlobal(at), button, button,
                     modifiers);
    QApplication::sendEvent(d.Lbl, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, d.Lbl->mapToGlobal(at), button, Qt::NoButton,
                   modifiers);
    QApplication::sendEvent(d.Lbl, &up);
}

// Runs `look` on the pop-up menu that a right click on `row` opens, then
// chooses the item named `choose` (or closes the menu when it is empty).
void RightClick(TMixedPriorityPickBoxDlg& d, int row, std::function<void(QMenu*)> look,
                const QString& choose) {
    // The pop-up opens from inside Press, so the zero-delay timer fires while it is showing. d is
    // captured by reference, which holds because the timer runs before RightClick returns. An
    // empty choose matches no action, so the menu simply closes.
    QTimer::singleShot(0, [&d, look, choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, d.PopupMenu);
        look(menu);
        if (auto* action = menu->findChild<QAction*>(choose); action != nullptr) {
            action->trigger();
        }
        menu->close();
    });
    Press(d, row, Qt::RightButton);
}

bool Enabled(QMenu* menu, const char* name) {
    // Expects the named action to exist in the menu.
    return menu->findChild<QAction*>(name)->isEnabled();
}

struct Dialog {
    // Members are built in declaration order, so the application exists before the box and the
    // dialog.
    QApplication& app = tessaret::testing::App();
    tessaret::testing::ScriptedMessageBox box;
    TMixedPriorityPickBoxDlg dlg;
    Dialog(std::vector<RankedConstraint> ranked, std::vector<int> failed, int height = 400)
        : dlg(std::move(ranked), std::move(failed), true, false, AgencyChoice::FactoryDefaults(),
              box) {
        dlg.resize(700, height);
        dlg.show();
    }
};

TEST(MixedPriorityPickBoxDialog, RowsPerColumnFollowTheHeight) {
    std::vector<RankedConstraint> many;
    for (int i = 1; i <= 120; ++i) {
        // Positions run 1..100, then 1..20, giving 120 rows.
        many.push_back(Constraint(3, 0, 333, i % 100 + 1));
    }
    Dialog t(many, {}, 30 * 16 + 34);
    // Rows are 16 pixels tall, starting at y 5. Row 41 opens the second column at x 325, and row
    // 120 ends the third at x 640. A point 30 right and 3 down from row 120's origin maps back to
    // 120.
    EXPECT_EQ(t.dlg.RowsPerColumn(), 40); // three columns at most
    EXPECT_EQ(t.dlg.RowOrigin(41), QPoint(325, 5));
    EXPECT_EQ(t.dlg.RowOrigin(120), QPoint(640, 39 * 16 + 5));
    EXPECT_EQ(t.dlg.RowAt(640 + 30, 5 + 39 * 16 + 3), 120);
    t.dlg.resize(700, 60 * 16 + 34);
    EXPECT_EQ(t.dlg.RowsPerColumn(), 60);
    // At 60 rows per column, the label is 60 rows of 16 plus 10 tall.
    EXPECT_EQ(t.dlg.Lbl->height(), 60 * 16 + 10);
}

TEST(MixedPriorityPickBoxDialog, DistributionPopupFollowsTheGroups) {
    // Rows 3, 4 and 5, the precipitation triple, are passed as failed fits.
    Dialog t(Ranked(), {3, 4, 5});
    EXPECT_TRUE(t.dlg.StruckOut(6));
    EXPECT_EQ(t.dlg.Model().Tint(4), RowTint::FailedFit);
    // On a triple member the three-parameter fits are enabled and Normal2 is not. Picking Gamma3
    // covers the whole group: row 3's failed tint clears and row 5's text ends in Ga3.
    RightClick(
        t.dlg, 4,
        [](QMenu* menu) {
            EXPECT_TRUE(Enabled(menu, "PUUndefined"));
            EXPECT_TRUE(Enabled(menu, "PUGamma3"));
            EXPECT_TRUE(Enabled(menu, "PULogGamma3"));
            EXPECT_FALSE(Enabled(menu, "PUNormal2"));
            EXPECT_EQ(menu->findChild<QAction*>("PUGamma3")->text(), "Gamma (3-parameter)");
        },
        "PUGamma3");
    EXPECT_EQ(t.dlg.Model().Tint(3), RowTint::Normal);
    EXPECT_EQ(t.dlg.RowText(5).substr(t.dlg.RowText(5).size() - 3), "Ga3");
    // With a member of the pair selected too, three-parameter fits are out.
    Press(t.dlg, 1, Qt::LeftButton, Qt::ControlModifier);
    RightClick(
        t.dlg, 4,
        [](QMenu* menu) {
            EXPECT_FALSE(Enabled(menu, "PUGamma3"));
            EXPECT_FALSE(Enabled(menu, "PUNormal2"));
            EXPECT_TRUE(Enabled(menu, "PUUndefined"));
        },
        "");
    std::vector<RankedConstraint> out;
    ConstraintGroups groups;
    // Accept returns rows in ranked order. Row 3 keeps Ga3 and row 1 still has none.
    t.dlg.Model().Accept(out, groups);
    EXPECT_EQ(out[2].Distribution, 3);
    EXPECT_EQ(out[0].Distribution, 0);
}

TEST(MixedPriorityPickBoxDialog, TheWeightsCallReturnsOrderAndFrame) {
    tessaret::testing::OwnerFixture f;
    tessaret::testing::ModalScript script;
    script.Then([](QWidget* w) {
        auto* d = tessaret::testing::As<TMixedPriorityPickBoxDlg>(w);
        EXPECT_EQ(d->windowTitle(), "Order by Priority (by dragging)");
        Press(*d, 6, Qt::LeftButton);
        EXPECT_EQ(d->Model().Selection(), std::vector<int>{6});
        d->DsplyBtn->click();
        d->OKBtn->click();
    });
    std::vector<RankedConstraint> ranked = Ranked();
    ConstraintGroups groups;
    // The third field comes back true because the script clicked DsplyBtn. The two groups are the
    // pair and the triple.
    PriorityDialogFrame frame{640, 420, false};
    OrderConstraints(f.owner, ranked, {}, true, AgencyChoice::FactoryDefaults(), groups, frame);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(frame, (PriorityDialogFrame{640, 420, true}));
    EXPECT_EQ(groups.Count(), 2);
    ASSERT_EQ(ranked.size(), 6u);
}

} // namespace
} // namespace tessaret::ui
