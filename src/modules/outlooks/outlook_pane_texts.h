// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the outlooks module's pane: the fixed rows (area, outlook
// dates, count of constraints in use), one short text per constraint in use,
// the meaning of a double-click by row, and the module's status messages.
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/outlook_priorities.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

struct OutlookPaneRow {
    std::string Caption;
    std::string Value;
};

// The eight fixed rows shown from display mode 1 on.
std::vector<OutlookPaneRow> PaneFixedRows(std::string_view area, const OutlookDates& dates,
                                          int positionsInUse);

// The short text of a position ranked `rank`: "07)" (rank as two digits, "00"
// for 100), then "U-" and the user statement number, or the kind's letters
// and event from the short label ("Y1mLoT", "o5dZeP", "E3mHiT"), then the
// relation ("?" when not in use) and the probability as two decimals ("1."
// for one, "1!" for the old 6-10-day no-precipitation event). Display mode 2
// shows it without the rank, cut to 10 characters.
std::string PaneShortText(const AgencyChoice& choice, int position, const ProbStatement& statement,
                          int rank, bool withRank);

// The short texts of the positions taking part (priority at most 100), in
// priority order, for display mode 2 (without rank) or 3.
std::vector<std::string> PaneConstraintTexts(const AgencyChoice& choice,
                                             const ConstraintSet& constraints,
                                             const PositionPriorities& priorities, int displayMode);

// Where every pane label goes, scroll offsets taken off: the fixed rows
// (caption and value, 16 pixels apart, scrolled vertically only) and the
// constraint texts from top 128, `columns` to a row, `columnWidth` apart from
// left 20. Width and Height are the extent of the whole pane, for the
// window's scroll bars.
struct PaneLabelPlace {
    std::string Text;
    int Left = 0;
    int Top = 0;
    int Width = 0;
};
struct PaneLayout {
    std::vector<PaneLabelPlace> Labels;
    int Width = 0;
    int Height = 0;
};
inline constexpr int kPaneRowHeight = 16;
inline constexpr int kPaneConstraintsTop = 128;
inline constexpr int kPaneCaptionLeft = 8;
inline constexpr int kPaneCaptionWidth = 180;
inline constexpr int kPaneValueWidth = 120;
PaneLayout LayOutPane(const std::vector<OutlookPaneRow>& rows,
                      const std::vector<std::string>& texts, int columns, int columnWidth,
                      int scrollX, int scrollY);

// The pane row under a point `y` pixels below the pane's top.
int PaneRowAt(int y, int scrollY);

// What a double-click on pane row `row` (16-pixel rows, scroll offset added)
// opens.
enum class PaneCommand {
    SelectArea,
    EnterMonthlyDate,
    Enter8To14Date,
    Enter6To10Date,
    EnterOld6To10Date,
    EnterEc1Date,
    EnterEc3Date,
    PopupMenu,
    Prioritize
};
PaneCommand PaneCommandAtRow(int row);

inline constexpr const char* kStatusNoArea = "Choose an application with valid information.";
inline constexpr const char* kStatusAreaLoaded =
    "Check, select, or reselect all entries in \"Outlooks\" menus (or double-click entries in main "
    "window); then "
    "save information and repeat or quit.";
inline constexpr const char* kStatusCanSave =
    "Can now save information in the \"Application\" menu.";
inline constexpr const char* kStatusNeedsInformation =
    "Information is needed in the \"Outlooks\" menu.";
inline constexpr const char* kStatusSaved = "Can now reselect information in \"Outlooks\" menus or "
                                            "select a new application area in the \"Application\" "
                                            "menu.";

} // namespace tessaret
