#include "outlooks/outlook_areas.h"

#include "foundation/files.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <set>

namespace tessaret {

bool IsValidAreaCode(std::string_view code) {
    if (code.empty() || code.size() > 3) {
        return false;
    }
    return std::none_of(code.begin(), code.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f || c == '/' || c == '\\' || c == ':';
    });
}

std::vector<std::string> AreaCodesMatching(const std::filesystem::path& dir,
                                           const std::vector<std::string>& patterns) {
    std::set<std::string> codes;
    for (const auto& pattern : patterns) {
        for (const auto& name : ListMatching(dir, pattern)) {
            const auto dot = name.find('.');
            if (dot == std::string::npos) {
                continue;
            }
            const std::string code = ToUpper(std::string_view(name).substr(dot + 1, 3));
            if (IsValidAreaCode(code)) {
                codes.insert(code);
            }
        }
    }
    std::vector<std::string> result(codes.begin(), codes.end());
    if (result.size() > 100) {
        result.resize(100);
    }
    return result;
}

std::vector<std::string> KnownOutlookAreas(const std::filesystem::path& dir) {
    return AreaCodesMatching(dir, {"OTLKSETS.???", "OTLKN610.???", "OTLKN814.???", "OTLKEC1.???",
                                   "OTLKEC3X.???", "OTLKUSER.???", "CLIMATE.???"});
}

std::optional<std::string> ReadCurrentArea(const std::filesystem::path& dir) {
    const auto content = ReadWholeFile(StudyFile(dir, kCurrentAreaFile));
    if (!content) {
        return std::nullopt;
    }
    const auto lines = SplitLines(*content);
    if (lines.empty()) {
        return std::nullopt;
    }
    const std::string code(Trim(lines.front()));
    if (!IsValidAreaCode(code)) {
        return std::nullopt;
    }
    return code;
}

void WriteCurrentArea(const std::filesystem::path& dir, std::string_view area) {
    CrlfText().Line(area).CommitTo(StudyFile(dir, kCurrentAreaFile));
}

} // namespace tessaret
