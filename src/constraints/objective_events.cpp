// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/objective_events.h"

#include "constraints/statement_texts.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>

namespace tessaret {

namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// `first` receives the lowest designated entry, or 0 when there is none.
int CountDesignated(const EventTable& table, int& first) {
    int count = 0;
    first = 0;
    for (int e = 1; e <= kEventEntryCount; ++e) {
        if (IsDesignatedEvent(table[e].Record.Code)) {
            if (count == 0) {
                first = e;
            }
            ++count;
        }
    }
    return count;
}

// Any nonzero `pos` from ValSmallint is treated as a format error, whatever position it reports.
int ReadEventNumber(std::string_view field) {
    int pos = 0;
    const std::int16_t v = ValSmallint(field, pos);
    if (pos != 0) {
        throw ESgnfDgtsErr("Invalid String Format");
    }
    return v;
}

} // namespace

// Component bytes outside 1..100 are skipped. Repeated values are kept.
std::vector<int> EventComponents(const ProbStatement& record) {
    std::vector<int> components;
    for (int k = 1; k <= kEventComponentCount; ++k) {
        const int c = EventComponent(record, k);
        if (c >= 1 && c <= kEventEntryCount) {
            components.push_back(c);
        }
    }
    return components;
}

// A breadth-first walk: Entries serves both as the queue and as the visited list. It stops after
// the first entry that sets a nonzero code. Only circles returning to `start` are detected.
// Example: 5 = composite of 7 and 9, 7 a period event, 9 = composite of 5, gives Entries {5, 7, 9}
// and code 2.
HierarchyResult ExpandHierarchy(const EventTable& table, int start) {
    HierarchyResult r;
    if (start < 1 || start > kEventEntryCount) {
        r.Code = 1;
        return r;
    }
    r.Entries.push_back(start);
    // The bound is re-read on each pass because entries are appended during the loop.
    for (std::size_t i = 0; i < r.Entries.size() && r.Code == 0; ++i) {
        const int type = table[static_cast<std::size_t>(r.Entries[i])].Record.Code;
        if (IsPeriodEvent(type)) {
            continue;
        }
        if (!IsCompositeEvent(type)) {
            r.Code = 1;
            continue;
        }
        for (int c : EventComponents(table[static_cast<std::size_t>(r.Entries[i])].Record)) {
            if (c == start) {
                r.Code = 2;
            } else if (!IsOccupiedEvent(table[static_cast<std::size_t>(c)].Record.Code)) {
                r.Code = 1;
            } else if (!Contains(r.Entries, c)) {
                r.Entries.push_back(c);
            }
        }
    }
    return r;
}

// Every composite entry is checked, not only those under the designated event, so a faulty
// unreachable composite fails too. Each composite is expanded from itself, so a circle through any
// composite is reported as code 2 at an entry on it, unless an earlier entry fails first.
EventCheck CheckObjectiveEvents(const EventTable& table) {
    int first = 0;
    const int designated = CountDesignated(table, first);
    if (designated != 1) {
        return {3, designated};
    }
    for (int s = 1; s <= kEventEntryCount; ++s) {
        const ProbStatement& record = table[s].Record;
        if (!IsCompositeEvent(record.Code)) {
            continue;
        }
        const HierarchyResult h = ExpandHierarchy(table, s);
        if (!h.Valid()) {
            return {h.Code, s};
        }
        const auto count = static_cast<int>(EventComponents(record).size());
        // IsCompositeEvent limits the undesignated type to the and, or and complement types, so
        // the default branch is reached only for complements.
        switch (UndesignatedType(record.Code)) {
        case kEventAnd:
            if (count < 2) {
                return {4, s};
            }
            break;
        case kEventOr:
            if (count < 2) {
                return {5, s};
            }
            break;
        default: // complement
            if (count != 1) {
                return {6, s};
            }
            break;
        }
    }
    return {0, 0};
}

// Only code 3 uses Number in its text; code 0 and unknown codes give the empty string.
std::string ValidityMessage(const EventCheck& check) {
    switch (check.Code) {
    case 1:
        return "A component defining event does not exist!";
    case 2:
        return "Circular definitions are not allowed!";
    case 3:
        return fmt::format("{} objective function(s) defined!", check.Number);
    case 4:
        return "More than one defining events required for an intersection!";
    case 5:
        return "More than one defining events required for a union!";
    case 6:
        return "Only one defining event possible for a complement!";
    default:
        return {};
    }
}

