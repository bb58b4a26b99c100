// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's shell over its model (modules/main/main_window_model.h): shows
// the summary of the study's simulation settings, opens the modules, the
// directory dialog and the results view, and forwards the rest to the model.
#include "foundation/profile.h"
#include "modules/common/placement.h"
#include "modules/main/main_window_model.h"
#include "modules/outlooks/outlooks_module.h"
#include "ui/common/message_box.h"
#include "ui/common/program_paths.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/ui_common.h"

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace tessaret::ui {

// The working directory of the desktop program, which alone changes it.
class ProcessWorkingDirectory : public IWorkingDirectory {
public:
    bool Enter(const std::filesystem::path& dir) override;
    std::filesystem::path Current() const override;
};

// Draws the main window model's state; its menu entries carry the object
// names "SetDirectoryItem", "SetUpExampleItem", "UseSmallSymbolsItem",
// "QuitItem", "OutlooksItem", "SimulationsItem", "WeightsItem", "ResultsItem",
// "InstructionsItem", "UnZipCreditsItem" and "AboutItem".
class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWindow(ProgramPaths paths, QWidget* parent = nullptr);
    ~TMainWindow() override;

    QPushButton* OutlooksBtn = nullptr;
    QPushButton* SimulationsBtn = nullptr;
    QPushButton* WeightsBtn = nullptr;
    QWidget* Pane = nullptr;
    std::array<QLabel*, 6> RowCaptions{};
    std::array<QLabel*, 6> RowValues{};

    // Re-reads the current directory and its settings file into the pane and
    // the caption, and remembers the directory.
    void Refresh();
    // Runs a command as its menu entry or button does.
    void Run(MainCommand command);
    QAction* Action(MainCommand command) const;

    // The entry and priority dialogs the outlooks module passes on (the
    // program's own when null).
    IOutlooksDialogs* OutlookDialogs = nullptr;

    const ProgramPaths& Paths() const { return paths_; }
    TMainWindowModel& Model() { return model_; }
    TProfile& Profile() { return profile_; }
    DialogOwner& Owner() { return owner_; }
    bool SummaryReadable() const { return model_.SummaryReadable(); }
    const std::string& InstructionMessage() const { return model_.InstructionMessage(); }
    bool InstructionIsError() const { return model_.InstructionIsError(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The example set-up's choice of an archive is a dialog of its own.
    class ExampleChoices : public QtChoiceDialogs {
    public:
        explicit ExampleChoices(DialogOwner& owner) : QtChoiceDialogs(owner), owner_(owner) {}
        int PickOne(const std::string& dialogKey, const std::string& caption, int initialChoice,
                    bool allowAdding, std::vector<std::string>& names, int nameWidth) override;

    private:
        DialogOwner& owner_;
    };

    void BuildMenus();
    void BuildPanels();
    // Draws the model's caption, pane and menu states.
    void Draw();
    void DrawMenuStates();
    void RunCommand(MainCommand command);
    void WritePlace();
    void TakeFocusBack();

    ProgramPaths paths_;
    TProfile profile_;
    DialogOwner owner_;
    QtMessageBox messages_;
    ExampleChoices choices_;
    ProcessWorkingDirectory workingDir_;
    TMainWindowModel model_;
    std::vector<std::pair<MainCommand, QAction*>> actions_;
    bool placeReady_ = false;
};

} // namespace tessaret::ui
