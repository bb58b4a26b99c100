// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's shell: keeps the application directory, shows a summary of
// the study's simulation settings, opens the modules and sets up examples.
#include "climate/simulate_file.h"
#include "foundation/profile.h"
#include "modules/common/placement.h"
#include "modules/outlooks/outlooks_module.h"
#include "ui/common/message_box.h"
#include "ui/common/program_paths.h"
#include "ui/common/ui_common.h"

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QPushButton;

namespace tessaret::ui {

inline constexpr const char* kMainTitle = "Riraduziri Tessaret";

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWindow(ProgramPaths paths, QWidget* parent = nullptr);
    ~TMainWindow() override;

    QAction* SetDirectoryItem = nullptr;
    QAction* SetUpExampleItem = nullptr;
    QAction* UseSmallSymbolsItem = nullptr;
    QAction* QuitItem = nullptr;
    QAction* OutlooksItem = nullptr;
    QAction* SimulationsItem = nullptr;
    QAction* WeightsItem = nullptr;
    QAction* ResultsItem = nullptr; // enabled only when the study has weights
    QAction* InstructionsItem = nullptr;
    QAction* UnZipCreditsItem = nullptr;
    QAction* AboutItem = nullptr;
    QPushButton* OutlooksBtn = nullptr;
    QPushButton* SimulationsBtn = nullptr;
    QPushButton* WeightsBtn = nullptr;
    QWidget* Pane = nullptr;
    std::array<QLabel*, 6> RowCaptions{};
    std::array<QLabel*, 6> RowValues{};

    // Re-reads the current directory and its settings file into the pane and
    // the caption, and remembers the directory.
    void Refresh();

    void SetDirectoryClick();
    void SetUpExampleClick();
    void UseSmallSymbolsClick();
    void OutlooksClick();
    void SimulationsClick();
    void WeightsClick();
    void ResultsClick();
    void InstructionsClick();
    void UnZipCreditsClick();
    void AboutClick();

    // The entry and priority dialogs the outlooks module passes on (the
    // program's own when null).
    IOutlooksDialogs* OutlookDialogs = nullptr;

    const ProgramPaths& Paths() const { return paths_; }
    TProfile& Profile() { return profile_; }
    DialogOwner& Owner() { return owner_; }
    bool SummaryReadable() const { return summaryReadable_; }
    const std::string& InstructionMessage() const { return instruction_; }
    bool InstructionIsError() const { return instructionIsError_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A handler as menus, buttons and the pane run it: at the boundary where
    // any exception ends in the internal-error box.
    std::function<void()> Guarded(void (TMainWindow::*handler)());
    void BuildMenus();
    void BuildPanels();
    void RefreshPane();
    void RefreshResultsItem();
    void WritePlace();
    void TakeFocusBack();
    int Message(const std::string& key, const std::string& caption, const std::string& text,
                Symbol symbol, int buttons = Buttons::OK);

    ProgramPaths paths_;
    TProfile profile_;
    DialogOwner owner_;
    SimulateFileContents summary_;
    bool summaryReadable_ = false;
    std::string instruction_;
    bool instructionIsError_ = true;
    bool placeReady_ = false;
    WindowPlace lastPlace_;
};

} // namespace tessaret::ui
