#pragma once
// The settings component of every window: one INI file, addressed key by key.
// Callers set Section, Entry and DefaultText before each read or write, as the
// windows of the program always have. Keys the program never touches keep
// their text, order, comments and spelling when the file is rewritten.
#include <cstdint>
#include <string>

namespace tessaret {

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
