// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/profile.h"

#include "foundation/files.h"
#include "foundation/numbers.h"

#include <SimpleIni.h>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaret {

namespace {
bool Addressable(const TProfile& p) {
    return !p.FileName.empty() && !p.Section.empty() && !p.Entry.empty();
}

void Configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    ini.SetQuotes(false);
}

std::string_view TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// One line of the file and its line end ("\r\n", "\n", a lone "\r" as the INI
// reader also takes it, or none at the end).
struct IniLine {
    std::string_view text;
    std::string_view end;
};

std::vector<IniLine> SplitKeepingEnds(std::string_view data) {
    std::vector<IniLine> lines;
    while (!data.empty()) {
        const std::size_t stop = std::min(data.find_first_of("\r\n"), data.size());
        std::size_t endLength = stop < data.size() ? 1 : 0;
        if (data.substr(stop, 2) == "\r\n") {
            endLength = 2;
        }
        lines.push_back({data.substr(0, stop), data.substr(stop, endLength)});
        data.remove_prefix(stop + endLength);
    }
    return lines;
}

// The name of the section a line opens ("[name]"); nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    const auto close = t.find(']');
    if (t.empty() || t.front() != '[' || close == std::string_view::npos) {
        return std::nullopt;
    }
    return TrimBlanks(t.substr(1, close - 1));
}

// The key of a "key=value" line; empty for comments and other lines.
std::string_view KeyOf(std::string_view line) {
    const std::string_view t = TrimBlanks(line);
    const auto equals = line.find('=');
    if (t.empty() || t.front() == ';' || t.front() == '#' || equals == std::string_view::npos) {
        return {};
    }
    return TrimBlanks(line.substr(0, equals));
}

// The file's text with one key set, as the classic profile functions leave a
// file: the key's line in its section keeps everything up to its "=" and takes
// the new value; a missing key follows the last entry of its section; a
// missing section ends the file. Every other byte stays as it was.
std::string WithKey(std::string_view data, const std::string& section, const std::string& key,
                    const std::string& value) {
    const std::vector<IniLine> lines = SplitKeepingEnds(data);
    const bool lfOnly =
        data.find('\n') != std::string_view::npos && data.find("\r\n") == std::string_view::npos;
    const std::string newline = lfOnly ? "\n" : "\r\n";
    std::vector<std::string> texts;
    bool inSection = false;
    bool found = false;
    std::optional<std::size_t> sectionEnd; // the section's last line that is not blank
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i].text;
        texts.emplace_back(text);
        if (const auto name = SectionOf(text)) {
            inSection = EqualsIgnoreCase(*name, section);
            if (inSection && !sectionEnd) {
                sectionEnd = i;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!TrimBlanks(text).empty()) {
            sectionEnd = i;
        }
        const std::string_view k = KeyOf(text);
        if (!k.empty() && EqualsIgnoreCase(k, key)) {
            texts.back() = std::string(text.substr(0, text.find('=') + 1)) + value;
            found = true;
        }
    }
    const std::string added = found ? std::string()
                              : sectionEnd
                                  ? key + "=" + value + newline
                                  : "[" + section + "]" + newline + key + "=" + value + newline;
    const std::size_t addAfter = sectionEnd.value_or(lines.empty() ? 0 : lines.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += texts[i];
        const bool moreFollows = i + 1 < lines.size() || (!added.empty() && i == addAfter);
        out += lines[i].end.empty() && moreFollows ? std::string_view(newline) : lines[i].end;
        if (i == addAfter) {
            out += added;
        }
    }
    return lines.empty() ? added : out;
}

// SimpleIni writes bare LF; the settings files are CR LF text like every other
// file of the program.
std::string WithCrLf(const std::string& data) {
    std::string crlf;
    crlf.reserve(data.size() + data.size() / 16);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) {
            crlf += '\r';
        }
        crlf += data[i];
    }
    return crlf;
}
} // namespace

namespace {

std::mutex problemsMutex;
std::vector<std::string> reportedFiles; // each bad settings file is told once
std::vector<std::string> pendingProblems;

} // namespace

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path) {
    try {
        return ReadWholeFile(path, kSettingsFileLimit);
    } catch (const EFileError& e) {
        const std::lock_guard<std::mutex> guard(problemsMutex);
        if (std::find(reportedFiles.begin(), reportedFiles.end(), path.string()) ==
            reportedFiles.end()) {
            reportedFiles.push_back(path.string());
            pendingProblems.push_back(std::string(e.what()) +
                                      "; the default settings are used instead.");
        }
        return std::nullopt;
    }
}

std::vector<std::string> TakeSettingsProblems() {
    const std::lock_guard<std::mutex> guard(problemsMutex);
    return std::exchange(pendingProblems, {});
}

std::string TProfile::Text() const {
    if (!Addressable(*this)) {
        return {};
    }
    CSimpleIniA ini;
    Configure(ini);
    const auto path = FindCaseInsensitive(FileName);
    if (!path) {
        return DefaultText;
    }
    const std::optional<std::string> content = ReadSettingsFile(*path);
    if (!content || ini.LoadData(*content) < 0) {
        return DefaultText;
    }
    const char* v = ini.GetValue(Section.c_str(), Entry.c_str(), nullptr);
    if (v == nullptr) {
        return DefaultText;
    }
    std::string s(v);
    if (s.size() > 255) {
        s.resize(255);
    }
    return s;
}

bool TProfile::SetText(const std::string& value) {
    if (!Addressable(*this)) {
        return false;
    }
    const std::filesystem::path path =
        FindCaseInsensitive(FileName).value_or(std::filesystem::path(FileName));
    std::string data;
    CSimpleIniA ini;
    Configure(ini);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::optional<std::string> content = ReadSettingsFile(path);
        if (!content || ini.LoadData(*content) < 0) {
            return false; // an unreadable file is never replaced by a partial one
        }
        data = std::move(*content);
    }
    // Only the key set changes: a SimpleIni rewrite would trim the values of
    // other keys and space the sections. A malformed file the reader makes
    // something else of (an unclosed "[" runs into the next lines) is written
    // whole by SimpleIni instead, so that the key always reads back.
    std::string patched = WithKey(data, Section, Entry, value);
    CSimpleIniA check;
    Configure(check);
    const char* readBack = check.LoadData(patched) < 0
                               ? nullptr
                               : check.GetValue(Section.c_str(), Entry.c_str(), nullptr);
    if (readBack == nullptr || TrimBlanks(value) != readBack) {
        ini.SetValue(Section.c_str(), Entry.c_str(), value.c_str());
        std::string whole;
        if (ini.Save(whole) < 0) {
            return false;
        }
        patched = WithCrLf(whole);
    }
    return WriteFileAtomically(path, patched);
}

bool TProfile::State() const {
    const std::string t = Text();
    std::string u;
    for (char c : t) {
        u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return u == "TRUE" || u == "YES" || t == "1";
}

bool TProfile::SetState(bool value) {
    return SetText(value ? "True" : "False");
}

std::int32_t TProfile::Value() const {
    std::int32_t v = 0;
    if (ParseInteger(Text(), v)) {
        return v;
    }
    return State() ? 1 : 0;
}

bool TProfile::SetValue(std::int32_t value) {
    return SetText(std::to_string(value));
}

std::string TProfile::PathIn(const std::string& directory, const std::string& fileName) {
    if (directory.empty() || directory.back() == '/') {
        return directory + fileName;
    }
    return directory + "/" + fileName;
}

} // namespace tessaret
