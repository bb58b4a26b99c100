// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/outlooks_dlg.h"

#include "modules/common/statement_limits.h"
#include "modules/outlooks/outlooks_dialogs.h"
#include "ui/common/model_guard.h"
#include "ui/common/module_menu_bar.h"
#include "ui/common/statement_dialogs.h"
#include "ui/outlooks/agency_choice_dlg.h"
#include "ui/outlooks/outlook_views.h"
#include "ui/outlooks/pick_outlook_dlg.h"
#include "ui/outlooks/priority_pick_box_dlg.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
// Stored coordinate meaning no remembered place; the window moves only when both coordinates
// differ from it.
constexpr int kNoPlace = -10000;

// Today's date from the system clock, as day, month and year.
OutlookDate Today() {
    const QDate d = QDate::currentDate();
    return {d.day(), d.month(), d.year()};
}

// The program's own entry and priority dialogs. The agency choice, the user
// statements and Pick An Outlook are answered by TQtOutlooksDialogs before a
// call could reach this class.
class TProgramOutlookDialogs : public IOutlooksDialogs, private IAgencyChoiceViews {
public:
    // `views_` is declared before `entry_`, so it is constructed first and exists when `entry_`
    // takes it; `*this` serves both as agency views and as other dialogs.
    TProgramOutlookDialogs(DialogOwner& owner, IMessageBox& messages)
        : owner_(owner), views_(owner), entry_(messages, views_, *this, *this) {}
    bool MonthlyOutlooks(KindSlots& kindSlots, EntryMode mode, std::int32_t lower,
                         std::int32_t upper, const ReferencePeriod& years,
                         const OutlookDate& date) override {
        return entry_.MonthlyOutlooks(kindSlots, mode, lower, upper, years, date);
    }
    bool DayOutlook(KindSlots& kindSlots, EntryMode mode, int period, std::int32_t lower,
                    std::int32_t upper, const ReferencePeriod& years,
                    const OutlookDate& date) override {
        return entry_.DayOutlook(kindSlots, mode, period, lower, upper, years, date);
    }
    bool MostProbableEvent(EventDialog dialog, KindSlots& kindSlots, const OutlookDate& date,
                           const ReferenceSettings& settings, bool& equations) override {
        return entry_.MostProbableEvent(dialog, kindSlots, date, settings, equations);
    }
    // Priorities bypass `entry_` and go straight to OrderPositions on the same owner.
    bool Priorities(const ConstraintSet& constraints, const AgencyChoice& choice,
                    PositionPriorities& priorities, const PositionFlags& changed, bool defaultMode,
                    bool& equations, int& width, int& height) override {
        return OrderPositions(owner_, constraints, choice, priorities, changed, defaultMode,
                              equations, width, height);
    }
    // These three show nothing and return false.
    bool UserStatements(KindSlots&, int, int) override { return false; }
    bool AgencyOutlooks(AgencyChoice&, int&, int&) override { return false; }
    bool PickAnOutlook(TPickAnOutlookModel&) override { return false; }

private:
    // Nothing is shown here.
    void RunAgencyChoice(TAgencyChoiceModel&, int&, int&) override {}
    bool Run(TAddOutlookModel&) override { return false; }

    DialogOwner& owner_;
    QtOutlookViews views_;
    TOutlooksDialogs entry_;
};

// Texts of the pane keep to its 16-pixel rows.
QFont PaneFont(const QWidget* w) {
    // A pixel size does not follow the screen's point scaling, so 12 pixels always fit a 16-pixel
    // row.
    QFont f = w->font();
    f.setPixelSize(12);
    return f;
}
} // namespace

// Runs with the shared owner and message box, which also place and remember this dialog.
bool TQtOutlooksDialogs::AgencyOutlooks(AgencyChoice& choice, int& width, int& height) {
    return RunAgencyChoice(owner_, messages_, choice, width, height);
}

// The limits depend on today's date and the caller's minimum period.
bool TQtOutlooksDialogs::UserStatements(KindSlots& statements, int count, int minimumPeriod) {
    const QDate d = QDate::currentDate();
    TDate today;
    today.SetDate(d.day(), d.month(), d.year());
    return EditUserStatements(owner_, statements, count, UserStatementLimits(today, minimumPeriod));
}

bool TQtOutlooksDialogs::PickAnOutlook(TPickAnOutlookModel& model) {
    return ui::PickAnOutlook(owner_, model);
}

