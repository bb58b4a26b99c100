// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/application_setup.h"

#include "ui/common/symbols.h"

#include <QApplication>

namespace tessaret::ui {

void ConfigureApplication() {
    QApplication::setApplicationName("Tessaret");
    QApplication::setDesktopFileName("io.github.tessaret.Tessaret");
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace tessaret::ui
