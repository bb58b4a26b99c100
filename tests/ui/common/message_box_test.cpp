// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/profile.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tessaret::ui {
namespace {

using testing::App;
using testing::As;
using testing::ModalScript;

// This collects the buttons that are not hidden and orders them by their x position, so the test
// reads them as the user sees them.
std::vector<QPushButton*> ShownButtonsLeftToRight(TCstmMssgDlg& box) {
    std::vector<QPushButton*> shown;
    for (QPushButton* b : {box.YesBtn, box.OKBtn, box.NoBtn}) {
        if (!b->isHidden()) {
            shown.push_back(b);
        }
    }
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return shown;
}

// For each button set, exactly the named buttons are shown, in the given order and 24 pixels
// apart. Only the first is the default, and every hidden button is also disabled.
TEST(MessageBox, ButtonSetsAreLaidOutYesOkNoFromTheLeftWithTheFirstAsDefault) {
    App();
    struct Case {
        int buttons;
        std::vector<const char*> order;
    };
    const Case cases[] = {{Buttons::YesNo, {"YesBtn", "NoBtn"}},
                          {Buttons::OK, {"OKBtn"}},
                          {Buttons::Yes | Buttons::No | Buttons::OK, {"YesBtn", "OKBtn", "NoBtn"}}};
    for (const Case& c : cases) {
        TCstmMssgDlg box;
        box.Prepare("Caption", "Text", 0, c.buttons);
        const auto shown = ShownButtonsLeftToRight(box);
        ASSERT_EQ(shown.size(), c.order.size()) << c.buttons;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->objectName().toStdString(), c.order[i]) << c.buttons;
            // For example, the Yes, OK and No buttons sit at x, x+24 and x+48.
            EXPECT_EQ(shown[i]->x(), shown[0]->x() + static_cast<int>(i) * 24) << c.buttons;
            EXPECT_EQ(shown[i]->isDefault(), i == 0) << c.buttons;
            EXPECT_TRUE(shown[i]->isEnabled());
        }
        for (QPushButton* b : {box.YesBtn, box.OKBtn, box.NoBtn}) {
            if (b->isHidden()) {
                EXPECT_FALSE(b->isEnabled());
            }
        }
    }
}

// Return presses the default button, which is the first shown. Escape answers No.
TEST(MessageBox, ResultsFollowTheButtonPressedAndEscapeAnswersNo) {
    App();
    struct Case {
        int buttons;
        std::function<void(TCstmMssgDlg*)> press;
        int expected;
    };
    const Case cases[] = {
        {Buttons::YesNo, [](TCstmMssgDlg* b) { QTest::keyClick(b, Qt::Key_Escape); }, Result::No},
        {Buttons::YesNo, [](TCstmMssgDlg* b) { QTest::keyClick(b, Qt::Key_Return); }, Result::Yes},
        {Buttons::YesNo, [](TCstmMssgDlg* b) { b->NoBtn->click(); }, Result::No},
        {Buttons::OK, [](TCstmMssgDlg* b) { QTest::keyClick(b, Qt::Key_Return); }, Result::OK},
        {Buttons::Yes | Buttons::No | Buttons::OK, [](TCstmMssgDlg* b) { b->OKBtn->click(); },
         Result::OK},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh script so that a leftover step cannot answer the next box. Done
        // confirms that the step was used.
        ModalScript script;
        script.Then([&](QWidget* w) { c.press(As<TCstmMssgDlg>(w)); });
        TCstmMssgDlg box;
        EXPECT_EQ(ShowMessageBox(box, "Question", "Sure?", 3, c.buttons), c.expected);
        EXPECT_TRUE(script.Done());
    }
}

// No border icons: a title and a close button, which answers as the
// safest button does. (A frame without the close button lets the window
// manager offer minimising and maximising.)
TEST(MessageBox, TheFrameOffersOnlyClosing) {
    App();
    TCstmMssgDlg box;
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    // Closing through the frame answers No when No is offered, and OK when OK is the only button.
    for (const auto& [buttons, answer] :
         {std::pair{Buttons::YesNo, Result::No}, std::pair{Buttons::OK, Result::OK}}) {
        ModalScript script;
        script.Then([](QWidget* w) { w->close(); });
        EXPECT_EQ(ShowMessageBox(box, "Question", "Sure?", 3, buttons), answer);
    }
}

