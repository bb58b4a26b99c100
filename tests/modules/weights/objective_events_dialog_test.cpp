// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/weights/objective_events_dialog.h"
#include "support/sample_statements.h"
#include "support/scripted_editing.h"
#include "support/scripted_ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using B = MouseButton;

// Every period event has bounds 333 and 667, which appear as the two limits in EventText; code 1
// gives the letter t and code 11 gives p.
ProbStatement Period(int code) {
    return testing::JanMarStatement(code, 333, 667, 0);
}

using testing::ScriptedEditing;

// Entries 1 and 2 period events, 4 empty, 3 a third period event.
struct Dialog {
    EventTable table{};
    ScriptedEditing editing;
    std::unique_ptr<TObjectiveEventsDialog> d;
    // Entries are numbered from 1; the constructor fills 1 to 3 and leaves 4 onward at their
    // defaults. The dialog reads and writes this same table, as the tests that inspect or edit
    // t.table directly show.
    Dialog() {
        for (int e : {1, 2, 3}) {
            table[static_cast<std::size_t>(e)] = {Period(e == 2 ? 11 : 1), "ABC"};
        }
        d = std::make_unique<TObjectiveEventsDialog>(table, StatementLimits{},
                                                     std::vector<std::string>{"ABC"}, editing);
    }
    // Ok reports a failed check by throwing EValidityError, whose text is returned.
    std::string ValidityText() {
        try {
            d->Ok();
        } catch (const EValidityError& e) {
            return e.what();
        }
        return "accepted";
    }
};

TEST(ObjectiveEventsDialog, LayoutForAWidth) {
    Dialog t;
    t.d->Resize(440);
    EXPECT_EQ(t.d->NumberWidth(), 20);
    EXPECT_EQ(t.d->TextWidth(), 180);
    EXPECT_EQ(t.d->FieldSize(), (std::pair<int, int>{420, 84}));
    t.d->Resize(1040);
    EXPECT_EQ(t.d->NumberWidth(), 50);
    EXPECT_EQ(t.d->TextWidth(), 450);
    // Entries alternate between two columns, odd on the left and even on the right at x 525, each
    // pair one 16-pixel row lower: entries 1 and 2 at y 52, entry 3 at 68.
    const EventPlace right = t.d->Place(2);
    EXPECT_EQ(right.NumberX, 525);
    EXPECT_EQ(right.Y, 52);
    EXPECT_EQ(t.d->Place(3).Y, 68);
    EXPECT_EQ(t.d->EventAt(10, 52), 1);
    EXPECT_EQ(t.d->EventAt(600, 60), 2);
    EXPECT_EQ(t.d->EventAt(10, 68), 3);
    // Entry 4 is empty, so its slot gives 0, as does a point above the first row.
    EXPECT_EQ(t.d->EventAt(600, 68), 0);
    EXPECT_EQ(t.d->EventAt(10, 40), 0);
}

