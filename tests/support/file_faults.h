// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Faults of the file system made for real in a test: FIFOs and device links
// in a study file's place, a write limit that fails writes as a full disk
// does, and a deadline that turns a hang into a failure.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessaret::testing {

// A FIFO at `path`: opening it for reading blocks until a writer appears.
inline void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// A link at `path` to /dev/zero, which never ends.
inline void LinkToDevZero(const std::filesystem::path& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}

// Ends the test process (a failure) if it is still running after `seconds`:
// a reader that blocks on a FIFO fails the test instead of hanging it.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    ~Deadline() { ::alarm(0); }
};

// While it lives, no file of this process can grow beyond `bytes`: a write
// past the limit fails (EFBIG, "File too large") as a write to a full disk
// fails, without needing a full file system.
class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;
    ~WriteLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// The names of the temporary files left in `dir` (".<name>.<hex>.tmp").
inline std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.front() == '.' && name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace tessaret::testing
