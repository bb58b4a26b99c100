// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simulation/simulation_dlg.h"

#include "ui/common/model_guard.h"
#include "ui/common/module_menu_bar.h"
#include "ui/simulation/import_data_dlg.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
// Width of the caption column in the pane; value labels start at 8 + 153 = 161 pixels and are 200
// wide, so the pane is never narrower than 361 pixels.
constexpr int kCaptionWidth = 153;
// Coordinate that marks a stored place with no position; Open moves the window only when neither x
// nor y equals it.
constexpr int kNoPlace = -10000;

// The object name of a command's menu entry.
const char* ActionName(SimulationCommand command) {
    // None, the only enumerator without a name of its own, breaks out to the empty name below.
    switch (command) {
    case SimulationCommand::SaveInformation:
        return "SaveInformationItem";
    case SimulationCommand::MinForecastStartPeriod:
        return "MinForecastStartPeriodItem";
    case SimulationCommand::InformationDisplay:
        return "InformationDisplayItem";
    case SimulationCommand::Quit:
        return "QuitItem";
    case SimulationCommand::SelectAreas:
        return "SelectAreasItem";
    case SimulationCommand::StartAtDataEnd:
        return "StartAtDataEndItem";
    case SimulationCommand::EnterForecastStart:
        return "EnterForecastStartItem";
    case SimulationCommand::MatchHistoricalStarts:
        return "MatchHistoricalStartsItem";
    case SimulationCommand::InputHistoricalStart:
        return "InputHistoricalStartItem";
    case SimulationCommand::ChangeForecastLength:
        return "ChangeForecastLengthItem";
    case SimulationCommand::ReselectInputTimeSeries:
        return "ReselectInputTimeSeriesItem";
    case SimulationCommand::BuildClimateFile:
        return "BuildClimateFileItem";
    case SimulationCommand::BuildAsciiFile:
        return "BuildAsciiFileItem";
    case SimulationCommand::ImportDailyData:
        return "ImportDailyDataItem";
    case SimulationCommand::Instructions:
        return "InstructionsItem";
    case SimulationCommand::About:
        return "AboutItem";
    case SimulationCommand::None:
        break;
    }
    return "";
}

// Converts Qt's current local date into a TDate, passing day, month and year in that order; the
// module receives it once, at construction.
TDate Today() {
    const QDate d = QDate::currentDate();
    TDate t;
    t.SetDate(d.day(), d.month(), d.year());
    return t;
}

// The two build commands are the only ones Run shows a wait cursor for.
bool IsConversion(SimulationCommand c) {
    return c == SimulationCommand::BuildClimateFile || c == SimulationCommand::BuildAsciiFile;
}
} // namespace

