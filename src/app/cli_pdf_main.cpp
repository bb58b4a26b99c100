// tessaret-cli-pdf STUDY_DIR FILE [--period=A:B]... [--quantile=Q]...: the
// results view's PDF report of a study,
// drawn on the offscreen platform. tessaret-cli runs it for "report --pdf", so
// that its other commands start without loading the Qt libraries.
#include "cli/commands.h"
#include "modules/results/study_results.h"
#include "ui/weights/results_charts.h"

#include <QApplication>
#include <exception>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        fmt::print(stderr, "usage: tessaret-cli-pdf STUDY_DIR FILE [--period=A:B]... "
                           "[--quantile=Q]...\n");
        return tessaret::cli::kExitUsage;
    }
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
        tessaret::cli::PrintError(e.what());
        return tessaret::cli::ExitStatusOf(e);
    }
    return 0;
}
