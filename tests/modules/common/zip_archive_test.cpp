// SPDX-License-Identifier: GPL-3.0-or-later
// Example archives that are not what they claim: bombs, links in the target
// folder, a disk that fills up.
#include "modules/common/zip_archive.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Lists files and folders under dir by relative path, sorted so that results compare as vectors.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ZipArchive, BombsAreRefusedNamingTheArchiveAndEntry) {
    TempDir dir;
    fs::create_directory(dir / "target");

    // 16 MiB of zeros that declare 1902 bytes: stopped as soon as they pass 1902.
    const fs::path bomb = dir / "BOMB.ZIP";
    // Zeros compress to a small entry, and the header rewritten to 1902 bytes makes the real
    // output run past its declared size.
    testing::WriteZip(bomb, {{"DATA.BIN", std::string(std::size_t{16} << 20, '\0')}});
    testing::DeclareFirstEntrySize(bomb, 1902);
    ZipExtraction x = ExtractZip(bomb, dir / "target");
    EXPECT_EQ(x.extracted, 0);
    EXPECT_EQ(x.failed, 1);
    EXPECT_EQ(x.firstFailedEntry, "DATA.BIN");
    EXPECT_NE(x.firstFailure.find("1902"), std::string::npos) << x.firstFailure;
    // FirstFailureText begins with the archive path and then the entry name, each followed by a
    // colon and a space.
    EXPECT_EQ(FirstFailureText(bomb, x).rfind(bomb.string() + ": DATA.BIN: ", 0), 0u);

    // An archive that declares more than an example may have extracts nothing.
    const fs::path huge = dir / "HUGE.ZIP";
    testing::WriteZip(huge, {{"HUGE.BIN", "small"}, {"CLIMATE.ABC", "fine"}});
    // 1 << 30 is 1073741824, more than an example may hold, so the whole archive is refused and
    // even the small CLIMATE.ABC is not written.
    testing::DeclareFirstEntrySize(huge, std::uint32_t{1} << 30);
    x = ExtractZip(huge, dir / "target");
    EXPECT_EQ(x.extracted, 0);
    EXPECT_EQ(x.firstFailedEntry, "HUGE.BIN");
    EXPECT_NE(x.firstFailure.find("declares 1073741824 bytes"), std::string::npos)
        << x.firstFailure;

    const fs::path many = dir / "MANY.ZIP";
    testing::WriteZip(many, {{"A", std::string(600, 'a')}, {"B", std::string(600, 'b')}});
    // A total limit of 1000 fails the two 600-byte entries at B, and nothing is written. A total
    // of 1200 with 600 per entry lets both pass, so the first field is the total, the second is
    // per entry, and both limits are inclusive.
    x = ExtractZip(many, dir / "target", ZipLimits{1000, 1000});
    EXPECT_EQ(x.extracted, 0);
    EXPECT_EQ(x.firstFailedEntry, "B");
    EXPECT_EQ(ExtractZip(many, dir / "target", ZipLimits{1200, 600}).extracted, 2);
    // Only the last run left files, so the refused runs above wrote nothing into the target.
    EXPECT_EQ(FilesIn(dir / "target"), (std::vector<std::string>{"A", "B"}));
}

