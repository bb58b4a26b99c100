#include "modules/common/zip_archive.h"

#include <fstream>
#include <memory>
#include <vector>
#include <zip.h>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenArchive(const fs::path& path) {
    int error = 0;
    return Archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
}

bool SafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false; // a drive-qualified name
    }
    return name.find("..") == std::string::npos;
}

bool WriteEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const fs::path& out) {
    std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) {
        return false;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            return false; // damaged data or a checksum mismatch
        }
        if (n == 0) {
            break;
        }
        file.write(buffer.data(), n);
        total += static_cast<zip_uint64_t>(n);
    }
    file.close();
    return file.good() && total == size;
}
} // namespace

int CountZipEntries(const fs::path& archive) {
    const Archive z = OpenArchive(archive);
    if (!z) {
        return 0;
    }
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

ZipExtraction ExtractZip(const fs::path& archive, const fs::path& target) {
    ZipExtraction result;
    const Archive z = OpenArchive(archive);
    if (!z) {
        return result;
    }
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    result.entries = n < 0 ? 0 : static_cast<int>(n);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_NAME) == 0) {
            ++result.failed;
            continue;
        }
        std::string name = st.name;
        for (char& c : name) {
            if (c == '\\') {
                c = '/';
            }
        }
        if (!SafeEntryName(name)) {
            ++result.failed;
            continue;
        }
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(target / name, ec);
            if (ec) {
                ++result.failed;
            }
            continue;
        }
        const fs::path out = target / name;
        fs::create_directories(out.parent_path(), ec);
        if (WriteEntry(z.get(), static_cast<zip_uint64_t>(i), st.size, out)) {
            ++result.extracted;
        } else {
            ++result.failed;
        }
    }
    return result;
}

} // namespace tessaret::ui
