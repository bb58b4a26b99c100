// The desktop program: one main window, modules opened from it. A second
// start brings the running window to the front instead.
#include "ui/common/single_instance.h"
#include "ui/main/application_setup.h"
#include "ui/main/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tessaret::ui::ConfigureApplication();

    tessaret::ui::SingleInstance instance;
    if (instance.NotifyRunning()) {
        return 0;
    }
    tessaret::ui::TMainWindow window(tessaret::ui::ProgramPaths::Detect());
    instance.Listen(&window);
    window.show();
    return QApplication::exec();
}
