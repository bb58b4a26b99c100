// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/weights/mixed_outlooks_dlg.h"

#include "ui/common/model_guard.h"
#include "ui/common/statement_dialogs.h"
#include "ui/results/results_dialog.h"
#include "ui/weights/mixed_priority_pick_box_dlg.h"
#include "ui/weights/objective_events_dlg.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <thread>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
// Same coordinate sentinel as the module's, so stored places compare directly.
constexpr int kNoPlace = TMixedOutlooksModule::kNoPlace;
// The classic colours of an application workspace and of the desktop.
const QColor kWorkspace(171, 171, 171);
// Background shown while the weights are computed, when only the caption remains.
const QColor kDesktop(58, 110, 165);
// Column c (from 1) puts its title at x = 106c - 103 and its list at x = 106c - 104: column 2
// gives 109 and 108.
constexpr int kColumnStep = 106;
constexpr int kListWidth = 103;
constexpr int kTitleWidth = 100;
// The statement editor that defines a new objective event.
constexpr const char* kEventStatementDlgKey = "SetLPUserProbObjFuncDlgLoc";

// Converts Qt's current local date to a TDate (day, month, year) for the module.
TDate Today() {
    const QDate d = QDate::currentDate();
    TDate t;
    t.SetDate(d.day(), d.month(), d.year());
    return t;
}

// Setting both Window and Base colours covers plain widgets and item views alike; auto-fill makes
// the widget draw the background at all.
void Paint(QWidget* w, const QColor& background) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The object name of a command's menu entry.
const char* ActionName(WeightsCommand command) {
    // None breaks out to the empty name below.
    switch (command) {
    case WeightsCommand::CalculateWeights:
        return "CalculateWeightsItem";
    case WeightsCommand::MinimumPeriod:
        return "MinimumPeriodItem";
    case WeightsCommand::MaxSolutions:
        return "MaxSolutionsItem";
    case WeightsCommand::MaxOptima:
        return "MaxOptimaItem";
    case WeightsCommand::OutputIntermediateData:
        return "OutputIntermediateDataItem";
    case WeightsCommand::OutputDefinitionParameters:
        return "OutputDefinitionParametersItem";
    case WeightsCommand::ShowResultsAfterRun:
        return "ShowResultsAfterRunItem";
    case WeightsCommand::Quit:
        return "QuitItem";
    case WeightsCommand::PickOutlooks:
        return "PickOutlooksItem";
    case WeightsCommand::UseLinearProgramming:
        return "UseLinearProgrammingItem";
    case WeightsCommand::SetLPObjective:
        return "SetLPObjectiveItem";
    case WeightsCommand::MaximizeOutlooksUsed:
        return "MaximizeOutlooksUsedItem";
    case WeightsCommand::UseAllInputTimeSeries:
        return "UseAllInputTimeSeriesItem";
    case WeightsCommand::NonParametric:
        return "NonParametricItem";
    case WeightsCommand::Parametric:
        return "ParametricItem";
    case WeightsCommand::PrioritizeIndividual:
        return "PrioritizeIndividualItem";
    case WeightsCommand::PrioritizeGrouped:
        return "PrioritizeGroupedItem";
    case WeightsCommand::Instructions:
        return "InstructionsItem";
    case WeightsCommand::Note:
        return "NoteItem";
    case WeightsCommand::About:
        return "AboutItem";
    case WeightsCommand::None:
        break;
    }
    return "";
}

// Keeps the normal cursor over a dialog that opens while the window waits.
class NormalCursor {
public:
    // Pushes an arrow onto Qt's override-cursor stack and pops it on destruction, so it shows
    // above the wait cursor ShowComputingLook pushed, for the life of this object.
    NormalCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QApplication::restoreOverrideCursor(); }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};
} // namespace

// Messages go to the injected parts_.Messages when one is set, otherwise to the Qt message box;
// the choice is made on each call.
int TMixedOutlooksDlg::Messages::Show(const MessageRequest& request) {
    if (dlg_.parts_.Messages != nullptr) {
        return dlg_.parts_.Messages->Show(request);
    }
    return dlg_.qtMessages_.Show(request);
}

