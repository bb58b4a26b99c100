// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The largest study a user can make: 10 areas, 100 statements, 150 usable years
// (151-year climate files). The statements are off climatology by up to four
// hundredths and ranked area after area, so that several dozen of them cannot be
// met together with those ranked before and are dropped. With distributions the
// statements form 50 groups, the lower and upper tercile of one period each.
// Everything is deterministic: the same arguments give the same files.
#include <filesystem>

namespace tessaret::bench {

// Writes SIMULATE.$$$, the definition files (for method 1..6) and the climate
// files into `dir`. firstYear 1850 gives 150 usable years; a later first year
// gives shorter climate files (1941: 59 usable years).
void WriteLargestStudy(const std::filesystem::path& dir, int method, int firstYear = 1850);

} // namespace tessaret::bench
