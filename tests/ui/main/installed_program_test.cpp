// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user gets it from `cmake --install`: installed under a
// prefix it cannot write to, it still sets up the example study.
#include "foundation/scope_exit.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/common/message_box.h"
#include "ui/common/selection_dialogs.h"
#include "ui/main/main_window.h"

#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace tessaret::ui {
namespace {

namespace fs = std::filesystem;
using testing::As;
using testing::Choose;
using testing::ModalScript;

// Every file under `dir` with its size: what a look at the disk shows changed.
std::map<std::string, std::uintmax_t> Listing(const fs::path& dir) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        files[fs::relative(entry.path(), dir).string()] =
            entry.is_regular_file() ? entry.file_size() : 0;
    }
    return files;
}

void SetWritable(const fs::path& dir, bool writable) {
    const auto change = [&](const fs::path& p) {
        std::error_code ec;
        fs::permissions(p,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove, ec);
    };
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_symlink()) {
            change(entry.path());
        }
    }
    change(dir);
}

// The user's own folders for the test: nothing lands in the real home.
class UserFolders {
public:
    explicit UserFolders(const fs::path& home) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            kept_.emplace_back(name, qgetenv(name));
        }
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    }
    ~UserFolders() {
        for (const auto& [name, value] : kept_) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

private:
    std::vector<std::pair<const char*, QByteArray>> kept_;
};

TEST(InstalledProgram, SetsUpTheExampleFromAReadOnlyInstall) {
    testing::App();
    testing::TempDir prefixDir, homeDir;
    const fs::path prefix = prefixDir.path();
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(TESSARET_CMAKE,
                  {"--install", QString::fromStdString(testing::BinaryDir().string()), "--prefix",
                   QString::fromStdString(prefix.string())});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    for (const char* file :
         {"bin/tessaret", "bin/tessaret-cli", "share/tessaret/EXAMPLES DATA/IRELAND.ZIP",
          "share/applications/io.github.tessaret.Tessaret.desktop",
          "share/icons/hicolor/scalable/apps/tessaret.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }

    SetWritable(prefix, false);
    const ScopeExit writableAgain([&] { SetWritable(prefix, true); }); // to be removed
    const auto before = Listing(prefix);
    {
        const UserFolders user(homeDir.path());
        // As the program decides for a folder it cannot write to (root could,
        // so the test states it rather than asking the file system).
        const ProgramPaths paths = ProgramPaths::ForExecutableDir(prefix / "bin", false);
        ASSERT_TRUE(paths.fallback);
        TMainWindow window(paths);
        std::string caption;
        ModalScript script;
        script
            .Then([](QWidget* w) {
                auto* dlg = As<TPickAnExampleDlg>(w);
                for (QRadioButton* r : dlg->Radios) {
                    r->setChecked(r->text() == "IRELAND");
                }
                dlg->OKBtn->click();
            })
            .Then([&](QWidget* w) {
                auto* box = As<TCstmMssgDlg>(w);
                caption = box->windowTitle().toStdString();
                box->OKBtn->click();
            });
        Choose(window, "SetUpExampleItem");
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(caption, "Successful Example Set Up");
        const fs::path example = paths.dataDir / "EXAMPLE"; // in the user's data folder
        EXPECT_EQ(example.string().rfind((homeDir.path() / "data").string(), 0), 0u);
        EXPECT_EQ(fs::current_path(), example);
        EXPECT_TRUE(window.SummaryReadable()); // the example's settings file
        EXPECT_TRUE(fs::exists(example / "SIMULATE.$$$"));
        fs::current_path(fs::temp_directory_path());
    }
    EXPECT_EQ(Listing(prefix), before); // nothing written into the installation
}

} // namespace
} // namespace tessaret::ui
