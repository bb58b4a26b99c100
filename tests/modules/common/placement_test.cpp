// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/profile.h"
#include "modules/common/placement.h"
#include "support/temp_dir.h"

#include <array>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;

// The program's INI file in `dir`, no section or entry chosen yet.
TProfile Ini(const TempDir& dir) {
    TProfile p;
    p.FileName = (dir / "ROZUZIZA.INI").string();
    return p;
}

TEST(Placement, CascadeDefaultsAndRemember) {
    TempDir dir;
    auto p = Ini(dir);
    const ScreenMetrics screen{8, 30, 1024, 768};
    const Rect owner{100, 50, 461, 168};
    PositionPair pair;
    Rect dlg = PlaceDialog(p, owner, Rect{0, 0, 200, 100}, 1, "ChngDirDlgLoc", pair, screen);
    EXPECT_EQ(dlg.left, 108);
    EXPECT_EQ(dlg.top, 80);
    PositionPair pair2;
    Rect dlg2 = PlaceDialog(p, owner, Rect{0, 0, 200, 100}, 2, "EntrDirDlgLoc", pair2, screen);
    EXPECT_EQ(dlg2.left, 116);
    EXPECT_EQ(dlg2.top, 110);
    EXPECT_FALSE(std::filesystem::exists(dir / "ROZUZIZA.INI"));

    // not moved: nothing written
    RememberDialogPlace(p, owner, dlg, "ChngDirDlgLoc", pair);
    EXPECT_FALSE(std::filesystem::exists(dir / "ROZUZIZA.INI"));
    // moved: the offset is stored and used by the next placement, also after the owner moved
    dlg.left = 400;
    RememberDialogPlace(p, owner, dlg, "ChngDirDlgLoc", pair);
    TProfile stored = Ini(dir);
    stored.Section = "locations";
    stored.Entry = "ChngDirDlgLocX";
    EXPECT_EQ(stored.Value(), 300);
    EXPECT_EQ(dir.Read("ROZUZIZA.INI").find("ChngDirDlgLocY"), std::string::npos);
    PositionPair fresh;
    Rect again = PlaceDialog(p, Rect{0, 0, 461, 168}, Rect{0, 0, 200, 100}, 1, "ChngDirDlgLoc",
                             fresh, screen);
    EXPECT_EQ(again.left, 300);
    EXPECT_EQ(again.top, 30);
}

TEST(Placement, PulledBackOntoScreen) {
    TempDir dir;
    dir.Write("ROZUZIZA.INI", "[locations]\r\nXDlgLocX=1500\r\nXDlgLocY=-40\r\n");
    auto p = Ini(dir);
    PositionPair pair;
    Rect dlg = PlaceDialog(p, Rect{10, 10, 400, 200}, Rect{0, 0, 300, 200}, 1, "XDlgLoc", pair,
                           ScreenMetrics{8, 30, 800, 600});
    EXPECT_EQ(dlg.left, 500);
    EXPECT_EQ(dlg.top, 0);
}

// Every window keeps to the available area: 1600 x 1000 at 200 % leaves
// 800 x 500 logical pixels, a panel takes the top 30 of them.
TEST(Placement, FramesAreFittedIntoTheAvailableArea) {
    const ScreenMetrics screen{8, 30, 800, 500, 0, 30};
    const struct {
        Rect frame, fitted;
    } cases[] = {
        {{10, 40, 300, 200}, {10, 40, 300, 200}},     // inside: unchanged
        {{700, 450, 300, 200}, {500, 300, 300, 200}}, // past the right and bottom edges
        {{-50, 0, 300, 200}, {0, 30, 300, 200}},      // before the left edge, under the panel
        {{100, 100, 1200, 820}, {0, 30, 800, 470}},   // larger than the area: cut to it
        {{100, 100, 1800, 300}, {0, 100, 800, 300}},  // only too wide
    };
    for (const auto& c : cases) {
        const Rect r = FitOnScreen(c.frame, screen);
        EXPECT_EQ((std::array{r.left, r.top, r.width, r.height}),
                  (std::array{c.fitted.left, c.fitted.top, c.fitted.width, c.fitted.height}))
            << c.frame.left << "," << c.frame.top << " " << c.frame.width << "x" << c.frame.height;
    }
    // A dialog remembered larger than the screen is placed smaller.
    TempDir dir;
    auto p = Ini(dir);
    PositionPair pair;
    const Rect dlg =
        PlaceDialog(p, Rect{100, 100, 400, 200}, Rect{0, 0, 900, 600}, 1, "XDlgLoc", pair, screen);
    EXPECT_EQ((std::array{dlg.left, dlg.top, dlg.width, dlg.height}),
              (std::array{0, 30, 800, 470}));
}

} // namespace
} // namespace tessaret
