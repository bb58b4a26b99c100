// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outlooks/agency_choice_dlg.h"

#include "ui/common/symbols.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace tessaret::ui {

namespace {
// The side of a square image button; buttons sit side by side at multiples of it.
constexpr int kButton = 24;
constexpr int kGridWidth = 675;
constexpr int kGridHeight = 554;
// The grid starts this far down, under the button row. Model cells are given in dialog
// coordinates, so they are shifted up by this amount.
constexpr int kGridTop = 24;
constexpr int kLabelHeight = 16;
constexpr int kNumberWidth = 20;
constexpr int kTextWidth = 185;
constexpr const char* kAddDialogKey = "AddOutlookDlgLoc";

// Moves the button and hands it back, so creating and placing a button fit in one expression.
QPushButton* ButtonAt(QPushButton* button, int left, int top) {
    button->move(left, top);
    return button;
}

// The grid's labels keep to 16-pixel rows: a font that fits them.
QFont GridFont(const QWidget* w) {
    // A fixed 11-pixel size, regardless of the dialog's own font size.
    QFont f = w->font();
    f.setPixelSize(11);
    return f;
}
} // namespace

// ---------------------------------------------------------------- check boxes

TAddOutlookDlg::TAddOutlookDlg(TAddOutlookModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("AddOutlookDlg");
    setWindowTitle(TAddOutlookModel::kCaption);
    setWindowFlags(kDialogFrame);
    OKBtn = ButtonAt(ImageButton(this, Glyph::Yes, "OK", "OKBtn"), 4, 4);
    CancelBtn = ButtonAt(ImageButton(this, Glyph::Cancel, "cancel", "CancelBtn"), 4 + kButton, 4);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    Count = new QLabel(this);
    Count->setObjectName("Count");
    Count->setTextFormat(Qt::PlainText);
    AgencyPageControl = new QTabWidget(this);
    AgencyPageControl->setObjectName("AgencyPageControl");
    AgencyPageControl->setUsesScrollButtons(false);

    const QFont boxFont = GridFont(this);
    const QFontMetrics metrics(boxFont);
    int pageWidth = 0;
    int pageHeight = 0;
    int widestCaption = 0;
    // Pages and boxes are numbered from 1, as the model numbers them.
    for (int page = 1; page <= TAddOutlookModel::PageCount(); ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString("Page%1").arg(page));
        std::vector<QCheckBox*> boxes;
        // A column is 100 pixels unless the captions need more.
        int column = 100;
        // The column widens to the widest caption's advance plus 24 pixels for the check mark; a
        // caption 90 pixels wide gives 114.
        for (int n = 1; n <= TAddOutlookModel::BoxCount(page); ++n) {
            column = std::max(
                column,
                metrics.horizontalAdvance(QStr(TAddOutlookModel::BoxCaption(page, n))) + 24);
        }
        for (int n = 1; n <= TAddOutlookModel::BoxCount(page); ++n) {
            auto* box = new QCheckBox(DisplayText(TAddOutlookModel::BoxCaption(page, n)), sheet);
            box->setObjectName(QString("Box%1_%2").arg(page).arg(n));
            box->setFont(boxFont);
            const TAddOutlookModel::Place at = TAddOutlookModel::BoxPlace(n);
            // The model's Left is in 100-pixel columns from x = 10. The column index (Left - 10) /
            // 100 is rescaled to the measured column; Left 210 with a 114-pixel column gives 10 +
            // 114 × 2 = 238.
            const int left = 10 + column * ((at.Left - 10) / 100);
            box->setGeometry(left, at.Top, column, 16);
            box->setEnabled(TAddOutlookModel::BoxEnabled(page, n));
            // page and n are captured by value. After the model takes the click, Redraw reads
            // every box back from the model.
            connect(box, &QCheckBox::clicked, this, [this, page, n](bool checked) {
                model_.Click(page, n, checked);
                Redraw();
            });
            // The page size tracks the furthest box edge plus a 10-pixel margin to the right and
            // below.
            pageWidth = std::max(pageWidth, left + column + 10);
            pageHeight = std::max(pageHeight, at.Top + 16 + 10);
            boxes.push_back(box);
        }
        // Boxes are pushed in order 1 to count, so Boxes[page - 1][n - 1] holds box n.
        Boxes.push_back(boxes);
        AgencyPageControl->addTab(sheet, QStr(TAddOutlookModel::PageCaption(page)));
        // Tabs are added in page order, so tab index page - 1 belongs to this page.
        AgencyPageControl->setTabToolTip(page - 1, QStr(TAddOutlookModel::PageHint(page)));
        widestCaption =
            std::max(widestCaption, AgencyPageControl->tabBar()->fontMetrics().horizontalAdvance(
                                        QStr(TAddOutlookModel::PageCaption(page))));
    }
    // The dialog is eight tabs of the widest caption plus 10 wide, plus 12;
    // the tabs themselves keep the style's own sizes, so that no caption is
    // cut.
    const int tab = widestCaption + 10;
    const int tabsWidth = AgencyPageControl->tabBar()->sizeHint().width();
    // The width is the largest of the three needs. A widest caption of 60 pixels gives tab 70 and
    // 8 × 70 + 12 = 572, unless the tab bar's hint or a page needs more.
    const int width = std::max({8 * tab + 12, tabsWidth + 12, pageWidth + 12});
    const int barHeight = AgencyPageControl->tabBar()->sizeHint().height();
    // The tab widget sits 4 pixels in and below the buttons. Its height covers the tab bar, the
    // tallest page and 8 pixels.
    AgencyPageControl->setGeometry(4, kButton + 8, width - 8, barHeight + pageHeight + 8);
    Count->move(2 * kButton + 16, 8);
    Redraw();
    // geometry().bottom() is the last pixel row, so 6 pixels are left below it.
    setFixedSize(width, AgencyPageControl->geometry().bottom() + 6);
}

