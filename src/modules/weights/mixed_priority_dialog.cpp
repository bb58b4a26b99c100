// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/mixed_priority_dialog.h"

#include "constraints/statement_texts.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <numeric>

namespace tessaret {

namespace {

// Lowers each byte through unsigned char, because std::tolower on a negative char is undefined.
// RowText uses it for the area name.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// Takes ownership of the ranked list and the failed numbers. Reset then builds the starting
// identity order, the groups and the tints, so a new dialog always opens in rank order.
TMixedPriorityDialog::TMixedPriorityDialog(std::vector<RankedConstraint> ranked,
                                           std::vector<int> failed, bool parametric,
                                           bool equationDisplay, AgencyChoice choice)
    : ranked_(std::move(ranked)), failed_(std::move(failed)), parametric_(parametric),
      equationDisplay_(equationDisplay), choice_(choice) {
    Reset();
}

// Turns the 0-based item indices of order_ into 1-based ranked numbers in row order. For example,
// order_ {2,0,1} gives {3,1,2}. BuildGroups and CheckGroups take this form.
std::vector<int> TMixedPriorityDialog::Display() const {
    std::vector<int> display;
    for (int item : order_) {
        display.push_back(item + 1);
    }
    return display;
}

// Hands Start the identity order 0..K-1. In parametric mode the groups are rebuilt from that
// order, which discards any marks left by earlier drags. Without parametric mode, groups_ is left
// as it is.
void TMixedPriorityDialog::Reset() {
    std::vector<int> order(ranked_.size());
    std::iota(order.begin(), order.end(), 0);
    Start(std::move(order));
    if (parametric_) {
        groups_ = BuildGroups(ranked_, Display());
    }
    Recolour();
}

// Maroon marks a group whose members are not contiguous, red a failed fit,
// green a constraint moved by a drag.
void TMixedPriorityDialog::Recolour() {
    // Later tests override earlier ones, so the precedence is non-contiguous over failed fit,
    // failed fit over repositioned, and repositioned over normal. k is the 1-based ranked number
    // because failed_ holds ranked numbers, not indices.
    for (std::size_t item = 0; item < ranked_.size(); ++item) {
        const int k = static_cast<int>(item) + 1;
        RowTint tint = moved_[item] ? RowTint::Repositioned : RowTint::Normal;
        if (std::find(failed_.begin(), failed_.end(), k) != failed_.end()) {
            tint = RowTint::FailedFit;
        }
        if (parametric_ && groups_.GroupOf.at(item) < 0) {
            tint = RowTint::NonContiguous;
        }
        tints_[item] = tint;
    }
}

// Groups are rechecked and recoloured only in parametric mode. A drop without parametric analysis
// leaves the tints as they were.
void TMixedPriorityDialog::AfterDrop() {
    if (parametric_) {
        CheckGroups(groups_, Display());
        Recolour();
    }
}

// Rows are 16 pixels high below 34 pixels of frame, with at least one row. If the count needs more
// than three columns, the rows grow until three columns hold everything. For example, height 194
// gives 10 rows; for 40 rows, (39)/10 = 3 > 2, so r = 39/3+1 = 14, and 3×14 = 42 ≥ 40.
int TMixedPriorityDialog::RowsPerColumn(int clientHeight, int count) {
    int r = std::max(1, (clientHeight - 34) / 16);
    if ((count - 1) / r > 2) {
        r = (count - 1) / 3 + 1;
    }
    return r;
}

int TMixedPriorityDialog::RowAt(int x, int y, int rowsPerColumn) {
    if (y < 5 || y >= rowsPerColumn * 16 + 5 || x < 10) {
        return 0;
    }
    const int line = (y - 5) / 16 + 1;
    if (x <= 324) {
        return line;
    }
    if (x <= 639) {
        return line + rowsPerColumn;
    }
    if (x <= 974) {
        return line + 2 * rowsPerColumn;
    }
    return 0;
}

// The row is built in a 43-wide CutText: the lowered area, then the position, then the statement
// text, or "unfilled slot" when the statement code is not in use. In parametric mode the short
// distribution name follows.
std::string TMixedPriorityDialog::RowText(int row) const {
    const RankedConstraint& c = ranked_.at(static_cast<std::size_t>(ItemAt(row)));
    CutText text(43);
    text += Lower(c.Area);
    text += PositionNumberText(c.Position) + ":";
    if (InUse(c.Statement.Code)) {
        text += tessaret::RowText(choice_, c.Position, c.Statement, equationDisplay_);
    } else {
        text += "unfilled slot " + std::to_string(c.Position);
    }
    if (parametric_) {
        text += " ";
        text += DstrbtnShortName(c.Distribution);
    }
    return text.str();
}

// Two-digit row number, for example 7 → "07".
std::string TMixedPriorityDialog::NumberText(int row) const {
    return fmt::format("{:02}", row);
}

// Only parametric rows whose item has group 0 are struck out.
bool TMixedPriorityDialog::StruckOut(int row) const {
    return parametric_ && groups_.GroupOf.at(static_cast<std::size_t>(ItemAt(row))) == 0;
}

// A right click on a valid row with nothing selected first selects that row as a plain click
// would. The distribution menu then acts on it, and an existing selection is kept.
void TMixedPriorityDialog::RightClick(int row) {
    if (!parametric_ || row < 1 || row > RowCount()) {
        return;
    }
    if (Selection().empty()) {
        MouseDown(row, false, false);
    }
}

// The allowed set starts full and is narrowed to the distributions every selected item's group
// allows. Items need a non-empty selection to be enabled, except code 0, which is always enabled.
// Without parametric mode the set stays empty, so only code 0 is offered. Both tables must hold
// kDstrbtnCodeCount entries, indexed by code.
std::vector<DistributionMenuItem> TMixedPriorityDialog::MenuItems() const {
    static constexpr const char* kNames[kDstrbtnCodeCount] = {
        "PUUndefined",          "PUNormal2",   "PUGamma2",    "PUGamma3",
        "PULogNormal2",         "PULogGamma2", "PULogGamma3", "PUExponential1",
        "PUDoubleExponential2", "PUChiSquare1"};
    static constexpr const char* kCaptions[kDstrbtnCodeCount] = {"Undefined",
                                                                 "Normal (2-parameter)",
                                                                 "Gamma (2-parameter)",
                                                                 "Gamma (3-parameter)",
                                                                 "Log Normal (2-parameter)",
                                                                 "Log Gamma (2-parameter)",
                                                                 "Log Gamma (3-parameter)",
                                                                 "Exponential (1-parameter)",
                                                                 "Double Exponential (2-parameter)",
                                                                 "Chi Square (1-parameter)"};
    // Only groups have distributions: without parametric analysis nothing is offered.
    DstrbtnSet allowed;
    if (parametric_) {
        allowed.set();
        for (int row : Selection()) {
            allowed &= groups_.Allowed.at(static_cast<std::size_t>(ItemAt(row)));
        }
    }
    std::vector<DistributionMenuItem> items;
    for (int code = 0; code < kDstrbtnCodeCount; ++code) {
        items.push_back(
            {code, kNames[code], kCaptions[code],
             code == 0 || (!Selection().empty() && allowed.test(static_cast<std::size_t>(code)))});
    }
    return items;
}

// Ignored outside parametric mode, for an invalid code, or when the menu item is disabled.
void TMixedPriorityDialog::ChooseDistribution(int code) {
    if (!parametric_ || !IsDstrbtnCode(code)) {
        return;
    }
    const std::vector<DistributionMenuItem> items = MenuItems();
    if (!items[static_cast<std::size_t>(code)].Enabled) {
        return;
    }
    std::vector<int> groups;
    // Absolute group numbers are collected, so a non-contiguous group (negative) is still changed;
    // items with group 0 are skipped. Two selected rows of the same group only repeat the same
    // assignment.
    for (int row : Selection()) {
        const int g = std::abs(groups_.GroupOf.at(static_cast<std::size_t>(ItemAt(row))));
        if (g != 0) {
            groups.push_back(g);
        }
    }
    for (int g : groups) {
        // Members are 1-based ranked numbers. Each one gets the code and leaves the failed list,
        // so its red tint goes away on Recolour.
        for (int member : groups_.Members.at(static_cast<std::size_t>(g - 1))) {
            ranked_.at(static_cast<std::size_t>(member - 1)).Distribution =
                static_cast<std::uint8_t>(code);
            failed_.erase(std::remove(failed_.begin(), failed_.end(), member), failed_.end());
        }
    }
    Recolour();
}

// Two message boxes are shown in turn under the same placement key.
void TMixedPriorityDialog::ShowHelp(IMessageBox& box) const {
    box.Show(kPriorityHelpKey, "Prioritizing Information",
             std::string(kPrioritySelectionHelp) +
                 "Right-click allows distribution selection.\r\rSelect and drag to new priority "
                 "ordering.  Change display info with button 2 or reset ordering with button 3.",
             Symbol::Information, Buttons::OK);
    box.Show(kPriorityHelpKey, "Color Coding Information",
             "Red: failed distribution;\rYellow: selected;\rMaroon: non-contiguous;\rGreen: "
             "repositioned.",
             Symbol::Information, Buttons::OK);
}

// Copies the constraints out in row order. Groups are then rebuilt with the identity display 1..K,
// so member numbers are places in the new order. Outside parametric mode the groups are left
// empty. Clearing failed_ removes every red tint.
void TMixedPriorityDialog::Accept(std::vector<RankedConstraint>& ranked, ConstraintGroups& groups) {
    ranked.clear();
    for (int item : order_) {
        ranked.push_back(ranked_.at(static_cast<std::size_t>(item)));
    }
    groups = ConstraintGroups{};
    if (parametric_) {
        std::vector<int> display(ranked.size());
        std::iota(display.begin(), display.end(), 1);
        groups = BuildGroups(ranked, display);
    }
    failed_.clear();
}

} // namespace tessaret
