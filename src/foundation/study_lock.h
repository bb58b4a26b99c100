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
#include <chrono>
#include <filesystem>
#include <optional>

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

    StudyLock(StudyLock&& other) noexcept;
    StudyLock& operator=(StudyLock&&) = delete;
    StudyLock(const StudyLock&) = delete;
    StudyLock& operator=(const StudyLock&) = delete;
    ~StudyLock(); // removes the lock file and releases the lock

private:
    StudyLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace tessaret
