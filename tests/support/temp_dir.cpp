// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tessaret::testing {

// Up to 100 random names are tried under the system temporary directory. create_directory returns
// false when the name already exists, so a collision just tries again. If all 100 attempts
// collide, the constructor throws.
TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tessaret-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

// The error_code overload keeps the destructor from throwing. A directory that cannot be removed
// is left behind.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
    // Opening in binary mode avoids newline translation, and trunc discards any earlier content of
    // the file.
    std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(std::string_view name) const {
    std::ifstream in(path_ / std::string(name), std::ios::binary);
    std::ostringstream ss;
    // If the file is missing, nothing is copied and the result is an empty string.
    ss << in.rdbuf();
    return ss.str();
}

// The environment may name other trees (a test run by hand against another
// build); otherwise the trees this test binary was built from.
std::filesystem::path SourceDir() {
    // When the variable is unset, the path fixed at build time is used instead.
    const char* s = std::getenv("TESSARET_SOURCE_DIR");
    return s ? std::filesystem::path(s) : std::filesystem::path(TESSARET_BUILT_SOURCE_DIR);
}

// This resolves the same way as SourceDir, but for the build tree.
std::filesystem::path BinaryDir() {
    const char* s = std::getenv("TESSARET_BINARY_DIR");
    return s ? std::filesystem::path(s) : std::filesystem::path(TESSARET_BUILT_BINARY_DIR);
}

} // namespace tessaret::testing
