#include "ui/common/program_paths.h"

#include "foundation/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    return ForExecutableDir(QCoreApplication::applicationDirPath().toStdString());
}

ProgramPaths ProgramPaths::ForExecutableDir(const std::filesystem::path& dir) {
    const QFileInfo info(QString::fromStdString(dir.string()));
    if (info.isDir() && info.isWritable()) {
        return In(dir);
    }
    ProgramPaths p;
    p.fallback = true;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(config);
    QDir().mkpath(data);
    p.configDir = config.toStdString();
    p.dataDir = data.toStdString();
    return p;
}

} // namespace tessaret::ui
