// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of windows and dialogs for a person to look at: written only when
// TESSARET_GRAB_DIR names a directory, skipped otherwise.
#include "support/ui_test_support.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace tessaret::testing {

class GrabTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        const QByteArray dir = qgetenv("TESSARET_GRAB_DIR");
        if (dir.isEmpty()) {
            GTEST_SKIP() << "TESSARET_GRAB_DIR not set";
        }
        out = dir.toStdString();
        std::filesystem::create_directories(out);
    }
    void Grab(QWidget& w, const std::string& name) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + ".png")).string())));
        w.hide();
    }
    std::filesystem::path out;
};

} // namespace tessaret::testing