// Too many entries are refused before anything is written; what is not an
// archive at all says so.
TEST(ZipArchive, EntryCapAndArchivesThatAreNone) {
    TempDir dir;
    fs::create_directory(dir / "target");
    std::vector<std::pair<std::string, std::string>> entries;
    // 4097 entries is one above the cap of 4096 named in the message.
    for (int i = 0; i < 4097; ++i) {
        entries.emplace_back("E" + std::to_string(i), "");
    }
    const fs::path many = dir / "MANY.ZIP";
    testing::WriteZip(many, entries);
    ZipExtraction x = ExtractZip(many, dir / "target");
    EXPECT_EQ(x.extracted, 0);
    EXPECT_EQ(FirstFailureText(many, x),
              many.string() + ": 4097 entries: more than the 4096 an example may have");
    // The count is checked before any entry is written, so the target stays empty.
    EXPECT_TRUE(FilesIn(dir / "target").empty());
    entries.pop_back();
    testing::WriteZip(many, entries);
    // The cap is inclusive: all 4096 entries extract.
    EXPECT_EQ(ExtractZip(many, dir / "target").extracted, 4096);

    dir.Write("TEXT.ZIP", "this is not a zip archive");
    std::string cut = dir.Read("MANY.ZIP");
    dir.Write("CUT.ZIP", cut.substr(0, cut.size() - 30)); // the central directory's end is gone
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {{"TEXT.ZIP", "not a zip archive"},
                 {"CUT.ZIP", "not a zip archive"},
                 {"target", "not a regular file"},
                 {"NONE.ZIP", "no such file"},
                 {"MANY.ZIP", ""}};
    // An empty problem text means the file is a readable archive; a folder and a missing path get
    // their own texts.
    for (const auto& c : cases) {
        EXPECT_EQ(ZipArchiveProblem(dir / c.name), c.problem) << c.name;
    }
    // ExtractZip reports such a file through archiveProblem, with the same text.
    x = ExtractZip(dir / "TEXT.ZIP", dir / "target");
    EXPECT_EQ(x.archiveProblem, "not a zip archive");
}

TEST(ZipArchive, LinksInTheTargetAreReplacedNeverWrittenThrough) {
    TempDir dir;
    fs::create_directories(dir / "outside");
    fs::create_directories(dir / "target");
    dir.Write("outside/victim", "precious");
    // A link to a file outside and a link to the outside folder sit where the entries will go.
    fs::create_symlink(dir / "outside" / "victim", dir / "target" / "SIMULATE.$$$");
    fs::create_symlink(dir / "outside", dir / "target" / "data");
    const fs::path archive = dir / "LINKS.ZIP";
    testing::WriteZip(archive, {{"SIMULATE.$$$", "settings"}, {"data/victim", "data"}});
    // Both links are replaced by a real file and a real folder, so the victim keeps its text.
    const ZipExtraction x = ExtractZip(archive, dir / "target");
    EXPECT_EQ(x.extracted, 2);
    EXPECT_EQ(x.failed, 0);
    EXPECT_EQ(dir.Read("outside/victim"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "target" / "SIMULATE.$$$"));
    EXPECT_EQ(dir.Read("target/SIMULATE.$$$"), "settings");
    EXPECT_FALSE(fs::is_symlink(dir / "target" / "data"));
    EXPECT_EQ(dir.Read("target/data/victim"), "data");
}

// The entry that does not fit is reported with the system's reason and
// leaves no empty or cut file; the entries around it are whole.
TEST(ZipArchive, AFullDiskLeavesNoCutFiles) {
    TempDir dir;
    fs::create_directory(dir / "target");
    const fs::path archive = dir / "FULL.ZIP";
    testing::WriteZip(archive, {{"A.TXT", std::string(100, 'a')},
                                {"B.BIN", std::string(5000, 'b')},
                                {"C.TXT", std::string(10, 'c')}});
    ZipExtraction x;
    {
        // While full lives, a written file may hold at most 1000 bytes. B.BIN's 5000 bytes fail
        // with EFBIG, the file-too-large error, while the 100-byte and 10-byte entries fit.
        const testing::WriteLimit full(1000);
        x = ExtractZip(archive, dir / "target");
    }
    EXPECT_EQ(x.extracted, 2);
    EXPECT_EQ(x.failed, 1);
    EXPECT_EQ(x.firstFailedEntry, "B.BIN");
    EXPECT_EQ(x.firstFailure, std::generic_category().message(EFBIG));
    // B.BIN is absent rather than empty or cut, and C.TXT, which comes after the failure, is still
    // extracted whole.
    EXPECT_EQ(FilesIn(dir / "target"), (std::vector<std::string>{"A.TXT", "C.TXT"}));
    EXPECT_EQ(dir.Read("target/A.TXT"), std::string(100, 'a'));
}

} // namespace
} // namespace tessaret
