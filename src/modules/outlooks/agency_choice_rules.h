// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing the agency choice without widgets: deleting and moving positions,
// choosing the slots of every kind as check boxes and rebuilding the positions
// from them, resetting to the choice the editing started from. The position
// grid and its mouse mapping are here too, so that the dialog only draws.
#include "foundation/one_based.h"
#include "outlooks/outlook_kinds.h"

#include <cstdint>
#include <stdexcept>

namespace tessaret {

// More check boxes than there are positions.
class EOtlkRangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

inline constexpr const char* kTooManySelected = "Too many selected; deselect some first.";

// The slots chosen in the check-box dialog, by kind (1..8) and internal slot.
class AgencySlotChecks {
public:
    // At most `limit` boxes: the positions there are.
    explicit AgencySlotChecks(int limit = kPositionCount) : limit_(limit) {}
    // A box for every slot that has a position in `choice`.
    static AgencySlotChecks FromChoice(const AgencyChoice& choice);

    bool Checked(OutlookKind kind, int internalSlot) const;
    // Checks or unchecks one box. Checking a box beyond the limit leaves it
    // unchecked and raises EOtlkRangeError with kTooManySelected. The boxes of
    // the ensemble kinds are disabled: setting them raises EBadCallIntErr.
    void Set(OutlookKind kind, int internalSlot, bool checked);
    int Count() const { return count_; }

private:
    OneBased<OneBased<bool, kSlotCapacity>, kAgencyKindCount> checked_;
    int limit_;
    int count_ = 0;
};

class AgencyChoiceEditor {
public:
    // Edits `choice` in place; the state at construction is what Reset
    // restores and what Changed compares with.
    explicit AgencyChoiceEditor(AgencyChoice& choice);

    const AgencyChoice& Choice() const { return choice_; }
    // Positions added while editing (drawn in the active-caption colours).
    bool IsNew(int position) const { return isNew_[static_cast<std::size_t>(position)]; }
    bool Changed() const { return choice_ != initial_; }
    void Reset();

    // Right click: removes an agency position, the later positions move up
    // and position 100 becomes a new user position. A user position is left
    // alone (returns false).
    bool DeletePosition(int position);

    // Left-button dragging. A drag starts only on an agency position; hovering
    // remembers the last position of the same kind; releasing over a position
    // of that kind moves the dragged position there, releasing anywhere else
    // (another kind, outside the grid: 0) drops it on the last position
    // hovered over within its kind. Returns whether the order changed.
    void BeginDrag(int position);
    void HoverOver(int position);
    bool Release(int position);
    int DraggedPosition() const { return dragged_; }

    // Moves a position to another of the same kind, the positions in between
    // shifting by one. Positions of different kinds are left alone (false).
    bool MovePosition(int from, int to);

    // Rebuilds the positions from the check boxes: every kind keeps the
    // slots it had, in their order, then takes its newly checked slots in
    // display order (marked new); the positions left hold user statements.
    void ApplyChecks(const AgencySlotChecks& checks);

private:
    AgencyChoice& choice_;
    AgencyChoice initial_;
    OneBased<bool, kPositionCount> isNew_;
    int dragged_ = 0;
    int hovered_ = 0;
};

// The position grid of the agency choice dialog: columns of 34 rows. The
// position under a mouse point, 0 when there is none.
int AgencyGridPositionAt(int x, int y);

inline constexpr const char* kAgencyChoiceHelpTitle = "Selection Information";
inline constexpr const char* kAgencyChoiceHelpText =
    "Left-click and drag to reorder.\rRight-click to delete.\r\r1st button to accept results.\r"
    "2nd button to choose agency outlooks (may change order).\r3rd button to reset outlook "
    "selection.\r"
    "4th button for this help message.";

} // namespace tessaret
