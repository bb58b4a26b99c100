// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objective-function events of the linear-programming methods: the table
// of 100 events, its validity rules, the event line and LINPUSER.$$$.
//
// API overview
//   EventEntry, EventTable        100 entries (record + area name); entry e is shown as event e-1
//   IsOccupiedEvent / IsDesignatedEvent / IsCompositeEvent / IsPeriodEvent / UndesignatedType
//   EventComponents(record)       the component entries 1..100 of a composite, in byte order
//   ExpandHierarchy(table, start) reachable entries (start first) and code 0 / 1 / 2
//   CheckObjectiveEvents(table)   result code 0..6 and its number
//   ValidityMessage(check)        the message of a failed check; EValidityError carries it
//   ObjectiveEvaluationOrder(table[, box])
//                                 designated event first, every composite before its components
//   EventLine(record, area)       the 88-character event line; ParseEventLine reads it back
//   ReadObjectiveEvents(dir) / WriteObjectiveEvents(dir, table)   "LINPUSER.$$$"
//   ObjectiveEventsStore          the table with the copy taken at load or save (change detection)
#include "foundation/interaction.h"
#include "foundation/one_based.h"
#include "outlooks/prob_statement.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

inline constexpr int kEventEntryCount = 100;
inline constexpr const char* kObjectiveEventsFileName = "LINPUSER.$$$";

struct EventEntry {
    ProbStatement Record;
    std::string Area; // climate area of a period event; empty for composite and empty entries
    friend bool operator==(const EventEntry&, const EventEntry&) = default;
};

using EventTable = OneBased<EventEntry, kEventEntryCount>;

// Occupied: 1, 11, 21..23 and the same + 100; anything else is a free entry.
constexpr bool IsOccupiedEvent(int code) {
    const int t = code > kObjectiveMark ? code - kObjectiveMark : code;
    return t == kEventTemperature || t == kEventPrecipitation ||
           (t >= kEventAnd && t <= kEventComplement);
}
constexpr bool IsDesignatedEvent(int code) {
    return code > kObjectiveMark && IsOccupiedEvent(code);
}
constexpr bool IsCompositeEvent(int code) {
    return (code >= kEventAnd && code <= kEventComplement) ||
           (code >= kEventAnd + kObjectiveMark && code <= kEventComplement + kObjectiveMark);
}
constexpr bool IsPeriodEvent(int code) {
    return code == kEventTemperature || code == kEventPrecipitation ||
           code == kEventTemperature + kObjectiveMark ||
           code == kEventPrecipitation + kObjectiveMark;
}
// The type without the designation (101 gives 1); other codes unchanged.
constexpr int UndesignatedType(int code) {
    return code > kObjectiveMark ? code - kObjectiveMark : code;
}

// The component entries of a composite: its component bytes with a value in
// 1..100, in byte order (other values are no component).
std::vector<int> EventComponents(const ProbStatement& record);

struct HierarchyResult {
    std::vector<int> Entries; // start first
    int Code = 0;             // 0 valid, 1 a component does not exist, 2 circular
    bool Valid() const { return Code == 0; }
};

HierarchyResult ExpandHierarchy(const EventTable& table, int start);

struct EventCheck {
    int Code = 0;   // 0 valid .. 6
    int Number = 0; // code 3: designated count; codes 1, 2, 4, 5, 6: failing entry
};

EventCheck CheckObjectiveEvents(const EventTable& table);

// The message of a failed check; empty for code 0.
std::string ValidityMessage(const EventCheck& check);

// A failed validity check, as the event dialog reports it.
class EValidityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Entry numbers in evaluation order, or nullopt when not exactly one event is
// designated or its hierarchy is invalid (a circle below the designated event
// included). "Mismatch on top event in hierarchy" goes to `box` when given.
std::optional<std::vector<int>> ObjectiveEvaluationOrder(const EventTable& table,
                                                         IMessageBox* box = nullptr);

std::string EventLine(const ProbStatement& record, std::string_view area);

struct ParsedEventLine {
    ProbStatement Record;
    std::string Area;
};

// Raises the statement-line errors (ESgnfDgtsErr, ETooManyDgtsErr,
// ERangeError); a type or component outside what an event can hold raises
// ESgnfDgtsErr too.
ParsedEventLine ParseEventLine(std::string_view text);

// An empty table when the file does not exist or cannot be opened. A file
// with fewer than 100 lines or a line that does not parse raises EFileError
// naming the file and the line; nothing is returned then.
EventTable ReadObjectiveEvents(const std::filesystem::path& dir);
// 100 event lines, empty entries included; EFileError on failure.
void WriteObjectiveEvents(const std::filesystem::path& dir, const EventTable& table);

// The weights module's event table with the copy taken at the last load or
// save; the file is written only when some entry differs from that copy.
class ObjectiveEventsStore {
public:
    EventTable Table;

    void Load(const std::filesystem::path& dir);
    bool Changed() const { return !(Table == saved_); }
    // Writes LINPUSER.$$$ and retakes the copy when the table changed;
    // returns whether it wrote.
    bool SaveIfChanged(const std::filesystem::path& dir);

private:
    EventTable saved_;
};

} // namespace tessaret