// messages_ wraps this window, so the module's messages follow the Messages::Show routing.
TMixedOutlooksDlg::TMixedOutlooksDlg(const fs::path& programDir, const fs::path& studyDir,
                                     QWidget* owner)
    : TModuleWindow(owner), studyDir_(studyDir), owner_(profile_, this), qtMessages_(owner_),
      messages_(*this), choices_(owner_) {
    setObjectName("MixedOutlooksDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    profile_.FileName = TProfile::PathIn(programDir.string(), TMixedOutlooksModule::kIniFileName);
    // The module calls back into this window through these two interfaces, for its dialogs and for
    // the computing display.
    IWeightsModuleDialogs& dialogs = *this;
    IComputingDisplay& display = *this;
    module_ = std::make_unique<TMixedOutlooksModule>(programDir, studyDir, Today(), messages_,
                                                     choices_, dialogs, display);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    MenuBar = new QMenuBar(this);
    MenuBar->setNativeMenuBar(false);
    layout->setMenuBar(MenuBar);
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    // No vertical scroll bar: FitListBoxes sizes the lists to the viewport height instead.
    Scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroller->setMinimumSize(0, 0);
    WindowPane = new QWidget;
    WindowPane->setObjectName("WindowPane");
    Paint(WindowPane, Qt::white);
    // Clicks on the pane are taken in eventFilter and passed on to PaneClicked.
    WindowPane->installEventFilter(this);
    Scroller->setWidget(WindowPane);
    Scroller->viewport()->installEventFilter(this);
    layout->addWidget(Scroller, 1);
    Paint(this, Qt::white);

    Label1 = new QLabel("Computation Method:", WindowPane);
    Label1->setObjectName("Label1");
    // The method line ignores the mouse so clicks on it land on WindowPane and reach PaneClicked.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    LblComputationMethod = new QLabel(WindowPane);
    LblComputationMethod->setObjectName("LblComputationMethod");
    LblComputationMethod->setTextFormat(Qt::PlainText);
    LblComputationMethod->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window shows a pointing hand; each list box sets an arrow of its own.
    setCursor(Qt::PointingHandCursor);
}

// Closes the module through the guard if it is still running when the window is destroyed.
TMixedOutlooksDlg::~TMixedOutlooksDlg() {
    if (module_->Running()) {
        RunGuarded([this] { module_->Close(); });
    }
}

// Lines are at least 16 pixels, the height the model assumes; a font 20 pixels high gives 22.
int TMixedOutlooksDlg::LineHeight() const {
    return std::max(16, fontMetrics().height() + 2);
}

// Reports 0 while the scroller is hidden, as it is in the computing look.
int TMixedOutlooksDlg::ClientHeight() const {
    return Scroller->isVisible() ? Scroller->viewport()->height() : 0;
}

bool TMixedOutlooksDlg::Open() {
    SetScreenMetrics(TakeScreenMetrics());
    owner_.ForgetPairs();
    // The window's height is stored without its frame: the menu bar and a
    // client area of 400 pixels.
    module_->DefaultWindowHeight = MenuBar->sizeHint().height() + 400;
    // A failed open stops here, before menus and columns exist; RunWeightsModule then returns
    // false without showing the window.
    if (!module_->Open()) {
        return false;
    }
    setWindowTitle(QStr(module_->Caption()));
    BuildMenus();
    RebuildColumns();
    RefreshMethodLine();
    const WindowPlace place = module_->StoredWindowPlace();
    // Moves only when both stored coordinates are present; the size is at least 160 wide and the
    // menu bar plus 60 high.
    Programmatic([&] {
        if (place.x != kNoPlace && place.y != kNoPlace) {
            move(place.x, place.y);
        }
        resize(std::max(160, place.w), std::max(MenuBar->sizeHint().height() + 60, place.h));
    });
    return true;
}

void TMixedOutlooksDlg::BuildMenus() {
    actions_ = BuildModuleMenuBar(*MenuBar, module_->Menus(), this,
                                  [this](WeightsCommand command) { Run(command); });
    NameMenuActions(actions_, ActionName);
    // The results view is this program's own addition: the user opens it after
    // the run's messages, so it never comes between them.
    QMenu* file = MenuBar->actions().isEmpty() ? nullptr : MenuBar->actions().front()->menu();
    if (file == nullptr) {
        return;
    }
    auto* results = new QAction(QStringLiteral("Show Re&sults..."), file);
    results->setObjectName("ShowResults");
    // Enabled from the model on every rebuild, so it follows each run.
    results->setEnabled(module_->ResultsAvailable());
    QAction* calculate = Action(WeightsCommand::CalculateWeights);
    const QList<QAction*> items = file->actions();
    const qsizetype at = calculate == nullptr ? -1 : items.indexOf(calculate);
    // The entry goes right after Calculate Weights; when that item is missing or last, it is
    // appended.
    if (at >= 0 && at + 1 < items.size()) {
        file->insertAction(items[at + 1], results);
    } else {
        file->addAction(results);
    }
    // The results dialog opens from the event loop, after the menu's triggered handling has
    // returned.
    connect(results, &QAction::triggered, this, [this] {
        QTimer::singleShot(0, this,
                           [this] { RunGuarded([this] { ShowResultsDialog(this, studyDir_); }); });
    });
}

QAction* TMixedOutlooksDlg::Action(WeightsCommand command) const {
    return FindMenuAction(actions_, command);
}

void TMixedOutlooksDlg::RefreshMethodLine() {
    const int line = LineHeight();
    Label1->setGeometry(8, 0, Label1->sizeHint().width(), line);
    // The method text starts 8 pixels after the caption label.
    const int left = 8 + Label1->sizeHint().width() + 8;
    LblComputationMethod->setText(QStr(module_->MethodLabel()));
    LblComputationMethod->setGeometry(left, 0, LblComputationMethod->sizeHint().width() + 8, line);
}

// The columns are built again only when the picked areas or their lists
// changed; otherwise only the selections are brought up to date.
void TMixedOutlooksDlg::RebuildColumns() {
    const std::vector<AreaColumnView> columns = module_->Columns();
    // Columns count as unchanged only when every title and every entry list match the ones shown;
    // a change in selections alone keeps the widgets.
    bool same = columns.size() == shownColumns_.size();
    for (std::size_t c = 0; same && c < columns.size(); ++c) {
        same = columns[c].Title == shownColumns_[c].Title &&
               columns[c].Entries == shownColumns_[c].Entries;
    }
    if (!same) {
        // Deleting the widgets also removes them from WindowPane.
        for (QLabel* l : TitleLabels) {
            delete l;
        }
        for (QListWidget* l : ListBoxes) {
            delete l;
        }
        TitleLabels.clear();
        ListBoxes.clear();
        const int line = LineHeight();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Columns are numbered from 1, both in object names and in SetListSelection.
            const int column = static_cast<int>(c) + 1;
            auto* title = new QLabel(QStr(columns[c].Title), WindowPane);
            title->setObjectName(QString("TitleLabel%1").arg(column));
            title->setTextFormat(Qt::PlainText);
            title->setAlignment(Qt::AlignCenter);
            Paint(title, kWorkspace);
            title->setGeometry(kColumnStep * column - 103, line + 5, kTitleWidth, line);
            title->show();
            TitleLabels.push_back(title);
            auto* list = new QListWidget(WindowPane);
            list->setObjectName(QString("ListBox%1").arg(column));
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list->setFrameShape(QFrame::Box);
            list->setLineWidth(1);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            Paint(list->viewport(), kWorkspace);
            Paint(list, kWorkspace);
            for (const std::string& entry : columns[c].Entries) {
                list->addItem(QStr(entry));
            }
            list->setCursor(Qt::ArrowCursor);
            // Any change re-sends every item's state, with items numbered from 1.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, list, column] {
                for (int i = 0; i < list->count(); ++i) {
                    module_->SetListSelection(column, i + 1, list->item(i)->isSelected());
                }
            });
            list->show();
            ListBoxes.push_back(list);
        }
    }
    // Selections come from the model with the list's signals blocked, so setting them does not
    // call SetListSelection back; each column's Selected needs at least one flag per entry.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        QListWidget* list = ListBoxes[c];
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i) {
            list->item(i)->setSelected(columns[c].Selected[static_cast<std::size_t>(i)]);
        }
    }
    // Kept for the comparison at the next rebuild.
    shownColumns_ = columns;
    FitListBoxes();
}

