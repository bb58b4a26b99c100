// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include "climate/study_summary.h"
#include "engine/engine_files.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/profile.h"
#include "foundation/version.h"
#include "modules/common/example_setup.h"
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
#include <optional>

namespace tessaret::ui {

namespace fs = std::filesystem;

namespace {
constexpr int kCaptionWidth = 153;
const char* const kRowCaptions[6] = {
    "Current Directory:",     "Current Applications:", "Forecast Start Date:",
    "Historical Start Date:", "Forecast Length:",      "Input Time Series:"};

std::string CurrentDirectory() {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool ChangeDirectory(const fs::path& dir) {
    if (dir.empty()) {
        return false;
    }
    std::error_code ec;
    fs::current_path(dir, ec);
    return !ec;
}

int RowHeight(const QWidget* w) {
    return std::max(16, w->fontMetrics().height() + 2);
}

// The example set-up's choice of an archive is a dialog of its own.
class ExampleChoices : public QtChoiceDialogs {
public:
    explicit ExampleChoices(DialogOwner& owner) : QtChoiceDialogs(owner), owner_(owner) {}
    int PickOne(const std::string& dialogKey, const std::string&, int, bool,
                std::vector<std::string>& names, int nameWidth) override {
        return PickAnExample(owner_, dialogKey, names, nameWidth);
    }

private:
    DialogOwner& owner_;
};
} // namespace

TMainWindow::TMainWindow(ProgramPaths paths, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), owner_(profile_, this) {
    WaitCursor wait;
    setObjectName("MainWindow");
    setWindowTitle(kMainTitle);
    BuildMenus();
    BuildPanels();
    centralWidget()->setCursor(Qt::PointingHandCursor);

    // The program directory first; then the study the user worked in last,
    // when it still exists.
    ChangeDirectory(paths_.dataDir);
    profile_.FileName = paths_.IniPath("ROZUZIZA.INI");
    profile_.Section = "main";
    profile_.Entry = "ApplicationDirectory";
    profile_.DefaultText = "";
    ChangeDirectory(profile_.Text());
    SetDigits(3);
    profile_.Section = "main";
    profile_.Entry = "SmallSignBoolean";
    profile_.DefaultText = "true";
    const bool small = profile_.State();
    UseSmallSymbolsItem->setChecked(small);
    SetSmallSymbolsShown(small);

    lastPlace_ = ReadWindowPlace(profile_, "MainWindowLoc", "W", "H", WindowPlace{0, 0, 461, 168});
    move(lastPlace_.x, lastPlace_.y);
    resize(std::max(200, lastPlace_.w), std::max(120, lastPlace_.h));
    KeepOnScreen(*this); // a place remembered on a larger screen
    SetScreenMetrics(TakeScreenMetrics());
    owner_.ForgetPairs();
    Refresh();
    placeReady_ = true;
    // A settings file that could not be read (a FIFO, a device or a huge file
    // in its place) left the defaults; it is told once, when the window shows.
    const std::vector<std::string> problems = TakeSettingsProblems();
    if (!problems.empty()) {
        QTimer::singleShot(0, this, [this, problems] {
            RunGuarded([&] {
                for (const std::string& problem : problems) {
                    Message("SettingsProblemDlgLoc", "Settings Not Read", problem,
                            Symbol::Exclamation);
                }
            });
        });
    }
}

TMainWindow::~TMainWindow() = default;

std::function<void()> TMainWindow::Guarded(void (TMainWindow::*handler)()) {
    return [this, handler] { RunGuarded([&] { (this->*handler)(); }); };
}

void TMainWindow::BuildMenus() {
    QMenu* application = menuBar()->addMenu("&Application");
    SetDirectoryItem =
        application->addAction("&Set Directory...", this, Guarded(&TMainWindow::SetDirectoryClick));
    SetUpExampleItem = application->addAction("Set Up &Example...", this,
                                              Guarded(&TMainWindow::SetUpExampleClick));
    UseSmallSymbolsItem = application->addAction("&Use Small Symbols", this,
                                                 Guarded(&TMainWindow::UseSmallSymbolsClick));
    UseSmallSymbolsItem->setCheckable(true);
    application->addSeparator();
    QuitItem = application->addAction("&Quit", this, &QWidget::close);
    QuitItem->setShortcut(QKeySequence("Alt+X"));
    QMenu* modules = menuBar()->addMenu("&Modules");
    OutlooksItem = modules->addAction("&Outlooks", this, Guarded(&TMainWindow::OutlooksClick));
    SimulationsItem =
        modules->addAction("&Simulations", this, Guarded(&TMainWindow::SimulationsClick));
    WeightsItem = modules->addAction("&Weights", this, Guarded(&TMainWindow::WeightsClick));
    // The results view of the study's last run; only a study with weights has one.
    modules->addSeparator();
    ResultsItem = modules->addAction("&Results...", this, Guarded(&TMainWindow::ResultsClick));
    ResultsItem->setObjectName("ResultsItem");
    connect(modules, &QMenu::aboutToShow, this, [this] { RefreshResultsItem(); });
    QMenu* help = menuBar()->addMenu("&Help");
    InstructionsItem =
        help->addAction("&Instructions...", this, Guarded(&TMainWindow::InstructionsClick));
    UnZipCreditsItem =
        help->addAction("&UnZip Credits", this, Guarded(&TMainWindow::UnZipCreditsClick));
    AboutItem = help->addAction("&About...", this, Guarded(&TMainWindow::AboutClick));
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
    auto makeButton = [&](const char* text, const char* hint, void (TMainWindow::*slot)()) {
        auto* b = new QPushButton(text, top);
        b->setMinimumSize(100, 24);
        b->setToolTip(hint);
        b->setAccessibleName(QString(text).remove('&'));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Guarded(slot));
        buttons->addWidget(b);
        return b;
    };
    OutlooksBtn =
        makeButton("&Outlooks", "enter meteorology outlooks", &TMainWindow::OutlooksClick);
    SimulationsBtn = makeButton("&Simulations", "set derivative outlook parameters",
                                &TMainWindow::SimulationsClick);
    WeightsBtn = makeButton("&Weights", "compute derivative weights", &TMainWindow::WeightsClick);
    buttons->addStretch(1);
    column->addWidget(top);

