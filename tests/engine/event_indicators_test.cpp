// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/objective_events.h"
#include "engine/event_indicators.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

// Two period events over 6 years: values 1..6 against reference values 1..6.
struct Fixture {
    // Events are one-based. sampleOfEvent has 101 entries so that index 100 is valid.
    OneBased<ProbStatement, 100> events;
    SampleTable samples;
    std::vector<int> sampleOfEvent = std::vector<int>(101, 0);

    Fixture() {
        // Both variables are registered under the same key, and both events use sample r.
        const int r = samples.FindOrAddSample({1, 10, 1971, 1976, 1}, SampleVariable::Temperature);
        samples.FindOrAddSample({1, 10, 1971, 1976, 1}, SampleVariable::Precipitation);
        PeriodSample& s = samples[r];
        s.RefT = s.RefP = s.SampleT = {1, 2, 3, 4, 5, 6};
        // Precipitation runs opposite to temperature, so the precipitation event selects the early
        // years.
        s.SampleP = {6, 5, 4, 3, 2, 1};
        s.RefCount = 6;
        events[1].Code = kEventTemperature; // event 00: upper half of T
        events[1].LowerQuantProb = 500;
        events[1].UpperQuantProb = 1000;
        events[3].Code = kEventPrecipitation; // event 02: upper two thirds of P
        events[3].LowerQuantProb = 333;
        events[3].UpperQuantProb = 1000;
        sampleOfEvent[1] = sampleOfEvent[3] = r;
        events[5].Code = kEventAnd; // event 04 = 00 AND 02
        SetEventComponent(events[5], 1, 1);
        SetEventComponent(events[5], 2, 3);
        events[6].Code = kEventComplement + kObjectiveMark; // event 05 = NOT 04, designated
        SetEventComponent(events[6], 1, 5);
    }
};

// ByPosition follows the order vector: position 0 is event 6, 1 is event 5, 2 is event 1 and 3 is
// event 3. For example, the upper half of T = 1..6 is years 4 to 6, the upper two thirds of P =
// 6..1 is years 1 to 4, and their AND is year 4 alone.
TEST(EventIndicators, AndAndComplementOfPeriodEvents) {
    Fixture f;
    const std::vector<int> order{6, 5, 1, 3};
    const auto t = EventIndicators(f.events, order, f.sampleOfEvent, f.samples, 6);
    ASSERT_TRUE(t);
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(t->ByPosition[2], (Bytes{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(t->ByPosition[3], (Bytes{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(t->ByPosition[1], (Bytes{0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(t->ByPosition[0], (Bytes{1, 1, 1, 0, 1, 1}));
    // The objective vector is the indicator of the designated event, as floats.
    EXPECT_EQ(t->ObjectiveVector, (std::vector<float>{1, 1, 1, 0, 1, 1}));

    // With OR, every year falls in at least one component.
    f.events[5].Code = kEventOr;
    const auto either = EventIndicators(f.events, order, f.sampleOfEvent, f.samples, 6);
    EXPECT_EQ(either->ByPosition[1], (Bytes{1, 1, 1, 1, 1, 1}));
}

TEST(EventIndicators, APeriodEventWithoutAClassFailsTheRun) {
    Fixture f;
    // An upper bound past 1000 makes the run fail, and the result tests false.
    f.events[3].UpperQuantProb = 1001;
    EXPECT_FALSE(
        EventIndicators(f.events, std::vector<int>{6, 5, 1, 3}, f.sampleOfEvent, f.samples, 6));
    Fixture few;
    // A single reference value leaves the period event without a class.
    few.samples[1].RefT.resize(1);
    EXPECT_FALSE(
        EventIndicators(few.events, std::vector<int>{1}, few.sampleOfEvent, few.samples, 6));
}

} // namespace
} // namespace tessaret
