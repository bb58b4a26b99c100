// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlooks module's priority dialog ("Order by Priority (by dragging)")
// without its widgets: the 100 constraint positions of an area ranked around a
// separator row below which positions are unused.
//
// API overview
//   PositionDialogInput             what OrderPositions hands in
//   TPositionPriorityDialog         a DragOrdering over the positions and the separator
//     RowText / NumberText / RowAt / Caption / DisplayButtonVisible
//     ToggleDisplay / Reset / ShowHelp / Priorities (the result)
//     Accept(priorities, display)   what OrderPositions hands back
#include "foundation/interaction.h"
#include "modules/common/drag_ordering.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr const char* kViewOnlyCaption = "View Settings in Default Priority (only)";
inline constexpr const char* kUnusedSeparatorText = "    * unused following *      ";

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

// The input of the outlooks module's priority call: the changed positions are
// marked and shown in the repositioned colours.
PositionDialogInput PriorityCallInput(const ConstraintSet& constraints, const AgencyChoice& choice,
                                      const PositionPriorities& priorities,
                                      const PositionFlags& changed, bool defaultMode,
                                      bool equations);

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

} // namespace tessaret