    Pane = new QWidget(central);
    Pane->setObjectName("Pane");
    Pane->setAutoFillBackground(true);
    QPalette pal = Pane->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Pane->setPalette(pal);
    Pane->installEventFilter(this);
    const int row = RowHeight(Pane);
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
    Pane->setMinimumHeight(8 + 6 * row);
    column->addWidget(Pane, 1);
    setCentralWidget(central);
    setWindowIcon(QApplication::windowIcon());
}

void TMainWindow::Refresh() {
    const std::string dir = CurrentDirectory();
    profile_.Section = "main";
    profile_.Entry = "ApplicationDirectory";
    profile_.SetText(dir);
    summaryReadable_ = false;
    summary_ = SimulateFileContents{};
    try {
        summaryReadable_ = ReadSimulateFile(dir, summary_);
    } catch (const std::exception&) {
        summaryReadable_ = false; // a damaged file reads as no settings at all
    }
    instructionIsError_ = !summaryReadable_;
    instruction_ = summaryReadable_ ? kStudyInstructionsText : kStudyErrorText;
    RefreshPane();
    RefreshResultsItem();
    setWindowTitle(QStr(std::string(kMainTitle) + " - [" + ShownDirectory(dir) + "]"));
}

void TMainWindow::RefreshPane() {
    const auto rows = StudySummaryRows(CurrentDirectory(), summaryReadable_ ? &summary_ : nullptr);
    for (std::size_t i = 0; i < RowValues.size(); ++i) {
        const bool shown = i < rows.size();
        RowCaptions[i]->setVisible(shown);
        RowValues[i]->setVisible(shown);
        RowValues[i]->setText(shown ? QStr(rows[i].value) : QString());
    }
}

int TMainWindow::Message(const std::string& key, const std::string& caption,
                         const std::string& text, Symbol symbol, int buttons) {
    QtMessageBox box(owner_);
    return box.Show(key, caption, text, symbol, buttons);
}

void TMainWindow::SetDirectoryClick() {
    if (SelectDirectory(owner_, "ChngDirDlgLoc", "EntrDirDlgLoc")) {
        Refresh();
    }
}

void TMainWindow::UseSmallSymbolsClick() {
    const bool small = UseSmallSymbolsItem->isChecked();
    SetSmallSymbolsShown(small);
    profile_.Section = "main";
    profile_.Entry = "SmallSignBoolean";
    profile_.SetState(small);
}

void TMainWindow::SetUpExampleClick() {
    QtMessageBox messages(owner_);
    ExampleChoices choices(owner_);
    std::unique_ptr<WaitCursor> wait;
    const std::optional<fs::path> example =
        SetUpExample(paths_.examplesFolders, paths_.dataDir / kExampleFolderName, messages, choices,
                     [&wait](bool busy) {
                         if (busy) {
                             wait = std::make_unique<WaitCursor>();
                         } else {
                             wait.reset();
                         }
                     });
    if (example && ChangeDirectory(*example)) {
        Refresh();
    }
}

void TMainWindow::OutlooksClick() {
    RunOutlooksModule(owner_, paths_.configDir, OutlookDialogs);
    TakeFocusBack();
}

void TMainWindow::SimulationsClick() {
    RunSimulationModule(owner_, paths_.configDir);
    Refresh();
    TakeFocusBack();
}

void TMainWindow::WeightsClick() {
    RunWeightsModule(owner_, paths_.configDir);
    RefreshResultsItem();
    TakeFocusBack();
}

void TMainWindow::ResultsClick() {
    if (StudyFileExists(CurrentDirectory(), kWeightsFileName)) {
        ShowResultsDialog(this, CurrentDirectory());
    }
}

void TMainWindow::RefreshResultsItem() {
    ResultsItem->setEnabled(StudyFileExists(CurrentDirectory(), kWeightsFileName));
}

// A module window has closed: the keyboard works in this window again, not
// in whichever window the desktop chose to activate.
void TMainWindow::TakeFocusBack() {
    if (!isVisible()) {
        return;
    }
    raise();
    activateWindow();
    if (focusWidget() == nullptr) {
        OutlooksBtn->setFocus();
    }
}

void TMainWindow::InstructionsClick() {
    Message("InstructionsDlgLoc", instructionIsError_ ? "Application Error" : "Instructions",
            instruction_, Symbol::Information);
}

void TMainWindow::UnZipCreditsClick() {
    Message(
        "ZipMessageDlgLoc", "UnZip Software Credits",
        "The example archives are read with libzip, a C library for reading, creating and "
        "modifying zip "
        "archives, by Dieter Baron and Thomas Klausner, published under a three-clause BSD "
        "licence.\r\r"
        "Its source is published at https://libzip.org/ and https://github.com/nih-at/libzip; the "
        "decompression itself is done by zlib (https://zlib.net/).",
        Symbol::Information);
}

void TMainWindow::AboutClick() {
    const std::string where = paths_.fallback
                                  ? "Settings are kept in " + paths_.configDir.string() +
                                        ", examples in " + paths_.dataDir.string() +
                                        " (the program's directory cannot be written)."
                                  : "Settings and examples are kept in the program's directory " +
                                        paths_.configDir.string() + ".";
    Message("AboutMessageDlgLoc", "About Riraduziri Tessaret",
            "Riraduziri Tessaret: weights for ensemble forecasts from historical "
            "weather.\r\rVersion " +
                std::string(kProgramVersion) +
                "\r"
                "Made by the Tessaret developers.\r\r"
                "Licence: GNU General Public License, version 3 or (at your option) any later "
                "version (GPL-3.0-or-later). It comes with ABSOLUTELY NO WARRANTY; the full text "
                "is in the file LICENSE of the source and in the installed copyright file.\r\r"
                "The example study's station records: Copyright Met Éireann, source www.met.ie, "
                "published under a Creative Commons Attribution 4.0 International licence (CC "
                "BY 4.0), modified from the original (see README.md in EXAMPLES DATA).\r\r" +
                where,
            Symbol::Agency);
}

void TMainWindow::WritePlace() {
    if (!placeReady_ || windowState() != Qt::WindowNoState || !isVisible()) {
        return;
    }
    const QRect frame = frameGeometry();
    WriteWindowPlace(profile_, "MainWindowLoc", "W", "H",
                     WindowPlace{frame.x(), frame.y(), width(), height()}, lastPlace_);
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
    if (event->type() == QEvent::MouseButtonDblClick && watched != nullptr &&
        (watched == Pane || watched->parent() == Pane)) {
        RunGuarded([this] { SetDirectoryClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessaret::ui