std::optional<std::vector<int>> ObjectiveEvaluationOrder(const EventTable& table,
                                                         IMessageBox* box) {
    int top = 0;
    if (CountDesignated(table, top) != 1) {
        return std::nullopt;
    }
    const HierarchyResult h = ExpandHierarchy(table, top);
    if (!h.Valid()) {
        return std::nullopt;
    }
    // Period events need nothing below them; a composite is placed once all
    // of its components are. A circle that does not pass through the top
    // event is not seen by the expansion from the top; it shows here as a
    // pass that places nothing, and the order fails instead of looping.
    std::vector<int> periods;
    std::vector<int> composites;
    for (int e : h.Entries) {
        if (IsPeriodEvent(table[static_cast<std::size_t>(e)].Record.Code)) {
            periods.push_back(e);
        }
    }
    const auto isPlaced = [&](int e) { return Contains(periods, e) || Contains(composites, e); };
    // Each pass places every composite whose components are all placed. Example: 1 = AND(2, 3), 2
    // = OR(3, 4), with 3 and 4 period events: pass 1 places 2, pass 2 places 1, and the result is
    // {1, 2, 3, 4}.
    while (periods.size() + composites.size() < h.Entries.size()) {
        bool progress = false;
        for (int e : h.Entries) {
            if (isPlaced(e)) {
                continue;
            }
            const std::vector<int> components =
                EventComponents(table[static_cast<std::size_t>(e)].Record);
            if (std::all_of(components.begin(), components.end(), isPlaced)) {
                composites.push_back(e);
                progress = true;
            }
        }
        if (!progress) {
            return std::nullopt;
        }
    }
    // The top event first and every composite before its components; the
    // period events close the list in the order they were reached.
    std::vector<int> placed(composites.rbegin(), composites.rend());
    placed.insert(placed.end(), periods.begin(), periods.end());
    // Every other reachable composite lies below the top, so the top can only be placed last among
    // the composites. A period-event top gives just {top}. This branch fires only if that ordering
    // breaks.
    if (placed.front() != top) {
        if (box != nullptr) {
            box->Show("InternalErrorMessageDlgLoc", "Internal Error",
                      "Mismatch on top event in hierarchy", Symbol::StopHand, Buttons::OK);
        }
        return std::nullopt;
    }
    return placed;
}

std::string EventLine(const ProbStatement& record, std::string_view area) {
    // Column positions shift by 2 or 3 for each digit beyond 3, in step with the statement line
    // the columns are cut from.
    const int s = Digits() - 3;
    const bool designated = record.Code > kObjectiveMark;
    const int type = UndesignatedType(record.Code);
    CutText t(kStatementLineLength);
    if (IsCompositeEvent(record.Code)) {
        t += designated ? "*c " : " c ";
        t += fmt::format("{:02d}", type);
        for (int k = 1; k <= kEventComponentCount; ++k) {
            // Bytes that name no entry are written as "no component" so that
            // the line keeps its columns.
            const int c = EventComponent(record, k);
            t += " ";
            // Entries are written zero-based: entry 5 appears as "04", and a byte naming no entry
            // appears as "-1". ParseEventLine adds 1 back.
            t += fmt::format("{:02d}", c >= 1 && c <= kEventEntryCount ? c - 1 : -1);
        }
        return t.str();
    }
    ProbStatement statement = record;
    if (type < 0 || type > 20) {
        // A free entry with a type no event has: written as the empty entry.
        statement = ProbStatement{};
    }
    // The mark is removed before formatting; designation shows only as the leading "*", which an
    // empty entry never receives.
    statement.Code = static_cast<std::uint8_t>(UndesignatedType(statement.Code));
    const std::string line = StatementLine(1, statement, "xxx", 1);
    t += designated && statement.Code != 0 ? "*" : " ";
    t += fmt::format("{:02d}", statement.Code);
    t += ") ";
    // Only two column ranges of the statement line are kept. The event's own area is appended at
    // the end, not taken from the line.
    t += Columns(line, 10, static_cast<std::size_t>(44 + 2 * s));
    t += " ";
    t += Columns(line, static_cast<std::size_t>(55 + 3 * s), static_cast<std::size_t>(64 + 3 * s));
    t += ") ";
    t += area;
    return t.str();
}

