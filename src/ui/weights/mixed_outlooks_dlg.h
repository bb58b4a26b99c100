// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlook mixing and weights module window: the menus, the computation
// method line and one column per picked area over the module model, which
// does all the deciding. While the weights are computed the window shrinks to
// its caption.
#include "foundation/profile.h"
#include "modules/common/statement_editor.h"
#include "modules/weights/weights_module.h"
#include "ui/common/message_box.h"
#include "ui/common/module_menu_bar.h"
#include "ui/common/module_window.h"
#include "ui/common/selection_dialogs.h"
#include "ui/common/ui_common.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QScrollArea;

namespace tessaret::ui {

// The dialogs the window opens that are drawn elsewhere, and the message box.
// Each left empty takes the program's own; tests put scripts in their place.
struct WeightsWindowParts {
    // The weights priority dialog: `ranked` in rank order, left in the chosen
    // order with the chosen codes; `groups` filled in parametric mode.
    std::function<void(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
                       bool parametric, const AgencyChoice& choice, ConstraintGroups& groups,
                       PriorityDialogFrame& frame)>
        OrderConstraints;
    // The statement editor in event mode (new objective events).
    IStatementEditing* StatementEditing = nullptr;
    IMessageBox* Messages = nullptr;
    // The results view after a run that wrote weights (the program's own,
    // modal, when null).
    std::function<void(const std::filesystem::path& studyDir)> ShowResults;
};

class TMixedOutlooksDlg : public TModuleWindow,
                          private IWeightsModuleDialogs,
                          private IComputingDisplay {
    Q_OBJECT
public:
    // programDir holds MXDOTLKS.INI; the study is studyDir.
    TMixedOutlooksDlg(const std::filesystem::path& programDir,
                      const std::filesystem::path& studyDir, QWidget* owner);
    ~TMixedOutlooksDlg() override;

    // Replaces the dialogs drawn elsewhere; may be called at any time before
    // the command that needs them.
    void UseParts(WeightsWindowParts parts) { parts_ = std::move(parts); }

    // The start checks; false when the window must not be shown (the message
    // was shown). Builds the menus and columns and takes the stored place.
    bool Open();

    TMixedOutlooksModule& Module() { return *module_; }
    QMenuBar* MenuBar = nullptr;
    QScrollArea* Scroller = nullptr;
    QWidget* WindowPane = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblComputationMethod = nullptr;
    std::vector<QLabel*> TitleLabels;
    std::vector<QListWidget*> ListBoxes;

    // Runs one command as its menu item does, then redraws menus and columns.
    void Run(WeightsCommand command);
    QAction* Action(WeightsCommand command) const;
    // The client area's height below the menu bar (0 while computing).
    int ClientHeight() const;
    int LineHeight() const;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void PlaceChangedByUser(const WindowPlace& place) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OrderConstraints(std::vector<RankedConstraint>& ranked, const std::vector<int>& failed,
                          bool parametric, const AgencyChoice& choice, ConstraintGroups& groups,
                          PriorityDialogFrame& frame) override;
    bool EditObjectiveEvents(EventTable& table, const std::vector<std::string>& climateAreas,
                             const StatementLimits& limits, int& width, int& height) override;
    void ShowComputing(bool computing) override;
    void ShowComputingLook(bool computing);
    // The engine runs on a thread of its own while this window's event loop
    // goes on repainting, without user input.
    ComputeResult RunEngine(const std::function<ComputeResult()>& run) override;

    // Forwards to the parts' message box or the program's own.
    class Messages : public IMessageBox {
    public:
        explicit Messages(TMixedOutlooksDlg& dlg) : dlg_(dlg) {}
        using IMessageBox::Show;
        int Show(const MessageRequest& request) override;

    private:
        TMixedOutlooksDlg& dlg_;
    };

    void BuildMenus();
    void RebuildColumns();
    void RefreshMethodLine();
    void FitListBoxes();
    void PaneClicked(int y);

    std::filesystem::path studyDir_;
    TProfile profile_;
    DialogOwner owner_;
    QtMessageBox qtMessages_;
    Messages messages_;
    QtChoiceDialogs choices_;
    WeightsWindowParts parts_;
    std::unique_ptr<TMixedOutlooksModule> module_;
    ModuleMenuActions<WeightsCommand> actions_;
    std::vector<AreaColumnView> shownColumns_;
    // The look kept while the window is shrunk to its caption.
    QString keptCaption_;
    QSize keptSize_;
    QSize keptMinimum_;
};

// Opens the module from the main window, placed under
// "MixedOutlooksSettingsDlgLoc" relative to the owner, then moved to its own
// stored place when it has one. False when the start checks failed.
bool RunWeightsModule(DialogOwner& mainOwner, const std::filesystem::path& programDir);

} // namespace tessaret::ui
