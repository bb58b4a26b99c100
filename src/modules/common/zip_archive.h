#pragma once
// Reading example archives with libzip: count the entries, extract them all.
#include <filesystem>
#include <string>

namespace tessaret::ui {

// Number of entries of the archive; 0 when it cannot be read.
int CountZipEntries(const std::filesystem::path& archive);

struct ZipExtraction {
    int entries = 0;   // entries in the archive (folders included)
    int extracted = 0; // files written completely
    int failed = 0;    // entries refused or unreadable
};

// Extracts every entry of the archive into `target`, overwriting files of the
// same name. An entry whose name is absolute or contains ".." is refused and
// never written: an archive decides what lands inside `target`, nothing more.
ZipExtraction ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target);

} // namespace tessaret::ui
