// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/event_indicators.h"

#include "constraints/objective_events.h"
#include "foundation/errors.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <string>

namespace tessaret {

namespace {

// Accepts a quantile probability in fixed-point units, from 0 through Scale() inclusive.
bool InZeroToScale(std::int32_t p) {
    return p >= 0 && p <= Scale();
}

} // namespace

// Besides a bad quantile probability or a short reference, nullopt is also returned when a period
// sample lacks the chosen variable or does not hold exactly J sample values.
std::optional<EventIndicatorTable> EventIndicators(const OneBased<ProbStatement, 100>& events,
                                                   std::span<const int> order,
                                                   std::span<const int> sampleOfEvent,
                                                   const SampleTable& samples, int years) {
    // A negative year count counts as zero years, so every indicator array is then empty.
    const auto J = static_cast<std::size_t>(std::max(years, 0));
    // Finds an entry's index in `order`. An entry missing from the order is an internal error,
    // reported as event number entry - 1.
    auto positionOf = [&](int entry) {
        const auto at = std::find(order.begin(), order.end(), entry);
        if (at == order.end()) {
            throw EInternalError("Internal Error: objective event " + std::to_string(entry - 1) +
                                 " is not in the evaluation order");
        }
        return static_cast<std::size_t>(at - order.begin());
    };

    EventIndicatorTable t;
    // One zero-filled array of J values per position of the order.
    t.ByPosition.assign(order.size(), std::vector<std::uint8_t>(J, 0));
    // Components come after the composites that use them, so evaluate backwards.
    for (std::size_t p = order.size(); p-- > 0;) {
        const int entry = order[p];
        const ProbStatement& e = events[static_cast<std::size_t>(entry)];
        std::vector<std::uint8_t>& ind = t.ByPosition[p];
        const int type = UndesignatedType(e.Code);
        if (IsPeriodEvent(e.Code)) {
            // An entry beyond the end of sampleOfEvent falls back to sample record 0.
            const int record = entry < static_cast<int>(sampleOfEvent.size())
                                   ? sampleOfEvent[static_cast<std::size_t>(entry)]
                                   : 0;
            const PeriodSample& sample = samples[record];
            // Every period type other than temperature reads precipitation.
            const SampleVariable v = type == kEventTemperature ? SampleVariable::Temperature
                                                               : SampleVariable::Precipitation;
            if (!InZeroToScale(e.LowerQuantProb) || !InZeroToScale(e.UpperQuantProb) ||
                !sample.Has(v) || sample.Reference(v).size() < 2 || sample.Sample(v).size() != J) {
                return std::nullopt;
            }
            // Year i gets 1 when its sample value lies in the class that the two quantile
            // probabilities cut from the reference values.
            const ClassRange range =
                ClassBounds(e.LowerQuantProb, e.UpperQuantProb, sample.Reference(v),
                            v == SampleVariable::Precipitation);
            for (std::size_t i = 0; i < J; ++i) {
                ind[i] = range.Contains(sample.Sample(v)[i]) ? 1 : 0;
            }
            continue;
        }
        const std::vector<int> components = EventComponents(e);
        // A non-period event must be a composite with at least one component.
        if (components.empty() || !IsCompositeEvent(e.Code)) {
            throw EInternalError("Internal Error: objective event " + std::to_string(entry - 1) +
                                 " has no components");
        }
        // Only the first component counts: 1 - c turns 1 into 0 and 0 into 1.
        if (type == kEventComplement) {
            const std::vector<std::uint8_t>& c = t.ByPosition[positionOf(components.front())];
            for (std::size_t i = 0; i < J; ++i) {
                ind[i] = static_cast<std::uint8_t>(1 - c[i]);
            }
            continue;
        }
        // Every composite type other than And and Complement combines as Or. And starts at 1 and
        // ANDs each component; Or starts at 0 and ORs them. Components 1 and 0 give 0 under And
        // and 1 under Or.
        const bool all = type == kEventAnd;
        for (std::size_t i = 0; i < J; ++i) {
            ind[i] = all ? 1 : 0;
        }
        for (int component : components) {
            const std::vector<std::uint8_t>& c = t.ByPosition[positionOf(component)];
            for (std::size_t i = 0; i < J; ++i) {
                ind[i] = all ? (ind[i] & c[i]) : (ind[i] | c[i]);
            }
        }
    }
    // Position 0 is the designated event; an empty order leaves ObjectiveVector empty.
    if (!t.ByPosition.empty()) {
        for (std::uint8_t v : t.ByPosition.front()) {
            t.ObjectiveVector.push_back(v == 1 ? 1.0f : 0.0f);
        }
    }
    return t;
}

} // namespace tessaret
