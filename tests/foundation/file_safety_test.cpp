// SPDX-License-Identifier: GPL-3.0-or-later
// Study files meet what a file system can hold besides study files: FIFOs,
// devices, huge files, read-only files, full disks, a second run, files left
// by a killed one.
#include "foundation/files.h"
#include "foundation/study_lock.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace tessaret {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFileError& e) {
        return e.what();
    }
    return "no error";
}

// A file of `size` bytes that takes no room on the disk.
void MakeSparse(const fs::path& path, std::uintmax_t size) {
    { std::ofstream(path.string()).put('\0'); }
    fs::resize_file(path, size);
}

TEST(FileSafety, OnlyRegularFilesAreReadWithinTheirLimit) {
    const testing::Deadline deadline(30);
    TempDir dir;
    testing::MakeFifo(dir / "SIMULATE.$$$");
    testing::LinkToDevZero(dir / "PRIORITY.$$$");
    fs::create_directory(dir / "DSTRBTNS.$$$");
    MakeSparse(dir / "LINPUSER.$$$", kStudyTextLimit + 1);
    for (const char* name : {"SIMULATE.$$$", "PRIORITY.$$$", "DSTRBTNS.$$$", "LINPUSER.$$$"}) {
        const std::string error = ErrorOf([&] { ReadWholeFile(dir / name); });
        EXPECT_NE(error.find("Cannot read " + (dir / name).string() + ": "), std::string::npos)
            << error;
        EXPECT_NE(ErrorOf([&] { TextReader::FromFile(dir / name); }), "no error") << name;
    }
    // A link to a regular file is read; a missing file is no error here.
    dir.Write("target", "1 2\r\n");
    fs::create_symlink(dir / "target", dir / "MXDAREAS.$$$");
    EXPECT_EQ(ReadWholeFile(dir / "MXDAREAS.$$$"), "1 2\r\n");
    EXPECT_EQ(ReadWholeFile(dir / "ABSENT.$$$"), std::nullopt);
    EXPECT_NE(ErrorOf([&] { ReadWholeFile(dir / "target", 4); }), "no error");
    EXPECT_EQ(ReadWholeFile(dir / "target", 5), "1 2\r\n");
}

// Memory that runs out while a file is read is an error naming the file,
// never a shorter file. Checked in a child process whose address space is
// limited (not under the sanitizers, which reserve address space of their own).
TEST(FileSafety, RunningOutOfMemoryIsAnErrorNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "address space limits do not mix with the sanitizers";
#else
    TempDir dir;
    MakeSparse(dir / "HUGE.$$$", std::uintmax_t{1} << 30);
    EXPECT_EXIT(
        {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            std::ifstream statm("/proc/self/statm");
            std::uintmax_t pages = 0;
            statm >> pages;
            limit.rlim_cur = pages * static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE)) +
                             (std::uintmax_t{256} << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            const std::string error =
                ErrorOf([&] { ReadWholeFile(dir / "HUGE.$$$", std::uintmax_t{2} << 30); });
            std::_Exit(error.find("HUGE.$$$") != std::string::npos &&
                               error.find("memory") != std::string::npos
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST(FileSafety, ReplacingAFileKeepsItsPermissionsAndRefusesReadOnlyOnes) {
    TempDir dir;
    const auto mode = [&](const char* name) {
        return fs::status(dir / name).permissions() & fs::perms::mask;
    };
    const fs::perms groupWritable = fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write;
    dir.Write("SHARED.$$$", "old");
    fs::permissions(dir / "SHARED.$$$", groupWritable);
    dir.Write("PRIVATE.$$$", "old");
    fs::permissions(dir / "PRIVATE.$$$", fs::perms::owner_read | fs::perms::owner_write);
    WriteFileAtomicallyOrThrow(dir / "SHARED.$$$", "new");
    WriteFileAtomicallyOrThrow(dir / "PRIVATE.$$$", "new");
    EXPECT_EQ(mode("SHARED.$$$"), groupWritable);
    EXPECT_EQ(mode("PRIVATE.$$$"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.Read("SHARED.$$$"), "new");

    dir.Write("KEPT.$$$", "old");
    fs::permissions(dir / "KEPT.$$$", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomicallyOrThrow(dir / "KEPT.$$$", "new"); }),
              "Cannot write " + (dir / "KEPT.$$$").string() + ": the file is read-only");
    EXPECT_EQ(dir.Read("KEPT.$$$"), "old");
    EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());
}

TEST(FileSafety, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    dir.Write("VEZOZUVA.$$$", "old");
    std::string problem;
    {
        const testing::WriteLimit full(100);
        EXPECT_FALSE(WriteFileAtomically(dir / "VEZOZUVA.$$$", std::string(1000, 'x'), &problem));
    }
    EXPECT_EQ(problem, std::generic_category().message(EFBIG));
    EXPECT_EQ(dir.Read("VEZOZUVA.$$$"), "old");
    EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());
    EXPECT_FALSE(WriteFileAtomically(dir / "nodir" / "A.$$$", "x", &problem));
    EXPECT_EQ(problem, std::generic_category().message(ENOENT));
}

