// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/climate_file.h"

#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace tessaret {

const char* const kClimateFileFormatText =
    "It is a direct access file with 2 2-byte integers/record; record 1 is Julian day && year of "
    "start date; record 2 is end date; others are daily air temperature && precipitation listed "
    "sequentially in any consistent units.";

namespace {

// ListAreaFiles stops after this many distinct extensions.
constexpr std::size_t kMaxListedFiles = 100;
constexpr const char* kInformationKey = "InformationDlgLoc";
constexpr const char* kErrorKey = "InternalErrorMessageDlgLoc";
// The largest text file the conversion reads: lines as the tool writes them
// are 14 characters (70 on the first day), so this holds thousands of years
// of daily lines; anything larger is not a climate record.
constexpr std::uintmax_t kClimateTextLimit = std::uintmax_t{64} << 20;

// Assembles a signed 16-bit value, low byte first, whatever the host's byte order. For example,
// bytes 0x9C 0xFF give 0xFF9C, which is -100.
std::int16_t LittleEndian16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Writes each value low byte first, four bytes per record, which is the layout LittleEndian16
// reads back.
void AppendRecord(std::string& out, std::int16_t a, std::int16_t b) {
    const auto ua = static_cast<std::uint16_t>(a);
    const auto ub = static_cast<std::uint16_t>(b);
    out.push_back(static_cast<char>(ua & 0xFF));
    out.push_back(static_cast<char>(ua >> 8));
    out.push_back(static_cast<char>(ub & 0xFF));
    out.push_back(static_cast<char>(ub >> 8));
}

// The first two bytes become the first value and the next two the second. In a header record these
// are the day of year and the year, which HeaderRecordDay reads as Temperature and Precipitation.
ClimateValues DecodeRecord(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return {LittleEndian16(u), LittleEndian16(u + 2)};
}

// The day count of a header record, or 0 when it holds no date.
std::int32_t HeaderRecordDay(const ClimateValues& r) {
    // Only a positive year with a day of year from 1 to 366 counts as a date. For example, (32,
    // 2025) gives the day number of 1 Feb 2025, and (0, 2025) gives 0.
    if (r.Precipitation <= 0 || r.Temperature < 1 || r.Temperature > 366) {
        return 0;
    }
    return DayNumberFromDayOfYear(r.Temperature, r.Precipitation);
}

// A header field keeps only its low 16 bits, as the format always has.
std::int16_t Low16(std::int64_t v) {
    // Going through uint64 keeps negative values well defined. For example, -1 keeps 0xFFFF, which
    // is -1 again, and 40000 becomes -25536.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu));
}

// The conversion's error box; `detail` says what went wrong where (the file
// and line of bad input, or the system's reason).
void ShowIoError(std::string_view verb, std::string_view fileName, std::string_view detail,
                 IMessageBox& messages) {
    // The parts of the message are joined with "\r", and the detail is added only when there is
    // one.
    std::string text = std::string(verb) + " error occurred on file " + std::string(fileName) + "!";
    if (!detail.empty()) {
        text += "\r" + std::string(detail) + ".";
    }
    messages.Show(kErrorKey, "File I/O Error", text + "\rConversion aborted.", Symbol::StopHand,
                  Buttons::OK);
}

void ShowReadError(std::string_view inputName, std::string_view detail, IMessageBox& messages) {
    ShowIoError("Read", inputName, detail, messages);
}

void ShowWriteError(std::string_view outputName, std::string_view reason, IMessageBox& messages) {
    // The reason is prefixed with the output name, so the box names both the file in the title
    // line and the file in the detail.
    ShowIoError("Write", outputName, std::string(outputName) + ": " + std::string(reason),
                messages);
}

// What became of one conversion.
enum class ConversionResult : std::uint8_t {
    // Only Written counts as success for the two bool wrappers and for ConversionCounts::written.
    Written,
    NotOpened,    // no such input, or a name without an extension: no message
    Unreadable,   // the input could not be read ("File I/O Error")
    OutputExists, // the output is never replaced ("File Exists")
    WriteFailed,  // the output could not be written ("File I/O Error")
};

// Both conversions build the whole output before writing it, so that a bad
// input leaves no half file behind and an existing output as it was. `build`
// gives nothing for an input that cannot be opened (no message then) and
// throws EFileError for one that cannot be read.
ConversionResult ConvertWhole(const std::filesystem::path& dir, std::string_view inputName,
                              const std::string& outName, IMessageBox& messages,
                              const std::function<std::optional<std::string>()>& build) {
    std::optional<std::string> out;
    try {
        // build is run to the end before anything is written. Read failures and a lack of memory
        // both become a read error box and the result Unreadable.
        out = build();
    } catch (const EFileError& e) {
        ShowReadError(inputName, e.what(), messages);
        return ConversionResult::Unreadable;
    } catch (const std::bad_alloc&) {
        ShowReadError(inputName, "not enough memory to convert it", messages);
        return ConversionResult::Unreadable;
    }
    // A nullopt from build means the input was not opened, and no message is shown.
    if (!out) {
        return ConversionResult::NotOpened;
    }
    std::string problem;
    // The output is written in one atomic step. On failure the system's reason in `problem` goes
    // into the write error box.
    if (!WriteFileAtomically(StudyFile(dir, outName), *out, &problem)) {
        ShowWriteError(outName, problem, messages);
        return ConversionResult::WriteFailed;
    }
    return ConversionResult::Written;
}

} // namespace

