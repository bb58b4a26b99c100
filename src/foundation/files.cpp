#include "foundation/files.h"

#include "foundation/numbers.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace tessaret {

std::string ToUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r;
}

std::string ToLower(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return r;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

std::optional<fs::path> FindCaseInsensitive(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
        return path;
    }
    fs::path dir = path.parent_path();
    const std::string name = path.filename().string();
    if (dir.empty()) {
        dir = ".";
    }
    fs::directory_iterator it(dir, ec);
    if (ec) {
        return std::nullopt;
    }
    std::optional<fs::path> found;
    for (const auto& entry : it) {
        const std::string candidate = entry.path().filename().string();
        if (EqualsIgnoreCase(candidate, name)) {
            // Several spellings of one name: take the first in byte order, so
            // that the choice is stable.
            if (!found || candidate < found->filename().string()) {
                found = path.parent_path().empty() ? fs::path(candidate)
                                                   : path.parent_path() / candidate;
            }
        }
    }
    return found;
}

fs::path StudyFile(const fs::path& dir, std::string_view name) {
    const fs::path exact = dir / std::string(name);
    return FindCaseInsensitive(exact).value_or(exact);
}

bool StudyFileExists(const fs::path& dir, std::string_view name) {
    return FindCaseInsensitive(dir / std::string(name)).has_value();
}

bool DeleteStudyFile(const fs::path& dir, std::string_view name) {
    const auto p = FindCaseInsensitive(dir / std::string(name));
    if (!p) {
        return true;
    }
    std::error_code ec;
    fs::remove(*p, ec);
    return !ec;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative glob with backtracking over the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<std::string> ListMatching(const fs::path& dir, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) {
        return names;
    }
    for (const auto& entry : it) {
        std::error_code e2;
        if (!entry.is_regular_file(e2)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        if (WildcardMatch(pattern, name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteFileAtomically(const fs::path& path, std::string_view content) {
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::random_device rd;
    const fs::path tmp = dir / fmt::format(".{}.{:08x}.tmp", path.filename().string(), rd());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

void WriteFileAtomicallyOrThrow(const fs::path& path, std::string_view content) {
    if (!WriteFileAtomically(path, content)) {
        throw EFileError(fmt::format("Cannot write {}", path.string()), FileFault::Unwritable);
    }
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(ss).str();
}

CrlfText& CrlfText::Line(std::string_view s) {
    text_.append(s);
    text_.append("\r\n");
    return *this;
}

CrlfText& CrlfText::Append(std::string_view s) {
    text_.append(s);
    return *this;
}

std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

TextReader::TextReader(std::string fileLabel, std::string_view content)
    : label_(std::move(fileLabel)), lines_(SplitLines(content)) {}

TextReader TextReader::FromFile(const fs::path& path) {
    auto content = ReadWholeFile(path);
    if (!content) {
        throw EFileError(fmt::format("Cannot read {}", path.string()),
                         fs::exists(path) ? FileFault::Malformed : FileFault::Missing);
    }
    return TextReader(path.filename().string(), *content);
}

bool TextReader::AtEnd() const {
    return line_ >= lines_.size();
}

bool TextReader::AtEndOfNumbers() {
    while (line_ < lines_.size()) {
        const std::string& l = lines_[line_];
        while (col_ < l.size() && (l[col_] == ' ' || l[col_] == '\t')) {
            ++col_;
        }
        if (col_ < l.size()) {
            return false;
        }
        ++line_;
        col_ = 0;
    }
    return true;
}

void TextReader::Fail(std::string_view what) const {
    throw EFileError(
        fmt::format("{}, line {}: {}", label_, std::min(line_, lines_.size()) + 1, what));
}

std::string TextReader::ReadLine() {
    if (AtEnd()) {
        Fail("unexpected end of file");
    }
    const std::string& l = lines_[line_];
    std::string rest = col_ < l.size() ? l.substr(col_) : std::string();
    ++line_;
    col_ = 0;
    return rest;
}

void TextReader::SkipLine() {
    if (!AtEnd()) {
        ++line_;
        col_ = 0;
    }
}

std::string TextReader::ReadToken() {
    if (AtEndOfNumbers()) {
        Fail("unexpected end of file");
    }
    const std::string& l = lines_[line_];
    std::size_t end = col_;
    while (end < l.size() && l[end] != ' ' && l[end] != '\t') {
        ++end;
    }
    std::string token = l.substr(col_, end - col_);
    col_ = end;
    return token;
}

std::int32_t TextReader::ReadInt() {
    const std::string t = ReadToken();
    std::int32_t v = 0;
    if (!ParseInteger(t, v)) {
        Fail(fmt::format("\"{}\" is not a whole number", t));
    }
    return v;
}

std::int64_t TextReader::ReadInt64() {
    const std::string t = ReadToken();
    std::int64_t v = 0;
    if (!ParseInteger(t, v)) {
        Fail(fmt::format("\"{}\" is not a whole number", t));
    }
    return v;
}

float TextReader::ReadSingle() {
    const std::string t = ReadToken();
    float v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

double TextReader::ReadDouble() {
    const std::string t = ReadToken();
    double v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

long double TextReader::ReadExtended() {
    const std::string t = ReadToken();
    long double v = 0;
    if (!ParseReal(t, v)) {
        Fail(fmt::format("\"{}\" is not a number", t));
    }
    return v;
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first < 1 || first > line.size() || last < first) {
        return {};
    }
    return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

} // namespace tessaret
