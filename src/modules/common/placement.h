// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog placement: each dialog remembers its offset from its owner window, so
// moving the owner moves its dialogs with it.
#include "foundation/profile.h"

#include <cstdint>
#include <string>

namespace tessaret {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Taken once at start-up from the window system. The screen's available
// area (without the desktop's panels) runs from left/top to width/height: the
// right and bottom edges, which are the screen's size when nothing takes room
// at the left or the top.
struct ScreenMetrics {
    int cascadeX = 8;  // sizing-frame width - border width
    int cascadeY = 30; // caption height + sizing-frame height - 2 * border height
    int width = 1024;
    int height = 768;
    int left = 0;
    int top = 0;
};

// Keeps a window's frame on the screen, the one rule for every window and
// dialog: a frame wider or taller than the available area takes the area's
// width or height, and the frame then moves the least that puts it wholly
// inside the area.
Rect FitOnScreen(Rect frame, const ScreenMetrics& screen);

// A dialog's cached offset from its owner; -1 until read from the file.
struct PositionPair {
    std::int16_t X = -1;
    std::int16_t Y = -1;
};

// Reads the pair (when still unread) from "locations" / key + "X"/"Y", with
// level cascade steps as defaults, and returns the dialog's rectangle placed
// at the owner plus that offset, fitted on the screen (FitOnScreen: a dialog
// larger than the screen also comes back smaller).
Rect PlaceDialog(TProfile& profile, const Rect& owner, Rect dialog, int level,
                 const std::string& key, PositionPair& pair, const ScreenMetrics& screen);

// Stores the dialog's offset from its owner after it closed; writes only the
// coordinates that changed.
void RememberDialogPlace(TProfile& profile, const Rect& owner, const Rect& dialog,
                         const std::string& key, PositionPair& pair);

// Reads a window's place: "locations"/prefix + "X","Y", and the size keys given.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
};
WindowPlace ReadWindowPlace(TProfile& profile, const std::string& prefix, const std::string& wKey,
                            const std::string& hKey, const WindowPlace& defaults);
// Writes only the values that differ from `last`, then updates `last`.
void WriteWindowPlace(TProfile& profile, const std::string& prefix, const std::string& wKey,
                      const std::string& hKey, const WindowPlace& now, WindowPlace& last);

} // namespace tessaret
