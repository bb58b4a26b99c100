// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/statement_limits.h"

namespace tessaret {

// A today on or before 1 January 1995 keeps 1995 as the base year. For example, today in 2024 with
// minimumPeriod 2 gives a Latest of 31 December 2026.
StatementLimits UserStatementLimits(TDate today, int minimumPeriod) {
    StatementLimits limits;
    limits.Earliest.SetDate(1, 1, 1995);
    int day = 1, month = 1, year = 1995;
    if (today.DayNumber > limits.Earliest.DayNumber) {
        today.GetDate(day, month, year);
    }
    TDate latest;
    if (latest.SetDate(31, 12, year + minimumPeriod)) {
        limits.Latest = latest;
    }
    return limits;
}

} // namespace tessaret
