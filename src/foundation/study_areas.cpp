// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/study_areas.h"

#include "foundation/files.h"

#include <algorithm>
#include <set>

namespace tessaret {

bool IsValidAreaCode(std::string_view code) {
    if (code.empty() || code.size() > kMaxAreaCodeLength) {
        return false;
    }
    // Compares as unsigned bytes: blanks, control characters and DEL fail, while bytes above 0x7f
    // pass. "A1" is a code; "A.1" is not.
    return std::none_of(code.begin(), code.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.' || c == '?' ||
               c == '*';
    });
}

std::optional<std::string> AreaCode(std::string_view text) {
    if (!IsValidAreaCode(text)) {
        return std::nullopt;
    }
    return ToUpper(text);
}

std::string AreaFileName(std::string_view base, std::string_view area) {
    std::string name(base);
    name += '.';
    name += area;
    return name;
}

std::optional<std::string> AreaOfFile(std::string_view base, std::string_view fileName) {
    // The size test keeps fileName[base.size()] in range. With base "CLIMATE", "climate.dub" gives
    // "DUB", "CLIMATEX.DUB" fails on the point, and "CLIMATE.ABCD" fails in AreaCode.
    if (fileName.size() <= base.size() || fileName[base.size()] != '.' ||
        !EqualsIgnoreCase(fileName.substr(0, base.size()), base)) {
        return std::nullopt;
    }
    return AreaCode(fileName.substr(base.size() + 1));
}

std::vector<std::string> AreaFilesIn(const std::filesystem::path& dir, std::string_view base) {
    // The wildcard list is only a first cut: the filter keeps just the names whose extension is a
    // valid code.
    std::vector<std::string> names = ListMatching(dir, AreaFileName(base, "*"));
    std::erase_if(names, [&](const std::string& name) { return !AreaOfFile(base, name); });
    return names;
}

std::vector<std::string> AreasWithFiles(const std::filesystem::path& dir,
                                        std::initializer_list<std::string_view> bases) {
    std::set<std::string> areas;
    for (const std::string_view base : bases) {
        for (const std::string& name : AreaFilesIn(dir, base)) {
            // Every name kept by AreaFilesIn passed AreaOfFile, so the optional holds a value. The
            // set merges "OTLKUSER.a1" and "CLIMOTLK.A1" into one "A1" and orders areas by
            // character code.
            areas.insert(*AreaOfFile(base, name));
        }
    }
    std::vector<std::string> result(areas.begin(), areas.end());
    // The list is cut after sorting, so the first areas in order remain.
    if (result.size() > kMaxListedAreas) {
        result.resize(kMaxListedAreas);
    }
    return result;
}

} // namespace tessaret
