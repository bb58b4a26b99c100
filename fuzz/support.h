#pragma once
// A scratch study directory for fuzz targets whose readers take files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tessaret::fuzz {

// A directory of this process, emptied before each use.
const std::filesystem::path& ScratchDir();
// Writes the fuzz input as `name` into a freshly emptied scratch directory.
std::filesystem::path PutFile(std::string_view name, const std::uint8_t* data, std::size_t size);

} // namespace tessaret::fuzz
