// SPDX-License-Identifier: GPL-3.0-or-later
#include "support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tessaret::fuzz {

namespace {

// The process id in the name keeps parallel fuzzer processes out of each other's directories; the
// suffix separates scratch from round-trip.
std::filesystem::path MakeDir(const char* suffix) {
    auto d = std::filesystem::temp_directory_path() /
             ("tessaret-fuzz-" + std::to_string(getpid()) + suffix);
    std::filesystem::create_directories(d);
    return d;
}

// Removes every entry but keeps the directory itself.
void Empty(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::filesystem::remove_all(e.path());
    }
}

// The two directories of this process, removed when the fuzzer exits normally.
struct Dirs {
    std::filesystem::path scratch = MakeDir("");
    std::filesystem::path roundTrip = MakeDir("-rt");
    // The error_code overloads keep the destructor from throwing at exit.
    ~Dirs() {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        std::filesystem::remove_all(roundTrip, ec);
    }
};

// Function-local static: both directories are made on first use and removed at normal exit.
Dirs& TheDirs() {
    static Dirs dirs;
    return dirs;
}

} // namespace

const std::filesystem::path& ScratchDir() {
    return TheDirs().scratch;
}

void ClearScratch() {
    Empty(ScratchDir());
}

// Starts from an empty scratch directory, so the new file is the only one there.
std::filesystem::path PutFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
    ClearScratch();
    return AddFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// Overwrites a file of the same name but leaves other files in place, so several files can be
// stacked for one input.
std::filesystem::path AddFile(std::string_view name, std::string_view bytes) {
    const auto path = ScratchDir() / std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Reads the whole file in binary; a file that cannot be opened yields an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Emptied on every call, so each round trip starts from a clean directory.
const std::filesystem::path& FreshRoundTripDir() {
    Empty(TheDirs().roundTrip);
    return TheDirs().roundTrip;
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "\n*** property broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    // Flushed before the trap, because the trap ends the process without flushing and the message
    // would be lost.
    std::fflush(stderr);
    __builtin_trap();
}

// The first byte modulo choices picks the reader, and rest views the remaining bytes in place,
// valid only while data is. For example, byte 16 with 9 choices gives 7.
Split PickReader(const std::uint8_t* data, std::size_t size, int choices) {
    Split s;
    if (size == 0) {
        return s;
    }
    s.choice = data[0] % choices;
    s.rest = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    return s;
}

} // namespace tessaret::fuzz
