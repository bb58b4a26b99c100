// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Pick An Outlook": the dates of a kind's outlook set file as one radio group,
// 15 items to a column, the dialog fitted around the group. OK is refused
// until an item is chosen.
#include <string>
#include <vector>

namespace tessaret {

class TPickAnOutlookModel {
public:
    static constexpr const char* kCaption = "Pick An Outlook";
    static constexpr const char* kLabel = "Select from:";
    static constexpr int kItemsPerColumn = 15;
    static constexpr int kColumnWidth = 92;
    static constexpr int kItemHeight = 16;

    // `initial` is the 1-based item shown chosen (0: none).
    TPickAnOutlookModel(std::vector<std::string> items, int initial);

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int n) const { return items_.at(static_cast<std::size_t>(n) - 1); }

    // Layout inside the radio group: each column 92 pixels wider.
    int ColumnCount() const;
    struct Place {
        int Left = 0;
        int Top = 0;
        int Width = kColumnWidth;
        int Height = kItemHeight;
    };
    static Place ItemPlace(int n);
    int GroupWidth() const;
    int GroupHeight() const;

    void Choose(int n);
    int Choice() const { return choice_; }
    // OK: true (and the dialog closes) only with an item chosen.
    bool Ok() const { return choice_ >= 1 && choice_ <= Count(); }

private:
    std::vector<std::string> items_;
    int choice_ = 0;
};

} // namespace tessaret
