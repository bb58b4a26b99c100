// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection and drag rules shared by both priority dialogs ("Order by
// Priority (by dragging)"), without their widgets: rows ranked by selecting
// and dragging.
//
// API overview
//   RowTint                         Normal, Selected (yellow/black), Repositioned (green/white),
//                                   NonContiguous (maroon/white), FailedFit (red/black)
//   DragOrdering                    rows 1..N of items, selection (ascending) with anchor and
//                                   drag origin, the order at drag start, per-item tints
//     MouseDown(row, shift, ctrl)   left button; row 0 = outside the rows
//     MouseMove(row)                left button held: move the selection by row - origin
//     MouseUp(row)                  drop; outside the rows restores the order at drag start;
//                                   a release on the pressed row without a move keeps the
//                                   selection (a click, not a drop)
//     Tint(row)                     what to draw (the selection drawn over the item's tint)
#include <cstdint>
#include <vector>

namespace tessaret {

inline constexpr const char* kPriorityDialogCaption = "Order by Priority (by dragging)";
inline constexpr const char* kPriorityHelpKey = "HelpMessageDlgLoc";
inline constexpr const char* kPrioritySelectionHelp =
    "Left-click selects equation.\rShift-left-click adds range.\rCtrl-left-click adds single.\r";

enum class RowTint : std::uint8_t { Normal, Selected, Repositioned, NonContiguous, FailedFit };

class DragOrdering {
public:
    virtual ~DragOrdering() = default;

    int RowCount() const { return static_cast<int>(order_.size()); }
    // The item shown in row r (1..N).
    int ItemAt(int row) const { return order_.at(static_cast<std::size_t>(row - 1)); }
    const std::vector<int>& Order() const { return order_; }
    const std::vector<int>& Selection() const { return selected_; }
    bool IsSelected(int row) const;
    RowTint Tint(int row) const;

    void MouseDown(int row, bool shift, bool ctrl);
    void MouseMove(int row);
    void MouseUp(int row);
    void ClearSelection() { selected_.clear(); }

protected:
    // Items are numbered 0..N-1 by the dialogs; tints are kept per item.
    void Start(std::vector<int> order);
    // A drag step that would give this order is refused when false.
    virtual bool Allows(const std::vector<int>&) const { return true; }
    // Called after a drop that changed the order.
    virtual void AfterDrop() {}
    virtual bool ClicksIgnored() const { return false; }
    // Colour of an item that was moved by a drag.
    bool Moved(int item) const { return moved_.at(static_cast<std::size_t>(item)); }

    std::vector<int> order_;
    std::vector<RowTint> tints_;
    std::vector<bool> moved_;

private:
    std::vector<int> selected_;
    int anchor_ = 0;
    int origin_ = 0;
    bool movedSincePress_ = false;
    std::vector<int> dragStart_;
    std::vector<RowTint> savedTints_;
    std::vector<bool> savedMoved_;
};

} // namespace tessaret
