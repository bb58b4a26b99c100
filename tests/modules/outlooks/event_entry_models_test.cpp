// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/fixed_point.h"
#include "modules/outlooks/event_entry_models.h"
#include "modules/outlooks/outlook_entry_rules.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

using testing::ScriptedMessageBox;

// Every dialog in these tests is built with a default-constructed ReferenceSettings.
const ReferenceSettings kSettings{};

// Statement codes as the slots hold them: 1..5 temperature "<", "<=", "=",
// ">=", ">" in use, 6..10 the same out of use, 11..20 likewise precipitation.
constexpr std::uint8_t kTemperatureLessEqual = 2;
// Each out-of-use code is its in-use code plus 5, as the pairs 2 and 7, 5 and 10, and 12 and 17
// show.
constexpr std::uint8_t kTemperatureGreater = 5;
constexpr std::uint8_t kTemperatureLessEqualUnused = 7;
constexpr std::uint8_t kTemperatureGreaterUnused = 10;
constexpr std::uint8_t kPrecipitationLessEqual = 12;
constexpr std::uint8_t kPrecipitationEqual = 13;
constexpr std::uint8_t kPrecipitationGreater = 15;
constexpr std::uint8_t kPrecipitationLessEqualUnused = 17;

KindSlots Old6To10() {
    // Builds older 6-10 day slots starting 1 Jul 1996, the date the dialogs are opened with. Slots
    // 1 to 3 are precipitation and 4 to 8 temperature.
    return BuildOld6To10Defaults(1, 7, 1996, 1961, 1990, 333, 667, {100, 300, 700, 900});
}

TEST(EventDialogModel, OneCategoryPerVariableAndMasterDecidesUse) {
    KindSlots slots = Old6To10();
    bool equations = true;
    ScriptedMessageBox messages;
    TEventDialogModel m(EventDialog::Old6To10Day, slots, {1, 7, 1996}, kSettings, equations,
                        messages);
    m.Open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(m.Caption(), "Set YRLA 6-10d Most-Probable Event");
    EXPECT_EQ(m.PeriodLabel(), "For Period 1 Jul 1996 through 5 Jul 1996:");
    EXPECT_FALSE(m.TemperatureEnabled());
    // The temperature boxes stay disabled until the master box is checked, so this click changes
    // nothing.
    m.ClickTemperature(1, 2, true); // disabled: ignored
    EXPECT_FALSE(m.Boxes().Temperature[1]);

    m.ClickMaster(1, true);
    m.ClickTemperature(1, 3, true);
    // Only one category per variable can be checked. Boxes().Temperature counts from zero, so
    // checking category 4 sets element 3 and clears element 2, which category 3 had set.
    m.ClickTemperature(1, 4, true);
    EXPECT_FALSE(m.Boxes().Temperature[2]);
    EXPECT_TRUE(m.Boxes().Temperature[3]);
    m.Ok();
    for (int i = 4; i <= 8; ++i) {
        EXPECT_EQ(slots[static_cast<std::size_t>(i)].Code,
                  i == 7 ? kTemperatureGreater : kTemperatureLessEqual)
            << i;
    }
    // No precipitation category: all "<=" in use.
    for (int i = 1; i <= 3; ++i) {
        // Checking no precipitation category leaves slots 1 to 3 at "<=" in use.
        EXPECT_EQ(slots[static_cast<std::size_t>(i)].Code, kPrecipitationLessEqual) << i;
    }

    // Master unchecked: the choice stays, nothing in use; reopening shows it.
    TEventDialogModel again(EventDialog::Old6To10Day, slots, {1, 7, 1996}, kSettings, equations,
                            messages);
    // A new model opened on the saved slots shows the master box on and category 4 checked.
    again.Open();
    EXPECT_TRUE(again.Boxes().Master);
    EXPECT_TRUE(again.Boxes().Temperature[3]);
    // Clearing the master box keeps each code's statement but moves it to the out-of-use range. A
    // third model then shows category 4 checked with the master box off.
    again.ClickMaster(1, false);
    again.Ok();
    EXPECT_EQ(slots[7].Code, kTemperatureGreaterUnused);
    EXPECT_EQ(slots[4].Code, kTemperatureLessEqualUnused);
    EXPECT_EQ(slots[1].Code, kPrecipitationLessEqualUnused);
    TEventDialogModel third(EventDialog::Old6To10Day, slots, {1, 7, 1996}, kSettings, equations,
                            messages);
    third.Open();
    EXPECT_FALSE(third.Boxes().Master);
    EXPECT_TRUE(third.Boxes().Temperature[3]);
}

