#include "support.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace tessaret::fuzz {

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tessaret-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::filesystem::path PutFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
    const auto& dir = ScratchDir();
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::filesystem::remove_all(e.path());
    }
    const auto path = dir / std::string(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace tessaret::fuzz