// Every box and the count are read back from the model, so any box the model changed, not only the
// clicked one, shows its state.
void TAddOutlookDlg::Redraw() {
    for (int page = 1; page <= TAddOutlookModel::PageCount(); ++page) {
        const auto& boxes = Boxes[static_cast<std::size_t>(page) - 1];
        for (int n = 1; n <= static_cast<int>(boxes.size()); ++n) {
            boxes[static_cast<std::size_t>(n) - 1]->setChecked(model_.BoxChecked(page, n));
        }
    }
    Count->setText(QStr(model_.CountText()));
    Count->adjustSize();
}

bool QtAddOutlookDialog::Run(TAddOutlookModel& model) {
    // The parent is Parent when set (RunAgencyChoice sets it to the agency dialog), else the
    // owner's window. The dialog is placed at level 2 under kAddDialogKey, and the result is true
    // only when accepted.
    TAddOutlookDlg dlg(model, Parent != nullptr ? Parent : owner_.Window());
    return owner_.ExecPlaced(dlg, 2, kAddDialogKey) == QDialog::Accepted;
}

// ---------------------------------------------------------------- positions

TAgencyOutlookChoiceDlg::TAgencyOutlookChoiceDlg(TAgencyChoiceModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("AgencyOutlookChoiceDlg");
    setWindowTitle(TAgencyChoiceModel::kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This dialog is resizable, unlike the fixed check-box dialog; the scroll area takes up any
    // shortfall.
    setSizeGripEnabled(true);
    OKBtn = ButtonAt(ImageButton(this, Glyph::Yes, "accept", "OKBtn"), 0, 0);
    NewBtn = ButtonAt(ImageButton(this, Glyph::Add, "choose outlooks", "NewBtn"), kButton, 0);
    ResetBtn =
        ButtonAt(ImageButton(this, Glyph::Reset, "reset to initial", "ResetBtn"), 2 * kButton, 0);
    HlpBtn = ButtonAt(ImageButton(this, Glyph::Help, "help", "HlpBtn"), 3 * kButton, 0);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // New and Reset change the model and redraw. Help leaves the grid as drawn.
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        model_.ChooseOutlooks();
        Redraw();
    });
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        model_.Reset();
        Redraw();
    });
    connect(HlpBtn, &QPushButton::clicked, this, [this] { model_.Help(); });

    // The grid scrolls below the buttons when the window is smaller than it.
    Scroller = new QScrollArea(this);
    Scroller->setObjectName("Scroller");
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->move(0, kGridTop);
    auto* grid = new QWidget;
    grid->setObjectName("Grid");
    grid->resize(kGridWidth, kGridHeight);
    const QFont font = GridFont(this);
    // The vectors hold kPositionCount + 1 entries, so position p indexes them directly from 1.
    NumberLabels.assign(kPositionCount + 1, nullptr);
    TextLabels.assign(kPositionCount + 1, nullptr);
    for (int p = 1; p <= kPositionCount; ++p) {
        // Grid cells are given in the dialog's coordinates; the grid starts
        // below the buttons.
        const TAgencyChoiceModel::Cell cell = TAgencyChoiceModel::GridCell(p);
        auto* number = new QLabel(grid);
        number->setFont(font);
        number->setAutoFillBackground(true);
        // The number label is kNumberWidth plus 4 pixels wide.
        number->setGeometry(cell.NumberLeft, cell.Top - kGridTop, kNumberWidth + 4, kLabelHeight);
        auto* text = new QLabel(grid);
        text->setObjectName(QString("Position%1").arg(p));
        text->setFont(font);
        text->setAutoFillBackground(true);
        text->setTextFormat(Qt::PlainText);
        text->setGeometry(cell.TextLeft, cell.Top - kGridTop, kTextWidth, kLabelHeight);
        NumberLabels[static_cast<std::size_t>(p)] = number;
        TextLabels[static_cast<std::size_t>(p)] = text;
    }
    // Lbl has no background fill and is raised above every label. It takes all mouse events over
    // the grid in the grid's own coordinates, while the labels stay visible beneath it.
    Lbl = new QWidget(grid);
    Lbl->setObjectName("Lbl");
    Lbl->setGeometry(0, 0, kGridWidth, kGridHeight);
    Lbl->setMouseTracking(true); // the model follows the mouse only while dragging
    Lbl->installEventFilter(this);
    Lbl->raise();
    // The grid is handed to the scroll area after all its children exist.
    Scroller->setWidget(grid);
    Redraw();
}

