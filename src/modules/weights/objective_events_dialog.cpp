// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/objective_events_dialog.h"

#include "constraints/statement_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace tessaret {

// Keeps a reference to the live table for editing and a copy for Cancel. Entries are numbered
// 1..kEventEntryCount, and the first one carrying the designated code becomes the objective.
TObjectiveEventsDialog::TObjectiveEventsDialog(EventTable& table, StatementLimits limits,
                                               std::vector<std::string> climateAreas,
                                               IStatementEditing& editing)
    : table_(table), copy_(table), limits_(limits), climateAreas_(std::move(climateAreas)),
      editing_(editing) {
    Renumber();
    for (int e = 1; e <= kEventEntryCount; ++e) {
        if (IsDesignatedEvent(Entry(e).Record.Code)) {
            designated_ = e;
            break;
        }
    }
}

// display_ lists occupied entries in table order, and display position p is display_[p-1]. It must
// be rebuilt after any entry is filled or cleared, otherwise EventAt and Place read stale
// positions.
void TObjectiveEventsDialog::Renumber() {
    display_.clear();
    for (int e = 1; e <= kEventEntryCount; ++e) {
        if (IsOccupiedEvent(Entry(e).Record.Code)) {
            display_.push_back(e);
        }
    }
}

// Returns the lowest unoccupied entry, or 0 when the table is full. Callers check Count() first.
int TObjectiveEventsDialog::FirstFree() const {
    for (int e = 1; e <= kEventEntryCount; ++e) {
        if (!IsOccupiedEvent(Entry(e).Record.Code)) {
            return e;
        }
    }
    return 0;
}

// Each of the two columns gets half of the width minus 40: 10% for the number, at least 20. At the
// default 432, this is 392×0.1/2 = 19.6, so 20.
int TObjectiveEventsDialog::NumberWidth() const {
    return std::max(20, static_cast<int>(std::lround((clientWidth_ - 40) * 0.1 / 2)));
}

// At the default 432 the text share is 176.4, which rounds to 176, so the minimum of 180 applies.
int TObjectiveEventsDialog::TextWidth() const {
    return std::max(180, static_cast<int>(std::lround((clientWidth_ - 40) * 0.9 / 2)));
}

// Width covers two columns plus 20. Height is 52 for the top label plus 16 per row, with rows =
// ceil(Count/2). For example, 5 events give 3 rows and 100 pixels.
std::pair<int, int> TObjectiveEventsDialog::FieldSize() const {
    return {(NumberWidth() + TextWidth()) * 2 + 20, 16 * ((Count() + 1) / 2) + 52};
}

// Odd positions go in the left column at x=10 and even ones in the right column at n+t+25. The
// text starts 15 pixels after the number. For example, position 4 lands in row 1, right column, at
// y=68.
EventPlace TObjectiveEventsDialog::Place(int displayPosition) const {
    const int n = NumberWidth();
    const int t = TextWidth();
    const int row = (displayPosition - 1) / 2;
    const int x = (displayPosition - 1) % 2 == 0 ? 10 : n + t + 25;
    return {x, x + n + 15, 52 + 16 * row};
}

// The inverse of Place, returning the entry number rather than the position. With n=20, t=180, the
// point x=250, y=70 gives row 1, column 1, position 4. A point above 52, outside both columns, or
// past the last event gives 0.
int TObjectiveEventsDialog::EventAt(int x, int y) const {
    if (y < 52) {
        return 0;
    }
    const int n = NumberWidth();
    const int t = TextWidth();
    const int row = (y - 52) / 16;
    int column = -1;
    if (x >= 10 && x < n + t + 25) {
        column = 0;
    } else if (x >= n + t + 25 && x < (n + t) * 2 + 20) {
        column = 1;
    }
    const int position = row * 2 + column + 1;
    if (column < 0 || position > Count()) {
        return 0;
    }
    return display_[static_cast<std::size_t>(position - 1)];
}

// Entries are shown one lower, so entry 1 reads "00".
std::string TObjectiveEventsDialog::NumberText(int entry) {
    return fmt::format("{:02}", entry - 1);
}

