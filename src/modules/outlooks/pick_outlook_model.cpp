// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/pick_outlook_model.h"

namespace tessaret {

namespace {
constexpr int kGroupMargin = 8; // left and right of the items
constexpr int kGroupTop = 16;   // room for the group's frame above the first item
constexpr int kGroupBottom = 6;
} // namespace

// Choose keeps only a choice inside 1..Count(), so an out-of-range `initial` starts with nothing
// chosen; for example, 20 with 12 items gives 0.
TPickAnOutlookModel::TPickAnOutlookModel(std::vector<std::string> items, int initial)
    : items_(std::move(items)) {
    Choose(initial);
}

int TPickAnOutlookModel::ColumnCount() const {
    // Fifteen items fill a column, so 16 items give (16 - 1) / 15 + 1 = 2 columns; an empty list
    // still gets one column, which gives the group a width.
    return items_.empty() ? 1 : (Count() - 1) / kItemsPerColumn + 1;
}

TPickAnOutlookModel::Place TPickAnOutlookModel::ItemPlace(int n) {
    // Item 16 lands in column 1, row 0: left 8 + 92 = 100, top 16; each item is 4 pixels narrower
    // than its column.
    return {kGroupMargin + kColumnWidth * ((n - 1) / kItemsPerColumn),
            kGroupTop + kItemHeight * ((n - 1) % kItemsPerColumn), kColumnWidth - 4, kItemHeight};
}

int TPickAnOutlookModel::GroupWidth() const {
    return 2 * kGroupMargin + kColumnWidth * ColumnCount();
}

int TPickAnOutlookModel::GroupHeight() const {
    // Rows are clamped to 1..15, so 7 items give 16 + 16 * 7 + 6 = 134 pixels.
    const int rows = Count() < kItemsPerColumn ? (Count() < 1 ? 1 : Count()) : kItemsPerColumn;
    return kGroupTop + kItemHeight * rows + kGroupBottom;
}

void TPickAnOutlookModel::Choose(int n) {
    choice_ = n >= 1 && n <= Count() ? n : 0;
}

} // namespace tessaret
