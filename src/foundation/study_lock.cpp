// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/study_lock.h"

#include "foundation/descriptor.h"
#include "foundation/files.h"
#include "foundation/generation_journal.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tessaret {

namespace {

// Temporary files older than this, when a run takes the lock, belong to a
// writer that is gone: a write takes far less than this from the first byte
// to its rename.
constexpr std::chrono::seconds kStaleAfter{60};
constexpr std::chrono::milliseconds kPollInterval{50};

// True when `fd` is still the file at `path`: the previous holder removes the
// file before it lets go, so a lock won on a removed file guards nothing.
bool StillTheFileAt(int fd, const std::filesystem::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens (and creates, for everyone who may write the folder) the lock file;
// read-only when this user may not write it. -1 with errno when neither works.
int OpenLockFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        // The creation mask would keep other users from opening it for writing.
        [[maybe_unused]] const int opened = ::fchmod(fd, 0666);
        return fd;
    }
    const bool existed = errno == EEXIST;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0 && errno == ENOENT && existed) {
        errno = EAGAIN; // removed by its holder between the two opens: try again
    }
    return fd;
}

} // namespace

std::string RunInProgressMessage(const std::filesystem::path& dir) {
    return fmt::format("a run is in progress in {}; try again when it has finished", dir.string());
}

std::optional<StudyLock> StudyLock::Acquire(const std::filesystem::path& dir,
                                            std::chrono::milliseconds wait) {
    return Take(dir, wait, true);
}

std::optional<StudyLock> StudyLock::AcquireShared(const std::filesystem::path& dir,
                                                  std::chrono::milliseconds wait) {
    return Take(dir, wait, false);
}

std::optional<StudyLock> StudyLock::Take(const std::filesystem::path& dir,
                                         std::chrono::milliseconds wait, bool exclusive) {
    const std::filesystem::path path = dir / kStudyLockFileName;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = OpenLockFile(path);
        if (fd < 0) {
            const int error = errno;
            if (error == EAGAIN) {
                continue;
            }
            if (!exclusive && (error == EACCES || error == EROFS || error == ENOENT)) {
                // No lock file can be made here, so no run can write here.
                return StudyLock(-1, path, false);
            }
            throw EFileError(
                fmt::format("Cannot create {}: {}", path.string(), SystemReason(error)),
                FileFault::Unwritable);
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
            if (StillTheFileAt(fd, path)) {
                std::error_code seen;
                if (!exclusive && std::filesystem::exists(dir / kGenerationJournalName, seen)) {
                    // A reader alone in the study puts back the files of a
                    // change that was interrupted, as a run would (with other
                    // readers present, one of them does).
                    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                        try {
                            RollBackInterruptedGeneration(dir);
                        } catch (...) {
                            ::close(fd);
                            throw;
                        }
                    }
                    // Converting a lock gives up the old one first, whether
                    // the new one is granted or not: take the shared one again.
                    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
                        ::close(fd); // a run came in between: wait for it
                        continue;
                    }
                }
                StudyLock lock(fd, path, exclusive);
                if (!exclusive) {
                    return lock;
                }
                RollBackInterruptedGeneration(dir);
                // The lock file's time says when this run began.
                ::futimens(fd, nullptr);
                std::error_code ec;
                const auto taken = std::filesystem::last_write_time(path, ec);
                if (!ec) {
                    RemoveStaleTemporaryFiles(dir, taken - kStaleAfter);
                }
                return lock;
            }
            ::close(fd);
            continue; // the holder removed it as we took it: try the new one
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            throw EFileError(fmt::format("Cannot lock {}: {}", path.string(), SystemReason(error)),
                             FileFault::Unwritable);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

StudyLock::StudyLock(StudyLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      exclusive_(other.exclusive_) {}

StudyLock::~StudyLock() {
    if (fd_ >= 0) {
        // A run removes the file as it lets go; so does the last reader, the
        // one that can turn its lock into an exclusive one, so that reading
        // a study leaves nothing in it. A process waiting on the removed file
        // finds it gone once it holds it, and takes the new one.
        if (exclusive_ || ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path_.c_str());
        }
        ::close(fd_);
    }
}

} // namespace tessaret
