// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The limits a statement or period-event editor works within: the reference
// year ranges with their starting values and the earliest and latest dates of
// a statement period. Both modules pass reference years 1800..2020 starting
// at 2001 (begin) and 2000 (end), so that a new statement shows the
// beginning after the end until the user sets them.
#include "foundation/dates.h"

namespace tessaret {

struct StatementLimits {
    int RefBeginMin = 1800;
    int RefBeginMax = 2020;
    int RefBeginStart = 2001;
    int RefEndMin = 1800;
    int RefEndMax = 2020;
    int RefEndStart = 2000;
    TDate Earliest; // first day a period may start
    TDate Latest;   // last day a period may end
};

// The period limits of user statements and user events: 1 January 1995 to
// 31 December of (the later of today and 1995) + the minimum period in years.
// Latest stays without a date when that year cannot be a date.
StatementLimits UserStatementLimits(TDate today, int minimumPeriod);

} // namespace tessaret
