// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlooks_priority_dialog.h"

#include "constraints/statement_texts.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

// Each changed position gets mark 1, which Build turns into the repositioned tint.
PositionDialogInput PriorityCallInput(const ConstraintSet& constraints, const AgencyChoice& choice,
                                      const PositionPriorities& priorities,
                                      const PositionFlags& changed, bool defaultMode,
                                      bool equations) {
    PositionDialogInput in;
    in.Statements = constraints;
    in.Priorities = priorities;
    in.Choice = choice;
    in.EquationDisplay = equations;
    in.DefaultPriorityMode = defaultMode;
    in.MarksShown = true;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        in.Marks[p] = changed[p] ? 1 : 0;
    }
    return in;
}

TPositionPriorityDialog::TPositionPriorityDialog(PositionDialogInput input)
    : input_(std::move(input)) {
    Build();
}

// Priorities of 100 or less go above the separator and larger ones below it. stable_sort keeps
// position order among equal priorities. The order becomes used positions, then the separator,
// then unused positions.
void TPositionPriorityDialog::Build() {
    std::vector<int> used;
    std::vector<int> unused;
    for (int p = 1; p <= kPositionCount; ++p) {
        (input_.Priorities[static_cast<std::size_t>(p)] <= 100 ? used : unused).push_back(p);
    }
    auto byPriority = [&](int a, int b) {
        return input_.Priorities[static_cast<std::size_t>(a)] <
               input_.Priorities[static_cast<std::size_t>(b)];
    };
    std::stable_sort(used.begin(), used.end(), byPriority);
    std::stable_sort(unused.begin(), unused.end(), byPriority);
    std::vector<int> order = used;
    order.push_back(kSeparator);
    order.insert(order.end(), unused.begin(), unused.end());
    Start(std::move(order));
    if (input_.MarksShown) {
        for (int p = 1; p <= kPositionCount; ++p) {
            if (input_.Marks[static_cast<std::size_t>(p)] == 1) {
                tints_[static_cast<std::size_t>(p)] = RowTint::Repositioned;
            }
        }
    }
}

// Returns the 1-based row of the separator within order_.
int TPositionPriorityDialog::SeparatorRow() const {
    const auto it = std::find(order_.begin(), order_.end(), kSeparator);
    return static_cast<int>(it - order_.begin()) + 1;
}

// In default mode a row shows only the position's label, since default priorities rank positions
// rather than statements.
std::string TPositionPriorityDialog::RowText(int row) const {
    const int p = PositionAt(row);
    if (p == kSeparator) {
        return kUnusedSeparatorText;
    }
    const std::string head = PositionNumberText(p) + ":";
    if (input_.DefaultPriorityMode) {
        return head + PositionLabel(input_.Choice, p);
    }
    return head + tessaret::RowText(input_.Choice, p,
                                    input_.Statements[static_cast<std::size_t>(p)],
                                    input_.EquationDisplay);
}

// Rows are numbered without the separator. With the separator at row 5, row 4 shows "04" and row 6
// shows "05".
std::string TPositionPriorityDialog::NumberText(int row) const {
    const int separator = SeparatorRow();
    if (row == separator) {
        return "  ";
    }
    return fmt::format("{:02}", row < separator ? row : row - 1);
}

// Rows are 16 pixels tall from y = 5, with 34 rows in each of three columns. For example, x = 300,
// y = 37 gives line (32 / 16) + 1 = 3 in column 1, so row 37. A point outside the columns, or past
// the last row (positions plus the separator), gives 0.
int TPositionPriorityDialog::RowAt(int x, int y) {
    if (y < 5 || y > 548) {
        return 0;
    }
    const int line = (y - 5) / 16 + 1;
    if (line > 34) {
        return 0;
    }
    int column = -1;
    if (x >= 10 && x <= 294) {
        column = 0;
    } else if (x >= 295 && x <= 579) {
        column = 1;
    } else if (x >= 580 && x <= 884) {
        column = 2;
    }
    if (column < 0) {
        return 0;
    }
    const int row = line + 34 * column;
    return row <= kPositionCount + 1 ? row : 0;
}

// Default priorities rank positions, not statements: any position may be used.
bool TPositionPriorityDialog::Allows(const std::vector<int>& order) const {
    // Each row above the separator must hold a statement in use; everything from the separator on
    // is accepted.
    if (input_.DefaultPriorityMode) {
        return true;
    }
    for (int item : order) {
        if (item == kSeparator) {
            return true;
        }
        if (!InUse(input_.Statements[static_cast<std::size_t>(item)].Code)) {
            return false;
        }
    }
    return true;
}

// Rebuilds from the original input, so every drag since opening is undone.
void TPositionPriorityDialog::Reset() {
    Build();
}

void TPositionPriorityDialog::ShowHelp(IMessageBox& box) const {
    std::string text =
        std::string(kPrioritySelectionHelp) + "\rSelect and drag to new priority ordering.  ";
    text += input_.DefaultPriorityMode
                ? "Reset ordering with button 2."
                : "Change display info with button 2 or reset ordering with button 3.";
    box.Show(kPriorityHelpKey, "Prioritizing Information", text, Symbol::Information, Buttons::OK);
}

// Rows above the separator get their row number as priority; rows below get row + 99. The first
// unused position at row 12 thus gets 111, which is over 100, and Build places it below the
// separator again. Index 0 stays 0.
PositionPriorities TPositionPriorityDialog::Priorities() const {
    PositionPriorities result{};
    bool below = false;
    for (int j = 1; j <= RowCount(); ++j) {
        const int p = PositionAt(j);
        if (p == kSeparator) {
            below = true;
            continue;
        }
        result[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(below ? j + 99 : j);
    }
    return result;
}

// In view-only mode the priorities are left untouched, but the equation display switch is always
// passed back.
void TPositionPriorityDialog::Accept(PositionPriorities& priorities, bool& equationDisplay) const {
    if (!input_.ViewOnly) {
        priorities = Priorities();
    }
    equationDisplay = input_.EquationDisplay;
}

} // namespace tessaret
