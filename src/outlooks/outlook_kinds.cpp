// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlooks/outlook_kinds.h"

#include "foundation/errors.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

// One catalogue row: the kind's page caption and hint, its fixed slot count (0 for user
// statements, whose count comes from the agency choice), and the base of its file name.
struct KindEntry {
    const char* shortName;
    const char* description;
    int slotCount;
    const char* fileBase;
};

// Row i describes kind number i+1, so the rows must stay in the order of the OutlookKind
// enumerators.
constexpr KindEntry kCatalogue[kKindCount] = {
    {"YRLA 1-3m", "YRLA 1- & 13 3-month T & P probabilities", 56, "OTLKSETS"},
    {"old YRLA 6-10d", "old YRLA 6-10 day most-probable T & P events", 8, "OTLKN610"},
    {"YRLA 6-10d", "YRLA 6-10 day T & P probabilities", 4, "OTLKP610"},
    {"YRLA 8-14d", "YRLA 8-14 day (2nd week) T & P probabilities", 4, "OTLKN814"},
    {"YRLA Ens 1d", "YRLA multiple 1-day ensemble P probabilities", 36, "OTLKNEN1"},
    {"YRLA Ens Ex", "YRLA multiple-period ensemble P probabilities", 12, "OTLKNENX"},
    {"Env Can 1m", "EC 1-month most-probable T event", 3, "OTLKEC1"},
    {"Env Can 3m", "EC 4 3-month most-probable T & P events", 24, "OTLKEC3x"},
    {"", "", 0, "OTLKUSER"},
};

// The row is found by kind number minus one, with no range check, so `kind` must be one of the
// nine enumerators.
const KindEntry& Entry(OutlookKind kind) {
    return kCatalogue[static_cast<std::size_t>(KindNumber(kind) - 1)];
}

[[noreturn]] void BadCall() {
    throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
}

// For user statements the slot count is 0, so only the 1..kSlotCapacity limit applies; for other
// kinds n must lie within 1..slot count.
void CheckDisplayIndex(OutlookKind kind, int n) {
    const int count = KindSlotCount(kind);
    if (n < 1 || (count > 0 && n > count) || n > kSlotCapacity) {
        BadCall();
    }
}

// Probability kinds list the slots of an outlook as lower P, upper P, lower T,
// upper T but show temperature first.
constexpr int kTemperatureFirst[4] = {3, 4, 1, 2};
// Indexed by display position within an outlook: temperature first, then precipitation.
constexpr const char* kTercileLabels[4] = {"lwr T", "upr T", "lwr P", "upr P"};
constexpr int kOld610Map[8] = {4, 5, 6, 7, 8, 1, 2, 3};
constexpr const char* kOld610Labels[8] = {"Evnt 01: vlo T", "Evnt 02: low T", "Evnt 03: nor T",
                                          "Evnt 04: hig T", "Evnt 05: vhi T", "Evnt 01: low P",
                                          "Evnt 02: nor P", "Evnt 03: hig P"};
constexpr const char* kThresholds[4] = {"010 P", "025 P", "050 P", "100 P"};
constexpr const char* kEnsemblePeriods[3] = {"5d1", "5d2", "7d2"};
constexpr const char* kThreeWay[6] = {"low T", "nor T", "hig T", "low P", "nor P", "hig P"};

} // namespace

OutlookKind KindFromNumber(int number) {
    if (number < 1 || number > kKindCount) {
        BadCall();
    }
    return static_cast<OutlookKind>(number);
}

const char* KindShortName(OutlookKind kind) {
    return Entry(kind).shortName;
}
const char* KindDescription(OutlookKind kind) {
    return Entry(kind).description;
}
int KindSlotCount(OutlookKind kind) {
    return Entry(kind).slotCount;
}
const char* KindFileBase(OutlookKind kind) {
    return Entry(kind).fileBase;
}

// Index 0 gives the placeholder; every other index goes through KindFromNumber, so anything
// outside 0..9 throws EBadCallIntErr.
const char* FileBaseAt(int index) {
    if (index == 0) {
        return "xxxxxxxx";
    }
    return KindFileBase(KindFromNumber(index));
}

