// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readers of daily records: GHCN-Daily .dly files, delimited text
// (comma, semicolon or tab separated, with a preamble) and NetCDF-CF files.
// Each gives the record with its gaps and what the file says of its station;
// bad input is an EFileError naming the file and the line (or the variable
// and index), never a crash, a hang or a wrapped value.
#include "ingest/daily_record.h"
#include "ingest/exact_values.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret::ingest {

enum class SourceFormat : std::uint8_t { Guess, Ghcnd, Delimited, NetCdf };

// "ghcnd", "csv", "netcdf" (and "guess"); as the command line spells them.
std::string FormatName(SourceFormat format);
std::optional<SourceFormat> ParseFormatName(std::string_view name);

// What a file says of its station; texts as the file gives them, empty when
// it says nothing.
struct StationInfo {
    std::string Id;
    std::string Name;
    std::string Latitude;
    std::string Longitude;
    std::string Elevation;
};

// The columns of a delimited text (NetCDF: the variables) and the date form.
struct ColumnNames {
    std::string DateColumn;
    std::string DateFormat; // strftime-like: %Y %m %d %b %B %%
    std::string TMax;
    std::string TMin;
    std::string TMean;
    std::string Precipitation;
};

// Delimited text and NetCDF: the names given; empty ones are guessed (NetCDF:
// found by standard_name and cell_methods).
struct ReadOptions : ColumnNames {
    bool DecimalComma = false;
    std::string Missing; // one more text that means "no value"
    // Units of text sources (NetCDF takes its units attributes).
    TemperatureUnit TemperatureUnitOfText = TemperatureUnit::Celsius;
    PrecipitationUnit PrecipitationUnitOfText = PrecipitationUnit::Millimetre;
    // The point of a grid whose nearest cell is imported.
    std::optional<double> Latitude;
    std::optional<double> Longitude;
};

struct SourceRecord {
    SourceFormat Format = SourceFormat::Guess;
    DailyRecord Days;
    StationInfo Station;
    // How the file was read, one item each ("columns maxtp, mintp, rain",
    // "date format %d-%b-%Y", "grid cell 53.5 N, 6.25 W"...).
    std::vector<std::string> Settings;
};

// The largest source file read: a century of daily rows is a few MB.
inline constexpr std::uintmax_t kSourceTextLimit = std::uintmax_t{512} << 20;
// The longest line of a text source.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// By content (a NetCDF signature, a GHCN-Daily first line), then by name.
SourceFormat GuessFormat(const std::filesystem::path& file, std::string_view head);

SourceRecord ReadGhcnd(const std::string& label, std::string_view content);
SourceRecord ReadDelimited(const std::string& label, std::string_view content,
                           const ReadOptions& options);
SourceRecord ReadNetCdf(const std::filesystem::path& file, const ReadOptions& options);

// Reads `file` in `format` (guessed when Guess). EFileError (Missing) when
// the file is not there.
SourceRecord ReadSource(const std::filesystem::path& file, SourceFormat format,
                        const ReadOptions& options);

// How a delimited file will be read: found from its text and the options.
struct DelimitedLayout : ColumnNames {
    char Separator = ',';
    std::size_t HeaderLine = 0; // 0-based
    std::vector<std::string> Header;
};
// Throws EFileError when no line holds the columns.
DelimitedLayout FindDelimitedLayout(const std::string& label, std::string_view content,
                                    const ReadOptions& options);

// Text lines for errors and checks: a line is at most kMaxLineLength long
// and holds no NUL byte (binary junk). Splits on LF and CR LF.
std::vector<std::string_view> SourceLines(const std::string& label, std::string_view content);

} // namespace tessaret::ingest
