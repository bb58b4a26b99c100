// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Example archives written with libzip for the tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace tessaret::testing {

inline void WriteZip(const std::filesystem::path& archive,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0)
            << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Makes the first entry of an archive declare `size` bytes uncompressed, in
// its local header and in the central directory alike, whatever its data
// inflates to: the lie a zip bomb tells.
inline void DeclareFirstEntrySize(const std::filesystem::path& archive, std::uint32_t size) {
    std::string bytes;
    {
        std::ifstream in(archive, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xffu);
        }
    };
    ASSERT_GE(bytes.size(), 22u);
    const std::size_t end = bytes.size() - 22; // the end record, without a comment
    ASSERT_EQ(u32(0), 0x04034b50u);
    ASSERT_EQ(u32(end), 0x06054b50u);
    const std::size_t central = u32(end + 16);
    ASSERT_EQ(u32(central), 0x02014b50u);
    put32(22, size);           // local header: uncompressed size
    put32(central + 24, size); // central directory: uncompressed size
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace tessaret::testing
