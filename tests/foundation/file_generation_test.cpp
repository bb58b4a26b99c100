// SPDX-License-Identifier: GPL-3.0-or-later
// Several files replaced as one generation, and readers that share the
// study's lock with each other but never with a run.
#include "foundation/files.h"
#include "foundation/generation_journal.h"
#include "foundation/study_lock.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaret {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

TEST(FileGeneration, ReplacesAllAndDropsOrChangesNothing) {
    TempDir dir;
    dir.Write("equation.$$$", "old equations"); // replaced in its own case
    dir.Write("VEZOZUVA.$$$", "old weights");
    dir.Write("ClimOtlk.$$$", "left definition");
    {
        FileGeneration g(dir.path());
        g.Put("EQUATION.$$$", "new equations");
        g.Put("VEZOZUVA.$$$", "first try");
        g.Put("vezozuva.$$$", "new weights"); // the same file, put again
        g.Drop("CLIMOTLK.$$$");
        ASSERT_EQ(g.Files().size(), 2u);
        g.Commit();
    }
    EXPECT_EQ(dir.Read("equation.$$$"), "new equations");
    EXPECT_EQ(dir.Read("VEZOZUVA.$$$"), "new weights");
    EXPECT_FALSE(fs::exists(dir / "ClimOtlk.$$$"));
    EXPECT_FALSE(fs::exists(dir / "EQUATION.$$$"));
    EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());

    // A read-only weights file, a full disk, a generation never committed:
    // each leaves every old file, the one to drop included.
    dir.Write("ClimOtlk.$$$", "left definition");
    fs::permissions(dir / "VEZOZUVA.$$$", fs::perms::owner_read | fs::perms::group_read);
    const struct {
        const char* what;
        std::function<void(FileGeneration&)> commit;
        const char* error;
    } failures[] = {
        {"read-only", [](FileGeneration& g) { g.Commit(); }, "the file is read-only"},
        {"full disk",
         [](FileGeneration& g) {
             const testing::WriteLimit full(4);
             g.Commit();
         },
         "File too large"},
        {"not committed", [](FileGeneration&) {}, nullptr},
    };
    for (const auto& f : failures) {
        if (std::string(f.what) != "read-only") {
            fs::permissions(dir / "VEZOZUVA.$$$", fs::perms::owner_write, fs::perm_options::add);
        }
        FileGeneration g(dir.path());
        g.Put("EQUATION.$$$", "newer equations");
        g.Put("VEZOZUVA.$$$", "newer weights");
        g.Drop("ClimOtlk.$$$");
        try {
            f.commit(g);
            EXPECT_EQ(f.error, nullptr) << f.what;
        } catch (const EFileError& e) {
            ASSERT_NE(f.error, nullptr) << f.what;
            EXPECT_NE(std::string(e.what()).find(f.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(dir.Read("equation.$$$"), "new equations") << f.what;
        EXPECT_EQ(dir.Read("VEZOZUVA.$$$"), "new weights") << f.what;
        EXPECT_EQ(dir.Read("ClimOtlk.$$$"), "left definition") << f.what;
    }
    EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());
    EXPECT_FALSE(fs::exists(dir / kGenerationJournalName));
}

// A generation whose process died half-way leaves its journal behind; the
// next holder of the study's lock, or a reader alone in the study, puts every
// file back as it was before that generation.
TEST(FileGeneration, AnInterruptedGenerationIsPutBackByTheNextHolderOfTheLock) {
    using namespace std::chrono_literals;
    // The generation replaces A and B and creates C. It died after A and C
    // were in place: A's old self is under its second name, B's new content
    // is still prepared beside it.
    const char* journal = "Tessaret generation journal 1\r\n"
                          "A\t.A.0000000a.tmp\t1\t.A.0000000d.tmp\r\n"
                          "B\t.B.0000000b.tmp\t1\t.B.0000000c.tmp\r\n"
                          "C\t\t0\t.C.0000000e.tmp\r\n";
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "reader" : "run");
        TempDir dir;
        dir.Write(".A.0000000a.tmp", "old A");
        dir.Write("A", "new A");
        dir.Write("B", "old B");
        ASSERT_EQ(::link((dir / "B").c_str(), (dir / ".B.0000000b.tmp").c_str()), 0);
        dir.Write(".B.0000000c.tmp", "new B");
        dir.Write("C", "new C");
        dir.Write(kGenerationJournalName, journal);
        {
            const auto lock = reader ? StudyLock::AcquireShared(dir.path(), 100ms)
                                     : StudyLock::Acquire(dir.path(), 100ms);
            ASSERT_TRUE(lock);
        }
        EXPECT_EQ(dir.Read("A"), "old A");
        EXPECT_EQ(dir.Read("B"), "old B");
        EXPECT_FALSE(fs::exists(dir / "C"));
        EXPECT_FALSE(fs::exists(dir / kGenerationJournalName));
        EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());
    }
    // A journal that cannot be understood is named with its line, and moves
    // nothing (here it would move a file out of the study).
    TempDir dir;
    dir.Write("A", "new A");
    dir.Write(kGenerationJournalName, "Tessaret generation journal 1\r\nA\t../A\t1\t\r\n");
    try {
        RollBackInterruptedGeneration(dir.path());
        ADD_FAILURE() << "a damaged journal was followed";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("TESSARET.JNL, line 2"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(dir.Read("A"), "new A");
}

TEST(FileGeneration, ExactPathsAreNotStudyNames) {
    TempDir dir;
    dir.Write("Out.csv", "the user's other file");
    FileGeneration g(dir.path(), false);
    g.Put("out.csv", "a");
    g.Put("out-constraints.csv", "b");
    g.Commit();
    EXPECT_EQ(dir.Read("Out.csv"), "the user's other file");
    EXPECT_EQ(dir.Read("out.csv"), "a");
    EXPECT_EQ(dir.Read("out-constraints.csv"), "b");
}

// What a child process gets when it asks for the lock while the parent holds
// it: 'L' locked, 'x' refused.
char ChildTakes(const fs::path& dir, bool exclusive) {
    const pid_t child = ::fork();
    if (child == 0) {
        const auto lock = exclusive ? StudyLock::Acquire(dir, std::chrono::milliseconds(100))
                                    : StudyLock::AcquireShared(dir, std::chrono::milliseconds(100));
        std::_Exit(lock ? 'L' : 'x');
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<char>(WEXITSTATUS(status)) : '?';
}

TEST(StudyLockSharing, ReadersShareAndRunsExcludeThem) {
    TempDir dir;
    {
        const mode_t saved = ::umask(022);
        const auto reader = StudyLock::AcquireShared(dir.path(), std::chrono::milliseconds(0));
        ::umask(saved);
        ASSERT_TRUE(reader.has_value());
        // Made for everyone who may write the folder, whatever the creation mask.
        struct stat st {};
        ASSERT_EQ(::stat((dir / kStudyLockFileName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u);
        EXPECT_EQ(ChildTakes(dir.path(), false), 'L');
        EXPECT_EQ(ChildTakes(dir.path(), true), 'x');
        {
            // A second reader lets go first: the file stays for the first.
            const auto second = StudyLock::AcquireShared(dir.path(), std::chrono::milliseconds(0));
            ASSERT_TRUE(second.has_value());
        }
        EXPECT_TRUE(fs::exists(dir / kStudyLockFileName));
    }
    // The last reader leaves nothing in the study.
    EXPECT_FALSE(fs::exists(dir / kStudyLockFileName));
    {
        const auto run = StudyLock::Acquire(dir.path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(ChildTakes(dir.path(), false), 'x');
        try {
            ReadUnderSharedLock(dir.path(), [] { return 0; });
            ADD_FAILURE() << "read while a run holds the study";
        } catch (const EStudyInUse& e) {
            EXPECT_NE(std::string(e.what()).find("a run is in progress"), std::string::npos);
        }
    }
    EXPECT_EQ(ReadUnderSharedLock(dir.path(), [] { return 7; }), 7);
    // A folder where no lock file can be made holds no run either.
    EXPECT_EQ(ReadUnderSharedLock(dir / "no such folder", [] { return 8; }), 8);
}

} // namespace
} // namespace tessaret
