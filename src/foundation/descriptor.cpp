// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/descriptor.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace tessaret {

Descriptor::~Descriptor() {
    // The result of close is lost here; call Close first to learn it.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool Descriptor::Close() {
    // Clears fd_ before closing, so the destructor never closes it again and a second Close
    // returns true.
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A short write drops only the bytes written and loops for the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

} // namespace tessaret
