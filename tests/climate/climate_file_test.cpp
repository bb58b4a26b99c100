// SPDX-License-Identifier: GPL-3.0-or-later
#include "climate/climate_file.h"
#include "foundation/files.h"
#include "support/climate_fixtures.h"
#include "support/file_faults.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaret {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedMessageBox;
using testing::TempDir;
namespace fs = std::filesystem;

// Directory of shared station data; the round-trip test skips itself when the station file is not
// there.
const fs::path kStations = "/work/shared/data/stations";

// Little-endian 16-bit integers, written out by hand.
std::string Bytes(std::initializer_list<int> values) {
    // Each value is cut to 16 bits through int16_t, so a negative value becomes two's complement:
    // -5 is 0xFFFB and goes out as the bytes FB FF, low byte first.
    std::string out;
    for (int v : values) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// The conversion's error text: the Part's sentence, then what went wrong where.
std::string IoError(const std::string& verb, const std::string& name, const std::string& detail) {
    return verb + " error occurred on file " + name + "!\r" + detail + ".\rConversion aborted.";
}

// The writer the tests, benchmarks and fuzz seeds share: the two header
// records, then one record per day, read back by the reader.
TEST(ClimateFile, WriterGivesTheHeaderAndOneRecordPerDay) {
    TempDir dir;
    const std::int32_t first = TDate::Of(31, 12, 1999);
    WriteClimateFile(dir.path(), "NEW", first, TDate::Of(1, 1, 2000), [first](std::int32_t day) {
        // The first day gets values unlike the rest, so the byte check shows which record holds
        // which day.
        return day == first ? ClimateValues{-5, 700} : ClimateValues{7, 3};
    });
    // 31 Dec 1999 is day 365 of 1999 and 1 Jan 2000 is day 1 of 2000; after these two header
    // records come the records for the first day, then the second.
    EXPECT_EQ(dir.Read("CLIMATE.NEW"), Bytes({365, 1999, 1, 2000, -5, 700, 7, 3}));
    const TClimateSeries series = TClimateSeries::Load(dir.path(), "NEW");
    EXPECT_EQ(series.First(), first);
    // first + 1 is 1 Jan 2000, whose record holds precipitation 3.
    EXPECT_EQ(series.Precipitation(first + 1), 3);
}

// Negative and large values read back as written, whether asked for one day
// or a range of days; a range reaching past either end is refused.
TEST(ClimateFile, RangeOfDaysGivesTheDaysOneByOne) {
    TempDir dir;
    const std::int32_t first = TDate::Of(1, 3, 2001);
    const std::int32_t last = first + 40;
    const auto valueOf = [first](std::int32_t day) {
        // k runs from 0 to 40, so the temperature goes from -300 up to 380 and the precipitation
        // from 32000 down to 4000, near the top of the 16-bit range.
        const auto k = static_cast<std::int16_t>(day - first);
        return ClimateValues{static_cast<std::int16_t>(-300 + 17 * k),
                             static_cast<std::int16_t>(32000 - 700 * k)};
    };
    WriteClimateFile(dir.path(), "RNG", first, last, valueOf);
    const TClimateSeries series = TClimateSeries::Load(dir.path(), "RNG");
    // The range is inclusive at both ends: 41 days in the file, less the first 3, gives 38.
    const std::span<const ClimateValues> days = series.Days(first + 3, last);
    ASSERT_EQ(days.size(), 38u);
    for (std::int32_t d = first + 3; d <= last; ++d) {
        // Subtracting first + 3 maps the range's first day to index 0.
        const ClimateValues& v = days[static_cast<std::size_t>(d - first - 3)];
        EXPECT_EQ(v.Temperature, valueOf(d).Temperature) << d;
        EXPECT_EQ(v.Precipitation, valueOf(d).Precipitation) << d;
        EXPECT_EQ(series.Temperature(d), v.Temperature) << d;
    }
    // One day before the series starts.
    EXPECT_THROW(series.Days(first - 1, first), std::out_of_range);
    // One day after the series ends.
    EXPECT_THROW(series.Days(last, last + 1), std::out_of_range);
}

TEST(ClimateFile, RealRecordRoundTripsByteForByte) {
    const fs::path source = kStations / "ASCIDATA.MAL";
    if (!fs::exists(source)) {
        GTEST_SKIP() << "station data not available";
    }
    TempDir dir;
    ScriptedMessageBox messages;
    // The file is known to exist at this point, so its contents are taken without a check.
    const std::string original = *ReadWholeFile(source);
    dir.Write("ASCIDATA.MAL", original);
    // The text file's extension names the area, so the conversion writes CLIMATE.MAL.
    ASSERT_TRUE(ConvertTextToClimate(dir.path(), "ASCIDATA.MAL", messages));
    const std::string climate = dir.Read("CLIMATE.MAL");

    // 1 May 1955 .. 31 May 2025, one record per day after the two header records.
    TDate first, last;
    ASSERT_TRUE(ReadClimateHeader(dir.path(), "MAL", first, last));
    EXPECT_EQ(first.DayNumber, TDate::Of(1, 5, 1955));
    EXPECT_EQ(last.DayNumber, TDate::Of(31, 5, 2025));
    // Each record is 4 bytes, and the file holds one record per day plus the two header records.
    EXPECT_EQ(climate.size(), 4u * (last.DayNumber - first.DayNumber + 1 + 2));
    // 1955 and 2025 are not leap years, so 1 May is day 31+28+31+30+1 = 121 and 31 May is day 151.
    EXPECT_EQ(climate.substr(0, 8), Bytes({121, 1955, 151, 2025}));

    // Back to text gives the original file; that text gives the same climate file.
    fs::rename(dir / "ASCIDATA.MAL", dir / "original.txt");
    ASSERT_TRUE(ConvertClimateToText(dir.path(), "CLIMATE.MAL", messages));
    // The conversion back to text reproduces the station file exactly, spacing and line endings
    // included.
    EXPECT_EQ(dir.Read("ASCIDATA.MAL"), original);
    fs::remove(dir / "CLIMATE.MAL");
    ASSERT_TRUE(ConvertTextToClimate(dir.path(), "ASCIDATA.MAL", messages));
    EXPECT_EQ(dir.Read("CLIMATE.MAL"), climate);
    // None of the three conversions showed a message.
    EXPECT_TRUE(messages.shown.empty());

    // The in-memory series answers as direct seeks do.
    const auto series = TClimateSeries::Load(dir.path(), "mal");
    const auto file = TClimateFile::Open(dir / "CLIMATE.MAL");
    ASSERT_TRUE(file.has_value());
    for (std::int32_t day :
         {first.DayNumber, TDate::Of(29, 2, 2000), TDate::Of(15, 7, 1987), last.DayNumber}) {
        EXPECT_EQ(series.Temperature(day), file->ValuesOn(day).Temperature);
        EXPECT_EQ(series.Precipitation(day), file->ValuesOn(day).Precipitation);
    }
    EXPECT_EQ(series.Temperature(first.DayNumber), 82); // line 3 of the text
    EXPECT_EQ(series.Precipitation(first.DayNumber), 74);
    // For the same day past the end, the series throws std::out_of_range while the file throws
    // EFileError.
    EXPECT_THROW(series.Day(last.DayNumber + 1), std::out_of_range);
    EXPECT_THROW(file->ValuesOn(last.DayNumber + 1), EFileError);
}

TEST(ClimateFile, TextLayoutLeapYearAndEmptyRecord) {
    TempDir dir;
    ScriptedMessageBox messages;
    // Extra text after the numbers is ignored.
    dir.Write("ASCIDATA.LY", "29 2 2000 first\n1 3 2000\n-5 4464 note\n+7\t3\n");
    ASSERT_TRUE(ConvertTextToClimate(dir.path(), "ASCIDATA.LY", messages));
    // 29 Feb 2000 is day 60 of 2000, and 1 Mar 2000 is day 61.
    EXPECT_EQ(dir.Read("CLIMATE.LY"), Bytes({60, 2000, 61, 2000, -5, 4464, 7, 3}));
    // A value the file cannot hold would come back as another number: it is
    // a read error naming the line, and no climate file is written.
    dir.Write("ASCIDATA.BIG", "1 1 2000\n2 1 2000\n10 -32768\n32767 70000\n");
    ASSERT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA.BIG", messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Read error occurred on file ASCIDATA.BIG!\rASCIDATA.BIG, line 4: the precipitation "
              "70000 lies outside what the climate file holds (-32768 .. 32767).\rConversion "
              "aborted.");
    EXPECT_FALSE(StudyFileExists(dir.path(), "CLIMATE.BIG"));
    messages.shown.clear();
    // This refusal puts the one "File Exists" message that is checked after the other conversions
    // below.
    ASSERT_TRUE(ConvertClimateToText(dir.path(), "CLIMATE.LY", messages) ==
                false); // ASCIDATA.LY exists
    fs::remove(dir / "ASCIDATA.LY");
    ASSERT_TRUE(ConvertClimateToText(dir.path(), "CLIMATE.LY", messages));
    // Lines end in CR LF; each date line carries its day of the year, and only the first value
    // line carries the note; values are right-aligned in fields of seven.
    EXPECT_EQ(dir.Read("ASCIDATA.LY"),
              " 29  2 2000     (Julian Day  60, Year 2000)\r\n"
              "  1  3 2000     (Julian Day  61, Year 2000)\r\n"
              "     -5   4464  (daily temperature & precipitation in arbitrary units)\r\n"
              "      7      3\r\n");

    // A last day before the first day: only the two header records.
    dir.Write("ASCIDATA.NEG", "31 12 2000\n1 1 1950\n");
    ASSERT_TRUE(ConvertTextToClimate(dir.path(), "ASCIDATA.NEG", messages));
    EXPECT_EQ(dir.Read("CLIMATE.NEG"), Bytes({366, 2000, 1, 1950}));
    fs::remove(dir / "ASCIDATA.NEG");
    ASSERT_TRUE(ConvertClimateToText(dir.path(), "CLIMATE.NEG", messages));
    EXPECT_EQ(dir.Read("ASCIDATA.NEG"), " 31 12 2000     (Julian Day 366, Year 2000)\r\n  1  1 "
                                        "1950     (Julian Day   1, Year 1950)\r\n");
    // The only message since the clear is the refusal above.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "File Exists");
}

