// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's identity towards the desktop: its name (which also names the
// user's settings and data folders), its desktop entry and its icon.
namespace tessaret::ui {

// Called once, after the QApplication exists. No display name is set: the
// window system would append it to every caption (" — Tessaret"), and the
// captions are the program's own texts.
void ConfigureApplication();

} // namespace tessaret::ui
