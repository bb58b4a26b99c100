// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line prints of outside text, and the exit status of an
// error. Shared by tessaret-cli and its PDF helper, which report errors alike.
#include "cli/commands.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/study_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <system_error>

namespace tessaret::cli {

namespace {

// The length of the UTF-8 sequence at the start of `text` when it is a valid
// one for a printable character; 0 otherwise.
std::size_t PrintableSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        code >= smallest[length] && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
    // C1 control characters (U+0080..U+009F) are read as escape sequences by
    // some terminals as well.
    return valid && !(code >= 0x80 && code <= 0x9f) ? length : 0;
}

// Why a write to stdout failed, when an exception said so.
std::string g_outputReason;

// The first failed write to stdout, as one line for stderr; empty while
// everything written has gone out.
std::string StdoutFailure() {
    errno = 0;
    if (std::fflush(stdout) != 0) {
        return fmt::format("cannot write to standard output: {}", std::strerror(errno));
    }
    if (std::ferror(stdout) != 0) {
        return "cannot write to standard output" +
               (g_outputReason.empty() ? std::string() : ": " + g_outputReason);
    }
    return {};
}

// The text with every byte that is not part of a printable UTF-8 character
// shown as "\xNN"; line ends and tabs stay when `keepLineEnds`.
std::string Escaped(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = PrintableSequence(text);
        if (n > 0) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        const char c = text.front();
        if (keepLineEnds && (c == '\n' || c == '\t')) {
            out.push_back(c);
        } else {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        }
        text.remove_prefix(1);
    }
    return out;
}

} // namespace

std::string PrintablePath(const std::filesystem::path& path) {
    return Escaped(path.string(), false);
}

std::string Printable(std::string_view text) {
    return Escaped(text, true);
}

void PrintError(std::string_view text) {
    std::fflush(stdout);
    // Every line of a message, for a reader of a log: the blank lines of a
    // message box are left out.
    const std::string printable = Printable(text);
    std::string_view rest = printable;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (end > 0) {
            // Never throws: a stderr that cannot be written is found when the
            // command line ends.
            const std::string line = fmt::format("tessaret-cli: {}\n", rest.substr(0, end));
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

int FinishOutput(int code) {
    const std::string failure = StdoutFailure();
    if (!failure.empty()) {
        const std::string line = fmt::format("tessaret-cli: {}\n", failure);
        std::fwrite(line.data(), 1, line.size(), stderr);
        code = kExitIoError;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0) {
        code = kExitIoError;
    }
    return code;
}

void NoteOutputError(const std::exception& e) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&e);
        system != nullptr && g_outputReason.empty()) {
        g_outputReason = system->code().message();
    }
}

bool OutputFailed() {
    return std::ferror(stdout) != 0;
}

int ExitStatusOf(const std::exception& e) {
    if (dynamic_cast<const EStudyInUse*>(&e) != nullptr) {
        return kExitStudyInUse;
    }
    if (dynamic_cast<const EOutOfMemory*>(&e) != nullptr) {
        return kExitInternal;
    }
    if (const auto* file = dynamic_cast<const EFileError*>(&e)) {
        switch (file->Fault()) {
        case FileFault::Missing:
            return kExitMissing;
        case FileFault::Unwritable:
            return kExitUnwritable;
        case FileFault::Malformed:
            return kExitMalformed;
        }
    }
    // Numbers and probability statements out of range come from the text of
    // a study file.
    if (dynamic_cast<const std::range_error*>(&e) != nullptr ||
        dynamic_cast<const ESgnfDgtsErr*>(&e) != nullptr ||
        dynamic_cast<const ETooManyDgtsErr*>(&e) != nullptr) {
        return kExitMalformed;
    }
    return kExitInternal;
}

} // namespace tessaret::cli
