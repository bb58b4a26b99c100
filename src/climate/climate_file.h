// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Climate files CLIMATE.<area>: the daily record of one application area, and
// their text form ASCIDATA.<area>.
//
// A climate file is a sequence of 4-byte records, each two little-endian
// signed 16-bit integers, with nothing before or after:
//   record 0   day of year of the first day (1 = 1 January), its year
//   record 1   day of year of the last day, its year
//   record 2.. temperature, precipitation of one day, every day from the first
//              to the last without gaps
// The record of date D is D - first + 2 (day counts). Values are in any
// consistent units; the program only averages them.
//
// Reading daily values (for the engine and everything that averages periods):
//
//   TClimateSeries s = TClimateSeries::Load(dir, "DUB");   // whole file, once
//   s.First(), s.Last()                 // the header's day counts
//   s.Contains(dayNumber)               // first <= day <= last
//   s.Temperature(dayNumber), s.Precipitation(dayNumber), s.Day(dayNumber)
//                                       // (each also takes a TDate)
//
// Load checks the header (positive years, days of year 1..366, whole 4-byte
// records) and that the file holds every day the header promises, so that
// every later access inside [First, Last] is safe; it throws EFileError naming
// the file otherwise. Asking for a day outside [First, Last] throws
// std::out_of_range. TClimateFile reads single records by direct seeks and
// gives the same values; it is what the conversion tools use.
#include "foundation/dates.h"
#include "foundation/interaction.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaret {

inline constexpr const char* kClimatePrefix = "CLIMATE";
inline constexpr const char* kTextPrefix = "ASCIDATA";

// The in-program description of the climate file format ("&&" shows one "&").
extern const char* const kClimateFileFormatText;

struct ClimateValues {
    std::int16_t Temperature = 0;
    std::int16_t Precipitation = 0;
};

// Extensions of the files "<prefix>.<ext>" in dir, upper-cased, at most 100 of
// them (the first 100 in name order), sorted by character code, without
// duplicates; every non-empty extension counts, as the conversion tools take
// whole extensions.
std::vector<std::string> ListAreaFiles(const std::filesystem::path& dir, std::string_view prefix);
// The climate areas of a study: the area codes of its CLIMATE files.
std::vector<std::string> ListClimateAreas(const std::filesystem::path& dir);

// Day counts of the first and last day of CLIMATE.<area>. False when the file
// cannot be opened or its header is not a date range (shorter than two
// records, a year that is not positive, a day of year outside 1..366); callers
// treat such an area as absent.
bool ReadClimateHeader(const std::filesystem::path& dir, std::string_view area, TDate& first,
                       TDate& last);

// One climate file opened for direct access by record.
class TClimateFile {
public:
    // nullopt when the file cannot be opened; EFileError naming it when it is
    // not a regular file. The header is not checked here. Each read opens the
    // file afresh, so the object holds no open handle.
    static std::optional<TClimateFile> Open(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return path_; }
    std::int64_t RecordCount() const { return size_ / 4; }
    // Record n (0-based) as its two integers, read by a seek to n * 4; throws
    // EFileError naming the file when the record lies past the end of the file.
    ClimateValues Record(std::int64_t n) const;
    // The day count held by record 0 or 1; throws EFileError when the record
    // is missing or holds no valid date.
    std::int32_t HeaderDay(int record) const;
    // The values of date `day` (a day count), found at record day - first + 2.
    ClimateValues ValuesOn(std::int32_t day) const;

private:
    TClimateFile(std::filesystem::path path, std::int64_t size)
        : path_(std::move(path)), size_(size) {}
    std::filesystem::path path_;
    std::int64_t size_ = 0;
};

// Storage whose resize leaves new elements as they are: the days are read from the
// file straight into it, and zeroing them first would only be overwritten.
template <class T> struct UnfilledAllocator : std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T>);
    template <class U> struct rebind { using other = UnfilledAllocator<U>; };
    UnfilledAllocator() = default;
    template <class U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U> void construct(U*) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A whole climate file in memory, checked once. See the top of this header.