// Every list box reaches the bottom of the client area.
void TMixedOutlooksDlg::FitListBoxes() {
    const int line = LineHeight();
    // The model's list geometry assumes the lists start at 42 pixels, which top equals for
    // 16-pixel lines; with 20-pixel lines top is 50 and the lists are 8 pixels shorter.
    const int top = 2 * line + 10;
    const int client = Scroller->viewport()->height();
    // The Part's geometry in a client area measured from the top of the pane.
    const int height = std::max(0, TMixedOutlooksModule::ListBoxHeight(client) - (top - 42));
    for (std::size_t c = 0; c < ListBoxes.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        ListBoxes[c]->setGeometry(kColumnStep * column - 104, top, kListWidth, height);
    }
    // The pane is as wide as the viewport, the columns or the method line, whichever is widest.
    const int columnsRight = kColumnStep * static_cast<int>(ListBoxes.size()) + 4;
    const int methodRight = LblComputationMethod->geometry().right() + 4;
    WindowPane->resize(std::max({Scroller->viewport()->width(), columnsRight, methodRight}),
                       std::max(client, top));
}

void TMixedOutlooksDlg::Run(WeightsCommand command) {
    // While computing, commands are ignored.
    if (module_->Computing()) {
        return; // no second command while the weights are computed
    }
    RunGuarded([&] { module_->Execute(command); });
    // A results request from the command shows results after the run's messages have finished.
    if (module_->TakeResultsRequest()) {
        // After the run's messages, from the event loop, as the menu item does.
        QTimer::singleShot(0, this, [this] {
            RunGuarded([this] {
                if (parts_.ShowResults) {
                    parts_.ShowResults(studyDir_);
                } else {
                    ShowResultsDialog(this, studyDir_);
                }
            });
        });
    }
    // Quit closes through reject; if the user declined, the window is still visible and the
    // refresh below goes on.
    if (module_->QuitRequested() && command == WeightsCommand::Quit) {
        reject(); // asks first while the weights were not computed
        if (!isVisible()) {
            return;
        }
    }
    setWindowTitle(QStr(module_->Caption()));
    BuildMenus();
    RebuildColumns();
    RefreshMethodLine();
}