ParsedEventLine ParseEventLine(std::string_view text) {
    const int d = Digits();
    const int s = d - 3;
    const auto col = [&](int first, int last) {
        return Columns(text, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
    };
    ParsedEventLine r;
    int type = 0;
    // Composite lines carry the mark in column 1 and 'c' in column 2. The type follows in columns
    // 3..5, and component k in columns 3k+3..3k+5.
    if (col(2, 2) == "c") {
        type = ReadEventNumber(col(3, 5));
        if (type < kEventAnd || type > kEventComplement) {
            throw ESgnfDgtsErr("String format corrupt (event type)!");
        }
        for (int k = 1; k <= kEventComponentCount; ++k) {
            // A written -1 reads back as 0, meaning no component; values 0..100 are accepted.
            const int c = ReadEventNumber(col(3 * k + 3, 3 * k + 5)) + 1;
            if (c < 0 || c > kEventEntryCount) {
                throw ESgnfDgtsErr("String format corrupt (event component)!");
            }
            SetEventComponent(r.Record, k, static_cast<std::int8_t>(c));
        }
    } else {
        type = ReadEventNumber(col(2, 3));
        if (type < 0 || type > 20) {
            throw ESgnfDgtsErr("String format corrupt (event type)!");
        }
        // The nine-character prefix puts the text copied from column 6 back at column 10, where
        // EventLine cut it. This rebuilds a line that ParseStatementLine can read.
        std::string line = " 01) Prob";
        line += col(6, 41 + 2 * s);
        line += "< ";
        line += type == kEventTemperature || type == kEventPrecipitation ? " " : "u";
        line += FixedToStr(0, d, d + 2);
        line += " ";
        line += col(42 + 2 * s, 51 + 2 * s);
        line += "; xxx#01)";
        r.Record = ParseStatementLine(line).Statement;
        // The area sits after the two cut ranges and the ") " that follows them, in columns
        // 54+2s..56+2s.
        r.Area = std::string(Trim(col(54 + 2 * s, 56 + 2 * s)));
    }
    if (type == 0) {
        // Type 00 is a free entry whatever else the line holds (a designation
        // mark included): it reads as the empty entry that is written for it.
        return ParsedEventLine{};
    }
    // The mark in column 1 restores kObjectiveMark that EventLine removed before writing.
    r.Record.Code = static_cast<std::uint8_t>(type + (col(1, 1) == "*" ? kObjectiveMark : 0));
    return r;
}

EventTable ReadObjectiveEvents(const std::filesystem::path& dir) {
    EventTable table;
    const std::filesystem::path path = StudyFile(dir, kObjectiveEventsFileName);
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content) {
        return table;
    }
    const std::vector<std::string> lines = SplitLines(*content);
    // Line e holds entry e; lines past the hundredth are ignored.
    for (int e = 1; e <= kEventEntryCount; ++e) {
        const auto i = static_cast<std::size_t>(e - 1);
        if (i >= lines.size()) {
            throw EFileError(
                fmt::format("{}, line {}: unexpected end of file ({} event lines needed)",
                            path.filename().string(), e, kEventEntryCount));
        }
        try {
            const ParsedEventLine parsed = ParseEventLine(lines[i]);
            table[e] = EventEntry{parsed.Record, parsed.Area};
        } catch (const std::exception& ex) {
            throw EFileError(
                fmt::format("{}, line {}: {}", path.filename().string(), e, ex.what()));
        }
    }
    return table;
}

void WriteObjectiveEvents(const std::filesystem::path& dir, const EventTable& table) {
    CrlfText text;
    // Writes all 100 entries in table order, so line e holds entry e, as ReadObjectiveEvents
    // expects.
    for (const EventEntry& entry : table) {
        text.Line(EventLine(entry.Record, entry.Area));
    }
    text.CommitTo(StudyFile(dir, kObjectiveEventsFileName));
}

void ObjectiveEventsStore::Load(const std::filesystem::path& dir) {
    Table = ReadObjectiveEvents(dir);
    // With no file, both copies are the empty table, so Changed() is false until an edit.
    saved_ = Table;
}

bool ObjectiveEventsStore::SaveIfChanged(const std::filesystem::path& dir) {
    if (!Changed()) {
        return false;
    }
    WriteObjectiveEvents(dir, Table);
    // The copy is retaken only after the write returns; if WriteObjectiveEvents throws, Changed()
    // stays true and a later call writes again.
    saved_ = Table;
    return true;
}

} // namespace tessaret
