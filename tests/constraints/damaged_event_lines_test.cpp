// SPDX-License-Identifier: GPL-3.0-or-later
// Event lines of type 00 are free entries whatever else they hold: they read
// as the empty entry, the same one that is written for a free entry, so that
// a free entry never carries a designation or stray fields into the table.
#include "constraints/objective_events.h"
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

TEST(DamagedEventLines, TypeZeroReadsAsTheEmptyEntry) {
    SetDigits(3);
    const std::string empty = EventLine(ProbStatement{}, "");
    for (const std::string& line :
         {empty, "*" + empty.substr(1),
          std::string("*00) [t0.000 < T01011971-2803 <= t0.500] (1952-1920"),
          std::string(" 00) [t0.333 < T01012005-3103 <= t0.667] (1971-2000) ABC")}) {
        SCOPED_TRACE(line);
        const ParsedEventLine parsed = ParseEventLine(line);
        EXPECT_EQ(parsed.Record, ProbStatement{});
        EXPECT_EQ(parsed.Area, "");
        EXPECT_EQ(EventLine(parsed.Record, parsed.Area), empty);
    }
}

} // namespace
} // namespace tessaret
