// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh directory for one test, removed afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaret::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / std::string(name);
    }

    // Writes bytes exactly as given; reads them back.
    void Write(std::string_view name, std::string_view bytes) const;
    std::string Read(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// The source tree (for fixtures) and the build tree.
std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();

} // namespace tessaret::testing
