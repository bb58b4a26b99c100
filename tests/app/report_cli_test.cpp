// tessaret-cli report, run as a user runs it on the example study.
#include "cli_run.h"
#include "foundation/files.h"
#include "foundation/numbers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace tessaret {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::TempDir;

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(ReportCli, ExampleStudyTableJsonAndCsv) {
    TempDir work;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example " + Quoted(study.path()) + " --keep-definition").status, 0);

    CliRun r = RunCli(work, "report --dir " + Quoted(study.path()) + " --csv " +
                                Quoted(work / "w.csv") + " --pdf " + Quoted(work / "r.pdf"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Effective ensemble size: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Constraints (37):"), std::string::npos);
    EXPECT_NE(r.out.find("Method: Minimize sum of squared deviations"), std::string::npos);

    // The weights CSV holds the weights file's values, year by year.
    const std::vector<std::string> csv = SplitLines(work.Read("w.csv"));
    const std::vector<std::string> weights = SplitLines(study.Read("VEZOZUVA.$$$"));
    ASSERT_EQ(csv[0], "year,weight,usable");
    ASSERT_EQ(csv.size(), weights.size() - 1); // every year of the example is selected
    for (std::size_t i = 2; i < weights.size(); ++i) {
        const std::string year(Trim(weights[i].substr(0, 6)));
        const std::string weight(Trim(weights[i].substr(6)));
        EXPECT_EQ(csv[i - 1], year + "," + weight + ",1");
    }
    const std::string constraints = work.Read("w-constraints.csv");
    EXPECT_EQ(constraints.rfind("line,area,position,text,equation,relation,stated,", 0), 0u);
    EXPECT_EQ(SplitLines(constraints).size(), 38u); // a header and the 37 constraints
    EXPECT_EQ(work.Read("r.pdf").rfind("%PDF", 0), 0u);

    r = RunCli(work, "report --json --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\n", 0), 0u);
    EXPECT_NE(r.out.find("\"effectiveSize\": "), std::string::npos);
    EXPECT_NE(r.out.find("\"objective\": null"), std::string::npos);
    EXPECT_NE(r.out.find("\"cdfs\": [\n    {\n      \"area\": \"DUB\",\n      \"variable\": \"T\""),
              std::string::npos)
        << r.out.substr(0, 2000);

    // Linear programming reports its objective event.
    // Averaged optima (result code 7) still wrote the weights: status 0.
    ASSERT_EQ(RunCli(work, "calculate --method 3 --dir " + Quoted(study.path())).status, 0);
    r = RunCli(work, "report --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Objective event"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Note: ClimOtlk.$$$ was not kept"), std::string::npos);
}

// The report's failures give the statuses every command gives: a missing
// weights file 66, an output that cannot be written 73 (also the PDF, which a
// helper program draws), with nothing on stdout and the file named on stderr.
TEST(ReportCli, FailuresGiveTheFileStatuses) {
    TempDir work;
    TempDir empty;
    TempDir study;
    ASSERT_EQ(RunCli(work, "example " + Quoted(study.path())).status, 0);
    const std::string nowhere = (work / "no such folder").string();
    const struct {
        std::string arguments;
        int status;
        std::string named;
    } cases[] = {
        {"--dir " + Quoted(empty.path()), 66, "No weights file VEZOZUVA.$$$"},
        {"--dir " + Quoted(study.path()) + " --csv '" + nowhere + "/w.csv'", 73, nowhere},
        {"--dir " + Quoted(study.path()) + " --pdf '" + nowhere + "/r.pdf'", 73, nowhere},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(work, "report " + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.arguments;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tessaret
