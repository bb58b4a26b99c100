// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/drag_ordering.h"

#include <gtest/gtest.h>
#include <numeric>

namespace tessaret {
namespace {

// Ten rows showing items 0..9 with no refusal rule of their own.
class Rows : public DragOrdering {
public:
    Rows() {
        std::vector<int> order(10);
        std::iota(order.begin(), order.end(), 0);
        Start(std::move(order));
    }
    std::vector<int> First(int n) const { return {order_.begin(), order_.begin() + n}; }
};

TEST(DragOrdering, DropOutsideAndEdgesRestore) {
    Rows d;
    d.MouseDown(2, false, false);
    d.MouseMove(3);
    EXPECT_EQ(d.ItemAt(3), 1);
    d.MouseUp(0);
    EXPECT_EQ(d.First(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d.Tint(2), RowTint::Normal);

    d.MouseDown(1, false, false);
    d.MouseDown(2, true, false); // rows 1..2
    d.MouseMove(1);              // origin 2 -> 1 would push row 1 to row 0
    EXPECT_EQ(d.First(3), (std::vector<int>{0, 1, 2}));
    // Moving back to the start order returns the saved colours.
    d.MouseMove(3);
    d.MouseUp(2);
    EXPECT_EQ(d.First(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d.Tint(1), RowTint::Normal);

    // A drop elsewhere keeps the new order and marks the moved rows.
    d.MouseDown(1, false, false);
    d.MouseUp(3);
    EXPECT_EQ(d.First(3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(d.Tint(3), RowTint::Repositioned);
    EXPECT_EQ(d.Tint(1), RowTint::Normal);
    EXPECT_TRUE(d.Selection().empty());
}

TEST(DragOrdering, SelectionRules) {
    Rows d;
    d.MouseDown(5, false, false);
    d.MouseDown(2, true, false);
    EXPECT_EQ(d.Selection(), (std::vector<int>{2, 3, 4, 5}));
    d.MouseDown(7, true, false); // from the anchor 5 downwards
    EXPECT_EQ(d.Selection(), (std::vector<int>{5, 6, 7}));
    d.MouseDown(6, false, true);
    EXPECT_EQ(d.Selection(), (std::vector<int>{5, 7}));
    d.MouseDown(1, false, true);
    EXPECT_EQ(d.Selection(), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(d.Tint(1), RowTint::Selected);
    d.MouseDown(5, false, false); // a selected row keeps the selection
    EXPECT_EQ(d.Selection(), (std::vector<int>{1, 5, 7}));
    d.MouseDown(9, false, false);
    EXPECT_EQ(d.Selection(), (std::vector<int>{9}));

    // Clicks are presses and releases: a release where the press was keeps
    // the selection for the next shift or ctrl click.
    Rows clicks;
    clicks.MouseDown(5, false, false);
    clicks.MouseUp(5);
    clicks.MouseDown(2, true, false);
    clicks.MouseUp(2);
    EXPECT_EQ(clicks.Selection(), (std::vector<int>{2, 3, 4, 5}));
    clicks.MouseDown(3, false, true);
    clicks.MouseUp(3);
    EXPECT_EQ(clicks.Selection(), (std::vector<int>{2, 4, 5}));
    // A selection dragged away and back is still a drop: it is cleared.
    clicks.MouseDown(4, false, false);
    clicks.MouseMove(6);
    clicks.MouseUp(4);
    EXPECT_TRUE(clicks.Selection().empty());
    EXPECT_EQ(clicks.First(5), (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace
} // namespace tessaret