TEST(ClimateFile, ExistingTextFileIsNeverReplaced) {
    TempDir dir;
    ScriptedMessageBox messages;
    // The fixture writes a two-year climate file byte by byte.
    testing::WriteClimate(dir.path(), "ABC", 1, 1, 1950, 31, 12, 1951);
    // The existing text file has a lower-case name; it is still found, and the message names it in
    // upper case.
    dir.Write("ascidata.abc", "precious");
    EXPECT_FALSE(ConvertClimateToText(dir.path(), "CLIMATE.ABC", messages));
    EXPECT_EQ(dir.Read("ascidata.abc"), "precious");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "File Exists");
    EXPECT_EQ(messages.shown[0].text, "File ASCIDATA.ABC already exists; this program will not "
                                      "overwrite it!\rConversion aborted.");
    EXPECT_EQ(messages.shown[0].symbol, Symbol::Information);
    // The other direction replaces an existing climate file silently.
    dir.Write("ascidata.abc", "1 1 1990\n1 1 1990\n5 6\n");
    EXPECT_TRUE(ConvertTextToClimate(dir.path(), "ASCIDATA.ABC", messages));
    // Equal first and last dates give exactly one day record.
    EXPECT_EQ(dir.Read("CLIMATE.ABC"), Bytes({1, 1990, 1, 1990, 5, 6}));
    // The successful conversion showed no message, so only the earlier refusal is counted.
    EXPECT_EQ(messages.shown.size(), 1u);
}

