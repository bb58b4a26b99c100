// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climatic outlooks settings module window: the menus, the pop-up menu,
// the pane and the window place of the module model, which does all the
// deciding.
#include "foundation/profile.h"
#include "modules/outlooks/outlooks_module.h"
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
class QMenu;
class QMenuBar;
class QScrollBar;

namespace tessaret::ui {

// The module's dialogs on screen: the agency choice, "Pick An Outlook" and
// the user statements are drawn here; the entry and priority dialogs are
// passed on to `others`.
class TQtOutlooksDialogs : public IOutlooksDialogs {
public:
    TQtOutlooksDialogs(DialogOwner& owner, IMessageBox& messages, IOutlooksDialogs& others)
        : owner_(owner), messages_(messages), others_(others) {}

    bool MonthlyOutlooks(KindSlots& kindSlots, EntryMode mode, std::int32_t lower,
                         std::int32_t upper, const ReferencePeriod& years,
                         const OutlookDate& date) override {
        return others_.MonthlyOutlooks(kindSlots, mode, lower, upper, years, date);
    }
    bool DayOutlook(KindSlots& kindSlots, EntryMode mode, int period, std::int32_t lower,
                    std::int32_t upper, const ReferencePeriod& years,
                    const OutlookDate& date) override {
        return others_.DayOutlook(kindSlots, mode, period, lower, upper, years, date);
    }
    bool MostProbableEvent(EventDialog dialog, KindSlots& kindSlots, const OutlookDate& date,
                           const ReferenceSettings& settings, bool& equations) override {
        return others_.MostProbableEvent(dialog, kindSlots, date, settings, equations);
    }
    bool UserStatements(KindSlots& statements, int count, int minimumPeriod) override;
    bool Priorities(const ConstraintSet& constraints, const AgencyChoice& choice,
                    PositionPriorities& priorities, const PositionFlags& changed, bool defaultMode,
                    bool& equations, int& width, int& height) override {
        return others_.Priorities(constraints, choice, priorities, changed, defaultMode, equations,
                                  width, height);
    }
    bool AgencyOutlooks(AgencyChoice& choice, int& width, int& height) override;
    bool PickAnOutlook(TPickAnOutlookModel& model) override;

private:
    DialogOwner& owner_;
    IMessageBox& messages_;
    IOutlooksDialogs& others_;
};

class TOutlooksDlg : public TModuleWindow {
    Q_OBJECT
public:
    // programDir holds OUTLOOKS.INI. `others` answers the entry and priority
    // dialogs (the program's own when null).
    TOutlooksDlg(const std::filesystem::path& programDir, const std::filesystem::path& studyDir,
                 QWidget* owner, IOutlooksDialogs* others = nullptr);
    ~TOutlooksDlg() override;

    // Reads the settings and the current area, builds the menus and the pane,
    // and takes the stored place (when there is one) and the size of the mode.
    void Open();

    TOutlooksModule& Module() { return *module_; }
    DialogOwner& Owner() { return owner_; }
    QMenuBar* MenuBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QWidget* WindowPane = nullptr;
    QScrollBar* HorzScrollBar = nullptr;
    QScrollBar* VertScrollBar = nullptr;
    std::vector<QLabel*> PaneLabels;

    // Runs one command as its menu item does, then redraws menus and pane.
    void Run(const OutlooksAction& action);
    // The menu bar's (or else the pop-up menu's) item of an action.
    QAction* Action(const OutlooksAction& action) const;
    // A double-click on the pane at a point in its own coordinates.
    void DoubleClickPane(const QPoint& at);

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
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
    std::unique_ptr<IOutlooksDialogs> programDialogs_;
    std::unique_ptr<TQtOutlooksDialogs> dialogsOnScreen_;
    std::unique_ptr<TOutlooksModule> module_;
    ModuleMenuActions<OutlooksAction> actions_;
    ModuleMenuActions<OutlooksAction> popupActions_;
};

// Opens the module from the main window: placed under "OutlooksSettingsDlgLoc"
// relative to the owner, then moved to its own stored place when it has one.
// The study is the current directory.
bool RunOutlooksModule(DialogOwner& mainOwner, const std::filesystem::path& programDir,
                       IOutlooksDialogs* others = nullptr);

} // namespace tessaret::ui