class TClimateSeries {
public:
    static TClimateSeries Load(const std::filesystem::path& dir, std::string_view area);
    static TClimateSeries LoadFile(const std::filesystem::path& path);

    std::int32_t First() const { return first_; }
    std::int32_t Last() const { return last_; }
    bool Contains(std::int32_t day) const { return day >= first_ && day <= last_; }
    ClimateValues Day(std::int32_t day) const;
    // Days d1..d2 (d1 <= d2, both inside the record) in day order.
    std::span<const ClimateValues> Days(std::int32_t d1, std::int32_t d2) const;
    std::int16_t Temperature(std::int32_t day) const { return Day(day).Temperature; }
    std::int16_t Precipitation(std::int32_t day) const { return Day(day).Precipitation; }
    ClimateValues Day(const TDate& date) const { return Day(date.DayNumber); }
    std::int16_t Temperature(const TDate& date) const { return Day(date.DayNumber).Temperature; }
    std::int16_t Precipitation(const TDate& date) const {
        return Day(date.DayNumber).Precipitation;
    }

private:
    std::string label_;
    std::int32_t first_ = 0;
    std::int32_t last_ = -1;
    std::vector<ClimateValues, UnfilledAllocator<ClimateValues>> days_;
};

// The bytes of a climate file from `first` to `last` (day counts, first <=
// last, both in positive years): the header and one record per day, whose
// values `valueOf(day)` gives, called once for each day in order.
std::string ClimateFileBytes(std::int32_t first, std::int32_t last,
                             const std::function<ClimateValues(std::int32_t day)>& valueOf);

// The text form ASCIDATA.<area> of the same record, CR LF lines in the
// columns the conversion tool writes.
std::string ClimateText(std::int32_t first, std::int32_t last,
                        const std::function<ClimateValues(std::int32_t day)>& valueOf);

// Writes ClimateFileBytes(first, last, valueOf) as dir/CLIMATE.<area>,
// replacing the file as a whole; throws EFileError on failure.
void WriteClimateFile(const std::filesystem::path& dir, std::string_view area, std::int32_t first,
                      std::int32_t last,
                      const std::function<ClimateValues(std::int32_t day)>& valueOf);

// ASCIDATA.<ext> -> CLIMATE.<ext> in dir; `textName` is the input's name,
// e.g. "ASCIDATA.DUB". False without a message when the name has no point or
// the input cannot be opened. A value outside -32768 .. 32767 is a read error
// (it would come back as another number). A read error (naming the file and
// line) or a
// write error (naming the climate file and the system's reason) shows
// "File I/O Error"; the climate file is then left as it was.
bool ConvertTextToClimate(const std::filesystem::path& dir, std::string_view textName,
                          IMessageBox& messages);

// CLIMATE.<ext> -> ASCIDATA.<ext> in dir. Refuses ("File Exists") to replace
// an existing text file; a read or write error shows "File I/O Error" and
// leaves no text file.
bool ConvertClimateToText(const std::filesystem::path& dir, std::string_view climateName,
                          IMessageBox& messages);

// How many conversions wrote their file, and why others did not, beyond
// inputs that could not be read.
struct ConversionCounts {
    int written = 0;
    int outputExists = 0; // refused: the output file exists ("File Exists")
    int writeFailed = 0;  // the output could not be written
};

// Converts "<sourcePrefix>.<ext>" for every ext in order (sourcePrefix
// "ASCIDATA" builds climate files, "CLIMATE" builds text files). No summary
// message.
ConversionCounts ConvertAreaFiles(const std::filesystem::path& dir, std::string_view sourcePrefix,
                                  const std::vector<std::string>& extensions,
                                  IMessageBox& messages);

// The "Operation Successful" message after converting `count` files.
void ShowConversionCount(std::string_view sourcePrefix, int count, IMessageBox& messages);

// The menu-level driver: lists the source files, lets the user pick
// ("Pick Applications"), converts the ticked ones and reports the count.
// Returns the number of files written.
int RunConversionTool(const std::filesystem::path& dir, std::string_view sourcePrefix,
                      IMessageBox& messages, IChoiceDialogs& dialogs);

} // namespace tessaret