// A bad line names the file and the line and leaves the climate file as it
// was: an existing one whole, a missing one missing.
TEST(ClimateFile, BadTextInputNamesTheLineAndKeepsTheClimateFile) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"1 1 1990\n3 1 1990\n1 2\n3 x\n5 6\n", "line 4: \"x\" is not a whole number"},
        {"1 1 1990\n3 1 1990\n1 2\n3 4\n", "line 5: unexpected end of file"},
        {"1 1 1990\n", "line 2: unexpected end of file"},
        {"1 1 0\n1 1 1990\n", "line 1: the year 0 is out of range"},
        {"", "line 1: unexpected end of file"},
        // Absurd days span billions of days: the text ends long before.
        {"1 1 1950\n2000000000 1 1950\n1 2\n", "line 4: unexpected end of file"},
        {"-2000000000 1 1950\n2000000000 1 1950\n1 2\n", "line 4: unexpected end of file"},
        {"-2147483648 1 1950\n1 1 1950\n1 2\n", "line 4: unexpected end of file"},
    };
    for (const auto& c : cases) {
        // Each bad text runs once without a climate file and once over an existing one, to show
        // that a failed conversion neither creates one nor changes one.
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (existing ? " over an existing file" : ""));
            TempDir dir;
            ScriptedMessageBox messages;
            if (existing) {
                testing::WriteClimate(dir.path(), "BAD", 1, 1, 1950, 31, 1, 1950);
            }
            // Snapshot of the existing climate file, to compare after the failure.
            const std::string before = existing ? dir.Read("CLIMATE.BAD") : "";
            dir.Write("ASCIDATA.BAD", c.text);
            EXPECT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA.BAD", messages));
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].caption, "File I/O Error");
            EXPECT_EQ(messages.shown[0].text,
                      IoError("Read", "ASCIDATA.BAD", std::string("ASCIDATA.BAD, ") + c.where));
            EXPECT_EQ(messages.shown[0].symbol, Symbol::StopHand);
            EXPECT_EQ(messages.shown[0].dialogKey, "InternalErrorMessageDlgLoc");
            EXPECT_EQ(fs::exists(dir / "CLIMATE.BAD"), existing);
            EXPECT_EQ(existing ? dir.Read("CLIMATE.BAD") : "", before);
            // The input text is left untouched as well.
            EXPECT_EQ(dir.Read("ASCIDATA.BAD"), c.text);
        }
    }
    // A missing input or a name without a point: false, no message.
    TempDir dir;
    ScriptedMessageBox messages;
    // No ASCIDATA.NON exists.
    EXPECT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA.NON", messages));
    // With no extension there is no area to convert to.
    EXPECT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA", messages));
    EXPECT_FALSE(ConvertClimateToText(dir.path(), "CLIMATE.NON", messages));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(fs::exists(dir / "CLIMATE.NON"));
}