TEST(MessageBox, EscapeWithoutNoButtonLeavesTheBoxOpen) {
    App();
    ModalScript script;
    bool stillOpen = false;
    // With only OK shown, Escape leaves the box visible. The step records this and then clicks OK
    // so that ShowMessageBox returns.
    script.Then([&](QWidget* w) {
        auto* box = As<TCstmMssgDlg>(w);
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpen = box->isVisible();
        box->OKBtn->click();
    });
    TCstmMssgDlg box;
    EXPECT_EQ(ShowMessageBox(box, "Info", "Text", 2, Buttons::OK), Result::OK);
    EXPECT_TRUE(stillOpen);
}

TEST(MessageBox, SmallSymbolSwitchChoosesTheVariantOfTheNextBox) {
    App();
    // The small-symbol setting is shared with later boxes, so it is restored at the end.
    const bool saved = SmallSymbolsShown();
    for (bool small : {true, false}) {
        SetSmallSymbolsShown(small);
        // Kinds 0 to 4 each have a small and a large symbol. Only the symbol of the prepared kind,
        // in the chosen size, is shown.
        for (int kind = 0; kind <= 4; ++kind) {
            TCstmMssgDlg box;
            box.Prepare("c", "t", kind, Buttons::OK);
            for (int k = 0; k <= 4; ++k) {
                EXPECT_EQ(!box.SmallSymbols[k]->isHidden(), small && k == kind);
                EXPECT_EQ(!box.LargeSymbols[k]->isHidden(), !small && k == kind);
            }
        }
    }
    TCstmMssgDlg box;
    box.Prepare("c", "t", 5, Buttons::OK); // no symbol for an unknown kind
    for (int k = 0; k <= 4; ++k) {
        EXPECT_TRUE(box.SmallSymbols[k]->isHidden());
        EXPECT_TRUE(box.LargeSymbols[k]->isHidden());
    }
    SetSmallSymbolsShown(saved);
}

TEST(MessageBox, TextShowsDoubledAmpersandsOnceAndLineBreaks) {
    App();
    TCstmMssgDlg box;
    // The "&&" is shown as a single "&", and "\r" is shown as a line break.
    box.Prepare("Caption", "YRLA's && EC's\rsecond line", 2, Buttons::OK);
    EXPECT_EQ(box.MssgField->text().toStdString(), "YRLA's & EC's\nsecond line");
    EXPECT_EQ(box.windowTitle().toStdString(), "Caption");
    // a long text grows the box instead of being cut off
    TCstmMssgDlg longBox;
    std::string longText;
    // Four hundred repetitions give 4400 characters, far more than one line holds.
    for (int i = 0; i < 400; ++i) {
        longText += "many words ";
    }
    longBox.Prepare("c", longText, 2, Buttons::OK);
    // The field is at least as tall as its wrapped text needs at its current width.
    EXPECT_GE(longBox.MssgField->height(),
              longBox.MssgField->heightForWidth(longBox.MssgField->width()));
}

// The box opens at the cascade offset from its owner. After it closes, where the user moved it is
// stored under the key with X and Y appended, in the "locations" section of the owner's profile
// file.
TEST(MessageBox, ModelMessagesArePlacedAndRememberedUnderTheirKey) {
    App();
    testing::TempDir dir;
    TProfile profile;
    profile.FileName = (dir / "OWNER.INI").string();
    QWidget owner;
    owner.setGeometry(100, 120, 300, 200);
    owner.show();
    DialogOwner dialogOwner(profile, &owner);
    const ScreenMetrics metrics = CurrentScreenMetrics();
    QtMessageBox messages(dialogOwner);
    ModalScript script;
    QPoint placed;
    script.Then([&](QWidget* w) {
        // The step records the position relative to the owner, then moves the box by (30, 40)
        // before answering.
        placed = w->pos() - owner.pos();
        w->move(w->pos() + QPoint(30, 40));
        As<TCstmMssgDlg>(w)->YesBtn->click();
    });
    EXPECT_EQ(
        messages.Show("SomeMessageDlgLoc", "Question", "Go on?", Symbol::Question, Buttons::YesNo),
        Result::Yes);
    EXPECT_EQ(placed, QPoint(metrics.cascadeX, metrics.cascadeY));
    profile.Section = "locations";
    profile.Entry = "SomeMessageDlgLocX";
    // The stored value is an offset from the owner: the cascade offset plus the 30-pixel move.
    EXPECT_EQ(profile.Value(), metrics.cascadeX + 30);
    profile.Entry = "SomeMessageDlgLocY";
    EXPECT_EQ(profile.Value(), metrics.cascadeY + 40);
}

} // namespace
} // namespace tessaret::ui
