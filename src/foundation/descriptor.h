// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A POSIX file descriptor that closes itself, and the few calls around it
// that the careful writers share (the atomic file writer, the zip
// extraction).
#include <string>
#include <string_view>
#include <utility>

namespace tessaret {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now, reporting whether the close (and so the last write) worked;
    // errno tells why not.
    bool Close();

private:
    int fd_;
};

// Writes all of `bytes`, retrying short and interrupted writes; false with
// errno set on failure.
bool WriteAll(int fd, std::string_view bytes);

// The system's text for an errno value ("No space left on device").
std::string SystemReason(int error);

} // namespace tessaret
