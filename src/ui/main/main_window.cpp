// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include "ui/common/model_guard.h"
#include "ui/common/selection_dialogs.h"
#include "ui/outlooks/outlooks_dlg.h"
#include "ui/results/results_dialog.h"
#include "ui/simulation/simulation_dlg.h"
#include "ui/weights/mixed_outlooks_dlg.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
constexpr int kCaptionWidth = 153;
const char* const kRowCaptions[6] = {
    "Current Directory:",     "Current Applications:", "Forecast Start Date:",
    "Historical Start Date:", "Forecast Length:",      "Input Time Series:"};

int RowHeight(const QWidget* w) {
    return std::max(16, w->fontMetrics().height() + 2);
}

ProgramFolders FoldersOf(const ProgramPaths& paths) {
    return {paths.configDir, paths.dataDir, paths.examplesFolders, paths.fallback};
}

// The menus: caption, command, object name; a null caption is a separator.
struct MenuEntry {
    const char* caption;
    MainCommand command;
    const char* name;
};
struct MainMenu {
    const char* caption;
    std::vector<MenuEntry> entries;
};
const MainMenu kMenus[] = {
    {"&Application",
     {{"&Set Directory...", MainCommand::SetDirectory, "SetDirectoryItem"},
      {"Set Up &Example...", MainCommand::SetUpExample, "SetUpExampleItem"},
      {"&Use Small Symbols", MainCommand::UseSmallSymbols, "UseSmallSymbolsItem"},
      {nullptr, MainCommand::Quit, nullptr},
      {"&Quit", MainCommand::Quit, "QuitItem"}}},
    {"&Modules",
     {{"&Outlooks", MainCommand::Outlooks, "OutlooksItem"},
      {"&Simulations", MainCommand::Simulations, "SimulationsItem"},
      {"&Weights", MainCommand::Weights, "WeightsItem"},
      {nullptr, MainCommand::Results, nullptr},
      {"&Results...", MainCommand::Results, "ResultsItem"}}},
    {"&Help",
     {{"&Instructions...", MainCommand::Instructions, "InstructionsItem"},
      {"&UnZip Credits", MainCommand::UnZipCredits, "UnZipCreditsItem"},
      {"&About...", MainCommand::About, "AboutItem"}}},
};
} // namespace

bool ProcessWorkingDirectory::Enter(const fs::path& dir) {
    if (dir.empty()) {
        return false;
    }
    std::error_code ec;
    fs::current_path(dir, ec);
    return !ec;
}

fs::path ProcessWorkingDirectory::Current() const {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? fs::path() : p;
}

int TMainWindow::ExampleChoices::PickOne(const std::string& dialogKey, const std::string&, int,
                                         bool, std::vector<std::string>& names, int nameWidth) {
    return PickAnExample(owner_, dialogKey, names, nameWidth);
}

