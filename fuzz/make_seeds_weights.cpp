// The weights module's files of the seed study, in a translation unit of their
// own (see seed_study.h).
#include "seed_weights.h"

namespace tessaret::fuzz {

void WriteSeedWeightsFilesInto(const std::filesystem::path& dir) {
    WriteSeedWeightsFiles(dir);
}

} // namespace tessaret::fuzz