TOutlooksDlg::TOutlooksDlg(const fs::path& programDir, const fs::path& studyDir, QWidget* owner,
                           IOutlooksDialogs* others)
    : TModuleWindow(owner), owner_(profile_, this), messages_(owner_), dialogs_(owner_) {
    setObjectName("OutlooksDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    profile_.FileName = TProfile::PathIn(programDir.string(), TOutlooksModule::kIniFileName);
    // Without outside dialogs the program's own are made; `programDialogs_` owns them and `others`
    // points at them.
    if (others == nullptr) {
        programDialogs_ = std::make_unique<TProgramOutlookDialogs>(owner_, messages_);
        others = programDialogs_.get();
    }
    dialogsOnScreen_ = std::make_unique<TQtOutlooksDialogs>(owner_, messages_, *others);
    module_ = std::make_unique<TOutlooksModule>(programDir, studyDir, Today(), messages_, dialogs_,
                                                *dialogsOnScreen_);
    // Override cursors stack in Qt, so each busy `true` must be paired with a `false` to restore
    // the cursor.
    module_->Busy = [](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };

    // Pane in the top-left cell with the vertical bar right of it and the horizontal bar below;
    // stretch on row and column 0 gives all spare room to the pane.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    // A non-native menu bar stays inside the window, so its size hint is the height of display
    // mode 0.
    MenuBar->setNativeMenuBar(false);
    layout->setMenuBar(MenuBar);
    WindowPane = new QWidget(this);
    WindowPane->setObjectName("WindowPane");
    WindowPane->setAutoFillBackground(true);
    QPalette white = WindowPane->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    WindowPane->setPalette(white);
    WindowPane->setCursor(Qt::PointingHandCursor);
    // The filter handles resizes, double clicks and the wheel for the pane.
    WindowPane->installEventFilter(this);
    WindowPane->setMinimumSize(0, 0);
    VertScrollBar = new QScrollBar(Qt::Vertical, this);
    VertScrollBar->setObjectName("VertScrollBar");
    HorzScrollBar = new QScrollBar(Qt::Horizontal, this);
    HorzScrollBar->setObjectName("HorzScrollBar");
    for (QScrollBar* bar : {VertScrollBar, HorzScrollBar}) {
        // One step scrolls one 16-pixel pane row.
        bar->setSingleStep(16);
        connect(bar, &QScrollBar::valueChanged, this, [this] { RefreshPane(); });
    }
    layout->addWidget(WindowPane, 0, 0);
    layout->addWidget(VertScrollBar, 0, 1);
    layout->addWidget(HorzScrollBar, 1, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    // Lets the window shrink below the layout's minimum, down to the menu-bar-only height.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
}

TOutlooksDlg::~TOutlooksDlg() = default;

void TOutlooksDlg::Open() {
    // Display mode 0 shows the caption and the menu bar only.
    module_->DefaultCompactHeight = MenuBar->sizeHint().height();
    // The compact height is set before the module opens; title, menus, place and size are read
    // from it only afterwards.
    RunGuarded([this] { module_->Open(); });
    setWindowTitle(QStr(module_->Caption()));
    BuildMenus();
    const TOutlooksModule::Place place = module_->StoredPlace();
    if (place.X != kNoPlace && place.Y != kNoPlace) {
        move(place.X, place.Y);
    }
    // Size is applied after the move, so KeepOnScreen checks the final rectangle.
    ApplyModeSize();
    RefreshPane();
}

// A stored size of 100 by 10 becomes 160 wide and the menu bar's height.
void TOutlooksDlg::ApplyModeSize() {
    const TOutlooksModule::Size size = module_->ModeSize();
    Programmatic([&] {
        const bool pane = module_->DisplayMode() > 0;
        WindowPane->setVisible(pane);
        if (!pane) {
            VertScrollBar->hide();
            HorzScrollBar->hide();
        }
        resize(std::max(160, size.Width), std::max(MenuBar->sizeHint().height(), size.Height));
        KeepOnScreen(*this);
    });
}

// Both menus are rebuilt from the module after each command, so their items follow its current
// state.
void TOutlooksDlg::BuildMenus() {
    const auto run = [this](const OutlooksAction& action) { Run(action); };
    actions_ = BuildModuleMenuBar(*MenuBar, module_->Menus(), this, run);
    PopupMenu->clear();
    popupActions_ = BuildModuleMenu(*PopupMenu, module_->PopupMenu(), this, run);
}

// Looks in the menu bar first, then the popup menu; null if neither holds the action.
QAction* TOutlooksDlg::Action(const OutlooksAction& action) const {
    QAction* item = FindMenuAction(actions_, action, SameOutlooksAction);
    return item != nullptr ? item : FindMenuAction(popupActions_, action, SameOutlooksAction);
}

// Asks the module twice: once at offset 0 for the full extent, then at the scroll offsets for the
// labels to show.
void TOutlooksDlg::RefreshPane() {
    if (module_->DisplayMode() == 0) {
        for (QLabel* l : PaneLabels) {
            l->hide();
        }
        return;
    }
    // The scroll ranges first: the extent of the pane against its room.
    const PaneLayout extent = module_->Pane(0, 0);
    const int roomX = WindowPane->width();
    const int roomY = WindowPane->height();
    // setRange can clamp a value and emit valueChanged, which would call this method again; the
    // blockers last to its end.
    const QSignalBlocker blockX(HorzScrollBar);
    const QSignalBlocker blockY(VertScrollBar);
    // An extent 500 wide in 300 pixels of room gives a range of 0 to 200, a page step of 300 and a
    // visible bar; with 600 of room the range is 0 and the bar hides.
    HorzScrollBar->setRange(0, std::max(0, extent.Width - roomX));
    HorzScrollBar->setPageStep(std::max(16, roomX));
    HorzScrollBar->setVisible(extent.Width > roomX);
    VertScrollBar->setRange(0, std::max(0, extent.Height - roomY));
    VertScrollBar->setPageStep(std::max(16, roomY));
    VertScrollBar->setVisible(extent.Height > roomY);

    const PaneLayout layout = module_->Pane(HorzScrollBar->value(), VertScrollBar->value());
    const QFont font = PaneFont(this);
    // Labels are only ever added; spare ones are hidden and reused on later refreshes.
    while (PaneLabels.size() < layout.Labels.size()) {
        auto* label = new QLabel(WindowPane);
        label->setObjectName(QString("PaneLabel%1").arg(PaneLabels.size()));
        label->setFont(font);
        // Mouse events pass through the labels to the pane, so its double clicks reach the filter.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        PaneLabels.push_back(label);
    }
    for (std::size_t i = 0; i < PaneLabels.size(); ++i) {
        QLabel* label = PaneLabels[i];
        if (i >= layout.Labels.size()) {
            label->hide();
            continue;
        }
        const PaneLabelPlace& place = layout.Labels[i];
        label->setText(DisplayText(place.Text));
        label->setGeometry(place.Left, place.Top, place.Width, kPaneRowHeight);
        label->show();
    }
}

// The mode is kept to resize only when the command changed it.
void TOutlooksDlg::Run(const OutlooksAction& action) {
    const int modeBefore = module_->DisplayMode();
    RunGuarded([&] { module_->Execute(action); });
    // Quit goes through reject, so it closes only when the module allows it.
    if (action.command == OutlooksCommand::Quit) {
        reject(); // asks first while there is unsaved information
    }
    setWindowTitle(QStr(module_->Caption()));
    if (module_->DisplayMode() != modeBefore) {
        ApplyModeSize();
    }
    BuildMenus();
    RefreshPane();
}

void TOutlooksDlg::DoubleClickPane(const QPoint& at) {
    // The scroll offset counts only while the bar is shown.
    const int row = PaneRowAt(at.y(), VertScrollBar->isVisible() ? VertScrollBar->value() : 0);
    bool popup = false;
    // Menus are rebuilt before any popup, so it shows items for the row just clicked.
    RunGuarded([&] { popup = module_->DoubleClickPane(row); });
    BuildMenus();
    RefreshPane();
    if (popup) {
        PopupMenu->popup(WindowPane->mapToGlobal(at));
    }
}

// Quit and the Escape key both end here; the window stays open unless the module agrees.
void TOutlooksDlg::reject() {
    bool close = false;
    RunGuarded([&] { close = module_->CanClose(); });
    if (close) {
        QDialog::reject();
    }
}

// The pane has its real size only once shown.
void TOutlooksDlg::showEvent(QShowEvent* event) {
    TModuleWindow::showEvent(event);
    RefreshPane();
}

// Moves and resizes by the user are reported to the module.
void TOutlooksDlg::PlaceChangedByUser(const WindowPlace& place) {
    RunGuarded([&] {
        module_->WindowMoved(place.x, place.y);
        module_->WindowResized(place.w, place.h);
    });
}

bool TOutlooksDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WindowPane) {
        if (event->type() == QEvent::Resize) {
            RefreshPane();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The position is copied now, because the event no longer exists when the queued call
            // runs.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Queued: the command opens modal dialogs of its own.
            QTimer::singleShot(0, this, [this, at] { DoubleClickPane(at); });
            // The double click is consumed here.
            return true;
        } else if (event->type() == QEvent::Wheel) {
            // The wheel scrolls the pane through the vertical bar, whose valueChanged redraws it.
            QApplication::sendEvent(VertScrollBar, event);
            return true;
        }
    }
    return TModuleWindow::eventFilter(watched, event);
}

bool RunOutlooksModule(DialogOwner& mainOwner, const fs::path& programDir,
                       IOutlooksDialogs* others) {
    // The error-code form does not throw; on failure the study path is empty.
    std::error_code ec;
    const fs::path study = fs::current_path(ec);
    // Open comes before the run so the stored place and the window size are known.
    TOutlooksDlg dlg(programDir, study, mainOwner.Window(), others);
    dlg.Open();
    const TOutlooksModule::Place place = dlg.Module().StoredPlace();
    return dlg.ExecFrom(mainOwner, "OutlooksSettingsDlgLoc",
                        WindowPlace{place.X, place.Y, dlg.width(), dlg.height()}) ==
           QDialog::Accepted;
}

} // namespace tessaret::ui
