#pragma once
// Example archives written with libzip for the tests.
#include <filesystem>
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

} // namespace tessaret::testing
