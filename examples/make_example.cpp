// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the example study and packs it as "<out>/<name>.ZIP":
//   make_example DATA_DIR OUTPUT_ZIP WORK_DIR
#include "example_study.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// Writes to "<zip>.part" and renames it to `zipPath` only after a successful close, so a failed
// run never leaves a half-written archive under the final name.
void Pack(const fs::path& study, const std::vector<std::string>& files, const fs::path& zipPath) {
    const fs::path partial = zipPath.string() + ".part";
    // Clears any partial archive left by an earlier failed run.
    fs::remove(partial);
    int error = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + partial.string());
    }
    for (const std::string& name : files) {
        // A start of 0 and a length of 0 take the whole file; libzip reads it only at zip_close,
        // so the study directory must outlive this call.
        zip_source_t* source = zip_source_file(archive, (study / name).c_str(), 0, 0);
        if (source == nullptr ||
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // On a failed add, the caller still owns the source and must free it.
            if (source != nullptr) {
                zip_source_free(source);
            }
            // Copies the message before zip_discard frees the archive that holds it.
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + ": " + why);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + partial.string() + ": " + why);
    }
    fs::rename(partial, zipPath);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fmt::print(stderr, "usage: make_example DATA_DIR OUTPUT_ZIP WORK_DIR\n");
        // 64 and 70 are the sysexits codes for a usage error and an internal failure.
        return 64;
    }
    try {
        const fs::path work = argv[3];
        // The study must start empty: every regular file in it is listed and packed.
        fs::remove_all(work);
        fs::create_directories(work);
        const std::vector<std::string> files = tessaret::examples::BuildExampleStudy(argv[1], work);
        const fs::path zipPath = argv[2];
        fs::create_directories(zipPath.parent_path());
        Pack(work, files, zipPath);
        // Reached only on success; after an exception, the work directory stays.
        fs::remove_all(work);
        fmt::print("{}: {} files\n", zipPath.string(), files.size());
    } catch (const std::exception& e) {
        fmt::print(stderr, "make_example: {}\n", e.what());
        return 70;
    }
    return 0;
}
