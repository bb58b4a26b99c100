// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/errors.h"
#include "foundation/files.h"
#include "modules/outlooks/agency_choice_rules.h"
#include "outlooks/agency_files.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::TempDir;
using K = OutlookKind;

// Builds the expected text of the stored choice file: every PositionSlot, then KindEnd[1] to
// KindEnd[8], one per CRLF line. The older format leaves out KindEnd[3].
std::string ChoiceFileText(const AgencyChoice& c, bool older) {
    std::string text;
    for (const auto slot : c.PositionSlot) {
        text += fmt::format("{}\r\n", slot);
    }
    for (int k = 1; k <= 8; ++k) {
        if (!(older && k == 3)) {
            text += fmt::format("{}\r\n", c.KindEnd[static_cast<std::size_t>(k)]);
        }
    }
    return text;
}

TEST(AgencyChoiceEditing, DeletingPosition57) {
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    AgencyChoiceEditor editor(choice);
    // Factory kind 3 holds slots 3, 4, 1, 2 at positions 57 to 60. Deleting 57 lowers KindEnd[3]
    // to KindEnd[8] by one each, while KindEnd[9] stays 100. The freed place therefore goes to the
    // user positions, whose new last entry is user position 10.
    ASSERT_TRUE(editor.DeletePosition(57));
    EXPECT_EQ(choice.KindEnd,
              (std::array<std::uint8_t, 10>{0, 56, 56, 59, 63, 63, 63, 66, 90, 100}));
    EXPECT_EQ(choice.PositionSlot[57], 4); // kind 3 keeps slots 4, 1, 2
    EXPECT_EQ(choice.PositionSlot[60], 3); // kind 4 moved up by one
    EXPECT_EQ(choice.PositionSlot[91], 1);
    EXPECT_EQ(choice.PositionSlot[100], 10); // user position 10
    EXPECT_TRUE(editor.IsNew(100));
    EXPECT_FALSE(editor.IsNew(99));
    EXPECT_TRUE(choice.IsConsistent());
    // Deleting a user position is refused.
    EXPECT_FALSE(editor.DeletePosition(95)); // a user position stays
    EXPECT_TRUE(editor.Changed());

    // Reset undoes any number of deletions and clears the new marks.
    editor.DeletePosition(1);
    editor.DeletePosition(1);
    editor.Reset();
    EXPECT_EQ(choice, AgencyChoice::FactoryDefaults());
    EXPECT_FALSE(editor.IsNew(100));
    EXPECT_FALSE(editor.Changed());
}

TEST(AgencyChoiceEditing, DraggingStaysWithinItsKind) {
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    AgencyChoiceEditor editor(choice);
    // Released over a kind-8 position: dropped on the last kind-1 position hovered.
    editor.BeginDrag(1);
    // Moving 1 to 3 shifts 2 and 3 up by one. The factory slots 3, 4, 1 at 1 to 3 become 4, 1, 3.
    editor.HoverOver(3);
    editor.HoverOver(70);
    ASSERT_TRUE(editor.Release(70));
    EXPECT_EQ(choice.PositionSlot[1], 4);
    EXPECT_EQ(choice.PositionSlot[2], 1);
    EXPECT_EQ(choice.PositionSlot[3], 3);
    EXPECT_EQ(choice.KindEnd[1], 56);
    // Released outside the grid without hovering within the kind: no move.
    editor.BeginDrag(60);
    // Release answers false when nothing was moved.
    EXPECT_FALSE(editor.Release(0));
    // Released over a position of the same kind: moved there, upwards too.
    editor.BeginDrag(60);
    // Moving 60 up to 57 turns kind 3's order 3, 4, 1, 2 into 2, 3, 4, 1.
    ASSERT_TRUE(editor.Release(57));
    EXPECT_EQ(choice.PositionSlot[57], 2);
    EXPECT_EQ(choice.PositionSlot[58], 3);
    // 56 is the last kind-1 position and 57 lies in kind 3, so the move is refused.
    EXPECT_FALSE(editor.MovePosition(56, 57));
    editor.BeginDrag(95); // user positions are not dragged
    EXPECT_FALSE(editor.Release(96));
    EXPECT_TRUE(choice.IsConsistent());
}