TEST(ClimateFile, BadClimateFilesAreReadErrorsNeverOverreads) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"shorter than its header promises", Bytes({1, 1990, 3, 1990, 1, 2, 3, 4})},
        {"half a record", Bytes({1, 1990, 1, 1990}) + "x"},
        {"year 0", Bytes({1, 0, 3, 1990, 1, 2, 3, 4, 5, 6})},
        {"day of year 0", Bytes({0, 1990, 3, 1990, 1, 2, 3, 4, 5, 6})},
        {"one header record", Bytes({1, 1990})},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ScriptedMessageBox messages;
        dir.Write("CLIMATE.BAD", c.bytes);
        EXPECT_FALSE(ConvertClimateToText(dir.path(), "CLIMATE.BAD", messages)) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        // rfind with position 0 tests that the text starts with this prefix.
        EXPECT_EQ(messages.shown[0].text.rfind("Read error occurred on file CLIMATE.BAD!\r", 0),
                  0u);
        EXPECT_NE(messages.shown[0].text.find("CLIMATE.BAD: "), std::string::npos);
        EXPECT_FALSE(fs::exists(dir / "ASCIDATA.BAD")) << c.what;
        // Loading the same bytes must also fail, with an EFileError naming the file; reaching
        // ADD_FAILURE means it loaded.
        try {
            TClimateSeries::Load(dir.path(), "BAD");
            ADD_FAILURE() << c.what;
        } catch (const EFileError& e) {
            EXPECT_NE(std::string(e.what()).find("CLIMATE.BAD"), std::string::npos) << c.what;
        }
    }
    TempDir dir;
    TDate first, last;
    // Header records alone, with year 0.
    dir.Write("CLIMATE.BAD", Bytes({1, 0, 3, 1990}));
    EXPECT_FALSE(ReadClimateHeader(dir.path(), "BAD", first, last));
    EXPECT_FALSE(ReadClimateHeader(dir.path(), "NON", first, last));
    // The file has no day records, yet the header alone is enough for ReadClimateHeader: day 60 of
    // 2000 is 29 Feb, and day 366 is 31 Dec.
    dir.Write("CLIMATE.OK", Bytes({60, 2000, 366, 2000}));
    ASSERT_TRUE(ReadClimateHeader(dir.path(), "OK", first, last));
    EXPECT_EQ(first.DayNumber, TDate::Of(29, 2, 2000));
    EXPECT_EQ(last.DayNumber, TDate::Of(31, 12, 2000));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC sets __SANITIZE_ADDRESS__; Clang reports the sanitizer through __has_feature.
