// SPDX-License-Identifier: GPL-3.0-or-later
// tessaret-cli-pdf STUDY_DIR FILE [--period=A:B]... [--quantile=Q]...: the
// results view's PDF report of a study,
// drawn on the offscreen platform. tessaret-cli runs it for "report --pdf", so
// that its other commands start without loading the Qt libraries.
#include "cli/commands.h"
#include "foundation/version.h"
#include "modules/results/study_results.h"
#include "ui/results/results_charts.h"

#include <QApplication>
#include <exception>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Qt's own remarks (a missing runtime directory, a painter that could not
// start) are not for the user of a command line: a failure is reported once,
// by this program, naming the file.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv) {
    namespace cli = tessaret::cli;
    if (argc == 2 &&
        (std::string_view(argv[1]) == "--version" || std::string_view(argv[1]) == "-V")) {
        fmt::print("tessaret-cli-pdf {}\n", tessaret::kProgramVersion);
        return cli::FinishOutput(0);
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        fmt::print("Usage: tessaret-cli-pdf STUDY_DIR FILE [--period=A:B]... [--quantile=Q]...\n"
                   "Writes the PDF report of the study in STUDY_DIR to FILE; tessaret-cli report "
                   "--pdf runs it.\n");
        return cli::FinishOutput(0);
    }
    if (argc < 3) {
        cli::PrintError(
            "usage: tessaret-cli-pdf STUDY_DIR FILE [--period=A:B]... [--quantile=Q]...");
        return cli::FinishOutput(cli::kExitUsage);
    }
    // The report's own options, passed on by tessaret-cli.
    std::vector<std::string> periods;
    std::vector<std::string> quantiles;
    for (int i = 3; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.rfind("--period=", 0) == 0) {
            periods.emplace_back(a.substr(9));
        } else if (a.rfind("--quantile=", 0) == 0) {
            quantiles.emplace_back(a.substr(11));
        }
    }
    qInstallMessageHandler(QuietMessages);
    try {
        const tessaret::StudyResults results =
            tessaret::ReadStudyResults(argv[1], tessaret::ReportResultsOptions(periods, quantiles));
        // The command line never shows a window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        tessaret::ui::WriteResultsPdf(results, argv[2]);
    } catch (const std::exception& e) {
        // Reported as tessaret-cli reports its own errors, with its statuses.
        cli::PrintError(e.what());
        return cli::FinishOutput(cli::ExitStatusOf(e));
    }
    return cli::FinishOutput(0);
}
