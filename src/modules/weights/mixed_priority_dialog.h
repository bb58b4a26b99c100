// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights module's priority dialog ("Order by Priority (by dragging)")
// without its widgets: the ranked constraints of the chosen areas, with a
// distribution choice per group of constraints in parametric mode.
//
// API overview
//   TMixedPriorityDialog            a DragOrdering over the ranked constraints
//     RowsPerColumn / RowAt / RowText / NumberText / StruckOut
//     RightClick / MenuItems / ChooseDistribution / ToggleDisplay / Reset / ShowHelp
//     Accept(ranked, groups)        the new order and codes, groups numbered by place
#include "constraints/constraint_groups.h"
#include "constraints/priority_table.h"
#include "foundation/interaction.h"
#include "modules/common/drag_ordering.h"
#include "outlooks/outlook_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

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
    bool Parametric() const { return parametric_; }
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
