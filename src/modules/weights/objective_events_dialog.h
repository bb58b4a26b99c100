// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objective-function events dialog (TObjectiveFunctionEventsDlg) without
// its widgets: it edits the live event table, combines events by mouse
// clicks, designates the objective and accepts only a valid table.
//
// API overview
//   TObjectiveEventsDialog(table, limits, climateAreas, editing)   takes a copy for Cancel
//   Layout         NumberWidth / TextWidth (client width), FieldSize, EventPlace(display
//                  position), EventAt(x, y) -> entry (0 none)
//   Drawing        Display() (occupied entries in table order), NumberText(entry),
//                  EventText(entry), Look(entry) (Black, Selected blue, Designated red,
//                  Failed white on red), TopLabel() and TopLabelAlarm()
//   Mouse          Click(entry, button, shift, ctrl, alt)
//   Buttons        New() (statement editor in event mode), Delete(), ShowHelp(box),
//                  Ok() (true, or EValidityError with the failing event highlighted),
//                  Cancel() (the table as it was at opening)
#include "constraints/objective_events.h"
#include "foundation/interaction.h"
#include "modules/common/statement_editor.h"
#include "modules/common/statement_limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaret {

enum class MouseButton : std::uint8_t { Left, Right, Middle };
enum class EventLook : std::uint8_t { Normal, Selected, Designated, Failed };

struct EventPlace {
    int NumberX = 0;
    int TextX = 0;
    int Y = 0;
};

class TObjectiveEventsDialog {
public:
    static constexpr const char* kCaption = "Define LP Objective Function Events";
    static constexpr const char* kNoObjectiveText =
        "No event selected to define objective function.";

    TObjectiveEventsDialog(EventTable& table, StatementLimits limits,
                           std::vector<std::string> climateAreas, IStatementEditing& editing);

    // Layout for a client width; recomputed on every resize.
    void Resize(int clientWidth) { clientWidth_ = clientWidth; }
    int NumberWidth() const;
    int TextWidth() const;
    std::pair<int, int> FieldSize() const;
    EventPlace Place(int displayPosition) const;
    int EventAt(int x, int y) const;

    const std::vector<int>& Display() const { return display_; }
    int Count() const { return static_cast<int>(display_.size()); }
    static std::string NumberText(int entry);
    std::string EventText(int entry) const;
    EventLook Look(int entry) const;
    std::string TopLabel() const;
    bool TopLabelAlarm() const { return topAlarm_; }
    int Selected() const { return selected_; }
    int Designated() const { return designated_; }
    int AndMarker() const { return andMarker_; }
    int OrMarker() const { return orMarker_; }
    // The next repaint draws a failed event normally again.
    void Repainted() { failed_ = 0; }

    void Click(int entry, MouseButton button, bool shift, bool ctrl, bool alt);
    void New();
    void Delete();
    void ShowHelp(IMessageBox& box) const;
    bool Ok();
    void Cancel() { table_ = copy_; }

private:
    EventEntry& Entry(int e) { return table_[static_cast<std::size_t>(e)]; }
    const EventEntry& Entry(int e) const { return table_[static_cast<std::size_t>(e)]; }
    void Renumber();
    int FirstFree() const;
    void Select(int entry);
    void Reserve();
    void Combine(int entry, int type, int& marker, int& other);

    EventTable& table_;
    EventTable copy_;
    StatementLimits limits_;
    std::vector<std::string> climateAreas_;
    IStatementEditing& editing_;
    std::vector<int> display_;
    int clientWidth_ = 432;
    int selected_ = 0;
    int designated_ = 0;
    int andMarker_ = 0;
    int orMarker_ = 0;
    int failed_ = 0;
    bool topAlarm_ = false;
};

} // namespace tessaret