TEST(FileSafety, TemporaryFilesOfAKilledWriterAreRecognisedAndRemoved) {
    const struct {
        const char* name;
        bool temporary;
    } names[] = {
        {".VEZOZUVA.$$$.0a1b2c3d.tmp", true},
        {".x.00000000.tmp", true},
        {".VEZOZUVA.$$$.0A1B2C3D.tmp", false},
        {"VEZOZUVA.$$$.0a1b2c3d.tmp", false},
        {"..0a1b2c3d.tmp", false},
        {".x.0a1b2c3.tmp", false},
        {".x.0a1b2c3d.tmpx", false},
        {".x.0a1b2c3g.tmp", false},
    };
    for (const auto& n : names) {
        EXPECT_EQ(IsTemporaryFileName(n.name), n.temporary) << n.name;
    }
    TempDir dir;
    dir.Write(".SIMULATE.$$$.00c0ffee.tmp", "old");
    dir.Write(".SIMULATE.$$$.0000beef.tmp", "being written");
    dir.Write(".notes.tmp", "the user's");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(dir / ".SIMULATE.$$$.00c0ffee.tmp", now - std::chrono::hours(1));
    fs::last_write_time(dir / ".notes.tmp", now - std::chrono::hours(1));
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path(), now - std::chrono::minutes(1)), 1);
    EXPECT_FALSE(fs::exists(dir / ".SIMULATE.$$$.00c0ffee.tmp"));
    EXPECT_TRUE(fs::exists(dir / ".SIMULATE.$$$.0000beef.tmp"));
    EXPECT_TRUE(fs::exists(dir / ".notes.tmp"));
}

// Two processes: the child takes the lock and waits at a barrier; the parent
// is refused while the child holds it and gets it once the child has gone.
TEST(FileSafety, OneRunAtATimeHoldsTheStudy) {
    TempDir dir;
    dir.Write(".VEZOZUVA.$$$.0a1b2c3d.tmp", "left by a killed run");
    fs::last_write_time(dir / ".VEZOZUVA.$$$.0a1b2c3d.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto lock = StudyLock::Acquire(dir.path(), std::chrono::milliseconds(0));
        const char state = lock ? 'L' : 'x';
        char go = 0;
        (void)!::write(held[1], &state, 1);
        (void)!::read(release[0], &go, 1);
        std::_Exit(0); // the system releases the lock with the process
    }
    char state = 0;
    ASSERT_EQ(::read(held[0], &state, 1), 1);
    ASSERT_EQ(state, 'L');
    EXPECT_TRUE(fs::exists(dir / kStudyLockFileName));
    // The killed run's temporary file went when the child took the lock.
    EXPECT_FALSE(fs::exists(dir / ".VEZOZUVA.$$$.0a1b2c3d.tmp"));
    EXPECT_FALSE(StudyLock::Acquire(dir.path(), std::chrono::milliseconds(200)).has_value());

    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    {
        const auto lock = StudyLock::Acquire(dir.path(), std::chrono::seconds(10));
        EXPECT_TRUE(lock.has_value());
        // Within one process a second holder is refused as well.
        EXPECT_FALSE(StudyLock::Acquire(dir.path(), std::chrono::milliseconds(0)).has_value());
    }
    EXPECT_FALSE(fs::exists(dir / kStudyLockFileName));
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {held[0], held[1], release[0], release[1]}) {
        ::close(fd);
    }
}

// Several files replaced together: all the new ones, or, when any step
// fails, all the old ones and no temporary file.
TEST(FileSafety, FilesReplacedTogetherOrNotAtAll) {
    TempDir dir;
    dir.Write("SIMULATE.$$$", "old settings");
    dir.Write("otlksets.dub", "old outlooks");
    dir.Write("PRIORITY.DUB", "old priorities");
    ReplaceFilesTogether(dir.path(), {{"SIMULATE.$$$", "new settings"},
                                      {"OTLKSETS.DUB", "new outlooks"},
                                      {"CLIMOTLK.DUB", "new information"},
                                      {"PRIORITY.DUB", std::nullopt}});
    EXPECT_EQ(dir.Read("SIMULATE.$$$"), "new settings");
    // An existing file keeps its name in whatever case it has.
    EXPECT_EQ(dir.Read("otlksets.dub"), "new outlooks");
    EXPECT_EQ(dir.Read("CLIMOTLK.DUB"), "new information");
    EXPECT_FALSE(fs::exists(dir / "PRIORITY.DUB"));

    // A directory in the place of the last file: its rename fails after the
    // first ones were done, and they are put back.
    fs::create_directory(dir / "MXDAREAS.$$$");
    const std::string error = ErrorOf([&] {
        ReplaceFilesTogether(dir.path(), {{"SIMULATE.$$$", "third settings"},
                                          {"CLIMOTLK.DUB", std::nullopt},
                                          {"NEW.$$$", "a new file"},
                                          {"MXDAREAS.$$$", "areas"}});
    });
    EXPECT_NE(error.find("Cannot write " + (dir / "MXDAREAS.$$$").string()), std::string::npos)
        << error;
    EXPECT_EQ(dir.Read("SIMULATE.$$$"), "new settings");
    EXPECT_EQ(dir.Read("CLIMOTLK.DUB"), "new information");
    EXPECT_FALSE(fs::exists(dir / "NEW.$$$"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CLIMOTLK.DUB", "MXDAREAS.$$$", "SIMULATE.$$$",
                                               "otlksets.dub"}));
}

} // namespace
} // namespace tessaret
