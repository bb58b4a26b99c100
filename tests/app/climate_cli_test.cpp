// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli summary and conversions, run as a user runs them.
#include "cli_run.h"
#include "climate/simulate_file.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace tessaret {
namespace {

using testing::TempDir;

using testing::CliRun;
using testing::RunCli;

// Ten years of daily values, written as the conversion tool writes them.
std::string GeneratedText() {
    // Two heading lines give the first and last day, followed by one CRLF-ended line for each of
    // the 3652 days from 1990 to 1999, which include two leap days. Each value is right-aligned in
    // seven columns: temperature is k%300-120, in -120..179, and precipitation is (k*7)%53, in
    // 0..52. For example, k=0 gives "   -120      0" plus the trailing remark that only the first
    // line carries.
    std::string text = "  1  1 1990     (Julian Day   1, Year 1990)\r\n"
                       " 31 12 1999     (Julian Day 365, Year 1999)\r\n";
    for (int k = 0; k < 3652; ++k) {
        const std::string t = std::to_string(k % 300 - 120);
        const std::string p = std::to_string((k * 7) % 53);
        std::string line = std::string(7 - t.size(), ' ') + t + std::string(7 - p.size(), ' ') + p;
        if (k == 0) {
            line += "  (daily temperature & precipitation in arbitrary units)";
        }
        text += line + "\r\n";
    }
    return text;
}

TEST(ClimateCli, ConversionsRoundTripAndRefuse) {
    TempDir work;
    TempDir study;
    const std::string dir = "--dir '" + study.path().string() + "'";
    const std::string text = GeneratedText();
    study.Write("ASCIDATA.GEN", text);

    CliRun r = RunCli(work, "convert-to-climate " + dir + " gen");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Operation Successful: 1 CLIMATE files written!\n");
    // Four bytes for each of 3652 + 2 records, that is 14616 bytes.
    EXPECT_EQ(study.Read("CLIMATE.GEN").size(), 4u * (3652 + 2));

    // An existing text file is never overwritten: the output cannot be written.
    r = RunCli(work, "convert-to-text " + dir + " GEN");
    // A refused overwrite exits with 73 and prints nothing on stdout, and the existing text file
    // stays byte for byte the same.
    EXPECT_EQ(r.status, 73);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("File Exists: File ASCIDATA.GEN already exists"), std::string::npos)
        << r.err;
    EXPECT_EQ(study.Read("ASCIDATA.GEN"), text);

    std::filesystem::remove(study / "ASCIDATA.GEN");
    // Once the file is removed, converting back must reproduce the generated text exactly,
    // including the CRLF endings and the first line's remark.
    r = RunCli(work, "convert-to-text " + dir + " GEN");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Operation Successful: 1 ASCIDATA files written!\n");
    EXPECT_EQ(study.Read("ASCIDATA.GEN"), text);

    // Bad input and missing files: non-zero status, the reason on stderr.
    study.Write("ASCIDATA.BAD", "1 1 1990\n3 1 1990\n1 2\nx 4\n");
    r = RunCli(work, "convert-to-climate " + dir + " BAD");
    EXPECT_EQ(r.status, 65);
    // Adding an area whose file does not exist changes the status to 66, yet stderr still explains
    // the BAD failure line by line alongside the missing-file message.
    r = RunCli(work, "convert-to-climate " + dir + " BAD NON");
    EXPECT_EQ(r.status, 66);
    EXPECT_NE(r.err.find("tessaret-cli: File I/O Error: Read error occurred on file "
                         "ASCIDATA.BAD!\ntessaret-cli: ASCIDATA.BAD, line 4: \"x\" is not a whole "
                         "number.\ntessaret-cli: Conversion aborted."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("ASCIDATA.NON not found"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // A tool that failed reports no success.
    EXPECT_EQ(r.err.find("Operation Successful"), std::string::npos) << r.err;
    // Naming no area is a usage error, 64.
    EXPECT_EQ(RunCli(work, "convert-to-climate " + dir).status, 64);
}

TEST(ClimateCli, SummaryShowsTheMainWindowRows) {
    TempDir work;
    TempDir study;
    const std::string dir = "--dir '" + study.path().string() + "'";
    // An empty directory fails with 66, but summary still prints the Current Directory row; rows
    // that need settings, such as Forecast Start Date, are left out.
    CliRun r = RunCli(work, "summary " + dir);
    EXPECT_EQ(r.status, 66);
    EXPECT_NE(r.out.find("Current Directory:"), std::string::npos);
    EXPECT_EQ(r.out.find("Forecast Start Date:"), std::string::npos);
    EXPECT_NE(r.err.find("Choose a directory with valid application information."),
              std::string::npos);

    // The areas are written in upper case and checked in lower case. The three selected years are
    // expected to appear as "Input Time Series: 3".
    SimulateFileContents c;
    c.Areas = {"DUB", "SNN"};
    c.ForecastStart.SetDate(1, 6, 2025);
    c.HistStartDay = 29;
    c.HistStartMonth = 2;
    c.DateOfForecast.SetDate(16, 12, 2026);
    c.ForecastLength = 6;
    c.NoFrcstsPssbl = 70;
    c.HistStrtYr = 1956;
    c.SelectedYears = {1956, 1957, 1960};
    WriteSimulateFileContents(study.path(), c);
    r = RunCli(work, "summary " + dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Current Applications:  dub snn \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Forecast Start Date:   1 Jun 2025\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Historical Start Date: 29 Feb\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Forecast Length:       6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Input Time Series:     3\n"), std::string::npos) << r.out;
    // Valid settings without area information: no weights can be calculated.
    r = RunCli(work, "calculate " + dir);
    EXPECT_EQ(r.status, 66);
    EXPECT_NE(r.err.find("no CLIMOTLK file in"), std::string::npos) << r.err;

    // Two short lines replace SIMULATE.$$$, so summary exits with 65 and names the file and the
    // line.
    study.Write("SIMULATE.$$$", "  2\r\nDUB\r\n");
    r = RunCli(work, "summary " + dir);
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("SIMULATE.$$$, line"), std::string::npos) << r.err;
}

} // namespace
} // namespace tessaret
