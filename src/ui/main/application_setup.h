// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's identity towards the desktop: its name (which also names the
// user's settings and data folders), its desktop entry and its icon.
class QWidget;

namespace tessaret::ui {

// Called once, after the QApplication exists. No display name is set: the
// window system would append it to every caption (" — Tessaret"), and the
// captions are the program's own texts.
void ConfigureApplication();

// The environment variable that makes the program end as soon as its main
// window has been painted once (exit status 0): what the start-up benchmark
// measures, and what a test uses to see the program come up. A user never
// sets it; the window is the same with or without it.
inline constexpr const char* kQuitAfterFirstPaintVariable = "TESSARET_QUIT_AFTER_FIRST_PAINT";
bool QuitAfterFirstPaintRequested();
// Ends the event loop right after `window` has been painted for the first time
// (its children are painted in the same pass).
void QuitAfterFirstPaint(QWidget* window);

} // namespace tessaret::ui
