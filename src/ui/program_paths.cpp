/*
 * Picks where settings and data files live: beside the executable when its folder is writable,
 * otherwise in the per-user configuration and data locations, marked by fallback. IniPath places a
 * file name in the settings folder through TProfile::PathIn.
 */
#include "ui/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/profile.h"

namespace tessaret::ui {

std::string ProgramPaths::IniPath(const std::string& fileName) const {
    return TProfile::PathIn(configDir.string(), fileName);
}

ProgramPaths ProgramPaths::In(const std::filesystem::path& dir) {
    ProgramPaths p;
    p.configDir = dir;
    p.dataDir = dir;
    return p;
}

ProgramPaths ProgramPaths::Detect() {
    const QString appDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(appDir).isWritable()) {
        return In(appDir.toStdString());
    }
    ProgramPaths p;
    p.fallback = true;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Both folders, with any missing parents, are made before their paths are returned.
    QDir().mkpath(config);
    QDir().mkpath(data);
    p.configDir = config.toStdString();
    p.dataDir = data.toStdString();
    return p;
}

} // namespace tessaret::ui
