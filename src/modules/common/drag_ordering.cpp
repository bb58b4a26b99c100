// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/drag_ordering.h"

#include <algorithm>
#include <numeric>

namespace tessaret {

// Tints and moved flags are indexed by item, so they are sized to the number of items and all
// reset. dragStart_ is the order that MouseUp compares against.
void DragOrdering::Start(std::vector<int> order) {
    order_ = std::move(order);
    const std::size_t items = order_.size();
    tints_.assign(items, RowTint::Normal);
    moved_.assign(items, false);
    selected_.clear();
    anchor_ = 0;
    origin_ = 0;
    dragStart_ = order_;
}

bool DragOrdering::IsSelected(int row) const {
    // This needs selected_ in ascending order. MouseDown keeps it so: shift fills a range with
    // iota, and ctrl inserts at the lower_bound position.
    return std::binary_search(selected_.begin(), selected_.end(), row);
}

RowTint DragOrdering::Tint(int row) const {
    if (IsSelected(row)) {
        return RowTint::Selected;
    }
    // The tint is looked up by item, not by row, so it travels with the item when the item moves.
    // A row outside 1..N throws from `at`.
    return tints_.at(static_cast<std::size_t>(ItemAt(row)));
}

void DragOrdering::MouseDown(int row, bool shift, bool ctrl) {
    if (ClicksIgnored() || row < 1 || row > RowCount()) {
        return;
    }
    // With nothing selected, the first click selects its row whatever the modifiers.
    if (selected_.empty()) {
        selected_ = {row};
        anchor_ = row;
    } else if (shift) {
        // An anchor of 0 means none, so the range is just the clicked row. For example, anchor 3
        // with a shift-click on 6 selects 3, 4, 5, 6, and a shift-click on 1 selects 1, 2, 3. The
        // anchor itself stays.
        const int from = std::min(anchor_ == 0 ? row : anchor_, row);
        const int to = std::max(anchor_ == 0 ? row : anchor_, row);
        selected_.resize(static_cast<std::size_t>(to - from + 1));
        std::iota(selected_.begin(), selected_.end(), from);
    } else if (ctrl) {
        const auto it = std::lower_bound(selected_.begin(), selected_.end(), row);
        if (it != selected_.end() && *it == row) {
            selected_.erase(it);
        } else {
            selected_.insert(it, row);
        }
        anchor_ = row;
    } else if (!IsSelected(row)) {
        selected_ = {row};
        anchor_ = row;
    }
    // Every accepted press snapshots the order, tints and moved flags, so MouseUp can tell whether
    // anything changed and put the tints back.
    origin_ = row;
    movedSincePress_ = false;
    dragStart_ = order_;
    savedTints_ = tints_;
    savedMoved_ = moved_;
}

void DragOrdering::MouseMove(int row) {
    if (ClicksIgnored() || row < 1 || row > RowCount() || row == origin_ || origin_ == 0 ||
        selected_.empty()) {
        return;
    }
    movedSincePress_ = true;
    const int d = row - origin_;
    // The move is refused if any selected row would leave 1..N. For example, with selection {2,3},
    // N=5 and origin 3, moving to row 5 gives d=2 and a last row of 5, which is allowed.
    if (selected_.front() + d < 1 || selected_.back() + d > RowCount()) {
        return;
    }
    // The selected rows move by d; the others keep their order in the rows left free.
    std::vector<int> next(order_.size(), -1);
    std::vector<bool> taken(order_.size(), false);
    for (int r : selected_) {
        // Each selected item goes to its shifted row. For example, with order [a,b,c,d], selection
        // {1} and d=2, next[2] becomes a. The free-slot loop then puts b, c, d into slots 0, 1, 3,
        // giving [b,c,a,d].
        next[static_cast<std::size_t>(r + d - 1)] = order_[static_cast<std::size_t>(r - 1)];
        taken[static_cast<std::size_t>(r - 1)] = true;
    }
    std::size_t free = 0;
    for (std::size_t r = 0; r < order_.size(); ++r) {
        if (taken[r]) {
            continue;
        }
        while (next[free] != -1) {
            ++free;
        }
        next[free] = order_[r];
    }
    // On a refusal nothing changes, including origin_, so the next move is still measured from the
    // old origin.
    if (!Allows(next)) {
        return;
    }
    order_ = std::move(next);
    origin_ = row;
    for (int& r : selected_) {
        r += d;
    }
}

void DragOrdering::MouseUp(int row) {
    if (ClicksIgnored() || origin_ == 0) {
        return;
    }
    // A click that never left its row is no drop: the selection stays, so
    // that shift and ctrl clicks can add to it. (Without a move the origin is
    // still the pressed row.)
    if (!movedSincePress_ && row == origin_) {
        return;
    }
    // A release outside the rows cancels the drag by restoring the order from the press.
    if (row < 1 || row > RowCount()) {
        order_ = dragStart_;
    } else {
        // The final MouseMove applies the last step. Selected items are tinted Repositioned only
        // when the order differs from the one at the press.
        MouseMove(row);
        for (int r : selected_) {
            const auto item = static_cast<std::size_t>(ItemAt(r));
            if (order_ != dragStart_) {
                tints_[item] = RowTint::Repositioned;
                moved_[item] = true;
            }
        }
    }
    // When the order ends where it started, the tints and moved flags saved at the press come
    // back.
    if (order_ == dragStart_ && !savedTints_.empty()) {
        tints_ = savedTints_;
        moved_ = savedMoved_;
    }
    AfterDrop();
    selected_.clear();
    origin_ = 0;
}

} // namespace tessaret
