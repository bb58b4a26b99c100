// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An owner window with its settings file in a temporary directory, for
// dialogs that are placed and remembered relative to their owner.
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/ui_common.h"

namespace tessaret::testing {

struct OwnerFixture {
    QApplication& app = App();
    TempDir dir;
    TProfile profile;
    QWidget window;
    ui::DialogOwner owner{profile, &window};
    OwnerFixture() {
        profile.FileName = (dir / "OWNER.INI").string();
        window.setGeometry(50, 50, 400, 200);
        window.show();
    }
};

} // namespace tessaret::testing
