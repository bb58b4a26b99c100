// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings component of every window: one INI file, addressed key by key.
// Callers set Section, Entry and DefaultText before each read or write, as the
// windows of the program always have. Keys the program never touches keep
// their text, order, comments and spelling when the file is rewritten.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

// The largest settings file read: far beyond any the windows write.
inline constexpr std::uintmax_t kSettingsFileLimit = std::uintmax_t{1} << 20;

// A settings file's bytes, read as study files are: only a regular file (a
// FIFO or a device in its place would hang or flood the reader), at most
// kSettingsFileLimit bytes. nullopt when absent or refused; a refused file is
// noted once for TakeSettingsProblems and the caller uses its defaults.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path);

// The problems noted since the last call, one message per refused file
// (naming it), for the program to show once.
std::vector<std::string> TakeSettingsProblems();

class TProfile {
public:
    std::string FileName = "WIN.INI";
    std::string Section;
    std::string Entry;
    std::string DefaultText;

    // The key's text (at most 255 characters), or DefaultText when absent;
    // empty when FileName, Section or Entry is empty.
    std::string Text() const;
    // Writes the key, creating file and section as needed; nothing happens when
    // FileName, Section or Entry is empty. A failed write changes nothing and
    // shows nothing; it returns false for callers that care.
    bool SetText(const std::string& value);

    // True for "TRUE"/"YES" in any case or exactly "1".
    bool State() const;
    bool SetState(bool value);

    // The text as a decimal integer; otherwise the State reading as 0 or 1.
    std::int32_t Value() const;
    bool SetValue(std::int32_t value);

    // Program directory + "/" (only when needed) + file name.
    static std::string PathIn(const std::string& directory, const std::string& fileName);
};

} // namespace tessaret
