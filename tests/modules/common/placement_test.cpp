#include "foundation/profile.h"
#include "modules/common/placement.h"
#include "support/temp_dir.h"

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

} // namespace
} // namespace tessaret