TMainWindow::TMainWindow(ProgramPaths paths, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), owner_(profile_, this), messages_(owner_),
      choices_(owner_), model_(FoldersOf(paths_), profile_, workingDir_, messages_, choices_) {
    // The wait cursor object lives until the constructor returns, so it covers building the
    // window, starting the model and the first Draw.
    WaitCursor wait;
    setObjectName("MainWindow");
    setWindowTitle(kMainTitle);
    BuildMenus();
    BuildPanels();
    centralWidget()->setCursor(Qt::PointingHandCursor);

    // The model is started before its symbol setting and stored window place are read below.
    model_.Start();
    SetSmallSymbolsShown(model_.SmallSymbols());
    const WindowPlace place = model_.StoredWindowPlace();
    move(place.x, place.y);
    // A stored size is raised to at least 200 by 120 pixels; for example, a stored 0 by 0 becomes
    // 200 by 120.
    resize(std::max(200, place.w), std::max(120, place.h));
    KeepOnScreen(*this); // a place remembered on a larger screen
    SetScreenMetrics(TakeScreenMetrics());
    owner_.ForgetPairs();
    Draw();
    // This is set only after the move and resize above, so the events they cause do not write the
    // place back through WritePlace.
    placeReady_ = true;
    // With a zero timeout, the settings problems are told once the event loop runs, after the
    // constructor has returned, and inside RunGuarded like every command.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { model_.TellSettingsProblems(); }); });
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildMenus() {
    // Each captioned entry becomes an action whose trigger goes through RunGuarded. actions_ keeps
    // the command and action pairs in menu order for Action and DrawMenuStates. Separator entries
    // add no action, so their command is never used.
    for (const MainMenu& menu : kMenus) {
        QMenu* drawn = menuBar()->addMenu(menu.caption);
        for (const MenuEntry& entry : menu.entries) {
            if (entry.caption == nullptr) {
                drawn->addSeparator();
                continue;
            }
            // The command is copied into the lambda because entry is only a loop reference.
            const MainCommand command = entry.command;
            QAction* action = drawn->addAction(entry.caption, this, [this, command] {
                RunGuarded([this, command] { RunCommand(command); });
            });
            action->setObjectName(entry.name);
            actions_.emplace_back(command, action);
        }
        // The weights file may have appeared since the menu was last drawn.
        connect(drawn, &QMenu::aboutToShow, this, [this] { DrawMenuStates(); });
    }
    // Action returns null for a command that no captioned entry has; both of these commands have
    // one in kMenus.
    Action(MainCommand::UseSmallSymbols)->setCheckable(true);
    Action(MainCommand::Quit)->setShortcut(QKeySequence("Alt+X"));
}

void TMainWindow::BuildPanels() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QWidget(central);
    auto* buttons = new QHBoxLayout(top);
    buttons->setContentsMargins(4, 3, 4, 3);
    buttons->setSpacing(6);
    // Each button is at least 100 by 24 pixels. Its accessible name drops the mnemonic ampersand
    // ("&Outlooks" gives "Outlooks"). It is not an auto-default, so Enter does not press it.
    // Clicks go through Run.
    auto makeButton = [&](const char* text, const char* hint, MainCommand command) {
        auto* b = new QPushButton(text, top);
        b->setMinimumSize(100, 24);
        b->setToolTip(hint);
        b->setAccessibleName(QString(text).remove('&'));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, command] { Run(command); });
        buttons->addWidget(b);
        return b;
    };
    OutlooksBtn = makeButton("&Outlooks", "enter meteorology outlooks", MainCommand::Outlooks);
    SimulationsBtn =
        makeButton("&Simulations", "set derivative outlook parameters", MainCommand::Simulations);
    WeightsBtn = makeButton("&Weights", "compute derivative weights", MainCommand::Weights);
    buttons->addStretch(1);
    column->addWidget(top);

    // The pane and every label on it send their events to this window's filter, so a double click
    // anywhere on the pane opens the directory dialog.
    Pane = new QWidget(central);
    Pane->setObjectName("Pane");
    Pane->setAutoFillBackground(true);
    QPalette pal = Pane->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Pane->setPalette(pal);
    Pane->installEventFilter(this);
    const int row = RowHeight(Pane);
    // The labels are placed by hand rather than by a layout. Row i starts at 4 + i × row; with
    // 16-pixel rows the sixth row is at 84. Values are 2000 pixels wide so a long path is not cut
    // short by its label.
    for (int i = 0; i < 6; ++i) {
        RowCaptions[i] = new QLabel(kRowCaptions[i], Pane);
        RowCaptions[i]->setGeometry(8, 4 + i * row, kCaptionWidth, row);
        RowValues[i] = new QLabel(Pane);
        RowValues[i]->setObjectName(QString("Value%1").arg(i + 1));
        RowValues[i]->setTextFormat(Qt::PlainText);
        RowValues[i]->setGeometry(8 + kCaptionWidth, 4 + i * row, 2000, row);
        RowCaptions[i]->installEventFilter(this);
        RowValues[i]->installEventFilter(this);
    }
    // The minimum height holds all six rows plus 8 pixels: 104 pixels for 16-pixel rows.
    Pane->setMinimumHeight(8 + 6 * row);
    column->addWidget(Pane, 1);
    setCentralWidget(central);
    setWindowIcon(QApplication::windowIcon());
}

// A linear search over actions_ that returns null when no action carries the command.
QAction* TMainWindow::Action(MainCommand command) const {
    for (const auto& [c, action] : actions_) {
        if (c == command) {
            return action;
        }
    }
    return nullptr;
}

void TMainWindow::Refresh() {
    model_.Refresh();
    Draw();
}

