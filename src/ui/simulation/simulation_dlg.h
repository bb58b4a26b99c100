// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulation settings module window: the menus, the pane and the window
// place of the module model, which does all the deciding.
#include "foundation/profile.h"
#include "modules/simulation/simulation_module.h"
#include "ui/common/message_box.h"
#include "ui/common/module_menu_bar.h"
#include "ui/common/module_window.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/ui_common.h"

#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QScrollArea;

namespace tessaret::ui {

class TSimulationDlg : public TModuleWindow {
    Q_OBJECT
public:
    // programDir holds SIMULATN.INI; the study is the current directory.
    TSimulationDlg(const std::filesystem::path& programDir, const std::filesystem::path& studyDir,
                   QWidget* owner);
    ~TSimulationDlg() override;

    // Reads the settings, builds the menus and the pane, and takes the
    // window's stored place (when there is one) and the size of its mode.
    void Open();

    TSimulationModule& Module() { return *module_; }
    QMenuBar* MenuBar = nullptr;
    QScrollArea* Scroller = nullptr;
    QWidget* PaneContent = nullptr;
    QLabel* WindowPane = nullptr;
    std::vector<QLabel*> RowCaptions;
    std::vector<QLabel*> RowValues;
    std::vector<QLabel*> AreaLabels;

    // Runs one command as its menu item does, then refreshes menus and pane.
    void Run(SimulationCommand command, bool fromPane = false);
    QAction* Action(SimulationCommand command) const;
    int RowHeight() const;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void PlaceChangedByUser(const WindowPlace& place) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void RefreshPane();
    void ApplyModeSize();

    TProfile profile_;
    DialogOwner owner_;
    QtMessageBox messages_;
    QtChoiceDialogs dialogs_;
    std::unique_ptr<TSimulationModule> module_;
    ModuleMenuActions<SimulationCommand> actions_;
};

// Opens the module from the main window: placed under "SimulationSettingsDlgLoc"
// relative to the owner, then moved to its own stored place when it has one.
bool RunSimulationModule(DialogOwner& mainOwner, const std::filesystem::path& programDir);

} // namespace tessaret::ui