// Lists files named prefix plus any extension and keeps the uppercased extension. For example,
// "climate.dub" with prefix "CLIMATE" gives "DUB".
std::vector<std::string> ListAreaFiles(const std::filesystem::path& dir, std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& file : ListMatching(dir, std::string(prefix) + ".*")) {
        const std::string ext = ToUpper(std::string_view(file).substr(prefix.size() + 1));
        // A name ending in a bare dot has no extension and is skipped.
        if (ext.empty()) {
            continue;
        }
        // Two files that differ only in case are one study file.
        if (std::find(names.begin(), names.end(), ext) != names.end()) {
            continue;
        }
        names.push_back(ext);
        // The cap is applied in listing order, before sorting, so which extensions are kept
        // depends on ListMatching's order.
        if (names.size() == kMaxListedFiles) {
            break;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListClimateAreas(const std::filesystem::path& dir) {
    return AreasWithFiles(dir, {kClimateBase});
}

bool ReadClimateHeader(const std::filesystem::path& dir, std::string_view area, TDate& first,
                       TDate& last) {
    try {
        // A file that cannot be opened gives false. An invalid header record makes HeaderDay throw
        // EFileError, which also gives false.
        const auto file = TClimateFile::Open(StudyFile(dir, AreaFileName(kClimateBase, area)));
        if (!file) {
            return false;
        }
        const std::int32_t f = file->HeaderDay(0);
        const std::int32_t l = file->HeaderDay(1);
        // Both header days are read before either output is set, so on false `first` and `last`
        // are left untouched.
        first.DayNumber = f;
        last.DayNumber = l;
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

// Keeps only the path and size. Every Record call reopens the file.
std::optional<TClimateFile> TClimateFile::Open(const std::filesystem::path& path) {
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
    if (!file) {
        return std::nullopt;
    }
    return TClimateFile(path, static_cast<std::int64_t>(file->Size()));
}

ClimateValues TClimateFile::Record(std::int64_t n) const {
    // Record n lies at byte 4n. Records 0 and 1 are the headers, so record 2, at bytes 8 to 11, is
    // the first day.
    if (n < 0 || n >= RecordCount()) {
        throw EFileError(fmt::format("{}: record {} lies past the end of the file ({} records)",
                                     path_.filename().string(), n, RecordCount()));
    }
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path_);
    if (!file) {
        throw EFileError(fmt::format("{}: cannot read record {}", path_.filename().string(), n));
    }
    return DecodeRecord(file->ReadAt(static_cast<std::uintmax_t>(n) * 4, 4).data());
}

std::int32_t TClimateFile::HeaderDay(int record) const {
    // Only records 0 and 1 are headers; a record that holds no date throws.
    const std::int32_t day = HeaderRecordDay(Record(record));
    if (day <= 0) {
        throw EFileError(fmt::format("{}: record {} holds no valid day of year and year",
                                     path_.filename().string(), record));
    }
    return day;
}

ClimateValues TClimateFile::ValuesOn(std::int32_t day) const {
    // Offsets the day from the first header day and skips the two header records. For example, the
    // first day plus 3 is record 5. A day before the first gives a negative record, and Record
    // throws.
    return Record(static_cast<std::int64_t>(day) - HeaderDay(0) + 2);
}

TClimateSeries TClimateSeries::Load(const std::filesystem::path& dir, std::string_view area) {
    return LoadFile(StudyFile(dir, AreaFileName(kClimateBase, area)));
}

TClimateSeries TClimateSeries::LoadFile(const std::filesystem::path& path) {
    const std::string label = path.filename().string();
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::Open(path);
    // A path that exists but cannot be opened is Malformed; one that does not exist is Missing.
    if (!file) {
        throw EFileError(fmt::format("Cannot read {}", path.string()),
                         std::filesystem::exists(path) ? FileFault::Malformed : FileFault::Missing);
    }
    // Fewer than 8 bytes cannot hold the two header records.
    if (file->Size() < 8) {
        throw EFileError(fmt::format("{}: the file is shorter than its two header records", label));
    }
    const std::string header = file->ReadAt(0, 8);
    TClimateSeries s;
    s.label_ = label;
    s.first_ = HeaderRecordDay(DecodeRecord(header.data()));
    s.last_ = HeaderRecordDay(DecodeRecord(header.data() + 4));
    if (s.first_ <= 0 || s.last_ <= 0) {
        throw EFileError(fmt::format("{}: the header holds no valid first and last day", label));
    }
    // The header says how much of the file there is to read; whatever lies
    // beyond its last day is never read.
    const std::int64_t days =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(s.last_) - s.first_ + 1);
    // Integer division ignores any trailing bytes that do not make a whole record.
    const std::int64_t records = static_cast<std::int64_t>(file->Size() / 4) - 2;
    // Records beyond the header's last day are allowed and never read; too few is an error.
    if (records < days) {
        throw EFileError(
            fmt::format("{}: the file is shorter than its header promises ({} days from {} to {}, "
                        "{} in the file)",
                        label, days, DateText(TDate{s.first_}), DateText(TDate{s.last_}), records));
    }
    try {
        // Sizing can fail for a huge header span. That is reported as EOutOfMemory rather than a
        // file fault.
        s.days_.resize(static_cast<std::size_t>(days));
    } catch (const std::bad_alloc&) {
        // The machine's fault, not the file's: the file may be sound.
        throw EOutOfMemory(
            fmt::format("Cannot read {}: not enough memory for {} days", path.string(), days));
    }
    // The records go straight into the days; on a little-endian machine they are
    // already the two integers of each day.
    static_assert(sizeof(ClimateValues) == 4);
    // Copies days*4 bytes from just after the headers straight into the vector's memory. This
    // relies on ClimateValues being two int16 values in file order.
    file->ReadInto(8, std::span<char>(reinterpret_cast<char*>(s.days_.data()),
                                      static_cast<std::size_t>(days) * 4));
    // On a big-endian host each record is read again through DecodeRecord, which swaps its bytes
    // in place.
    if constexpr (std::endian::native != std::endian::little) {
        for (ClimateValues& v : s.days_) {
            v = DecodeRecord(reinterpret_cast<const char*>(&v));
        }
    }
    return s;
}

ClimateValues TClimateSeries::Day(std::int32_t day) const {
    if (!Contains(day)) {
        throw std::out_of_range(fmt::format("{}: day {} lies outside the record ({} to {})", label_,
                                            day, first_, last_));
    }
    // The index is the offset from the first day, valid once Contains has passed.
    return days_[static_cast<std::size_t>(day - first_)];
}

std::span<const ClimateValues> TClimateSeries::Days(std::int32_t d1, std::int32_t d2) const {
    if (!Contains(d1) || !Contains(d2) || d2 < d1) {
        throw std::out_of_range(fmt::format("{}: days {} to {} lie outside the record ({} to {})",
                                            label_, d1, d2, first_, last_));
    }
    // Covers d1 to d2 inclusive. The span points into days_ and is valid only while the series
    // lives.
    return std::span<const ClimateValues>(days_).subspan(static_cast<std::size_t>(d1 - first_),
                                                         static_cast<std::size_t>(d2 - d1 + 1));
}

std::string ClimateFileBytes(std::int32_t first, std::int32_t last,
                             const std::function<ClimateValues(std::int32_t day)>& valueOf) {
    std::string out;
    // The header records are the day of year and the year for the first and last days. For
    // example, 1 Jan 2000 gives (1, 2000), then one record per day follows.
    for (const std::int32_t day : {first, last}) {
        int d = 0, m = 0, y = 0;
        TDate{day}.GetDate(d, m, y);
        AppendRecord(out, static_cast<std::int16_t>(day - TDate::Of(1, 1, y) + 1),
                     static_cast<std::int16_t>(y));
    }
    // valueOf is called once for each day, in order from first to last inclusive.
    for (std::int32_t day = first; day <= last; ++day) {
        const ClimateValues v = valueOf(day);
        AppendRecord(out, v.Temperature, v.Precipitation);
    }
    return out;
}

std::string ClimateText(std::int32_t first, std::int32_t last,
                        const std::function<ClimateValues(std::int32_t day)>& valueOf) {
    CrlfText text;
    for (const std::int32_t dayNumber : {first, last}) {
        const TDate date{dayNumber};
        int d = 0, m = 0, y = 0;
        date.GetDate(d, m, y);
        // Header lines are day, month and year in widths 3, 3 and 5, followed by a note.
        // TextToClimate reads the three numbers and skips the rest of the line.
        text.Line(IntW(d, 3) + IntW(m, 3) + IntW(y, 5) + "     (Julian Day " +
                  IntW(DayOfYear(date), 3) + ", Year" + IntW(y, 5) + ")");
    }
    for (std::int32_t day = first; day <= last; ++day) {
        const ClimateValues v = valueOf(day);
        // Each day is two right-aligned fields of width 7. The note on the first day line is
        // skipped again by the reader's SkipLine.
        std::string line = IntW(v.Temperature, 7) + IntW(v.Precipitation, 7);
        if (day == first) {
            line += "  (daily temperature & precipitation in arbitrary units)";
        }
        text.Line(line);
    }
    return text.Content();
}

void WriteClimateFile(const std::filesystem::path& dir, std::string_view area, std::int32_t first,
                      std::int32_t last,
                      const std::function<ClimateValues(std::int32_t day)>& valueOf) {
    // Builds the whole file first and then writes it atomically, throwing on failure.
    WriteFileAtomicallyOrThrow(StudyFile(dir, AreaFileName(kClimateBase, area)),
                               ClimateFileBytes(first, last, valueOf));
}

namespace {

ConversionResult TextToClimate(const std::filesystem::path& dir, std::string_view textName,
                               IMessageBox& messages) {
    // The output keeps the input's extension under the climate prefix. A name without a dot gives
    // NotOpened and no message.
    const auto point = textName.find('.');
    if (point == std::string_view::npos) {
        return ConversionResult::NotOpened;
    }
    const std::string outName =
        std::string(kClimatePrefix) + "." + std::string(textName.substr(point + 1));
    // The input is found case-insensitively; a missing one is NotOpened, with no message.
    const auto inPath = FindCaseInsensitive(dir / std::string(textName));
    if (!inPath) {
        return ConversionResult::NotOpened;
    }
    return ConvertWhole(dir, textName, outName, messages, [&]() -> std::optional<std::string> {
        // kClimateTextLimit caps the size read. A nullopt from ReadWholeFile is treated as not
        // opened.
        std::optional<std::string> content = ReadWholeFile(*inPath, kClimateTextLimit);
        if (!content) {
            return std::nullopt;
        }
        std::string out;
        const std::size_t textSize = content->size();
        TextReader reader(std::string(textName), std::move(*content));
        std::int32_t days[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const std::int32_t day = reader.ReadInt();
            const std::int32_t month = reader.ReadInt();
            const std::int32_t year = reader.ReadInt();
            // The year must fit a positive int16 because the header record stores it in 16 bits.
            if (year <= 0 || year > std::numeric_limits<std::int16_t>::max()) {
                reader.Fail(fmt::format("the year {} is out of range", year));
            }
            reader.SkipLine();
            days[k] = TDate::Of(day, month, year);
            // The day of year keeps only its low 16 bits, which matters for absurd dates.
            AppendRecord(out, Low16(std::int64_t{days[k]} - TDate::Of(1, 1, year) + 1),
                         static_cast<std::int16_t>(year));
        }
        // Absurd dates may span billions of days, more than the text can
        // hold: every day line takes at least four characters.
        const std::int64_t span = std::int64_t{days[1]} - days[0] + 1;
        // Reserves at most one record per four characters of text. For example, a span of 365 days
        // in a 6000-byte file gives min(365, 1500) × 4 = 1460 bytes. A negative span reserves
        // nothing.
        out.reserve(
            out.size() +
            4 * std::min(static_cast<std::size_t>(std::max<std::int64_t>(0, span)), textSize / 4));
        // A value the file cannot hold is an error: it would come back as
        // another number (40000 as -25536).
        const auto value = [&reader](const char* what) {
            // Reads 64 bits first, so that out-of-range values can be caught before they are
            // narrowed.
            const std::int64_t v = reader.ReadInt64();
            if (v < std::numeric_limits<std::int16_t>::min() ||
                v > std::numeric_limits<std::int16_t>::max()) {
                reader.Fail(fmt::format("the {} {} lies outside what the climate file holds "
                                        "(-32768 .. 32767)",
                                        what, v));
            }
            return static_cast<std::int16_t>(v);
        };
        // One line per day, inclusive, with temperature then precipitation and the rest of the
        // line skipped. Text after the last day is ignored, and if the last day precedes the
        // first, only the headers are written.
        for (std::int64_t d = days[0]; d <= days[1]; ++d) {
            const std::int16_t t = value("temperature");
            const std::int16_t p = value("precipitation");
            reader.SkipLine();
            AppendRecord(out, t, p);
        }
        return out;
    });
}

ConversionResult ClimateToText(const std::filesystem::path& dir, std::string_view climateName,
                               IMessageBox& messages) {
    const auto point = climateName.find('.');
    if (point == std::string_view::npos) {
        return ConversionResult::NotOpened;
    }
    const std::string ext(climateName.substr(point + 1));
    const std::string outName = std::string(kTextPrefix) + "." + ext;
    const auto inPath = FindCaseInsensitive(dir / std::string(climateName));
    if (!inPath) {
        return ConversionResult::NotOpened;
    }
    try {
        // Open fails only when the file cannot be opened, and that gives NotOpened silently.
        // Header and length checks happen later, in LoadFile.
        if (!TClimateFile::Open(*inPath)) {
            return ConversionResult::NotOpened;
        }
    } catch (const EFileError& e) {
        ShowReadError(climateName, e.what(), messages);
        return ConversionResult::Unreadable;
    }
    // An existing text output is never replaced. The check runs before the climate file is loaded.
    if (StudyFileExists(dir, outName)) {
        messages.Show(
            kErrorKey, "File Exists",
            "File " + outName +
                " already exists; this program will not overwrite it!\rConversion aborted.",
            Symbol::Information, Buttons::OK);
        return ConversionResult::OutputExists;
    }
    return ConvertWhole(dir, climateName, outName, messages, [&]() -> std::optional<std::string> {
        // LoadFile checks the header and the length. Its EFileError becomes a read error box
        // through ConvertWhole.
        const TClimateSeries series = TClimateSeries::LoadFile(*inPath);
        return ClimateText(series.First(), series.Last(),
                           [&](std::int32_t day) { return series.Day(day); });
    });
}

} // namespace

bool ConvertTextToClimate(const std::filesystem::path& dir, std::string_view textName,
                          IMessageBox& messages) {
    return TextToClimate(dir, textName, messages) == ConversionResult::Written;
}

bool ConvertClimateToText(const std::filesystem::path& dir, std::string_view climateName,
                          IMessageBox& messages) {
    return ClimateToText(dir, climateName, messages) == ConversionResult::Written;
}

ConversionCounts ConvertAreaFiles(const std::filesystem::path& dir, std::string_view sourcePrefix,
                                  const std::vector<std::string>& extensions,
                                  IMessageBox& messages) {
    // The direction is chosen by the prefix: the text prefix (in any case) converts to climate
    // files, and any other prefix converts to text.
    const bool toClimate = EqualsIgnoreCase(sourcePrefix, kTextPrefix);
    ConversionCounts counts;
    for (const auto& ext : extensions) {
        const std::string name = std::string(sourcePrefix) + "." + ext;
        switch (toClimate ? TextToClimate(dir, name, messages)
                          : ClimateToText(dir, name, messages)) {
        case ConversionResult::Written:
            ++counts.written;
            break;
        case ConversionResult::OutputExists:
            ++counts.outputExists;
            break;
        case ConversionResult::WriteFailed:
            ++counts.writeFailed;
            break;
        // Inputs that were not opened or could not be read are counted nowhere; their messages, if
        // any, have already been shown.
        case ConversionResult::NotOpened:
        case ConversionResult::Unreadable:
            break;
        }
    }
    return counts;
}

void ShowConversionCount(std::string_view sourcePrefix, int count, IMessageBox& messages) {
    // The message names the output kind: CLIMATE files when converting from text, ASCIDATA
    // otherwise.
    const bool toClimate = EqualsIgnoreCase(sourcePrefix, kTextPrefix);
    messages.Show(kInformationKey, "Operation Successful",
                  std::to_string(count) + (toClimate ? " CLIMATE" : " ASCIDATA") +
                      " files written!",
                  Symbol::Information, Buttons::OK);
}

int RunConversionTool(const std::filesystem::path& dir, std::string_view sourcePrefix,
                      IMessageBox& messages, IChoiceDialogs& dialogs) {
    const std::string prefix(sourcePrefix);
    const auto names = ListAreaFiles(dir, sourcePrefix);
    // With no source files a message is shown and nothing is converted.
    if (names.empty()) {
        messages.Show(kInformationKey, "No Files", "No " + prefix + " files present!",
                      Symbol::Information, Buttons::OK);
        return 0;
    }
    std::vector<std::uint8_t> flags(names.size(), 0);
    // A cancelled dialog returns 0 with no message.
    if (!dialogs.PickNames("PickCLMDlgLoc", names, flags)) {
        return 0;
    }
    std::vector<std::string> picked;
    // The loop is bounded by both sizes, so flags and names pair by index even if the dialog
    // changed the flag count.
    for (std::size_t i = 0; i < names.size() && i < flags.size(); ++i) {
        if (flags[i] != 0) {
            picked.push_back(names[i]);
        }
    }
    if (picked.empty()) {
        messages.Show(kInformationKey, "No Files", "No " + prefix + " files selected!",
                      Symbol::Information, Buttons::OK);
        return 0;
    }
    // Only the written count is reported. Files that failed have already had their own message
    // boxes.
    const int written = ConvertAreaFiles(dir, sourcePrefix, picked, messages).written;
    ShowConversionCount(sourcePrefix, written, messages);
    return written;
}

} // namespace tessaret
