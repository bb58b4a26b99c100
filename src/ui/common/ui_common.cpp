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

void DialogOwner::Place(QWidget& dialog, int level, const std::string& key) {
    dialog.adjustSize();
    Rect r = WindowRect(&dialog);
    r = PlaceDialog(*profile_, WindowRect(window_), r, level, key, Pair(key),
                    CurrentScreenMetrics());
    dialog.move(r.left, r.top);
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
