// tessaret-cli-pdf STUDY_DIR FILE: the results view's PDF report of a study,
// drawn on the offscreen platform. tessaret-cli runs it for "report --pdf", so
// that its other commands start without loading the Qt libraries.
#include "cli/commands.h"
#include "modules/results/study_results.h"
#include "ui/weights/results_charts.h"

#include <QApplication>
#include <exception>
#include <fmt/format.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: tessaret-cli-pdf STUDY_DIR FILE\n");
        return tessaret::cli::kExitUsage;
    }
    try {
        const tessaret::StudyResults results = tessaret::ReadStudyResults(argv[1]);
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