TEST(AgencyChoiceEditing, RebuildFromCheckBoxes) {
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    AgencyChoiceEditor editor(choice);
    // Moving 58 onto 57 gives kind 3 the order 4, 3, 1, 2.
    editor.MovePosition(58, 57); // kind 3 now 4, 3, 1, 2
    AgencySlotChecks checks = AgencySlotChecks::FromChoice(choice);
    EXPECT_EQ(checks.Count(), 91);
    // One kind-3 box is unchecked and two kind-2 boxes are checked. The checked total goes from 91
    // to 92, which leaves 8 user positions instead of 9.
    checks.Set(K::Yrla6To10Day, 1, false);
    checks.Set(K::OldYrla6To10Day, 8, true);
    checks.Set(K::OldYrla6To10Day, 4, true);
    editor.ApplyChecks(checks);
    EXPECT_TRUE(choice.IsConsistent());
    // Kind 2 grows from none to two positions, ending at 58. Kind 3 drops to three positions,
    // ending at 61. Every later end moves up by one.
    EXPECT_EQ(choice.KindEnd,
              (std::array<std::uint8_t, 10>{0, 56, 58, 61, 65, 65, 65, 68, 92, 100}));
    // New kind-2 slots in display order (4 before 8), marked new.
    EXPECT_EQ(choice.PositionSlot[57], 4);
    // Slot 4 comes before slot 8 even though 8 was checked first.
    EXPECT_EQ(choice.PositionSlot[58], 8);
    EXPECT_TRUE(editor.IsNew(57));
    // Kind 3 keeps its order without slot 1.
    EXPECT_EQ(choice.PositionSlot[59], 4);
    EXPECT_EQ(choice.PositionSlot[60], 3);
    EXPECT_EQ(choice.PositionSlot[61], 2);
    EXPECT_FALSE(editor.IsNew(59));
    // The first user position holds slot 1, and 100 holds user position 8.
    EXPECT_EQ(choice.PositionSlot[93], 1);
    EXPECT_EQ(choice.PositionSlot[100], 8);

    // Unchecking every slot of kind 3 leaves it without positions.
    for (int slot = 1; slot <= 4; ++slot) {
        checks.Set(K::Yrla6To10Day, slot, false);
    }
    editor.ApplyChecks(checks);
    EXPECT_EQ(choice.KindEnd[3], choice.KindEnd[2]);
    EXPECT_EQ(choice.UserPositionCount(), 11);
    EXPECT_TRUE(editor.IsNew(98)); // user positions 9 to 11 are new
    EXPECT_FALSE(editor.IsNew(97));
    EXPECT_TRUE(choice.IsConsistent());
}

TEST(AgencyChoiceEditing, CheckBoxCount) {
    AgencySlotChecks checks = AgencySlotChecks::FromChoice(AgencyChoice::FactoryDefaults());
    EXPECT_EQ(checks.Count(), 91);
    for (int slot = 1; slot <= 8; ++slot) {
        // Factory kind 2 has no positions, so all 8 of its boxes are new checks. With them the
        // count reaches 99.
        checks.Set(K::OldYrla6To10Day, slot, true);
    }
    checks.Set(K::Ec3Month, 1, true); // already checked: no change
    EXPECT_EQ(checks.Count(), 99);    // every enabled box
    // This box cannot be checked, and trying throws.
    EXPECT_THROW(checks.Set(K::YrlaEnsemble1Day, 1, true), EBadCallIntErr);
    AgencyChoice choice = AgencyChoice::FactoryDefaults();
    AgencyChoiceEditor editor(choice);
    editor.ApplyChecks(checks);
    // With 99 positions checked, one user position is left at 100.
    EXPECT_EQ(choice.UserPositionCount(), 1);
    EXPECT_TRUE(choice.IsConsistent());
}

TEST(AgencyChoiceEditing, TheBoxBeyondTheLimitIsRefused) {
    // The 2 sets the limit on checked boxes. A third check throws and leaves the count and that
    // box unchanged, but a check is allowed again once another box is cleared.
    AgencySlotChecks checks(2);
    checks.Set(K::Ec1Month, 1, true);
    checks.Set(K::Ec1Month, 2, true);
    try {
        checks.Set(K::Ec1Month, 3, true);
        ADD_FAILURE();
    } catch (const EOtlkRangeError& e) {
        EXPECT_STREQ(e.what(), "Too many selected; deselect some first.");
    }
    EXPECT_FALSE(checks.Checked(K::Ec1Month, 3));
    EXPECT_EQ(checks.Count(), 2);
    checks.Set(K::Ec1Month, 1, false);
    checks.Set(K::Ec1Month, 3, true);
    EXPECT_EQ(checks.Count(), 2);
}

TEST(AgencyChoiceEditing, GridPoints) {
    // Columns start at x 10 and x 225, and rows start at y 5 in steps of 16. Columns one and two
    // hold 34 positions each. Point (224, 548) is row 33 of column one, position 34. In column
    // three, row 31 is position 69 + 31 = 100, and the row below it is empty.
    EXPECT_EQ(AgencyGridPositionAt(10, 5), 1);
    EXPECT_EQ(AgencyGridPositionAt(224, 548), 34);
    EXPECT_EQ(AgencyGridPositionAt(225, 5), 35);
    EXPECT_EQ(AgencyGridPositionAt(445, 20), 69);
    EXPECT_EQ(AgencyGridPositionAt(500, 5 + 16 * 31), 100);
    EXPECT_EQ(AgencyGridPositionAt(500, 5 + 16 * 32), 0);
    EXPECT_EQ(AgencyGridPositionAt(9, 100), 0);
    EXPECT_EQ(AgencyGridPositionAt(100, 4), 0);
}