std::string KindLabelCode(OutlookKind kind, int internalSlot) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        // Slots 1..4 form the first outlook, which is the 1-month one; every later group of four
        // is 3-month.
        return internalSlot <= 4 ? "YRLA 1m" : "YRLA 3m";
    case OutlookKind::OldYrla6To10Day:
        return "oYRL 5d";
    case OutlookKind::Yrla6To10Day:
        return "YRLA 5d";
    case OutlookKind::Yrla8To14Day:
        return "YRLA w2";
    case OutlookKind::YrlaEnsemble1Day:
        // Four slots per outlook: internal slot 5 gives (5-1)/4+1 = 2, so "YRLA d2".
        return fmt::format("YRLA d{}", (internalSlot - 1) / 4 + 1);
    case OutlookKind::YrlaEnsembleMultiDay:
        return fmt::format("YRLA x{}", (internalSlot - 1) / 4 + 1);
    case OutlookKind::Ec1Month:
        return "EnCa 1m";
    case OutlookKind::Ec3Month:
        return "EnCa 3m";
    case OutlookKind::UserStatements:
        return "User";
    }
    return "";
}

int DisplayToInternal(OutlookKind kind, int n) {
    CheckDisplayIndex(kind, n);
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        // Each outlook is a group of four, reordered within the group: n = 6 gives 4*1 +
        // kTemperatureFirst[1] = 8, the upper T of outlook 2.
        return 4 * ((n - 1) / 4) + kTemperatureFirst[(n - 1) % 4];
    case OutlookKind::OldYrla6To10Day:
        return kOld610Map[n - 1];
    case OutlookKind::Yrla6To10Day:
    case OutlookKind::Yrla8To14Day:
        return kTemperatureFirst[n - 1];
    default:
        return n;
    }
}

// A linear search over DisplayToInternal. User statements have slot count 0, so the loop does not
// run and the slot is returned unchanged; a slot that no display index maps to is also returned as
// is.
int InternalToDisplay(OutlookKind kind, int slot) {
    CheckDisplayIndex(kind, slot);
    const int count = KindSlotCount(kind);
    for (int n = 1; n <= count; ++n) {
        if (DisplayToInternal(kind, n) == slot) {
            return n;
        }
    }
    return slot;
}

std::string DisplayLabel(OutlookKind kind, int n) {
    CheckDisplayIndex(kind, n);
    const int i = n - 1;
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        // Display index 6 gives i = 5, so "Otlk 02: upr T".
        return fmt::format("Otlk {:02d}: {}", i / 4 + 1, kTercileLabels[i % 4]);
    case OutlookKind::OldYrla6To10Day:
        return kOld610Labels[i];
    case OutlookKind::Yrla6To10Day:
    case OutlookKind::Yrla8To14Day:
        return fmt::format("Otlk 01: {}", kTercileLabels[i]);
    case OutlookKind::YrlaEnsemble1Day:
        return fmt::format("Otlk {:02d}: {}", i / 4 + 1, kThresholds[i % 4]);
    case OutlookKind::YrlaEnsembleMultiDay:
        // Display index 6 gives i = 5, period "5d2" and threshold "025 P".
        return fmt::format("Otlk {} {}", kEnsemblePeriods[i / 4], kThresholds[i % 4]);
    case OutlookKind::Ec1Month:
        return fmt::format("Evnt 01: {}", kThreeWay[i]);
    case OutlookKind::Ec3Month:
        // Six events per outlook: display index 8 gives i = 7, so "Evnt 02: nor T".
        return fmt::format("Evnt {:02d}: {}", i / 6 + 1, kThreeWay[i % 6]);
    case OutlookKind::UserStatements:
        return "";
    }
    return "";
}