void TMixedOutlooksDlg::PaneClicked(int y) {
    // The method line is LineHeight() pixels high; the model knows it as 16.
    const int line = LineHeight();
    // Clicks within the method line are scaled to the model's 16-pixel line: with 22-pixel lines,
    // y = 11 becomes 11 * 16 / 22 = 8, capped at 15; clicks below it pass unchanged.
    const int scaled = y < line ? std::min(15, y * 16 / line) : y;
    RunGuarded([&] { module_->ClickWindowPane(scaled, 0); });
    BuildMenus();
    RefreshMethodLine();
}

void TMixedOutlooksDlg::OrderConstraints(std::vector<RankedConstraint>& ranked,
                                         const std::vector<int>& failed, bool parametric,
                                         const AgencyChoice& choice, ConstraintGroups& groups,
                                         PriorityDialogFrame& frame) {
    // Keeps an arrow cursor over the priority dialog even while the computing wait cursor is set.
    const NormalCursor normal;
    if (parts_.OrderConstraints) {
        parts_.OrderConstraints(ranked, failed, parametric, choice, groups, frame);
        return;
    }
    ::tessaret::ui::OrderConstraints(owner_, ranked, failed, parametric, choice, groups, frame);
}

bool TMixedOutlooksDlg::EditObjectiveEvents(EventTable& table,
                                            const std::vector<std::string>& climateAreas,
                                            const StatementLimits& limits, int& width,
                                            int& height) {
    const NormalCursor normal;
    // The Qt editor is made in every case but used only when no StatementEditing part is injected.
    QtStatementEditing editor(owner_, kEventStatementDlgKey, this);
    IStatementEditing& editing =
        parts_.StatementEditing != nullptr ? *parts_.StatementEditing : editor;
    TObjectiveEventsDialog model(table, limits, climateAreas, editing);
    TObjectiveFunctionEventsDlg dlg(model, this);
    // The events dialog's own message box is owned by that dialog, so its messages sit over it.
    DialogOwner dialogOwner(profile_, &dlg);
    QtMessageBox dialogBox(dialogOwner);
    dlg.SetMessages(parts_.Messages != nullptr ? *parts_.Messages : dialogBox);
    const std::string key = "SetLPObjectiveFunctionDlgLoc";
    // Placed from the stored key using the size the caller passes; afterwards the place is
    // remembered and the final size written back through width and height.
    owner_.PlaceSized(dlg, 1, key, width, height);
    const bool accepted = dlg.exec() == QDialog::Accepted;
    owner_.Remember(dlg, key);
    width = dlg.width();
    height = dlg.height();
    return accepted;
}

