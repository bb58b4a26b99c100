#include "foundation/profile.h"

#include "foundation/files.h"
#include "foundation/numbers.h"

#include <SimpleIni.h>
#include <filesystem>

namespace tessaret {

namespace {
bool Addressable(const TProfile& p) {
    return !p.FileName.empty() && !p.Section.empty() && !p.Entry.empty();
}

void Configure(CSimpleIniA& ini) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false); // "key=value", as the classic profile functions write
    ini.SetQuotes(false);
}
} // namespace

std::string TProfile::Text() const {
    if (!Addressable(*this)) {
        return {};
    }
    CSimpleIniA ini;
    Configure(ini);
    const auto path = FindCaseInsensitive(FileName);
    if (!path || ini.LoadFile(path->c_str()) < 0) {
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
    CSimpleIniA ini;
    Configure(ini);
    std::filesystem::path path =
        FindCaseInsensitive(FileName).value_or(std::filesystem::path(FileName));
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (ini.LoadFile(path.c_str()) < 0) {
            return false; // an unreadable file is never replaced by a partial one
        }
    }
    ini.SetValue(Section.c_str(), Entry.c_str(), value.c_str());
    std::string data;
    if (ini.Save(data) < 0) {
        return false;
    }
    // SimpleIni writes bare LF; the settings files are CR LF text like every
    // other file of the program.
    std::string crlf;
    crlf.reserve(data.size() + data.size() / 16);
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) {
            crlf += '\r';
        }
        crlf += data[i];
    }
    return WriteFileAtomically(path, crlf);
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