// Rows beyond the model's row count are hidden and emptied; with 4 rows, rows 5 and 6 are hidden.
// The caption set last replaces the constructor's kMainTitle.
void TMainWindow::Draw() {
    const auto rows = model_.Rows();
    for (std::size_t i = 0; i < RowValues.size(); ++i) {
        const bool shown = i < rows.size();
        RowCaptions[i]->setVisible(shown);
        RowValues[i]->setVisible(shown);
        RowValues[i]->setText(shown ? QStr(rows[i].value) : QString());
    }
    DrawMenuStates();
    setWindowTitle(QStr(model_.Caption()));
}

// The enabled state is read from the model each time. Only checkable actions take a checked state,
// and of these only UseSmallSymbols is made checkable.
void TMainWindow::DrawMenuStates() {
    for (const auto& [command, action] : actions_) {
        action->setEnabled(model_.Enabled(command));
        if (action->isCheckable()) {
            action->setChecked(model_.Checked(command));
        }
    }
}

void TMainWindow::Run(MainCommand command) {
    RunGuarded([this, command] { RunCommand(command); });
}

// Commands that open a module break out of the switch, so ModuleClosed, Draw and TakeFocusBack run
// after the module returns. Every other case returns directly.
void TMainWindow::RunCommand(MainCommand command) {
    switch (command) {
    case MainCommand::SetDirectory:
        // Refresh runs only when SelectDirectory returns true.
        if (SelectDirectory(owner_, "ChngDirDlgLoc", "EntrDirDlgLoc")) {
            Refresh();
        }
        return;
    case MainCommand::Quit:
        close();
        return;
    case MainCommand::Outlooks:
        RunOutlooksModule(owner_, paths_.configDir, OutlookDialogs);
        break;
    case MainCommand::Simulations:
        RunSimulationModule(owner_, paths_.configDir);
        break;
    case MainCommand::Weights:
        RunWeightsModule(owner_, paths_.configDir);
        break;
    case MainCommand::Results:
        // Run is public, so the enabled state is checked again here rather than relying on a
        // greyed-out menu entry.
        if (model_.Enabled(command)) {
            ShowResultsDialog(this, model_.StudyDir());
        }
        return;
    default: {
        // The model reports the start and end of busy work through the callback. The wait cursor
        // exists only between the two, and the unique_ptr drops it when this scope ends even if no
        // end is reported.
        std::unique_ptr<WaitCursor> wait;
        model_.Execute(command, [&wait](bool busy) {
            if (busy) {
                wait = std::make_unique<WaitCursor>();
            } else {
                wait.reset();
            }
        });
        // The command may have changed the small-symbols setting, so it is drawn again along with
        // the rest.
        SetSmallSymbolsShown(model_.SmallSymbols());
        Draw();
        return;
    }
    }
    // A module window has closed.
    model_.ModuleClosed(command);
    Draw();
    TakeFocusBack();
}

// A module window has closed: the keyboard works in this window again, not
// in whichever window the desktop chose to activate.
void TMainWindow::TakeFocusBack() {
    // Nothing happens while the window is hidden. If no widget has focus after activation, the
    // Outlooks button takes it.
    if (!isVisible()) {
        return;
    }
    raise();
    activateWindow();
    if (focusWidget() == nullptr) {
        OutlooksBtn->setFocus();
    }
}

void TMainWindow::WritePlace() {
    // The place is stored only once the constructor has placed the window, only in the normal
    // state (not minimized, maximized or full screen), and only while visible.
    if (!placeReady_ || windowState() != Qt::WindowNoState || !isVisible()) {
        return;
    }
    // The position comes from the frame geometry, which includes the window frame, while the size
    // is the client width and height.
    const QRect frame = frameGeometry();
    model_.WindowPlaced(WindowPlace{frame.x(), frame.y(), width(), height()});
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    WritePlace();
}

void TMainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    WritePlace();
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Double clicks on the pane or on any of its direct children (the row labels) run SetDirectory
    // and are consumed. All other events pass on.
    if (event->type() == QEvent::MouseButtonDblClick && watched != nullptr &&
        (watched == Pane || watched->parent() == Pane)) {
        Run(MainCommand::SetDirectory);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessaret::ui