AgencyChoice AgencyChoice::FactoryDefaults() {
    AgencyChoice c;
    // Cumulative ends: kind 1 holds 56, kinds 2, 5 and 6 hold none, kinds 3 and 4 hold 4 each,
    // kind 7 holds 3, kind 8 holds 24 and the user statements hold the last 9, reaching 100.
    c.KindEnd = {0, 56, 56, 60, 64, 64, 64, 67, 91, 100};
    int p = 1;
    // Positions are filled in the same kind order as KindEnd, so p must end at 101; the loops
    // below must stay in step with that table.
    for (int n = 1; n <= 56; ++n) {
        c.PositionSlot[p++] =
            static_cast<std::uint8_t>(DisplayToInternal(OutlookKind::Yrla1To3Month, n));
    }
    for (OutlookKind k : {OutlookKind::Yrla6To10Day, OutlookKind::Yrla8To14Day}) {
        for (int n = 1; n <= 4; ++n) {
            c.PositionSlot[p++] = static_cast<std::uint8_t>(DisplayToInternal(k, n));
        }
    }
    // Kinds 7 and 8 and the user positions have no display reordering and take their slots in
    // order.
    for (int n = 1; n <= 3; ++n) {
        c.PositionSlot[p++] = static_cast<std::uint8_t>(n);
    }
    for (int n = 1; n <= 24; ++n) {
        c.PositionSlot[p++] = static_cast<std::uint8_t>(n);
    }
    for (int n = 1; n <= kDefaultUserPositions; ++n) {
        c.PositionSlot[p++] = static_cast<std::uint8_t>(n);
    }
    return c;
}

bool AgencyChoice::IsConsistent() const {
    if (KindEnd[0] != 0 || KindEnd[kKindCount] != kPositionCount) {
        return false;
    }
    for (int k = 1; k <= kKindCount; ++k) {
        if (KindEnd[k] < KindEnd[k - 1]) {
            return false;
        }
        const OutlookKind kind = KindFromNumber(k);
        const int held = KindEnd[k] - KindEnd[k - 1];
        // User positions are not checked against a slot count; they must simply number 1, 2, 3,
        // ... within their range.
        if (kind == OutlookKind::UserStatements) {
            for (int p = KindEnd[k - 1] + 1; p <= KindEnd[k]; ++p) {
                if (PositionSlot[p] != p - KindEnd[k - 1]) {
                    return false;
                }
            }
            continue;
        }
        if (!KindCanOccupyPositions(kind) && held > 0) {
            return false;
        }
        if (held > KindSlotCount(kind)) {
            return false;
        }
        // Marks the slots already used by this kind so that the same slot cannot appear at two
        // positions.
        std::array<bool, kSlotCapacity + 1> placed{};
        for (int p = KindEnd[k - 1] + 1; p <= KindEnd[k]; ++p) {
            const int slot = PositionSlot[p];
            if (slot < 1 || slot > KindSlotCount(kind) || placed[static_cast<std::size_t>(slot)]) {
                return false;
            }
            placed[static_cast<std::size_t>(slot)] = true;
        }
    }
    return true;
}

// A kind with no positions has equal ends and never matches, so a position always goes to the
// first kind whose range holds it. The throw below can only happen when the table fails
// IsConsistent.
OutlookKind KindOfPosition(const AgencyChoice& choice, int position) {
    if (position < 1 || position > kPositionCount) {
        BadCall();
    }
    for (int k = 1; k <= kKindCount; ++k) {
        if (choice.KindEnd[k - 1] < position && position <= choice.KindEnd[k]) {
            return KindFromNumber(k);
        }
    }
    throw EInternalError(
        fmt::format("Internal Error: no outlook kind holds position {}", position));
}

void FillPositionsFromKind(ConstraintSet& positions, const AgencyChoice& choice, OutlookKind kind,
                           const KindSlots& slots) {
    // When the kind holds no positions, first is greater than last and nothing is copied; last is
    // also clamped to 100 so that a bad KindEnd cannot index past the positions.
    const int first = choice.KindEnd[KindNumber(kind) - 1] + 1;
    const int last = std::min<int>(choice.KindEnd[KindNumber(kind)], kPositionCount);
    for (int p = first; p <= last; ++p) {
        positions[p] = slots[choice.PositionSlot[p]];
    }
}

} // namespace tessaret
