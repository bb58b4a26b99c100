// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/ui_common.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace tessaret::ui {

QString DisplayText(const std::string& text) {
    std::string out; // UTF-8, as every text of the program
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // "\r" and "\r\n" both end a line of a message
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += '\n';
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            break;
        }
        const char next = text[i + 1];
        if (next == '&') {
            out += '&';
            ++i;
        } else if (next == '<') {
            out += "\u2264";
            ++i;
        } else if (next == '>') {
            out += "\u2265";
            ++i;
        }
        // any other character after "&" is shown as it is; the mark vanishes
    }
    return QString::fromStdString(out);
}

namespace {
ScreenMetrics& Metrics() {
    static ScreenMetrics metrics;
    return metrics;
}
} // namespace

ScreenMetrics TakeScreenMetrics() {
    ScreenMetrics m;
    const QStyle* style = QApplication::style();
    const int frame = style ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
    const int caption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 22;
    // A sizing frame is a few pixels wider than the plain border; the steps
    // keep a dialog's caption clear of its owner's.
    m.cascadeX = std::max(4, frame + 4);
    m.cascadeY = std::max(16, caption + frame);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        m.width = g.x() + g.width();
        m.height = g.y() + g.height();
    }
    return m;
}

const ScreenMetrics& CurrentScreenMetrics() {
    return Metrics();
}
void SetScreenMetrics(const ScreenMetrics& metrics) {
    Metrics() = metrics;
}

Rect WindowRect(const QWidget* window) {
    if (window == nullptr) {
        return {};
    }
    const QRect frame = window->frameGeometry();
    return Rect{frame.x(), frame.y(), frame.width(), frame.height()};
}

ScreenMetrics ScreenOf(const QWidget* window) {
    ScreenMetrics m = CurrentScreenMetrics();
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        const QRect g = screen->availableGeometry();
        m.left = g.x();
        m.top = g.y();
        m.width = g.x() + g.width();
        m.height = g.y() + g.height();
    }
    return m;
}

namespace {
// The frame around `window`: its own once the desktop has drawn one; before
// that (the desktop adds it only as the window appears) as the program's other
// windows have theirs, or as the style would draw one.
QMargins ExpectedFrame(const QWidget& window) {
    const auto marginsOf = [](const QWidget& w) {
        const QRect f = w.frameGeometry();
        const QRect g = w.geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (!marginsOf(window).isNull()) {
        return marginsOf(window);
    }
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->isVisible() && !marginsOf(*w).isNull()) {
            return marginsOf(*w);
        }
    }
    const QStyle* style = QApplication::style();
    const int side = style != nullptr ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
    const int caption = style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 22;
    return QMargins(side, caption + side, side, side);
}

// The frame rectangle `window` has or will have when it appears.
Rect FrameRect(const QWidget& window) {
    const QMargins m = ExpectedFrame(window);
    const QRect frame = window.frameGeometry();
    return Rect{frame.x(), frame.y(), window.width() + m.left() + m.right(),
                window.height() + m.top() + m.bottom()};
}

// Gives `window` the frame `fitted`; the frame's decorations keep their size.
void TakeFrame(QWidget& window, const Rect& frame, const Rect& fitted) {
    if (fitted.width != frame.width || fitted.height != frame.height) {
        window.resize(window.width() - (frame.width - fitted.width),
                      window.height() - (frame.height - fitted.height));
    }
    window.move(fitted.left, fitted.top);
}
} // namespace

void KeepOnScreen(QWidget& window) {
    const Rect frame = FrameRect(window);
    TakeFrame(window, frame, FitOnScreen(frame, ScreenOf(&window)));
}

void DialogOwner::Place(QWidget& dialog, int level, const std::string& key) {
    dialog.adjustSize();
    const Rect frame = FrameRect(dialog);
    const Rect placed = PlaceDialog(*profile_, WindowRect(window_), frame, level, key, Pair(key),
                                    ScreenOf(window_ != nullptr ? window_ : &dialog));
    TakeFrame(dialog, frame, placed);
}

void DialogOwner::PlaceSized(QWidget& dialog, int level, const std::string& key, int width,
                             int height) {
    Place(dialog, level, key);
    dialog.resize(width, height);
    KeepOnScreen(dialog);
}

void DialogOwner::Remember(const QWidget& dialog, const std::string& key) {
    RememberDialogPlace(*profile_, WindowRect(window_), WindowRect(&dialog), key, Pair(key));
}

int DialogOwner::ExecPlaced(QDialog& dialog, int level, const std::string& key) {
    Place(dialog, level, key);
    const int result = dialog.exec();
    Remember(dialog, key);
    return result;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace tessaret::ui