TSimulationDlg::TSimulationDlg(const fs::path& programDir, const fs::path& studyDir, QWidget* owner)
    : TModuleWindow(owner), owner_(profile_, this), messages_(owner_), dialogs_(owner_) {
    setObjectName("SimulationDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // The settings file is the module's kIniFileName inside the program directory.
    profile_.FileName = TProfile::PathIn(programDir.string(), TSimulationModule::kIniFileName);
    module_ =
        std::make_unique<TSimulationModule>(programDir, studyDir, Today(), messages_, dialogs_);
    // The module calls this hook to show the import dialog, placed through this window's owner_;
    // the hook's result is the dialog's own, true only when data was imported.
    module_->RunImportDialog = [this](TImportDataModel& model) {
        return RunImportDataDialog(model, owner_);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setNativeMenuBar(false);
    layout->setMenuBar(MenuBar);
    // The content widget is not stretched to the viewport; RefreshPane sizes PaneContent itself,
    // so rows or areas beyond the visible height scroll.
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(false);
    PaneContent = new QWidget;
    PaneContent->setObjectName("PaneContent");
    // Both PaneContent and the viewport are filtered so eventFilter sees double-clicks wherever
    // they land.
    PaneContent->installEventFilter(this);
    Scroller->setWidget(PaneContent);
    // The marker label is a child of the viewport, not of the scrolled content, so it stays over
    // the visible area; it ignores the mouse so double-clicks reach the widgets below it.
    WindowPane = new QLabel(Scroller->viewport());
    WindowPane->setObjectName("WindowPane");
    WindowPane->setAlignment(Qt::AlignCenter);
    WindowPane->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont big = WindowPane->font();
    big.setPixelSize(32);
    big.setBold(true);
    WindowPane->setFont(big);
    QPalette red = WindowPane->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    WindowPane->setPalette(red);
    layout->addWidget(Scroller, 1);
    // Without a size constraint, ApplyModeSize can shrink the window to the menu bar alone when
    // the scroller is hidden.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    Scroller->setMinimumSize(0, 0);
    Scroller->viewport()->installEventFilter(this);
}

TSimulationDlg::~TSimulationDlg() = default;

// Rows grow with the font but never drop below the module's kPaneRowHeight; a font 18 pixels high
// gives 20 when that exceeds kPaneRowHeight.
int TSimulationDlg::RowHeight() const {
    return std::max(TSimulationModule::kPaneRowHeight, fontMetrics().height() + 2);
}

void TSimulationDlg::Open() {
    // Display mode 0 shows the caption and the menu bar only.
    module_->DefaultCompactHeight = MenuBar->sizeHint().height();
    // DefaultCompactHeight is set before module_->Open() runs; the caption, menus and pane are
    // read from the model only after Open has loaded the settings.
    RunGuarded([&] { module_->Open(); });
    setWindowTitle(QStr(module_->Caption()));
    BuildMenus();
    RefreshPane();
    const WindowPlace place = module_->StoredWindowPlace();
    // A stored place missing either coordinate leaves the window where it is.
    if (place.x != kNoPlace && place.y != kNoPlace) {
        move(place.x, place.y);
    }
    ApplyModeSize();
}

void TSimulationDlg::ApplyModeSize() {
    // ModePlace gives the size for the current display mode; only mode 1 shows the scroller.
    const WindowPlace place = module_->ModePlace();
    Programmatic([&] {
        // Display mode 0 is the caption and the menu bar alone.
        Scroller->setVisible(module_->DisplayMode() == 1);
        // The width is at least 160 and the height at least the menu bar's, so a stored height of
        // 0 in mode 0 yields a window of menu bar height.
        resize(std::max(160, place.w), std::max(MenuBar->sizeHint().height(), place.h));
        KeepOnScreen(*this);
    });
}

void TSimulationDlg::BuildMenus() {
    // The whole menu bar is rebuilt from the model on each call, replacing actions_; every entry
    // runs Run with its command.
    actions_ = BuildModuleMenuBar(*MenuBar, module_->Menus(), this,
                                  [this](SimulationCommand command) { Run(command); });
    // Gives each action the object name ActionName returns, which is what Action and
    // FindMenuAction look up by command.
    NameMenuActions(actions_, ActionName);
}

QAction* TSimulationDlg::Action(SimulationCommand command) const {
    return FindMenuAction(actions_, command);
}

void TSimulationDlg::RefreshPane() {
    // Each refresh scrolls back to the top.
    Scroller->verticalScrollBar()->setValue(0);
    WindowPane->setText(QStr(module_->PaneMarker()));
    const auto rows = module_->PaneRows();
    const int row = RowHeight();
    // Label pairs are only ever added, never deleted: the pool grows to the largest row count
    // seen, and surplus labels are hidden below.
    while (RowCaptions.size() < rows.size()) {
        RowCaptions.push_back(new QLabel(PaneContent));
        RowValues.push_back(new QLabel(PaneContent));
    }
    for (std::size_t i = 0; i < RowCaptions.size(); ++i) {
        const bool shown = i < rows.size();
        RowCaptions[i]->setVisible(shown);
        RowValues[i]->setVisible(shown);
        if (!shown) {
            continue;
        }
        RowCaptions[i]->setText(QStr(rows[i].caption));
        // Row i sits at y = i * row; with a row height of 20, the fourth row (i = 3) starts at y =
        // 60.
        RowCaptions[i]->setGeometry(8, static_cast<int>(i) * row, kCaptionWidth, row);
        RowValues[i]->setText(QStr(rows[i].value));
        RowValues[i]->setGeometry(8 + kCaptionWidth, static_cast<int>(i) * row, 200, row);
    }
    const auto areas = module_->AreaLabels();
    // At most 100 area labels are made; areas past the hundredth get no label.
    while (AreaLabels.size() < std::min<std::size_t>(areas.size(), 100)) {
        AreaLabels.push_back(new QLabel(PaneContent));
    }
    // The area grid starts at least 80 pixels down, or five rows when rows are taller than 16
    // pixels.
    const int top = std::max(80, 5 * row);
    const int areaWidth = std::max(40, fontMetrics().horizontalAdvance("WWW") + 8);
    for (std::size_t i = 0; i < AreaLabels.size(); ++i) {
        const bool shown = i < areas.size();
        AreaLabels[i]->setVisible(shown);
        if (shown) {
            AreaLabels[i]->setText(QStr(areas[i]));
            AreaLabels[i]->setGeometry(20 + static_cast<int>(i % 10) * areaWidth,
                                       top + static_cast<int>(i / 10) * row, areaWidth, row);
        }
    }
    // When there are areas, the height comes from the area grid alone; 23 areas need (23 + 9) / 10
    // = 3 lines below top.
    int height = rows.empty() ? 0 : static_cast<int>(rows.size()) * row;
    if (!areas.empty()) {
        height = top + static_cast<int>((areas.size() + 9) / 10) * row;
    }
    const int width = areas.empty()
                          ? 8 + kCaptionWidth + 200
                          : 20 + std::min<int>(10, static_cast<int>(areas.size())) * areaWidth;
    // The content is at least as wide as the row columns and at least 1 pixel high, even with no
    // rows and no areas.
    PaneContent->resize(std::max(width, 8 + kCaptionWidth + 200), std::max(height + 4, 1));
    // The marker overlay is stretched over the visible viewport and raised above the content
    // labels.
    WindowPane->setGeometry(Scroller->viewport()->rect());
    WindowPane->raise();
}

void TSimulationDlg::Run(SimulationCommand command, bool fromPane) {
    // The mode is noted first so the window is resized only when the command switched display
    // mode.
    const int modeBefore = module_->DisplayMode();
    {
        // The wait cursor lives only in this block, so it is gone before any close prompt or
        // refresh that follows.
        std::unique_ptr<WaitCursor> wait;
        if (IsConversion(command)) {
            wait = std::make_unique<WaitCursor>();
        }
        RunGuarded([&] { module_->Execute(command, fromPane); });
    }
    // Quit closes through reject, so the same CanClose check applies as for the close button.
    if (command == SimulationCommand::Quit) {
        reject(); // asks first while there are unsaved changes
    }
    setWindowTitle(QStr(module_->Caption()));
    if (module_->DisplayMode() != modeBefore) {
        ApplyModeSize();
    }
    BuildMenus();
    RefreshPane();
}

void TSimulationDlg::reject() {
    // canClose stays false unless CanClose itself returns true, so the window stays open when the
    // check does not complete.
    bool canClose = false;
    RunGuarded([&] { canClose = module_->CanClose(); });
    if (canClose) {
        QDialog::reject();
    }
}

void TSimulationDlg::PlaceChangedByUser(const WindowPlace& place) {
    // Moves and resizes made by the user are handed to the model, which stores the place.
    RunGuarded([&] { module_->WindowResized(place); });
}

void TSimulationDlg::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    // Keeps the marker overlay matching the viewport after the window resizes.
    WindowPane->setGeometry(Scroller->viewport()->rect());
}

bool TSimulationDlg::eventFilter(QObject* watched, QEvent* event) {
    // The viewport can also resize without the window, for example when a scroll bar appears or
    // goes, so the overlay follows it here too.
    if (watched == Scroller->viewport() && event->type() == QEvent::Resize) {
        WindowPane->setGeometry(Scroller->viewport()->rect());
    }
    if ((watched == PaneContent || watched == Scroller->viewport()) &&
        event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        int y = mouse->position().toPoint().y();
        // Viewport positions are relative to the visible area, so the scroll offset is added;
        // positions on PaneContent are already content coordinates.
        if (watched == Scroller->viewport()) {
            y += Scroller->verticalScrollBar()->value();
        }
        if (module_->DisplayMode() == 1) {
            // Rows are numbered from 1: with a row height of 20, y = 45 gives 45 / 20 + 1 = 3.
            const int row = y / RowHeight() + 1;
            // The model's reaction runs from the event loop after this filter has returned,
            // followed by new menus and a fresh pane.
            QTimer::singleShot(0, this, [this, row] {
                RunGuarded([&] { module_->DoubleClickPane(row); });
                BuildMenus();
                RefreshPane();
            });
        }
        // Double-clicks are consumed in every mode, not only in mode 1.
        return true;
    }
    return TModuleWindow::eventFilter(watched, event);
}

bool RunSimulationModule(DialogOwner& mainOwner, const fs::path& programDir) {
    std::error_code ec;
    // The study is the working directory; if it cannot be read, ec is set and the path is empty.
    const fs::path study = fs::current_path(ec);
    TSimulationDlg dlg(programDir, study, mainOwner.Window());
    dlg.Open();
    dlg.ExecFrom(mainOwner, "SimulationSettingsDlgLoc", dlg.Module().StoredWindowPlace());
    // Returns true however the window was closed.
    return true;
}

} // namespace tessaret::ui