void TAgencyOutlookChoiceDlg::Redraw() {
    const QPalette base = palette();
    QPalette fresh = base;
    // The classic active-caption colours: navy with white text.
    fresh.setColor(QPalette::Window, QColor(0, 0, 128));
    fresh.setColor(QPalette::WindowText, Qt::white);
    QPalette dragged = base;
    dragged.setColor(QPalette::Window, base.color(QPalette::Highlight));
    dragged.setColor(QPalette::WindowText, base.color(QPalette::HighlightedText));
    for (int p = 1; p <= kPositionCount; ++p) {
        QLabel* number = NumberLabels[static_cast<std::size_t>(p)];
        QLabel* text = TextLabels[static_cast<std::size_t>(p)];
        number->setText(QStr(TAgencyChoiceModel::NumberLabel(p)));
        text->setText(QStr(model_.TextLabel(p)));
        // A dragged position takes the highlight colours even when it is also new; a new position
        // takes navy; all others keep the dialog palette.
        const QPalette& colours = model_.IsDragged(p) ? dragged : model_.IsNew(p) ? fresh : base;
        number->setPalette(colours);
        text->setPalette(colours);
    }
}

void TAgencyOutlookChoiceDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The scroll area fills the window below the button row, with its height clamped at 0 for a
    // window shorter than kGridTop.
    Scroller->setGeometry(0, kGridTop, width(), std::max(0, height() - kGridTop));
}

bool TAgencyOutlookChoiceDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Lbl) {
        return QDialog::eventFilter(watched, event);
    }
    // Called only in the mouse cases below, where the cast matches the event type.
    const auto at = [event] { return static_cast<QMouseEvent*>(event)->position().toPoint(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only left and right presses reach the model. A press of any other button is still
        // consumed.
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            model_.MouseDown(mouse->button() == Qt::RightButton ? TAgencyChoiceModel::Button::Right
                                                                : TAgencyChoiceModel::Button::Left,
                             at().x(), at().y());
            Redraw();
        }
        return true;
    }
    case QEvent::MouseMove:
        // A move changes nothing drawn until the next press or release, so no Redraw follows it.
        model_.MouseMove(at().x(), at().y());
        return true;
    case QEvent::MouseButtonRelease:
        // Only the left button's release reaches the model; a right click is handled entirely at
        // its press.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            model_.MouseUp(at().x(), at().y());
            Redraw();
        }
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

bool RunAgencyChoice(DialogOwner& owner, IMessageBox& messages, AgencyChoice& choice, int& width,
                     int& height) {
    QtAddOutlookDialog add(owner);
    TAgencyChoiceModel model(choice, messages, add);
    TAgencyOutlookChoiceDlg dlg(model, owner.Window());
    // Parent is set once the agency dialog exists, so the check-box dialog opens over it.
    add.Parent = &dlg;
    const std::string key = "sPriorityPickBoxDlgLoc";
    // The dialog is placed at level 1 under its key, with the caller's size raised to at least 200
    // by 120.
    owner.PlaceSized(dlg, 1, key, std::max(200, width), std::max(120, height));
    dlg.exec();
    // The place and size are remembered and handed back however the dialog was closed. The result
    // is the model's Changed, not the dialog's result code.
    owner.Remember(dlg, key);
    width = dlg.width();
    height = dlg.height();
    return model.Changed();
}

} // namespace tessaret::ui
