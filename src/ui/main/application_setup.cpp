#include "ui/main/application_setup.h"

#include "ui/common/symbols.h"

#include <QApplication>

namespace tessaret::ui {

void ConfigureApplication() {
    QApplication::setApplicationName("Tessaret");
    QApplication::setDesktopFileName("tessaret");
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace tessaret::ui
