#pragma once
// The two priority dialogs ("Order by Priority (by dragging)") without their
// widgets: rows ranked by selecting and dragging.
//
// API overview
//   RowTint                         Normal, Selected (yellow/black), Repositioned (green/white),
//                                   NonContiguous (maroon/white), FailedFit (red/black)
//   DragOrdering                    the shared rules: rows 1..N of items, selection (ascending)
//                                   with anchor and drag origin, the order at drag start,
//                                   per-item tints
//     MouseDown(row, shift, ctrl)   left button; row 0 = outside the rows
//     MouseMove(row)                left button held: move the selection by row - origin
//     MouseUp(row)                  drop; outside the rows restores the order at drag start
//     Tint(row)                     what to draw (the selection drawn over the item's tint)
//   TPositionPriorityDialog         TPriorityPickBoxDlg: the 100 positions and the separator
//     RowText / NumberText / RowAt / Caption / DisplayButtonVisible
//     ToggleDisplay / Reset / ShowHelp / Priorities (the result)
//   TMixedPriorityDialog            TMixedPriorityPickBoxDlg: the ranked constraints of the
//                                   weights module with distribution choice per group
//     RowsPerColumn / RowAt / RowText / NumberText / StruckOut
//     RightClick / MenuItems / ChooseDistribution / ToggleDisplay / Reset / ShowHelp
//     Accept(ranked, groups)        the new order and codes, groups numbered by place
#include "constraints/constraint_groups.h"
#include "constraints/priority_table.h"
#include "foundation/interaction.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kPriorityDialogCaption = "Order by Priority (by dragging)";
inline constexpr const char* kViewOnlyCaption = "View Settings in Default Priority (only)";
inline constexpr const char* kUnusedSeparatorText = "    * unused following *      ";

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
    std::vector<int> dragStart_;
    std::vector<RowTint> savedTints_;
    std::vector<bool> savedMoved_;
};

// ---------------------------------------------------------------------------

struct PositionDialogInput {
    ConstraintSet Statements;
    PositionPriorities Priorities{}; // at most 100: the rank of a used position
    OneBased<std::uint8_t, kPositionCount> Marks{};
    AgencyChoice Choice = AgencyChoice::FactoryDefaults();
    bool EquationDisplay = false;
    bool DefaultPriorityMode = false;
    bool ViewOnly = false;
    bool MarksShown = false;
};

class TPositionPriorityDialog : public DragOrdering {
public:
    static constexpr int kSeparator = 0; // the item of the separator row

    explicit TPositionPriorityDialog(PositionDialogInput input);

    std::string Caption() const {
        return input_.ViewOnly ? kViewOnlyCaption : kPriorityDialogCaption;
    }
    bool DisplayButtonVisible() const { return !input_.DefaultPriorityMode; }
    bool EquationDisplay() const { return input_.EquationDisplay; }
    // The position shown in a row; kSeparator for the separator row.
    int PositionAt(int row) const { return ItemAt(row); }
    std::string RowText(int row) const;
    std::string NumberText(int row) const;

    // Row under a point of the row area, 0 for none (three columns of 34 rows).
    static int RowAt(int x, int y);

    void ToggleDisplay() { input_.EquationDisplay = !input_.EquationDisplay; }
    void Reset();
    void ShowHelp(IMessageBox& box) const;

    // Used positions 1..k from the top, unused ones row + 99 below the separator.
    PositionPriorities Priorities() const;
    // What OrderPositions hands back: new priorities unless view-only.
    void Accept(PositionPriorities& priorities, bool& equationDisplay) const;

protected:
    bool Allows(const std::vector<int>& order) const override;
    bool ClicksIgnored() const override { return input_.ViewOnly; }

private:
    void Build();
    int SeparatorRow() const;

    PositionDialogInput input_;
};

// ---------------------------------------------------------------------------

struct DistributionMenuItem {
    int Code = 0;
    std::string Name; // "PUGamma3"
    std::string Caption;
    bool Enabled = false;
};

class TMixedPriorityDialog : public DragOrdering {
public:
    // `ranked` in rank order; `failed` the ranked numbers (1..K) whose fit failed.
    TMixedPriorityDialog(std::vector<RankedConstraint> ranked, std::vector<int> failed,
                         bool parametric, bool equationDisplay,
                         AgencyChoice choice = AgencyChoice::FactoryDefaults());

    std::string Caption() const { return kPriorityDialogCaption; }
    bool EquationDisplay() const { return equationDisplay_; }
    const ConstraintGroups& Groups() const { return groups_; }
    const std::vector<int>& Failed() const { return failed_; }
    // The ranked number (1..K) shown in a row.
    int RankedAt(int row) const { return ItemAt(row) + 1; }

    static int RowsPerColumn(int clientHeight, int count);
    static int RowAt(int x, int y, int rowsPerColumn);

    std::string RowText(int row) const;
    std::string NumberText(int row) const;
    bool StruckOut(int row) const;

    void RightClick(int row);
    std::vector<DistributionMenuItem> MenuItems() const;
    void ChooseDistribution(int code);

    void ToggleDisplay() { equationDisplay_ = !equationDisplay_; }
    void Reset();
    void ShowHelp(IMessageBox& box) const;

    // The ranked constraints in their new order with their codes; groups with
    // members numbered by place (1..K); the failed list is emptied.
    void Accept(std::vector<RankedConstraint>& ranked, ConstraintGroups& groups);

protected:
    void AfterDrop() override;

private:
    std::vector<int> Display() const; // ranked numbers in row order
    void Recolour();

    std::vector<RankedConstraint> ranked_;
    std::vector<int> failed_;
    bool parametric_;
    bool equationDisplay_;
    AgencyChoice choice_;
    ConstraintGroups groups_;
};

} // namespace tessaret
