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
    EXPECT_NE(r.out.find("Constraints (46):"), std::string::npos);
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
    EXPECT_EQ(SplitLines(constraints).size(), 47u); // a header and the 46 constraints
    EXPECT_EQ(work.Read("r.pdf").rfind("%PDF", 0), 0u);

    r = RunCli(work, "report --json --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\n", 0), 0u);
    EXPECT_NE(r.out.find("\"effectiveSize\": "), std::string::npos);
    EXPECT_NE(r.out.find("\"objective\": null"), std::string::npos);
    EXPECT_NE(r.out.find("\"cdfs\": [\n    {\"area\": \"DUB\", \"variable\": \"T\""),
              std::string::npos);

    // Linear programming reports its objective event.
    // Averaged optima (result code 7) still wrote the weights: status 0.
    ASSERT_EQ(RunCli(work, "calculate --method 3 --dir " + Quoted(study.path())).status, 0);
    r = RunCli(work, "report --dir " + Quoted(study.path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Objective event"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Note: ClimOtlk.$$$ was not kept"), std::string::npos);
}

TEST(ReportCli, StudyWithoutWeightsFails) {
    TempDir work;
    TempDir empty;
    const CliRun r = RunCli(work, "report --dir " + Quoted(empty.path()));
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("No weights file VEZOZUVA.$$$"), std::string::npos) << r.err;
}

} // namespace
} // namespace tessaret
