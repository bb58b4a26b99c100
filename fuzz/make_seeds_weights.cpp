// SPDX-License-Identifier: GPL-3.0-or-later
// The weights module's files of the seed study, in a translation unit of their
// own (see seed_study.h).
#include "support/seed_weights.h"

namespace tessaret::testing {

void WriteSeedWeightsFilesInto(const std::filesystem::path& dir) {
    WriteSeedWeightsFiles(dir);
}

} // namespace tessaret::testing