TEST(AgencyChoiceFiles, RoundTripAndFallbacks) {
    TempDir dir;
    // With no file in the folder, the factory choice is used.
    AgencyChoiceRead read = ReadAgencyChoice(dir.path());
    EXPECT_EQ(read.Source, AgencyChoiceSource::Factory);
    EXPECT_EQ(read.Choice, AgencyChoice::FactoryDefaults());

    AgencyChoice changed = AgencyChoice::FactoryDefaults();
    AgencyChoiceEditor(changed).DeletePosition(57);
    WriteAgencyChoice(dir.path(), changed);
    // The choice is written as AgncStrd. and reads back as Stored, with no problem.
    EXPECT_EQ(dir.Read("AgncStrd."), ChoiceFileText(changed, false));
    read = ReadAgencyChoice(dir.path());
    EXPECT_EQ(read.Source, AgencyChoiceSource::Stored);
    EXPECT_EQ(read.Choice, changed);
    EXPECT_EQ(read.Problem, "");

    // The older file has no positions for kind 3.
    std::filesystem::remove(dir / "AgncStrd.");
    AgencyChoice older = AgencyChoice::FactoryDefaults();
    // Four deletions empty kind 3, so the older file, which has no line for KindEnd[3], can hold
    // exactly this choice.
    AgencyChoiceEditor editor(older);
    for (int i = 0; i < 4; ++i) {
        editor.DeletePosition(57);
    }
    dir.Write("agncstrc.", ChoiceFileText(older, true));
    read = ReadAgencyChoice(dir.path());
    EXPECT_EQ(read.Source, AgencyChoiceSource::Older);
    // The reader sets kind 3's end to kind 2's end, leaving kind 3 empty.
    EXPECT_EQ(read.Choice.KindEnd[3], read.Choice.KindEnd[2]);
    EXPECT_EQ(read.Choice, older);
}

TEST(AgencyChoiceFiles, BadFilesFallBackToTheFactoryChoice) {
    TempDir dir;
    AgencyChoice descending = AgencyChoice::FactoryDefaults();
    descending.KindEnd[4] = 58; // below KindEnd[3]
    AgencyChoice tooMany = AgencyChoice::FactoryDefaults();
    tooMany.KindEnd[7] = 68; // four positions for the three EC 1-month slots
    tooMany.PositionSlot[68] = 3;
    AgencyChoice badSlot = AgencyChoice::FactoryDefaults();
    badSlot.PositionSlot[60] = 5; // kind 3 has four slots
    const std::string factory = ChoiceFileText(AgencyChoice::FactoryDefaults(), false);
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"descending", ChoiceFileText(descending, false),
         "AgncStrd.: the kinds' positions do not fit the outlook kinds; the factory choice of "
         "outlooks is used."},
        {"too many", ChoiceFileText(tooMany, false),
         "AgncStrd.: the kinds' positions do not fit the outlook kinds; the factory choice of "
         "outlooks is used."},
        {"bad slot", ChoiceFileText(badSlot, false),
         "AgncStrd.: the kinds' positions do not fit the outlook kinds; the factory choice of "
         "outlooks is used."},
        {"short", factory.substr(0, factory.size() - 6),
         "AgncStrd., line 108: unexpected end of file; the factory choice of outlooks is used."},
        {"not a number", "x\r\n" + factory,
         "AgncStrd., line 1: \"x\" is not a whole number; the factory choice of "
         "outlooks is used."},
    };
    // Each bad file gives the factory choice as the source and value, and a problem naming the
    // file. Read errors also give the line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("AgncStrd.", c.text);
        const AgencyChoiceRead read = ReadAgencyChoice(dir.path());
        EXPECT_EQ(read.Source, AgencyChoiceSource::Factory);
        EXPECT_EQ(read.Choice, AgencyChoice::FactoryDefaults());
        EXPECT_EQ(read.Problem, c.problem);
    }
}

TEST(AgencyChoiceFiles, RemovingTheFilesOfFormerPositions) {
    TempDir dir;
    for (const char* name : {"CLIMOTLK.DUB", "climotlk.val", "PRIORITY.DUB", "DFLTPRRT",
                             "DFLTPRRT.$$$", "PRIORITY.$$$x", "OTLKSETS.DUB", "CLIMOTLK.$$$"}) {
        dir.Write(name, "");
    }
    // Every CLIMOTLK name goes, whatever its extension or case, along with PRIORITY.DUB and both
    // DFLTPRRT names. OTLKSETS.DUB and PRIORITY.$$$x are kept.
    RemoveFilesOfFormerPositions(dir.path());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    // "CLIMOTLK.$$$" matches "CLIMOTLK.???" too: it names positions as well.
    EXPECT_EQ(left, (std::vector<std::string>{"OTLKSETS.DUB", "PRIORITY.$$$x"}));
}

} // namespace
} // namespace tessaret
