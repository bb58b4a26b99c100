// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading example archives with libzip: count the entries, extract them all.
#include <cstdint>
#include <filesystem>
#include <string>

namespace tessaret {

// Number of entries of the archive; 0 when it cannot be read.
int CountZipEntries(const std::filesystem::path& archive);
// Why the archive cannot be opened ("not a zip archive", "damaged archive",
// "not a regular file", ...); empty when it can.
std::string ZipArchiveProblem(const std::filesystem::path& archive);

// How much an archive may unpack to. The example studies are a few MB; an
// archive that declares more is refused before anything is written, and an
// entry that inflates beyond what it declares is stopped there.
// The examples hold a few dozen files: an archive of more entries than
// `entries` is refused before anything is written as well.
struct ZipLimits {
    std::uint64_t totalBytes = std::uint64_t{256} << 20;
    std::uint64_t entryBytes = std::uint64_t{64} << 20;
    std::int64_t entries = 4096;
};

struct ZipExtraction {
    int entries = 0;   // entries in the archive (folders included)
    int extracted = 0; // files written completely
    int failed = 0;    // entries refused or unreadable
    // The first entry that failed and why ("inflates beyond the 1902 bytes
    // it declares", "No space left on device", ...); empty when none failed.
    std::string firstFailedEntry;
    std::string firstFailure;
    // Why the archive could not be opened at all ("not a zip archive",
    // "damaged archive", ...); empty when it was opened.
    std::string archiveProblem;
};

// Extracts every entry of the archive into `target`, replacing files of the
// same name. An entry whose name is absolute or contains ".." is refused and
// never written: an archive decides what lands inside `target`, nothing more.
// Each entry is written to a temporary file and renamed into place, and
// nothing is written through a link: a link in `target` named like an entry
// (or like one of its folders) is replaced, not followed. So a failed entry
// (a damaged one, a full disk) leaves no empty or cut file under its name. An
// archive that declares more than `limits` allow extracts nothing. The
// extracted files reach the disk with one sync at the end.
ZipExtraction ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target,
                         const ZipLimits& limits = {});

// Whether `folder` holds the archive as ExtractZip unpacks it, and nothing
// else: every file of the archive under its own name with the same bytes,
// and no other file (folders aside). False for an archive that cannot be
// read or exceeds `limits`.
bool FolderHoldsArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        const ZipLimits& limits = {});

// "<archive>: <entry>: <reason>" for the first failure; empty when none.
std::string FirstFailureText(const std::filesystem::path& archive, const ZipExtraction& result);

} // namespace tessaret
