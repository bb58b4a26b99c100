// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/program_paths.h"

#include "foundation/profile.h"
#include "modules/common/example_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
// The system's data folders (/usr/local/share, /usr/share, ...), the user's own
// left out.
std::vector<fs::path> SystemDataDirs() {
    // The user's own writable data folder, which is compared by exact path text and left out of
    // the list.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    std::vector<fs::path> dirs;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (dir != own) {
            dirs.emplace_back(dir.toStdString());
        }
    }
    return dirs;
}
} // namespace

std::string ProgramPaths::IniPath(const std::string& fileName) const {
    return TProfile::PathIn(configDir.string(), fileName);
}

// Everything goes in one directory, with the examples folder directly below it; fallback stays
// false.
ProgramPaths ProgramPaths::In(const fs::path& dir) {
    ProgramPaths p;
    p.configDir = dir;
    p.dataDir = dir;
    p.examplesFolders = {dir / kExamplesFolderName};
    return p;
}

ProgramPaths ProgramPaths::Detect() {
    return ForExecutableDir(QCoreApplication::applicationDirPath().toStdString());
}

ProgramPaths ProgramPaths::ForExecutableDir(const fs::path& dir) {
    // The directory counts as writable only when it exists, is a directory and can be written.
    const QFileInfo info(QString::fromStdString(dir.string()));
    return ForExecutableDir(dir, info.isDir() && info.isWritable());
}

ProgramPaths ProgramPaths::ForExecutableDir(const fs::path& dir, bool writable) {
    // userData is needed even when the directory is writable, because it is passed on as an
    // example folder candidate.
    const fs::path userData =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    ProgramPaths p;
    if (writable) {
        p.configDir = dir;
        p.dataDir = dir;
    } else {
        p.fallback = true;
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Missing folders are created; the results of mkpath are not checked.
        QDir().mkpath(config);
        QDir().mkpath(QString::fromStdString(userData.string()));
        p.configDir = config.toStdString();
        p.dataDir = userData;
    }
    // The candidate list uses the executable's directory, the system data folders and the user's
    // data folder, whichever case applies.
    p.examplesFolders = ExamplesFolderCandidates(dir, SystemDataDirs(), userData);
    return p;
}

} // namespace tessaret::ui
