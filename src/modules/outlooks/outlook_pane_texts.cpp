// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlook_pane_texts.h"

#include "constraints/statement_texts.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

// Used for the outlooks dated by month only: the YRLA 1- and 3-month row and the EC 3-month row.
std::string MonthYear(const OutlookDate& d) {
    return fmt::format("{} {}", MonthAbbrevOf(d.Month), d.Year);
}

std::string DayMonthYear(const OutlookDate& d) {
    return DateText(d.Day, d.Month, d.Year);
}

// Writes the probability as two decimals without the leading "0.". Rescale brings it from Digits()
// decimals to two, and {:02d} pads one digit, so a value that rescales to 5 shows "05". A negative
// value shows "00".
std::string TwoDecimals(const ProbStatement& s, OutlookKind kind) {
    // Checked before the general case, because that case would return "1." for the same value.
    // Only the old YRLA 6-10-day kind with UpperQuantProb zero gets "1!".
    if (kind == OutlookKind::OldYrla6To10Day && s.UpperQuantProb == 0 && s.Probability >= Scale()) {
        return "1!";
    }
    if (s.Probability >= Scale()) {
        return "1.";
    }
    return fmt::format("{:02d}", Rescale(s.Probability < 0 ? 0 : s.Probability, Digits(), 2));
}

} // namespace

// The row order matters: PaneCommandAtRow maps rows 0 to 7 to the commands of these eight rows in
// this same order.
std::vector<OutlookPaneRow> PaneFixedRows(std::string_view area, const OutlookDates& dates,
                                          int positionsInUse) {
    return {
        {"Current Application:", std::string(area)},
        {"YRLA 1&&3m Outlooks Date:", MonthYear(dates.Monthly)},
        {"YRLA 8-14d Outlook Date:", DayMonthYear(dates.Day8To14)},
        {"YRLA 6-10d Outlook Date:", DayMonthYear(dates.New6To10)},
        {"old YRLA 6-10d Outlook Date:", DayMonthYear(dates.Old6To10)},
        {"EC 1m Outlook Date:", DayMonthYear(dates.Ec1Month)},
        {"EC 3m Outlooks Date:", MonthYear(dates.Ec3Month)},
        {"Climatic Outlooks:", fmt::format("{} of 100", positionsInUse)},
    };
}

std::string PaneShortText(const AgencyChoice& choice, int position, const ProbStatement& statement,
                          int rank, bool withRank) {
    const OutlookKind kind = KindOfPosition(choice, position);
    // The rank prefix is only written when withRank is true, which PaneConstraintTexts sets for
    // display modes other than 2.
    std::string text = withRank ? PositionNumberText(rank) + ")" : std::string();
    if (kind == OutlookKind::UserStatements) {
        text += fmt::format("U-{:02d}", choice.PositionSlot[static_cast<std::size_t>(position)]);
    } else {
        // "YRLA 1m Lo T 01Jan05 <": agency initial, period code, tag, variable.
        const std::string info = InfoText(choice, position, statement);
        // Columns are 1-based and inclusive. In the example, column 1 is 'Y', 6-7 is "1m", 9-10 is
        // "Lo" and 12 is 'T', giving "Y1mLoT".
        text += std::string(Columns(info, 1, 1)) + std::string(Columns(info, 6, 7)) +
                std::string(Columns(info, 9, 10)) + std::string(Columns(info, 12, 12));
    }
    // A statement whose code is not in use shows "?" in place of its relation mark.
    text += InUse(statement.Code) ? RelationMark(statement.Code) : "?";
    text += TwoDecimals(statement, kind);
    // Only the text without a rank is cut to 10 characters; a ranked text keeps its full length.
    if (!withRank && text.size() > 10) {
        text.resize(10);
    }
    return text;
}

