#include "modules/weights/mixed_priority_dialog.h"

#include "constraints/statement_texts.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <numeric>

namespace tessaret {

namespace {

constexpr const char* kHelpKey = "HelpMessageDlgLoc";
constexpr const char* kSelectionHelp =
    "Left-click selects equation.\rShift-left-click adds range.\rCtrl-left-click adds single.\r";

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// Selection and dragging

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
    return std::binary_search(selected_.begin(), selected_.end(), row);
}

RowTint DragOrdering::Tint(int row) const {
    if (IsSelected(row)) {
        return RowTint::Selected;
    }
    return tints_.at(static_cast<std::size_t>(ItemAt(row)));
}

void DragOrdering::MouseDown(int row, bool shift, bool ctrl) {
    if (ClicksIgnored() || row < 1 || row > RowCount()) {
        return;
    }
    if (selected_.empty()) {
        selected_ = {row};
        anchor_ = row;
    } else if (shift) {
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
    origin_ = row;
    dragStart_ = order_;
    savedTints_ = tints_;
    savedMoved_ = moved_;
}

void DragOrdering::MouseMove(int row) {
    if (ClicksIgnored() || row < 1 || row > RowCount() || row == origin_ || origin_ == 0 ||
        selected_.empty()) {
        return;
    }
    const int d = row - origin_;
    if (selected_.front() + d < 1 || selected_.back() + d > RowCount()) {
        return;
    }
    // The selected rows move by d; the others keep their order in the rows left free.
    std::vector<int> next(order_.size(), -1);
    std::vector<bool> taken(order_.size(), false);
    for (int r : selected_) {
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
    if (row < 1 || row > RowCount()) {
        order_ = dragStart_;
    } else {
        MouseMove(row);
        for (int r : selected_) {
            const auto item = static_cast<std::size_t>(ItemAt(r));
            if (order_ != dragStart_) {
                tints_[item] = RowTint::Repositioned;
                moved_[item] = true;
            }
        }
    }
    if (order_ == dragStart_ && !savedTints_.empty()) {
        tints_ = savedTints_;
        moved_ = savedMoved_;
    }
    AfterDrop();
    selected_.clear();
    origin_ = 0;
}

// ---------------------------------------------------------------------------
// Constraint positions

TPositionPriorityDialog::TPositionPriorityDialog(PositionDialogInput input)
    : input_(std::move(input)) {
    Build();
}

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

int TPositionPriorityDialog::SeparatorRow() const {
    const auto it = std::find(order_.begin(), order_.end(), kSeparator);
    return static_cast<int>(it - order_.begin()) + 1;
}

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

std::string TPositionPriorityDialog::NumberText(int row) const {
    const int separator = SeparatorRow();
    if (row == separator) {
        return "  ";
    }
    return fmt::format("{:02}", row < separator ? row : row - 1);
}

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

void TPositionPriorityDialog::Reset() {
    Build();
}

void TPositionPriorityDialog::ShowHelp(IMessageBox& box) const {
    std::string text =
        std::string(kSelectionHelp) + "\rSelect and drag to new priority ordering.  ";
    text += input_.DefaultPriorityMode
                ? "Reset ordering with button 2."
                : "Change display info with button 2 or reset ordering with button 3.";
    box.Show(kHelpKey, "Prioritizing Information", text, Symbol::Information, Buttons::OK);
}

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

void TPositionPriorityDialog::Accept(PositionPriorities& priorities, bool& equationDisplay) const {
    if (!input_.ViewOnly) {
        priorities = Priorities();
    }
    equationDisplay = input_.EquationDisplay;
}

// ---------------------------------------------------------------------------
// Ranked constraints of the weights module

TMixedPriorityDialog::TMixedPriorityDialog(std::vector<RankedConstraint> ranked,
                                           std::vector<int> failed, bool parametric,
                                           bool equationDisplay, AgencyChoice choice)
    : ranked_(std::move(ranked)), failed_(std::move(failed)), parametric_(parametric),
      equationDisplay_(equationDisplay), choice_(choice) {
    Reset();
}

std::vector<int> TMixedPriorityDialog::Display() const {
    std::vector<int> display;
    for (int item : order_) {
        display.push_back(item + 1);
    }
    return display;
}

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

void TMixedPriorityDialog::AfterDrop() {
    if (parametric_) {
        CheckGroups(groups_, Display());
        Recolour();
    }
}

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

std::string TMixedPriorityDialog::NumberText(int row) const {
    return fmt::format("{:02}", row);
}

bool TMixedPriorityDialog::StruckOut(int row) const {
    return parametric_ && groups_.GroupOf.at(static_cast<std::size_t>(ItemAt(row))) == 0;
}

void TMixedPriorityDialog::RightClick(int row) {
    if (!parametric_ || row < 1 || row > RowCount()) {
        return;
    }
    if (Selection().empty()) {
        MouseDown(row, false, false);
    }
}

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

void TMixedPriorityDialog::ChooseDistribution(int code) {
    if (!parametric_ || !IsDstrbtnCode(code)) {
        return;
    }
    const std::vector<DistributionMenuItem> items = MenuItems();
    if (!items[static_cast<std::size_t>(code)].Enabled) {
        return;
    }
    std::vector<int> groups;
    for (int row : Selection()) {
        const int g = std::abs(groups_.GroupOf.at(static_cast<std::size_t>(ItemAt(row))));
        if (g != 0) {
            groups.push_back(g);
        }
    }
    for (int g : groups) {
        for (int member : groups_.Members.at(static_cast<std::size_t>(g - 1))) {
            ranked_.at(static_cast<std::size_t>(member - 1)).Distribution =
                static_cast<std::uint8_t>(code);
            failed_.erase(std::remove(failed_.begin(), failed_.end(), member), failed_.end());
        }
    }
    Recolour();
}

void TMixedPriorityDialog::ShowHelp(IMessageBox& box) const {
    box.Show(kHelpKey, "Prioritizing Information",
             std::string(kSelectionHelp) +
                 "Right-click allows distribution selection.\r\rSelect and drag to new priority "
                 "ordering.  Change display info with button 2 or reset ordering with button 3.",
             Symbol::Information, Buttons::OK);
    box.Show(kHelpKey, "Color Coding Information",
             "Red: failed distribution;\rYellow: selected;\rMaroon: non-contiguous;\rGreen: "
             "repositioned.",
             Symbol::Information, Buttons::OK);
}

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