TEST(EventDialogModel, NoPrecipitationDisablesCategories) {
    KindSlots slots = Old6To10();
    bool equations = false;
    ScriptedMessageBox messages;
    TEventDialogModel m(EventDialog::Old6To10Day, slots, {1, 7, 1996}, kSettings, equations,
                        messages);
    m.Open();
    m.ClickMaster(1, true);
    m.ClickPrecipitation(1, 1, true);
    // No precipitation disables the precipitation categories and replaces the category clicked
    // above.
    m.ClickNoPrecipitation(true);
    EXPECT_FALSE(m.PrecipitationEnabled());
    m.Ok();
    // Slot 1 becomes "=" with UpperQuantProb 0 and the Scale() probability. Slots 2 and 3 go out
    // of use.
    EXPECT_EQ(slots[1].Code, kPrecipitationEqual);
    EXPECT_EQ(slots[1].UpperQuantProb, 0);
    EXPECT_EQ(slots[1].Probability, Scale());
    EXPECT_EQ(slots[2].Code, kPrecipitationLessEqualUnused);
    EXPECT_EQ(slots[3].Code, kPrecipitationLessEqualUnused);
    EXPECT_EQ(m.Captions().NoPrecipitation, "no precipitation");
    // ToggleDisplay flips the shared equations flag, and the captions switch to their equation
    // form.
    m.ToggleDisplay();
    EXPECT_TRUE(equations);
    EXPECT_EQ(m.Captions().NoPrecipitation, "{P = 0}");
}

TEST(EventDialogModel, Ec3SeasonsSwitchAsAWholeAndCancelRestores) {
    KindSlots slots = BuildEc3Defaults(6, 1995, 333, 667, 1963, 1993, 1961, 1990);
    const KindSlots loaded = slots;
    bool equations = true;
    ScriptedMessageBox messages;
    TEventDialogModel m(EventDialog::Ec3Month, slots, {1, 6, 1995}, kSettings, equations, messages);
    m.Open();
    // EC 3-month slots form four seasons of six slots, so season 2 is slots 7 to 12.
    EXPECT_EQ(m.SeasonCount(), 4);
    EXPECT_EQ(m.PageCaption(1), "1: Jun-Aug");
    EXPECT_EQ(m.PeriodLabel(2), "Jun 1995 Outlook, Sep 1995 through Nov 1995:");
    m.ClickMaster(2, true);
    m.ClickPrecipitation(2, 3, true);
    m.Ok();
    // The master box switches every slot of its season at once, and the other seasons stay out of
    // use.
    for (int i = 1; i <= 24; ++i) {
        const bool season2 = i >= 7 && i <= 12;
        EXPECT_EQ(InUse(slots[static_cast<std::size_t>(i)].Code), season2) << i;
    }
    EXPECT_EQ(slots[12].Code, kPrecipitationGreater);
    // Cancel after Ok still brings back the slots as they were when the dialog opened.
    m.Cancel();
    EXPECT_EQ(slots, loaded);
}

TEST(EventDialogModel, Ec3ReferenceQuestions) {
    // Saved with other temperature years and other quantiles.
    KindSlots slots = BuildEc3Defaults(6, 1995, 300, 700, 1951, 1980, 1961, 1990);
    // The slots were saved with temperature years 1951 to 1980 and quantiles 300 and 700. Only the
    // temperature years differ, so only two questions are asked.
    const KindSlots loaded = slots;
    bool equations = true;
    ScriptedMessageBox messages;
    messages.answers = {Result::Yes, Result::No};
    TEventDialogModel m(EventDialog::Ec3Month, slots, {1, 6, 1995}, kSettings, equations, messages);
    m.Open();
    ASSERT_EQ(messages.shown.size(), 2u); // precipitation years agree
    EXPECT_EQ(messages.shown[0].caption, "Temp. Reference Years Differ From Defaults!");
    EXPECT_EQ(messages.shown[0].text, ReferenceYearsQuestion("EC 3-mo Jun 1995 temperature outlook",
                                                             1951, 1980, 1963, 1993));
    EXPECT_EQ(messages.shown[1].caption, kRefQuantilesTitle);
    // Yes to the years question resets the temperature reference to 1963 (slot 21) and leaves
    // precipitation at 1961 (slot 22). No to the quantiles question keeps 300.
    EXPECT_EQ(OffsetToYear(slots[21].RefBeginOffset), 1963);
    EXPECT_EQ(OffsetToYear(slots[22].RefBeginOffset), 1961);
    EXPECT_EQ(slots[2].LowerQuantProb, 300);

    slots = loaded;
    messages.shown.clear();
    messages.answers = {Result::No, Result::Yes};
    // The same model is opened again with the answers swapped. The years stay at 1951 to 1980
    // while the quantiles become 333 and 667.
    m.Open();
    EXPECT_EQ(slots, BuildEc3Defaults(6, 1995, 333, 667, 1951, 1980, 1961, 1990));
}

TEST(EventDialogModel, Ec1QuantileQuestionResetsAll) {
    KindSlots slots = BuildEc1Defaults(16, 1, 2000, 1963, 1993, 300, 700);
    slots[1].Code = kTemperatureLessEqual;
    bool equations = true;
    ScriptedMessageBox messages;
    messages.answers = {Result::Yes};
    TEventDialogModel m(EventDialog::Ec1Month, slots, {16, 1, 2000}, kSettings, equations,
                        messages);
    m.Open();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QuantilesQuestion("EC 1-mo 16 Jan 2000 outlook", {300, 700},
                                                        {333, 667}, kResetsAllWarning));
    // Yes to the quantile question rebuilds every slot from the defaults, including the code set
    // in slot 1, so the master box is off.
    EXPECT_EQ(slots, BuildEc1Defaults(16, 1, 2000, 1963, 1993, 333, 667));
    EXPECT_FALSE(m.Boxes().Master);
}

} // namespace
} // namespace tessaret