std::vector<std::string> PaneConstraintTexts(const AgencyChoice& choice,
                                             const ConstraintSet& constraints,
                                             const PositionPriorities& priorities,
                                             int displayMode) {
    std::vector<std::string> texts;
    // Display modes 0 and 1 show no constraint texts, so the list stays empty.
    if (displayMode < 2) {
        return texts;
    }
    const OneBased<int, kPositionCount> order = CombinedOrder(priorities);
    // r counts every place in the combined order, including skipped positions. The rank shown is
    // therefore the position's place in that order.
    for (std::size_t r = 1; r <= kPositionCount; ++r) {
        const int p = order[r];
        if (priorities[static_cast<std::size_t>(p)] > 100) {
            continue;
        }
        texts.push_back(PaneShortText(choice, p, constraints[static_cast<std::size_t>(p)],
                                      static_cast<int>(r), displayMode != 2));
    }
    return texts;
}

PaneLayout LayOutPane(const std::vector<OutlookPaneRow>& rows,
                      const std::vector<std::string>& texts, int columns, int columnWidth,
                      int scrollX, int scrollY) {
    PaneLayout layout;
    // With the constants, valueLeft is 8 + 180 + 2 = 190, so the value column ends at 310.
    const int valueLeft = kPaneCaptionLeft + kPaneCaptionWidth + 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Fixed rows subtract only scrollY, so they scroll vertically and never horizontally.
        const int top = kPaneRowHeight * static_cast<int>(i) - scrollY;
        layout.Labels.push_back({rows[i].Caption, kPaneCaptionLeft, top, kPaneCaptionWidth});
        layout.Labels.push_back({rows[i].Value, valueLeft, top, kPaneValueWidth});
    }
    layout.Width = rows.empty() ? 0 : valueLeft + kPaneValueWidth;
    layout.Height = kPaneRowHeight * static_cast<int>(rows.size());
    // Clamped so that the modulo and division below never divide by zero.
    if (columns < 1) {
        columns = 1;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Texts fill a row before starting the next. With 4 columns, text 5 goes to column 1 of
        // row 1: left 20 + columnWidth - scrollX, top 128 + 16 - scrollY.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        layout.Labels.push_back({texts[i], 20 + column * columnWidth - scrollX,
                                 kPaneConstraintsTop + kPaneRowHeight * row - scrollY,
                                 columnWidth});
    }
    if (!texts.empty()) {
        const int used = std::min(columns, static_cast<int>(texts.size()));
        // Ceiling division: 9 texts in 4 columns give 3 rows, for a height of 128 + 48 = 176.
        // `used` stops 2 texts in 4 columns from widening the pane by 4 column widths.
        const int rowCount = (static_cast<int>(texts.size()) + columns - 1) / columns;
        layout.Width = std::max(layout.Width, 20 + used * columnWidth);
        // Height is replaced rather than maximised. The top of 128 is eight 16-pixel rows, the
        // height of the eight fixed rows.
        layout.Height = kPaneConstraintsTop + kPaneRowHeight * rowCount;
    }
    return layout;
}

int PaneRowAt(int y, int scrollY) {
    const int at = y + scrollY;
    // The scroll offset turns the point into pane coordinates. Points above the pane count as row
    // 0, and y = 40 with no scroll gives row 2.
    return at < 0 ? 0 : at / kPaneRowHeight;
}

PaneCommand PaneCommandAtRow(int row) {
    if (row < 0) {
        row = 0;
    }
    // Row 8 and beyond lie in the constraint texts (from top 128) and all open the priority
    // dialog.
    switch (row) {
    case 0:
        return PaneCommand::SelectArea;
    case 1:
        return PaneCommand::EnterMonthlyDate;
    case 2:
        return PaneCommand::Enter8To14Date;
    case 3:
        return PaneCommand::Enter6To10Date;
    case 4:
        return PaneCommand::EnterOld6To10Date;
    case 5:
        return PaneCommand::EnterEc1Date;
    case 6:
        return PaneCommand::EnterEc3Date;
    case 7:
        return PaneCommand::PopupMenu;
    default:
        return PaneCommand::Prioritize;
    }
}

} // namespace tessaret