std::string TObjectiveEventsDialog::EventText(int entry) const {
    const EventEntry& event = Entry(entry);
    const int type = UndesignatedType(event.Record.Code);
    // For composites, sorted components are joined by the operator. AND of entries 3 and 5 gives
    // "[02*04]", with the trailing operator replaced by ']'. A complement keeps its operator:
    // "[02^]". No components gives "[]".
    if (IsCompositeEvent(type)) {
        std::vector<int> components = EventComponents(event.Record);
        std::sort(components.begin(), components.end());
        const char op = type == kEventAnd ? '*' : (type == kEventOr ? '+' : '^');
        std::string text = "[";
        for (int c : components) {
            text += NumberText(c) + op;
        }
        if (type == kEventComplement) {
            return text + "]";
        }
        if (text.size() > 1) {
            text.back() = ']';
        } else {
            text += ']';
        }
        return text;
    }
    // The objective mark is removed before the equation text is built, then any trailing relation
    // mark and a leading 'P' are dropped. ".area," is inserted after the first T or P.
    ProbStatement record = event.Record;
    record.Code = static_cast<std::uint8_t>(type);
    std::string text = EquationText(record);
    const std::string mark = RelationMark(type);
    if (!mark.empty() && text.size() >= mark.size() &&
        text.compare(text.size() - mark.size(), mark.size(), mark) == 0) {
        text.resize(text.size() - mark.size());
    }
    if (!text.empty() && text[0] == 'P') {
        text.erase(0, 1);
    }
    std::string area = event.Area;
    for (char& c : area) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t letter = text.find_first_of("TP");
    if (letter != std::string::npos) {
        text.insert(letter + 1, "." + area + ",");
    }
    return text;
}

// Failed wins over designated, and designated wins over selected.
EventLook TObjectiveEventsDialog::Look(int entry) const {
    if (entry == failed_) {
        return EventLook::Failed;
    }
    if (entry == designated_) {
        return EventLook::Designated;
    }
    return entry == selected_ ? EventLook::Selected : EventLook::Normal;
}

std::string TObjectiveEventsDialog::TopLabel() const {
    if (designated_ == 0) {
        return kNoObjectiveText;
    }
    return "Max Prob" + EventText(designated_);
}

void TObjectiveEventsDialog::Select(int entry) {
    selected_ = entry;
}

// The first free entry is cleared and kept for a composite built next.
void TObjectiveEventsDialog::Reserve() {
    // With a full table both markers are 0, so a following shift- or ctrl-click only selects.
    if (Count() >= kEventEntryCount) {
        andMarker_ = 0;
        orMarker_ = 0;
        return;
    }
    // A positive marker means the entry is reserved and empty. Because it is cleared, FirstFree
    // would still return it.
    const int free = FirstFree();
    Entry(free) = EventEntry{};
    andMarker_ = free;
    orMarker_ = free;
}

// Positive marker: the first click on another entry, while something is selected, builds a
// two-part composite (selected, clicked) in the reserved entry. That composite becomes the
// selection, and the marker turns negative to mean "composite being extended". `other` is zeroed
// even when this returns early, so AND and OR cannot be mixed without a plain click. For example,
// plain-click 2 reserves 7; shift-click 4 makes 7 = AND(2,4) and the AND marker -7; shift-click 5
// adds 5 as component 3.
void TObjectiveEventsDialog::Combine(int entry, int type, int& marker, int& other) {
    other = 0;
    if (marker > 0) {
        if (entry == selected_ || selected_ == 0) {
            return;
        }
        const int composite = marker;
        EventEntry& event = Entry(composite);
        event = EventEntry{};
        event.Record.Code = static_cast<std::uint8_t>(type);
        SetEventComponent(event.Record, 1, static_cast<std::int8_t>(selected_));
        SetEventComponent(event.Record, 2, static_cast<std::int8_t>(entry));
        Renumber();
        selected_ = composite;
        marker = -composite;
        return;
    }
    // Negative marker: the clicked entry fills the first empty component unless it is the
    // composite itself or already a component. When every slot is full, the click does nothing.
    const int composite = -marker;
    if (entry == composite) {
        return;
    }
    ProbStatement& record = Entry(composite).Record;
    const std::vector<int> components = EventComponents(record);
    if (std::find(components.begin(), components.end(), entry) != components.end()) {
        return;
    }
    for (int k = 1; k <= kEventComponentCount; ++k) {
        if (EventComponent(record, k) == 0) {
            SetEventComponent(record, k, static_cast<std::int8_t>(entry));
            return;
        }
    }
}