void TMixedOutlooksDlg::ShowComputing(bool computing) {
    Programmatic([&] {
        ShowComputingLook(computing);
        // The new look is on the screen before anything else happens.
        repaint();
        // Paint events run now, but user input is held back while the look changes.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void TMixedOutlooksDlg::ShowComputingLook(bool computing) {
    if (computing) {
        // Caption, size and minimum size are kept so the normal look can be restored exactly.
        keptCaption_ = windowTitle();
        keptSize_ = size();
        keptMinimum_ = minimumSize();
        setWindowTitle(QStr(module_->Caption()));
        Paint(this, kDesktop);
        MenuBar->hide();
        Scroller->hide();
        setMinimumSize(0, 0);
        // With the minimum cleared, the height can drop to 0, leaving the caption on the desktop
        // colour.
        resize(width(), 0);
        setCursor(Qt::WaitCursor);
        // The override pushed here is popped in the other branch, so calls with true and false
        // have to alternate.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        setCursor(Qt::PointingHandCursor);
        setWindowTitle(keptCaption_);
        Paint(this, Qt::white);
        MenuBar->show();
        Scroller->show();
        setMinimumSize(keptMinimum_);
        resize(keptSize_);
        // Menus are rebuilt because the run may have changed what they enable.
        BuildMenus();
    }
}

// The computation runs on a worker thread while a nested event loop, closed to user input, keeps
// the window painted; the worker posts quit to the loop's thread, and an exception it throws is
// carried over and rethrown here after the join, so result and error are only read once the thread
// has ended.
ComputeResult TMixedOutlooksDlg::RunEngine(const std::function<ComputeResult()>& run) {
    ComputeResult result;
    std::exception_ptr error;
    QEventLoop loop;
    std::thread engine([&] {
        try {
            result = run();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // A quit posted before exec starts stays queued and still ends the loop once exec runs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    engine.join();
    if (error) {
        std::rethrow_exception(error);
    }
    return result;
}

void TMixedOutlooksDlg::reject() {
    // The window cannot be closed while the weights are computed.
    if (module_->Computing()) {
        return;
    }
    bool closed = false;
    RunGuarded([&] {
        // The module closes only after CanClose agrees, within the same guard.
        closed = module_->CanClose();
        if (closed) {
            module_->Close();
        }
    });
    if (closed) {
        QDialog::reject();
    }
}

void TMixedOutlooksDlg::showEvent(QShowEvent* event) {
    TModuleWindow::showEvent(event);
    // The lists are fitted once the viewport has its shown size.
    FitListBoxes();
}

void TMixedOutlooksDlg::PlaceChangedByUser(const WindowPlace& place) {
    RunGuarded([&] { module_->WindowResized(place); });
}

bool TMixedOutlooksDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Scroller->viewport() && event->type() == QEvent::Resize) {
        // Fitting waits for the event loop so the viewport's new size is final.
        QTimer::singleShot(0, this, [this] { FitListBoxes(); });
    }
    if (watched == WindowPane && (event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button clicks the pane, but every press and double-click on the pane is
        // consumed.
        if (mouse->button() == Qt::LeftButton) {
            const int y = mouse->position().toPoint().y();
            QTimer::singleShot(0, this, [this, y] { PaneClicked(y); });
        }
        return true;
    }
    return TModuleWindow::eventFilter(watched, event);
}

bool RunWeightsModule(DialogOwner& mainOwner, const fs::path& programDir) {
    std::error_code ec;
    const fs::path study = fs::current_path(ec);
    TMixedOutlooksDlg dlg(programDir, study, mainOwner.Window());
    if (!dlg.Open()) {
        return false;
    }
    // True only when the window ended accepted; a close through reject gives false.
    return dlg.ExecFrom(mainOwner, "MixedOutlooksSettingsDlgLoc",
                        dlg.Module().StoredWindowPlace()) == QDialog::Accepted;
}

} // namespace tessaret::ui
