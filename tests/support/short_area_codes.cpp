// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/short_area_codes.h"

#include "foundation/files.h"

#include <string>
#include <utility>

namespace tessaret::testing {

// Each file of `from` is copied to `to` with the byte replacements applied to its contents and to
// its name. Subdirectories are not handled here.
void CopyWithShortAreaCodes(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The "#" forms come first so that "DUB#" becomes "DB #" and "SNN#" becomes "S  #", each still
    // four characters, which keeps the "#" in its column. Only after that are the remaining bare
    // codes shortened.
    const std::pair<std::string, std::string> renames[] = {
        {"DUB#", "DB #"}, {"SNN#", "S  #"}, {"DUB", "DB"}, {"SNN", "S"}};
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::string name = entry.path().filename().string();
        // At most 1 << 30 bytes (1 GiB) are read. A file that cannot be read is written out empty.
        std::string bytes = ReadWholeFile(entry.path(), std::uintmax_t{1} << 30).value_or("");
        for (const auto& [old, shorter] : renames) {
            // The search resumes just past the inserted text, so a replacement is never searched
            // again. For example, after "SNN" becomes "S" the search restarts one character later.
            for (std::size_t at = bytes.find(old); at != std::string::npos;
                 at = bytes.find(old, at + shorter.size())) {
                bytes.replace(at, old.size(), shorter);
            }
            const std::string ext = "." + old;
            // The name must be longer than the extension. With that, "CLIMOTLK.dub" matches ".DUB"
            // regardless of case and becomes "CLIMOTLK.DB".
            if (name.size() > ext.size() &&
                EqualsIgnoreCase(name.substr(name.size() - ext.size()), ext)) {
                name = name.substr(0, name.size() - ext.size()) + "." + shorter;
            }
        }
        WriteFileAtomicallyOrThrow(to / name, bytes);
    }
}

} // namespace tessaret::testing
