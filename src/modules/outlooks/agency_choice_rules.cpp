// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/agency_choice_rules.h"

#include "foundation/errors.h"

#include <algorithm>
#include <vector>

namespace tessaret {

namespace {

[[noreturn]] void BadCall() {
    throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
}

constexpr std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

// Agency positions run from 1 through KindEnd[kAgencyKindCount]. The positions after it hold user
// statements.
bool IsAgencyPosition(const AgencyChoice& choice, int position) {
    return position >= 1 && position <= choice.KindEnd[kAgencyKindCount];
}

// Guards both indexes of checked_. The kind must be an agency kind, and the slot must lie within
// that kind's slot count.
void CheckSlot(OutlookKind kind, int internalSlot) {
    const int k = KindNumber(kind);
    if (k < 1 || k > kAgencyKindCount || internalSlot < 1 || internalSlot > KindSlotCount(kind)) {
        BadCall();
    }
}

} // namespace

// Checks the box of each agency position's kind and slot. A slot found at two positions is counted
// once, so count_ equals the number of checked boxes.
AgencySlotChecks AgencySlotChecks::FromChoice(const AgencyChoice& choice) {
    AgencySlotChecks checks;
    for (int p = 1; p <= choice.KindEnd[kAgencyKindCount]; ++p) {
        const OutlookKind kind = KindOfPosition(choice, p);
        bool& box = checks.checked_[Index(KindNumber(kind))][choice.PositionSlot[Index(p)]];
        if (!box) {
            box = true;
            ++checks.count_;
        }
    }
    return checks;
}

bool AgencySlotChecks::Checked(OutlookKind kind, int internalSlot) const {
    CheckSlot(kind, internalSlot);
    return checked_[Index(KindNumber(kind))][Index(internalSlot)];
}

void AgencySlotChecks::Set(OutlookKind kind, int internalSlot, bool checked) {
    CheckSlot(kind, internalSlot);
    if (!KindCanOccupyPositions(kind)) {
        BadCall();
    }
    bool& box = checked_[Index(KindNumber(kind))][Index(internalSlot)];
    // Setting a box to the state it already has changes nothing, so it never raises, even at the
    // limit.
    if (box == checked) {
        return;
    }
    // Only checking adds to the count, so unchecking is allowed even at the limit.
    if (checked && count_ >= limit_) {
        throw EOtlkRangeError(kTooManySelected);
    }
    box = checked;
    count_ += checked ? 1 : -1;
}

AgencyChoiceEditor::AgencyChoiceEditor(AgencyChoice& choice) : choice_(choice), initial_(choice) {}

void AgencyChoiceEditor::Reset() {
    choice_ = initial_;
    isNew_ = {};
    dragged_ = hovered_ = 0;
}

// Deleting position p of kind k lowers the end of kind k and of every later agency kind by one.
// Positions p+1..kPositionCount, with their marks, then move up one place.
bool AgencyChoiceEditor::DeletePosition(int position) {
    if (!IsAgencyPosition(choice_, position)) {
        return false;
    }
    const int kind = KindNumber(KindOfPosition(choice_, position));
    for (int k = kind; k <= kAgencyKindCount; ++k) {
        --choice_.KindEnd[Index(k)];
    }
    for (int p = position; p < kPositionCount; ++p) {
        choice_.PositionSlot[Index(p)] = choice_.PositionSlot[Index(p + 1)];
        isNew_[Index(p)] = isNew_[Index(p + 1)];
    }
    // The freed last position takes UserPositionCount() as its slot. That count is worked out
    // after the kind ends were lowered, and the position is marked new.
    choice_.PositionSlot[kPositionCount] = static_cast<std::uint8_t>(choice_.UserPositionCount());
    isNew_[kPositionCount] = true;
    return true;
}

bool AgencyChoiceEditor::MovePosition(int from, int to) {
    if (!IsAgencyPosition(choice_, from) || !IsAgencyPosition(choice_, to) ||
        KindOfPosition(choice_, from) != KindOfPosition(choice_, to)) {
        return false;
    }
    // A move onto its own position passes the checks above but counts as no change.
    if (from == to) {
        return false;
    }
    const std::uint8_t slot = choice_.PositionSlot[Index(from)];
    const bool mark = isNew_[Index(from)];
    // Each position between from and to takes the entry one step towards to, then the saved slot
    // and mark land at to. For example, from 3 to 6 moves entries 4, 5 and 6 to 3, 4 and 5, and
    // the old 3 to 6.
    const int step = from < to ? 1 : -1;
    for (int p = from; p != to; p += step) {
        choice_.PositionSlot[Index(p)] = choice_.PositionSlot[Index(p + step)];
        isNew_[Index(p)] = isNew_[Index(p + step)];
    }
    choice_.PositionSlot[Index(to)] = slot;
    isNew_[Index(to)] = mark;
    return true;
}

void AgencyChoiceEditor::BeginDrag(int position) {
    // Starting anywhere but on an agency position sets dragged_ to 0, which HoverOver and Release
    // treat as no drag.
    dragged_ = IsAgencyPosition(choice_, position) ? position : 0;
    hovered_ = dragged_;
}

void AgencyChoiceEditor::HoverOver(int position) {
    if (dragged_ != 0 && IsAgencyPosition(choice_, position) &&
        KindOfPosition(choice_, position) == KindOfPosition(choice_, dragged_)) {
        hovered_ = position;
    }
}

bool AgencyChoiceEditor::Release(int position) {
    if (dragged_ == 0) {
        return false;
    }
    // The release point counts as one last hover. A release over another kind, or off the grid
    // (0), keeps the last valid hover, and a drag that never left its start moves nothing.
    HoverOver(position);
    const bool moved = MovePosition(dragged_, hovered_);
    dragged_ = hovered_ = 0;
    return moved;
}

// A fresh choice is built, so choice_ still holds the old positions for each kind's first pass and
// for the old user marks.
void AgencyChoiceEditor::ApplyChecks(const AgencySlotChecks& checks) {
    AgencyChoice rebuilt;
    OneBased<bool, kPositionCount> marks;
    int next = 1;
    const auto place = [&](int slot, bool mark) {
        rebuilt.PositionSlot[Index(next)] = static_cast<std::uint8_t>(slot);
        marks[Index(next)] = mark;
        ++next;
    };
    rebuilt.KindEnd[0] = 0;
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        // placed keeps a slot that appears twice among a kind's old positions, or again in the
        // display-order pass, from taking a second position.
        std::vector<bool> placed(Index(kSlotCapacity) + 1, false);
        // The slots that had positions keep their order and colours.
        for (int p = choice_.KindEnd[Index(k - 1)] + 1; p <= choice_.KindEnd[Index(k)]; ++p) {
            const int slot = choice_.PositionSlot[Index(p)];
            if (checks.Checked(kind, slot) && !placed[Index(slot)]) {
                placed[Index(slot)] = true;
                place(slot, isNew_[Index(p)]);
            }
        }
        for (int n = 1; n <= KindSlotCount(kind); ++n) {
            const int slot = DisplayToInternal(kind, n);
            if (checks.Checked(kind, slot) && !placed[Index(slot)]) {
                placed[Index(slot)] = true;
                place(slot, true);
            }
        }
        rebuilt.KindEnd[Index(k)] = static_cast<std::uint8_t>(next - 1);
    }
    // The last kind end always covers every position.
    rebuilt.KindEnd[kKindCount] = kPositionCount;
    const int oldUsers = choice_.UserPositionCount();
    const int oldFirstUser = choice_.KindEnd[kAgencyKindCount] + 1;
    // The remaining positions, up to kPositionCount, get user numbers 1, 2 and so on. An old user
    // number keeps the mark of its old position, and higher numbers are new. For example, with
    // three old user positions starting at 98 and 95 agency positions now, users 1..3 take the
    // marks of 98..100 and users 4 and 5 are new.
    for (int user = 1; next <= kPositionCount; ++user) {
        const bool mark = user > oldUsers || isNew_[Index(oldFirstUser + user - 1)];
        place(user, mark);
    }
    choice_ = rebuilt;
    isNew_ = marks;
}

// Rows are 16 high from y = 5, and the columns split between x 224/225, 444/445 and 654/655. For
// example, (300, 37) is column 2, row (32 / 16) = 2, giving position 34 + 2 + 1 = 37. In column 3,
// rows beyond position kPositionCount give 0.
int AgencyGridPositionAt(int x, int y) {
    if (y < 5 || y > 548) {
        return 0;
    }
    int column = 0;
    if (x >= 10 && x <= 224) {
        column = 1;
    } else if (x > 224 && x < 445) {
        column = 2;
    } else if (x > 444 && x < 655) {
        column = 3;
    } else {
        return 0;
    }
    const int position = (column - 1) * 34 + (y - 5) / 16 + 1;
    return position <= kPositionCount ? position : 0;
}

} // namespace tessaret
