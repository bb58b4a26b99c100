// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: one main window, modules opened from it. A second
// start brings the running window to the front instead.
#include "foundation/version.h"
#include "ui/common/single_instance.h"
#include "ui/main/application_setup.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <cstdio>
#include <fmt/format.h>
#include <string_view>

namespace {

constexpr const char* kHelp =
    "Usage: tessaret [OPTION]\n"
    "Tessaret turns probabilistic climate outlooks into one weight per historical year, so that\n"
    "an ensemble of historical weather series agrees with the outlooks. This starts the desktop\n"
    "program; tessaret-cli does the same work without a display.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "\n"
    "Other options are Qt's own (for example -platform offscreen).\n";

// --help and --version are answered without starting the desktop; -1 for
// every other command line. Returns the exit status (74 when stdout could not
// take the text).
int AnswerWithoutWindow(int argc, char* argv[]) {
    if (argc != 2) {
        return -1;
    }
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        fmt::print("{}", kHelp);
    } else if (option == "--version" || option == "-V") {
        fmt::print("tessaret {}\n", tessaret::kProgramVersion);
    } else {
        return -1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("tessaret: cannot write to standard output\n", stderr);
        return 74;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const int answered = AnswerWithoutWindow(argc, argv); answered >= 0) {
        return answered;
    }
    QApplication app(argc, argv);
    tessaret::ui::ConfigureApplication();

    // A measured start is a start of its own: it neither raises a running
    // program nor answers a later start.
    const bool measured = tessaret::ui::QuitAfterFirstPaintRequested();
    tessaret::ui::SingleInstance instance(
        measured ? tessaret::ui::SingleInstance::DefaultName() +
                       QString("-measured-%1").arg(QCoreApplication::applicationPid())
                 : tessaret::ui::SingleInstance::DefaultName());
    if (instance.NotifyRunning()) {
        return 0;
    }
    tessaret::ui::TMainWindow window(tessaret::ui::ProgramPaths::Detect());
    instance.Listen(&window);
    if (measured) {
        tessaret::ui::QuitAfterFirstPaint(&window);
    }
    window.show();
    return QApplication::exec();
}
