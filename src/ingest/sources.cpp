// SPDX-License-Identifier: GPL-3.0-or-later
#include "ingest/sources.h"

#include "foundation/files.h"
#include "foundation/line_views.h"

#include <cctype>
#include <fmt/format.h>

namespace tessaret::ingest {

namespace {

bool LooksLikeGhcndLine(std::string_view line) {
    // 11-character id, year, month, a four-letter element.
    if (line.size() < 21) {
        return false;
    }
    for (std::size_t i = 11; i < 17; ++i) {
        // The character is cast to unsigned char because std::isdigit and std::isupper are
        // undefined for negative values other than EOF, and a byte above 127 in a signed char
        // would be negative.
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
            return false;
        }
    }
    // Characters 17 to 20 may be upper-case letters or digits. The 11-character id in front of
    // them is never checked, so a head such as "XXXXXXXXXXX192601TMAX" passes.
    for (std::size_t i = 17; i < 21; ++i) {
        if (!std::isupper(static_cast<unsigned char>(line[i])) &&
            !std::isdigit(static_cast<unsigned char>(line[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Any value not named in the switch, Guess included, falls through to "guess".
std::string FormatName(SourceFormat format) {
    switch (format) {
    case SourceFormat::Ghcnd:
        return "ghcnd";
    case SourceFormat::Delimited:
        return "csv";
    case SourceFormat::NetCdf:
        return "netcdf";
    case SourceFormat::Guess:
        break;
    }
    return "guess";
}

// Each enumerator's FormatName is compared without regard to case, so "CSV" and "Csv" both give
// Delimited and "guess" gives Guess. Any other text gives nullopt.
std::optional<SourceFormat> ParseFormatName(std::string_view name) {
    for (const SourceFormat f : {SourceFormat::Guess, SourceFormat::Ghcnd, SourceFormat::Delimited,
                                 SourceFormat::NetCdf}) {
        if (EqualsIgnoreCase(name, FormatName(f))) {
            return f;
        }
    }
    return std::nullopt;
}

// The checks run in a fixed order: a NetCDF signature in the content, then a NetCDF extension,
// then ".dly" or a GHCN-Daily-shaped first line, and otherwise Delimited. So "x.csv" starting with
// the signature is NetCdf, and "x.dly" is Ghcnd whatever its first line holds. The result is never
// Guess.
SourceFormat GuessFormat(const std::filesystem::path& file, std::string_view head) {
    if (head.starts_with("CDF\x01") || head.starts_with("CDF\x02") || head.starts_with("CDF\x05") ||
        head.starts_with("\x89HDF")) {
        return SourceFormat::NetCdf;
    }
    const std::string ext = ToLower(file.extension().string());
    if (ext == ".nc" || ext == ".nc4" || ext == ".cdf" || ext == ".netcdf") {
        return SourceFormat::NetCdf;
    }
    // When the head holds no newline, find returns npos and substr(0, npos) keeps the whole head
    // as the first line.
    if (ext == ".dly" || LooksLikeGhcndLine(head.substr(0, head.find('\n')))) {
        return SourceFormat::Ghcnd;
    }
    return SourceFormat::Delimited;
}

// The returned views point into `content`, which must outlive them. Line numbers in the errors are
// 1-based, and the first line that breaks a rule throws, so no lines are returned in that case.
std::vector<std::string_view> SourceLines(const std::string& label, std::string_view content) {
    std::vector<std::string_view> lines = SplitLineViews(content);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        if (line.size() > kMaxLineLength) {
            throw EFileError(fmt::format("{}, line {}: the line is longer than {} characters; this "
                                         "is no daily record",
                                         label, number, kMaxLineLength));
        }
        if (line.find('\0') != std::string_view::npos) {
            throw EFileError(fmt::format("{}, line {}: the line holds binary data; this is no "
                                         "text file",
                                         label, number));
        }
    }
    return lines;
}

SourceRecord ReadSource(const std::filesystem::path& file, SourceFormat format,
                        const ReadOptions& options) {
    std::error_code ec;
    // A path that exists but is not a regular file, such as a directory, gets the fault Malformed.
    // An absent path gets Missing. The message text is the same in both cases.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw EFileError(fmt::format("{}: no such file", file.string()),
                         std::filesystem::exists(file, ec) ? FileFault::Malformed
                                                           : FileFault::Missing);
    }
    // NetCDF is read from the path, so the text is never loaded for it.
    if (format == SourceFormat::NetCdf) {
        return ReadNetCdf(file, options);
    }
    const std::optional<std::string> content = ReadWholeFile(file, kSourceTextLimit);
    if (!content) {
        throw EFileError(fmt::format("{}: cannot be read", file.string()), FileFault::Missing);
    }
    if (format == SourceFormat::Guess) {
        // Guessing sees at most the first 4096 characters, and substr clamps the count on shorter
        // content. A guess of NetCdf reaches the NetCdf case below and rereads the file by path.
        format = GuessFormat(file, std::string_view(*content).substr(0, 4096));
    }
    const std::string label = file.filename().string();
    switch (format) {
    case SourceFormat::Ghcnd:
        return ReadGhcnd(label, *content);
    case SourceFormat::NetCdf:
        return ReadNetCdf(file, options);
    case SourceFormat::Delimited:
    // Guess cannot reach this point after GuessFormat. It is listed only so that the switch names
    // every enumerator.
    case SourceFormat::Guess:
        break;
    }
    return ReadDelimited(label, *content, options);
}

} // namespace tessaret::ingest