void TObjectiveEventsDialog::Click(int entry, MouseButton button, bool shift, bool ctrl, bool alt) {
    if (entry == 0) {
        selected_ = 0;
        return;
    }
    // Any non-left button designates the entry. The previous objective loses its mark, the clicked
    // entry gains kObjectiveMark, and the selection and top alarm are cleared.
    if (button != MouseButton::Left) {
        if (designated_ != 0) {
            Entry(designated_).Record.Code =
                static_cast<std::uint8_t>(UndesignatedType(Entry(designated_).Record.Code));
        }
        selected_ = 0;
        designated_ = entry;
        ProbStatement& record = Entry(entry).Record;
        record.Code = static_cast<std::uint8_t>(UndesignatedType(record.Code) + kObjectiveMark);
        topAlarm_ = false;
        return;
    }
    // Clicks with two or more modifiers are ignored. A plain click, or a modifier whose marker is
    // 0, selects and reserves a fresh entry.
    const int keys = (shift ? 1 : 0) + (ctrl ? 1 : 0) + (alt ? 1 : 0);
    if (keys > 1) {
        return;
    }
    if (keys == 0 || (shift && andMarker_ == 0) || (ctrl && orMarker_ == 0)) {
        Select(entry);
        Reserve();
        return;
    }
    if (shift) {
        Combine(entry, kEventAnd, andMarker_, orMarker_);
    } else if (ctrl) {
        Combine(entry, kEventOr, orMarker_, andMarker_);
    } else if (Count() < kEventEntryCount) {
        const int free = FirstFree();
        EventEntry& event = Entry(free);
        event = EventEntry{};
        event.Record.Code = static_cast<std::uint8_t>(kEventComplement);
        SetEventComponent(event.Record, 1, static_cast<std::int8_t>(entry));
        Renumber();
        selected_ = free;
        andMarker_ = 0;
        orMarker_ = 0;
    }
}

void TObjectiveEventsDialog::New() {
    if (Count() >= kEventEntryCount) {
        return;
    }
    // A reserved entry may be the one filled here: it is no longer reserved.
    andMarker_ = 0;
    orMarker_ = 0;
    const int free = FirstFree();
    EventEntry& event = Entry(free);
    event = EventEntry{};
    ProbStatement record;
    std::string area;
    if (editing_.EditStatement(record, area, EditorMode::Event, limits_, climateAreas_)) {
        event.Record = record;
        event.Area = area;
        selected_ = 0;
    }
    Renumber();
}

void TObjectiveEventsDialog::Delete() {
    if (selected_ == 0) {
        return;
    }
    // The selection moves to the event now at the same display position, or to the last one. For
    // example, with display {1,3,6}, deleting 3 at position 1 leaves {1,6} and selects 6. An empty
    // table leaves no selection.
    const auto at = std::find(display_.begin(), display_.end(), selected_);
    const auto position = at - display_.begin();
    if (designated_ == selected_) {
        designated_ = 0;
    }
    Entry(selected_) = EventEntry{};
    // Any reserved entry or composite in progress is forgotten.
    andMarker_ = 0;
    orMarker_ = 0;
    Renumber();
    if (display_.empty()) {
        selected_ = 0;
    } else {
        selected_ = display_[std::min<std::size_t>(static_cast<std::size_t>(position),
                                                   display_.size() - 1)];
    }
}

void TObjectiveEventsDialog::ShowHelp(IMessageBox& box) const {
    box.Show("HelpMessageDlgLoc", "Selection Information",
             "Select:\tleft-click\rDesignate:\tright-click\r\rAND:\tshift-left-click\rOR:\t"
             "ctrl-left-click\rComplement:\talt-left-click",
             Symbol::Information, Buttons::OK);
}

// Checks the live table and never returns false: code 0 accepts. Code 3 flags the top label, and
// any other code selects and marks the failing entry before EValidityError carries the message.
bool TObjectiveEventsDialog::Ok() {
    const EventCheck check = CheckObjectiveEvents(table_);
    if (check.Code == 0) {
        return true;
    }
    if (check.Code == 3) {
        topAlarm_ = true;
    } else {
        selected_ = check.Number;
        failed_ = check.Number;
    }
    throw EValidityError(ValidityMessage(check));
}

} // namespace tessaret