#define TESSARET_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARET_ADDRESS_SANITIZER 1
#endif
#endif

// Days that do not fit in memory are the machine's fault (the command line's
// status 70), not a damaged file's (65). The file is read in a child left
// with little address space to spare.
TEST(ClimateFile, DaysBeyondMemoryAreOutOfMemoryNotDamage) {
#ifdef TESSARET_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    TempDir dir;
    // 1 Jan 1000 .. 31 Dec 9999: about 3.3 million days, 13 MB of records.
    dir.Write("CLIMATE.BIG", Bytes({1, 1000, 365, 9999}));
    // The file is padded to 8 header bytes plus 4 bytes for each of 3.3 million records, so it is
    // not short of the records its header promises.
    fs::resize_file(dir / "CLIMATE.BIG", 8 + 4 * 3'300'000);
    // Forking keeps the address-space limit inside the child, away from the test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        // The first field of /proc/self/statm is the total program size, in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // The limit is the child's current size plus 4 MiB, well under the roughly 13 MB the
        // records need.
        const auto spare = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + (4 << 20));
        const rlimit limit{spare, spare};
        ::setrlimit(RLIMIT_AS, &limit);
        // 3 stays only if Load returns without throwing.
        int outcome = 3;
        try {
            TClimateSeries::Load(dir.path(), "BIG");
        } catch (const EOutOfMemory&) {
            outcome = 0;
        } catch (const EFileError&) {
            outcome = 1;
        } catch (...) {
            outcome = 2;
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code tells which way Load ended.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a damaged file, 2: another error, 3: it fitted";
#endif
}

TEST(ClimateFile, AreaListsAreUpperCaseSortedAndCapped) {
    TempDir dir;
    // The names mix cases, an empty extension and extensions of one to four characters.
    for (const char* name : {"CLIMATE.ZZ", "climate.abc", "CLIMATE.ABC", "CLIMATE.LONG", "CLIMATE.",
                             "climate.b", "ASCIDATA.long", "ASCIDATA.x"}) {
        dir.Write(name, "");
    }
    // "climate.abc" and "CLIMATE.ABC" give one "ABC"; ListClimateAreas leaves out the four-letter
    // LONG, which ListAreaFiles keeps.
    EXPECT_EQ(ListClimateAreas(dir.path()), (std::vector<std::string>{"ABC", "B", "ZZ"}));
    EXPECT_EQ(ListAreaFiles(dir.path(), "CLIMATE"),
              (std::vector<std::string>{"ABC", "B", "LONG", "ZZ"}));
    EXPECT_EQ(ListAreaFiles(dir.path(), "ASCIDATA"), (std::vector<std::string>{"LONG", "X"}));

    TempDir many;
    for (int i = 0; i < 101; ++i) {
        // 101 files, named CLIMATE.100 through CLIMATE.200.
        many.Write("CLIMATE." + std::to_string(100 + i), "");
    }
    const auto areas = ListClimateAreas(many.path());
    ASSERT_EQ(areas.size(), 100u);
    EXPECT_EQ(areas.front(), "100");
    // Sorting comes before the cap, so the first 100 names are kept and "200" is dropped.
    EXPECT_EQ(areas.back(), "199");
}

