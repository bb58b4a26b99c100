// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 0/1 indicators of the objective's events in every usable year: period
// events from their class bounds, composites from their components.
#include "engine/samples.h"
#include "foundation/one_based.h"
#include "outlooks/prob_statement.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaret {

struct EventIndicatorTable {
    // One array of J values 0 or 1 per position of the evaluation order.
    std::vector<std::vector<std::uint8_t>> ByPosition;
    // The designated event's indicators (position 1) as 0.0 / 1.0.
    std::vector<float> ObjectiveVector;
};

// `order` is the evaluation order (the designated event first, every composite
// before its components); `sampleOfEvent[e]` the period sample of period event
// e (entry 0 unused). nullopt when a period event cannot give a class: a
// quantile probability outside 0..Scale or fewer than 2 reference values.
std::optional<EventIndicatorTable> EventIndicators(const OneBased<ProbStatement, 100>& events,
                                                   std::span<const int> order,
                                                   std::span<const int> sampleOfEvent,
                                                   const SampleTable& samples, int years);

} // namespace tessaret
