// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One writer at a time in a study: a weights computation writes the
// fixed-name definition file, reads it back and writes the result files, so
// two runs on one study would read each other's definitions. A run holds the
// study's lock from before its first write until it ends.
//
//   std::optional<StudyLock> lock = StudyLock::Acquire(dir, kStudyLockWait);
//   if (!lock) ... // another run holds it: refuse
//
// The lock is an advisory lock (flock) on the file TESSARET.LCK in the study:
// the system releases it when the holder ends, however it ends, so a killed
// run never leaves the study locked. The holder removes the file when it
// lets go. Taking the lock also removes the temporary files that an earlier,
// killed writer left behind.
//
// Readers of a run's files take the lock shared (ReadUnderSharedLock), so
// they never see a run's files half replaced. The lock file is made writable
// for everyone who may write the folder, and opened read-only where it
// cannot be opened for writing (flock works on either): in a folder shared
// by several users, one user's leftover lock file never blocks another.
#include "foundation/files.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaret {

inline constexpr const char* kStudyLockFileName = "TESSARET.LCK";
// How long a run waits for another run on the same study to finish.
inline constexpr std::chrono::milliseconds kStudyLockWait{2000};

class StudyLock {
public:
    // The lock of the study in `dir`, waiting up to `wait` while another
    // process holds it; nullopt when it is still held then. EFileError naming
    // the lock file when it cannot be created.
    static std::optional<StudyLock> Acquire(const std::filesystem::path& dir,
                                            std::chrono::milliseconds wait);

    // The lock shared with other readers, waiting up to `wait` while a run
    // holds it; nullopt when a run still holds it then. A folder in which no
    // lock file can be made is one no run can write either: the lock is then
    // an empty one.
    static std::optional<StudyLock> AcquireShared(const std::filesystem::path& dir,
                                                  std::chrono::milliseconds wait);

    StudyLock(StudyLock&& other) noexcept;
    StudyLock& operator=(StudyLock&&) = delete;
    StudyLock(const StudyLock&) = delete;
    StudyLock& operator=(const StudyLock&) = delete;
    ~StudyLock(); // removes the lock file (a run's) and releases the lock

private:
    StudyLock(int fd, std::filesystem::path path, bool exclusive)
        : fd_(fd), path_(std::move(path)), exclusive_(exclusive) {}
    static std::optional<StudyLock> Take(const std::filesystem::path& dir,
                                         std::chrono::milliseconds wait, bool exclusive);
    int fd_ = -1;
    std::filesystem::path path_;
    bool exclusive_ = true;
};

// A reader that found a run holding the study past the wait.
class EStudyInUse : public EFileError {
public:
    using EFileError::EFileError;
};

// The message of EStudyInUse for the study in `dir`.
std::string RunInProgressMessage(const std::filesystem::path& dir);

// Runs `read` (and returns what it returns) under the study's shared lock.
// EStudyInUse when a run holds the study past kStudyLockWait.
template <typename F> auto ReadUnderSharedLock(const std::filesystem::path& dir, F read) {
    const std::optional<StudyLock> lock = StudyLock::AcquireShared(dir, kStudyLockWait);
    if (!lock) {
        throw EStudyInUse(RunInProgressMessage(dir));
    }
    return read();
}

} // namespace tessaret