TEST(ObjectiveEventsDialog, TextsOfEvents) {
    Dialog t;
    EXPECT_EQ(t.d->EventText(1), "[t333<T.abc,01Jan05-31Mar<t667]");
    EXPECT_EQ(t.d->EventText(2), "[p333<P.abc,01Jan05-31Mar<p667]");
    // Texts number entries from 00, so entry 3 is shown as 02.
    EXPECT_EQ(TObjectiveEventsDialog::NumberText(1), "00");
    // Components are listed in ascending order whatever order they were added in.
    t.d->Click(3, B::Left, false, false, false);
    // The first flag joins each clicked event to the selection as an AND, written into the first
    // free entry, 4, which becomes selected.
    t.d->Click(1, B::Left, true, false, false);
    t.d->Click(2, B::Left, true, false, false);
    EXPECT_EQ(t.d->Selected(), 4);
    EXPECT_EQ(t.d->EventText(4), "[00*01*02]");
    // The third flag makes a complement of entry 4, shown as 03, in the next free entry 5, and the
    // AND marker returns to 0.
    t.d->Click(4, B::Left, false, false, true);
    EXPECT_EQ(t.d->Selected(), 5);
    EXPECT_EQ(t.d->EventText(5), "[03^]");
    EXPECT_EQ(t.d->AndMarker(), 0);
    EXPECT_EQ(t.d->Display(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ObjectiveEventsDialog, DesignationAndColours) {
    Dialog t;
    EXPECT_EQ(t.d->TopLabel(), TObjectiveEventsDialog::kNoObjectiveText);
    EXPECT_EQ(t.ValidityText(), "0 objective function(s) defined!");
    EXPECT_TRUE(t.d->TopLabelAlarm());
    t.d->Click(1, B::Left, false, false, false);
    EXPECT_EQ(t.d->Look(1), EventLook::Selected);
    // The right-click designates entry 2 as the objective: the alarm stops, the selection is
    // cleared and its code goes from 11 to 111.
    t.d->Click(2, B::Right, false, false, false);
    EXPECT_FALSE(t.d->TopLabelAlarm());
    EXPECT_EQ(t.d->Selected(), 0);
    EXPECT_EQ(t.d->Look(2), EventLook::Designated);
    EXPECT_EQ(t.table[2].Record.Code, 111);
    EXPECT_EQ(t.d->TopLabel(), "Max Prob[p333<P.abc,01Jan05-31Mar<p667]");
    // The middle click moves the designation, returning entry 2 to 11 and taking entry 1 from 1 to
    // 101; with one designation Ok passes.
    t.d->Click(1, B::Middle, false, false, false);
    EXPECT_EQ(t.table[2].Record.Code, 11);
    EXPECT_EQ(t.table[1].Record.Code, 101);
    EXPECT_EQ(t.ValidityText(), "accepted");

    t.table[3].Record.Code = 101; // two designations from an edited file
    EXPECT_EQ(t.ValidityText(), "2 objective function(s) defined!");
}

TEST(ObjectiveEventsDialog, InvalidCompositesAreHighlighted) {
    struct Case {
        std::function<void(Dialog&)> build;
        std::string message;
        int failing;
    };
    const Case cases[] = {
        {[](Dialog& t) {
             // Entries 2 and 3 are ORed into entry 4, which is then designated; deleting entry 2
             // leaves it naming a missing component.
             t.d->Click(2, B::Left, false, false, false);
             t.d->Click(3, B::Left, false, true, false); // OR 01+02 in entry 4
             t.d->Click(4, B::Right, false, false, false);
             t.d->Click(2, B::Left, false, false, false);
             t.d->Delete(); // the OR now dangles
         },
         "A component defining event does not exist!", 4},
        {[](Dialog& t) {
             // 00 = AND(01, 02) where 01 = OR(00, 02)
             t.table[1].Record = ProbStatement{};
             t.table[1].Record.Code = kEventAnd + kObjectiveMark;
             // SetEventComponent takes a slot and an entry number from 1: entry 1 ANDs entries 2
             // and 3 and entry 2 ORs entries 1 and 3, so each depends on the other.
             SetEventComponent(t.table[1].Record, 1, 2);
             SetEventComponent(t.table[1].Record, 2, 3);
             t.table[2].Record = ProbStatement{};
             t.table[2].Record.Code = kEventOr;
             SetEventComponent(t.table[2].Record, 1, 1);
             SetEventComponent(t.table[2].Record, 2, 3);
         },
         "Circular definitions are not allowed!", 1},
        {[](Dialog& t) {
             // An AND with a single component is refused, as is a complement with two in the next
             // case.
             t.table[4].Record.Code = kEventAnd + kObjectiveMark;
             SetEventComponent(t.table[4].Record, 1, 1);
         },
         "More than one defining events required for an intersection!", 4},
        {[](Dialog& t) {
             t.table[4].Record.Code = kEventComplement + kObjectiveMark;
             SetEventComponent(t.table[4].Record, 1, 1);
             SetEventComponent(t.table[4].Record, 2, 2);
         },
         "Only one defining event possible for a complement!", 4},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh fixture; Ok selects the failing entry and draws it as
        // Failed until the next repaint.
        Dialog t;
        c.build(t);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(t.ValidityText(), c.message);
        EXPECT_EQ(t.d->Selected(), c.failing);
        EXPECT_EQ(t.d->Look(c.failing), EventLook::Failed);
        t.d->Repainted();
        EXPECT_NE(t.d->Look(c.failing), EventLook::Failed);
    }
}

TEST(ObjectiveEventsDialog, NewDeleteAndCancel) {
    Dialog t;
    const EventTable before = t.table;
    t.d->New(); // cancelled: the entry stays free
    // The editor opened in event mode, but its answer left the entry free.
    EXPECT_EQ(t.editing.mode, EditorMode::Event);
    EXPECT_EQ(t.d->Count(), 3);
    t.editing.answer = [](ProbStatement& r, std::string& area) {
        r = Period(11);
        area = "DEF";
        return true;
    };
    t.d->Click(2, B::Left, false, false, false);
    // With entry 2 selected, an accepted New adds entry 4 with the editor's area and clears the
    // selection.
    t.d->New();
    EXPECT_EQ(t.d->Count(), 4);
    EXPECT_EQ(t.d->Selected(), 0);
    EXPECT_EQ(t.table[4].Area, "DEF");
    EXPECT_EQ(t.d->AndMarker(), 0);

    t.d->Click(2, B::Left, false, false, false);
    // Deleting drops the entry from the display list and selects the event now shown at its place;
    // deleting the last shown entry selects the one before it.
    t.d->Delete();
    EXPECT_EQ(t.d->Display(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(t.d->Selected(), 3); // now shown at the deleted event's place
    t.d->Click(4, B::Left, false, false, false);
    t.d->Delete();
    EXPECT_EQ(t.d->Selected(), 3); // the last one
    // Cancel restores the table as it was when the dialog opened, undoing the new entry and both
    // deletions.
    t.d->Cancel();
    EXPECT_TRUE(t.table == before);

    testing::ScriptedMessageBox box;
    t.d->ShowHelp(box);
    EXPECT_EQ(box.shown.at(0).caption, "Selection Information");
}

TEST(ObjectiveEventsDialog, AFullTableReservesNothing) {
    Dialog t;
    for (int e = 1; e <= kEventEntryCount; ++e) {
        t.table[static_cast<std::size_t>(e)] = {Period(1), "ABC"};
    }
    // The dialog is rebuilt so it sees the full table, with no areas offered.
    t.d = std::make_unique<TObjectiveEventsDialog>(t.table, StatementLimits{},
                                                   std::vector<std::string>{}, t.editing);
    // With no free entry New has nowhere to put an event, so opening the editor fails the test.
    t.editing.answer = [](ProbStatement&, std::string&) {
        ADD_FAILURE() << "New opened the editor";
        return false;
    };
    t.d->New();
    t.d->Click(5, B::Left, false, false, false);
    EXPECT_EQ(t.d->Selected(), 5);
    EXPECT_EQ(t.d->AndMarker(), 0);
    t.d->Click(6, B::Left, true, false, false); // acts as a plain click
    EXPECT_EQ(t.d->Selected(), 6);
    EXPECT_EQ(t.d->Count(), 100);
}

} // namespace
} // namespace tessaret
