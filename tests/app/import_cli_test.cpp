// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli import, run as a user runs it.
#include "app/cli_run.h"
#include "foundation/files.h"

#include <gtest/gtest.h>

namespace tessaret::testing {
namespace {

constexpr const char* kCsv = "date,tmax,tmin,rain\n2000-01-01,10.0,5.0,1.0\n"
                             "2000-01-02,11.0,5.0,0\n2000-01-04,12.0,6.0,0\n";

TEST(ImportCli, ImportsReportsAndKeepsAnExistingRecord) {
    TempDir work;
    TempDir study;
    study.Write("hill.csv", kCsv);
    const std::string dir = "--dir '" + study.path().string() + "' ";
    const std::string file = " '" + (study / "hill.csv").string() + "'";

    // Three days with 3 Jan 2000 absent, a single-day gap. The filled value 85 is the mean of the
    // neighbours' (tmax+tmin)/2 in tenths: (11+5)/2 = 8.0 gives 80 and (12+6)/2 = 9.0 gives 90.
    CliRun r = RunCli(work, "import " + dir + "--area hl --fill-single-days" + file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("First day: 1 Jan 2000\nLast day: 4 Jan 2000\nDays: 4\n"
                         "Filled: 3 Jan 2000 temperature 85 (mean of 80 and 90)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Written: ASCIDATA.HL, CLIMATE.HL, IMPORT.HL\n"), std::string::npos);
    EXPECT_EQ(r.err, "");
    const std::string climate = study.Read("CLIMATE.HL");
    // Four bytes for each of the four days plus two more such units; cutting the span to two days
    // with --to gives 4 * (2 + 2).
    EXPECT_EQ(climate.size(), 4u * (4 + 2));

    // The area was written as "hl" and its files came out as .HL, so "HL" names the same record;
    // without --force it is kept and the status is 73.
    r = RunCli(work, "import " + dir + "--area HL" + file);
    EXPECT_EQ(r.status, 73);
    EXPECT_EQ(r.err, "tessaret-cli: ASCIDATA.HL already exists in " + study.path().string() +
                         "; it is kept (replace it with --force)\n");
    r = RunCli(work, "import " + dir + "--area HL --force --to 2000-01-02" + file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(study.Read("CLIMATE.HL").size(), 4u * (2 + 2));
}

// Missing input gives 66, unreadable data 65 and bad arguments 64; stdout stays empty in every
// case.
TEST(ImportCli, RefusalsHaveTheirExitStatusAndWriteNothing) {
    TempDir work;
    TempDir study;
    study.Write("hill.csv", kCsv);
    // A tmax of 4000 is 40000 tenths, above the 32767 the climate file can hold.
    study.Write("bad.csv", "date,tmax,tmin,rain\n2000-01-01,4000,5,1\n");
    const std::string dir = "--dir '" + study.path().string() + "' ";
    const auto path = [&](const char* name) { return " '" + (study / name).string() + "'"; };
    const struct {
        std::string arguments;
        int status;
        const char* error;
    } cases[] = {
        {"--area AB" + path("absent.csv"), 66, "absent.csv: no such file"},
        {"--area AB" + path("bad.csv"), 65,
         "bad.csv, line 2: the maximum temperature 40000 tenths lies outside what the climate "
         "file holds (-32768 .. 32767)"},
        {"--area AB --from 2000-01-01" + path("hill.csv"), 65,
         "hill.csv: the span 1 Jan 2000 .. 4 Jan 2000 (4 days) has 1 gap without a temperature "
         "or a precipitation: 3 Jan 2000"},
        {"--area A/B" + path("hill.csv"), 64, "\"A/B\" is no area code"},
        {"--area AB --to 2000-02-30" + path("hill.csv"), 64, "\"2000-02-30\" is no day"},
        {"--area AB --format xls" + path("hill.csv"), 64, "unknown format \"xls\""},
        {"--area AB --temperature-unit R" + path("hill.csv"), 64, "unknown temperature unit"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(work, "import " + dir + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
    // No refusal may leave a file of area AB behind, not even a partial one.
    EXPECT_TRUE(ListMatching(study.path(), "*.AB").empty());
}

TEST(ImportCli, ConvertToClimateRefusesValuesTheFileCannotHold) {
    TempDir work;
    TempDir study;
    study.Write("ASCIDATA.BIG", "1 1 2000\n2 1 2000\n10 0\n40000 0\n");
    const CliRun r = RunCli(work, "convert-to-climate --dir '" + study.path().string() + "' BIG");
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("ASCIDATA.BIG, line 4: the temperature 40000 lies outside what the "
                         "climate file holds (-32768 .. 32767)"),
              std::string::npos)
        << r.err;
    // The refused conversion writes no climate file at all.
    EXPECT_FALSE(StudyFileExists(study.path(), "CLIMATE.BIG"));
}

} // namespace
} // namespace tessaret::testing
