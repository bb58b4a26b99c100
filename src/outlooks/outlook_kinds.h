// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook kinds, their slots, the 100 constraint positions of an area and
// the agency choice that places kind slots at positions.
//
// API overview
//   OutlookKind                  the nine kinds, numbered 1..9 in catalogue order
//   KindFromNumber / KindNumber  int <-> OutlookKind
//   KindShortName / KindDescription / KindSlotCount / KindFileBase / FileBaseAt
//                                catalogue columns (FileBaseAt(0) is the placeholder)
//   KindLabelCode(kind, slot)    "YRLA 1m", "YRLA 3m", "oYRL 5d", ..., "User"
//   KindCanOccupyPositions       false for the two ensemble kinds
//   DisplayToInternal / InternalToDisplay / DisplayLabel
//                                display order and labels of a kind's slots
//   KindSlots, ConstraintSet     1-based arrays of 100 ProbStatement
//   AgencyChoice                 PositionSlot[1..100], KindEnd[0..9]; FactoryDefaults()
//   KindOfPosition               the kind owning a position
//   FillPositionsFromKind        copies a kind's slots (or the user statements) to its positions
#include "foundation/one_based.h"
#include "outlooks/prob_statement.h"

#include <array>
#include <cstdint>
#include <string>

namespace tessaret {

enum class OutlookKind : int {
    Yrla1To3Month = 1,
    OldYrla6To10Day = 2,
    Yrla6To10Day = 3,
    Yrla8To14Day = 4,
    YrlaEnsemble1Day = 5,
    YrlaEnsembleMultiDay = 6,
    Ec1Month = 7,
    Ec3Month = 8,
    UserStatements = 9,
};

inline constexpr int kKindCount = 9;
inline constexpr int kAgencyKindCount = 8;
inline constexpr int kPositionCount = 100;
inline constexpr int kSlotCapacity = 100;
// The user statements keep this many positions with the factory agency choice.
inline constexpr int kDefaultUserPositions = 9;

constexpr int KindNumber(OutlookKind kind) {
    return static_cast<int>(kind);
}
// Raises EBadCallIntErr for a number outside 1..9.
OutlookKind KindFromNumber(int number);

// Caption of the kind's page in the agency choice; empty for user statements.
const char* KindShortName(OutlookKind kind);
// Hint of that page; empty for user statements.
const char* KindDescription(OutlookKind kind);
// Fixed slot counts 56, 8, 4, 4, 36, 12, 3, 24; user statements have as many
// as the agency choice leaves (AgencyChoice::UserPositionCount), so 0 here.
int KindSlotCount(OutlookKind kind);
// "OTLKSETS", "OTLKN610", "OTLKP610", "OTLKN814", "OTLKNEN1", "OTLKNENX",
// "OTLKEC1", "OTLKEC3x", "OTLKUSER".
const char* KindFileBase(OutlookKind kind);
// The file-base table by index 0..9; index 0 holds the placeholder "xxxxxxxx".
const char* FileBaseAt(int index);

// The code that begins every constraint label of the kind: seven characters
// ("User" four); kind 1 depends on the slot (1-month for slots 1..4), the
// ensemble kinds carry their outlook number.
std::string KindLabelCode(OutlookKind kind, int internalSlot);

// The ensemble kinds are catalogued only: they never hold positions.
constexpr bool KindCanOccupyPositions(OutlookKind kind) {
    return kind != OutlookKind::YrlaEnsemble1Day && kind != OutlookKind::YrlaEnsembleMultiDay;
}

// The internal slot number of the n-th displayed slot (n = 1..slot count);
// InternalToDisplay is its inverse. Kinds without a display order (user
// statements) map n to n.
int DisplayToInternal(OutlookKind kind, int displayIndex);
int InternalToDisplay(OutlookKind kind, int internalSlot);
// "Otlk 01: lwr T", "Evnt 03: hig P", "Otlk 5d2 050 P", ...; empty for user statements.
std::string DisplayLabel(OutlookKind kind, int displayIndex);

// One kind's slots, internal order; the first KindSlotCount are used.
using KindSlots = OneBased<ProbStatement, kSlotCapacity>;
// The 100 constraint positions of the current area.
using ConstraintSet = OneBased<ProbStatement, kPositionCount>;

// Program-wide table placing kind slots at constraint positions: kind k owns
// positions KindEnd[k-1]+1 .. KindEnd[k]; PositionSlot gives the internal
// slot number at each position (1, 2, 3, ... for the user positions).
struct AgencyChoice {
    OneBased<std::uint8_t, kPositionCount> PositionSlot;
    std::array<std::uint8_t, kKindCount + 1> KindEnd{};

    // Kinds 1, 3, 4, 7 and 8 in full, 9 user positions.
    static AgencyChoice FactoryDefaults();

    int FirstPosition(OutlookKind kind) const { return KindEnd[KindNumber(kind) - 1] + 1; }
    int LastPosition(OutlookKind kind) const { return KindEnd[KindNumber(kind)]; }
    int PositionCount(OutlookKind kind) const {
        return LastPosition(kind) - FirstPosition(kind) + 1;
    }
    int UserPositionCount() const { return kPositionCount - KindEnd[kAgencyKindCount]; }

    // The tables can be used as they are: KindEnd runs from 0 to 100 without
    // decreasing, no kind holds more positions than it has slots, the ensemble
    // kinds hold none, and every position names a slot its kind has, once
    // (user positions 1, 2, 3, ...). Readers of stored choices check this.
    bool IsConsistent() const;

    friend bool operator==(const AgencyChoice&, const AgencyChoice&) = default;
};

// The kind k with KindEnd[k-1] < position <= KindEnd[k], searching upward
// from kind 1. Raises EBadCallIntErr for a position outside 1..100 and
// EInternalError when the table has no kind for it.
OutlookKind KindOfPosition(const AgencyChoice& choice, int position);

// For every position p of the kind: positions[p] = slots[PositionSlot[p]],
// whole records. For user statements `slots` holds the user statements by
// number.
void FillPositionsFromKind(ConstraintSet& positions, const AgencyChoice& choice, OutlookKind kind,
                           const KindSlots& slots);

} // namespace tessaret