TEST(ClimateFile, ConversionToolMessages) {
    TempDir dir;
    ScriptedMessageBox messages;
    ScriptedDialogs dialogs;
    // An empty directory returns 0 and shows the "No Files" information message.
    EXPECT_EQ(RunConversionTool(dir.path(), "ASCIDATA", messages, dialogs), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "No Files");
    EXPECT_EQ(messages.shown[0].text, "No ASCIDATA files present!");
    EXPECT_EQ(messages.shown[0].dialogKey, "InformationDlgLoc");

    dir.Write("ASCIDATA.A", "1 1 1990\n1 1 1990\n5 6\n");
    dir.Write("ASCIDATA.B", "1 1 1990\n2 1 1990\n5 6\n");
    dir.Write("ASCIDATA.C", "1 1 1990\n1 1 1990\n5 6\n");
    dir.Write("ASCIDATA.D", "1 1 1990\n1 1 1990\n5 6\n");
    messages.shown.clear();
    EXPECT_EQ(RunConversionTool(dir.path(), "ASCIDATA", messages, dialogs), 0); // cancelled
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialogs.calls.back().key, "PickCLMDlgLoc");

    // The dialog is accepted, but no flags are set.
    dialogs.names = [](const std::vector<std::string>&, std::vector<std::uint8_t>&) {
        return true;
    };
    EXPECT_EQ(RunConversionTool(dir.path(), "ASCIDATA", messages, dialogs), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "No ASCIDATA files selected!");

    std::vector<std::string> offered;
    dialogs.names = [&](const std::vector<std::string>& names, std::vector<std::uint8_t>& flags) {
        offered = names;
        // A, B and C are picked; D is not.
        flags = {1, 1, 1, 0};
        return true;
    };
    messages.shown.clear();
    // The return value counts the files written: A and C.
    EXPECT_EQ(RunConversionTool(dir.path(), "ASCIDATA", messages, dialogs), 2);
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "B", "C", "D"}));
    ASSERT_EQ(messages.shown.size(), 2u); // B fails, the others still run
    EXPECT_EQ(messages.shown[0].text,
              IoError("Read", "ASCIDATA.B", "ASCIDATA.B, line 4: unexpected end of file"));
    EXPECT_EQ(messages.shown[1].caption, "Operation Successful");
    EXPECT_EQ(messages.shown[1].text, "2 CLIMATE files written!");
    // D was not picked, so it was not converted.
    EXPECT_FALSE(fs::exists(dir / "CLIMATE.D"));

    messages.shown.clear();
    // Removing ASCIDATA.A lets CLIMATE.A convert back to text; ASCIDATA.C still exists.
    fs::remove(dir / "ASCIDATA.A");
    dialogs.names = [&](const std::vector<std::string>& names, std::vector<std::uint8_t>& flags) {
        offered = names;
        flags.assign(names.size(), 1);
        return true;
    };
    // B's failed conversion left no climate file; only A's text file is
    // gone, so C refuses with "File Exists".
    EXPECT_EQ(RunConversionTool(dir.path(), "CLIMATE", messages, dialogs), 1);
    // Only areas with a CLIMATE file are offered.
    EXPECT_EQ(offered, (std::vector<std::string>{"A", "C"}));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "File Exists");
    EXPECT_EQ(messages.shown.back().text, "1 ASCIDATA files written!");
}

