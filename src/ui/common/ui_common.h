// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every window and dialog of the desktop program shares: text
// conversion, the screen metrics taken at start-up, and running a dialog at
// the place its owner remembers for it.
#include "foundation/profile.h"
#include "modules/common/placement.h"

#include <QString>
#include <Qt>
#include <map>
#include <string>

class QDialog;
class QWidget;

namespace tessaret::ui {

inline QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string Std(const QString& s) {
    return s.toStdString();
}

// A label text as the user sees it: "&&" is one ampersand, "&<" and "&>" read
// as less-or-equal and greater-or-equal, any other "&" only marks an
// accelerator and shows nothing.
QString DisplayText(const std::string& text);

// The frame of every fixed dialog and message box: a title and a close
// button, no other border icons. Without the close button the window
// manager learns nothing of what the window may do and offers everything,
// minimising and maximising included.
inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Taken once at start-up (and again by modules that want them fresh).
ScreenMetrics TakeScreenMetrics();
const ScreenMetrics& CurrentScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);

// A top-level window's frame rectangle in screen coordinates.
Rect WindowRect(const QWidget* window);

// The start-up metrics with the available area of the screen `window` is on
// (the primary screen when none).
ScreenMetrics ScreenOf(const QWidget* window);
// Keeps a top-level window on its screen by FitOnScreen: a window larger than
// the available area is made smaller, and it is moved inside. Every window
// and dialog passes here before it is shown.
void KeepOnScreen(QWidget& window);

// Everything an owner window hands to the dialogs it opens: its settings file,
// itself as the reference for placement, and its in-memory position pairs
// (one per dialog key, unread until first used).
class DialogOwner {
public:
    DialogOwner(TProfile& profile, QWidget* window) : profile_(&profile), window_(window) {}

    TProfile& Profile() const { return *profile_; }
    QWidget* Window() const { return window_; }
    PositionPair& Pair(const std::string& key) { return pairs_[key]; }
    // Every pair unread again (a window that opens afresh).
    void ForgetPairs() { pairs_.clear(); }

    // Places the dialog under `key` (cascade level 1, or 2 for a dialog opened
    // from another dialog of this owner), runs it modally and remembers where
    // the user left it.
    int ExecPlaced(QDialog& dialog, int level, const std::string& key);
    // The placing half alone, for windows that are run by other means.
    void Place(QWidget& dialog, int level, const std::string& key);
    // The same for a dialog that opens at a size of its own (a remembered
    // one): the size is taken first, so that the dialog is fitted with it.
    void PlaceSized(QWidget& dialog, int level, const std::string& key, int width, int height);
    void Remember(const QWidget& dialog, const std::string& key);

private:
    TProfile* profile_;
    QWidget* window_;
    std::map<std::string, PositionPair> pairs_;
};

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace tessaret::ui
