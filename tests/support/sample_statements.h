// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A probability statement for model tests: January to March 2005 against the
// reference 1961-1990, with the given code, quantile band and probability.
#include "outlooks/prob_statement.h"

#include <cstdint>

namespace tessaret::testing {

inline ProbStatement JanMarStatement(int code, std::int32_t lower, std::int32_t upper,
                                     std::int32_t probability) {
    ProbStatement s;
    s.Code = static_cast<std::uint8_t>(code);
    s.StartDay = 1;
    s.StartMonth = 1;
    s.EndDay = 31;
    s.EndMonth = 3;
    s.YearOffset = 5;
    s.RefBeginOffset = -39;
    s.RefEndOffset = -10;
    s.LowerQuantProb = lower;
    s.UpperQuantProb = upper;
    s.Probability = probability;
    return s;
}

} // namespace tessaret::testing