// A full disk or a read-only climate file: a write error naming the file and
// the system's reason, and the file that was there stays as it was.
TEST(ClimateFile, WriteFailuresNameTheFileAndTheReason) {
    TempDir dir;
    ScriptedMessageBox messages;
    // A two-day CLIMATE.BIG is already there, and the failed conversion must leave it as it was.
    testing::WriteClimate(dir.path(), "BIG", 1, 1, 1950, 2, 1, 1950);
    const std::string before = dir.Read("CLIMATE.BIG");
    std::string text = "1 1 1990\n31 12 1990\n";
    // 1990 is not a leap year, so 365 day lines fill the range from the two date lines.
    for (int d = 0; d < 365; ++d) {
        text += "1 2\n";
    }
    dir.Write("ASCIDATA.BIG", text);
    testing::WriteClimate(dir.path(), "OUT", 1, 1, 1990, 31, 12, 1990); // about 6 KB as text
    {
        // The limit is below the 4 × (365 + 2) = 1468 bytes the climate file needs.
        const testing::WriteLimit full(1000); // the climate file takes 1468 bytes
        EXPECT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA.BIG", messages));
        EXPECT_FALSE(ConvertClimateToText(dir.path(), "CLIMATE.OUT", messages));
    }
    // The system's message for EFBIG is the reason expected in both messages.
    const std::string tooLarge = std::generic_category().message(EFBIG);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].caption, "File I/O Error");
    EXPECT_EQ(messages.shown[0].text, IoError("Write", "CLIMATE.BIG", "CLIMATE.BIG: " + tooLarge));
    EXPECT_EQ(dir.Read("CLIMATE.BIG"), before);
    EXPECT_EQ(messages.shown[1].text,
              IoError("Write", "ASCIDATA.OUT", "ASCIDATA.OUT: " + tooLarge));
    // A failed conversion to text leaves no partial ASCIDATA file.
    EXPECT_FALSE(fs::exists(dir / "ASCIDATA.OUT"));

    messages.shown.clear();
    // The existing climate file is made read-only.
    fs::permissions(dir / "CLIMATE.BIG", fs::perms::owner_read);
    EXPECT_FALSE(ConvertTextToClimate(dir.path(), "ASCIDATA.BIG", messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              IoError("Write", "CLIMATE.BIG", "CLIMATE.BIG: the file is read-only"));
    EXPECT_EQ(dir.Read("CLIMATE.BIG"), before);
    // No temporary file is left behind in the directory.
    EXPECT_TRUE(testing::TemporaryFilesIn(dir.path()).empty());
}

// A FIFO, a device or a file far larger than any record in place of an
// input: a read error naming the file, at once.
TEST(ClimateFile, InputsThatAreNoFilesAreReadErrors) {
    // The run is bounded in time, because a reader can block on a FIFO that has no writer.
    const testing::Deadline deadline(30);
    TempDir dir;
    testing::MakeFifo(dir / "ASCIDATA.FIF");
    testing::LinkToDevZero(dir / "ASCIDATA.ZER");
    { std::ofstream((dir / "ASCIDATA.HUG").string()).put('1'); }
    // A one-byte file is grown to 65 MiB without writing its contents.
    fs::resize_file(dir / "ASCIDATA.HUG", std::uintmax_t{65} << 20);
    testing::MakeFifo(dir / "CLIMATE.FIF");
    testing::LinkToDevZero(dir / "CLIMATE.ZER");
    for (const char* name :
         {"ASCIDATA.FIF", "ASCIDATA.ZER", "ASCIDATA.HUG", "CLIMATE.FIF", "CLIMATE.ZER"}) {
        SCOPED_TRACE(name);
        ScriptedMessageBox messages;
        // The file's prefix picks the direction of the conversion.
        const bool toClimate = std::string_view(name).starts_with("ASCIDATA");
        EXPECT_FALSE(toClimate ? ConvertTextToClimate(dir.path(), name, messages)
                               : ConvertClimateToText(dir.path(), name, messages));
        ASSERT_EQ(messages.shown.size(), 1u);
        // The detail starts with "Cannot read" and the full path.
        EXPECT_EQ(messages.shown[0].text.rfind("Read error occurred on file " + std::string(name) +
                                                   "!\rCannot read " + (dir / name).string() + ": ",
                                               0),
                  0u)
            << messages.shown[0].text;
    }
    TDate first, last;
    // Reading the header from a FIFO fails instead of blocking.
    EXPECT_FALSE(ReadClimateHeader(dir.path(), "FIF", first, last));
    EXPECT_THROW(TClimateSeries::Load(dir.path(), "ZER"), EFileError);
    // Neither the FIFO nor the link to the device is listed as a climate area.
    EXPECT_EQ(ListAreaFiles(dir.path(), "CLIMATE"), std::vector<std::string>{});
}

} // namespace
} // namespace tessaret
