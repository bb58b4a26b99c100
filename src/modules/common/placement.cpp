// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/placement.h"

#include <algorithm>

namespace tessaret {

namespace {
// Each call sets Section and Entry again because one profile object serves every read and write
// here. The default goes in as text, and Value() returns the number for the entry.
std::int32_t ReadLocation(TProfile& p, const std::string& key, int def) {
    p.Section = "locations";
    p.Entry = key;
    p.DefaultText = std::to_string(def);
    return p.Value();
}

// Writes to the same "locations" section that ReadLocation reads, so a value written under a key
// is what a later read of that key finds.
void WriteLocation(TProfile& p, const std::string& key, int value) {
    p.Section = "locations";
    p.Entry = key;
    p.SetValue(value);
}
} // namespace

// Shrinks first, then moves. On a screen from 0 to 1024, a frame 300 wide at left 900 keeps its
// width and moves to 724, and the same frame at left -50 moves to 0.
Rect FitOnScreen(Rect frame, const ScreenMetrics& screen) {
    // At least 1, so a frame never shrinks to zero or a negative size, even when the area's edges
    // cross.
    const int roomX = std::max(1, screen.width - screen.left);
    const int roomY = std::max(1, screen.height - screen.top);
    frame.width = std::min(frame.width, roomX);
    frame.height = std::min(frame.height, roomY);
    frame.left = std::max(screen.left, std::min(frame.left, screen.width - frame.width));
    frame.top = std::max(screen.top, std::min(frame.top, screen.height - frame.height));
    return frame;
}

// X == -1 marks the pair as unread, and both coordinates are then read together. With level 2 and
// cascade steps of 8 and 30, the defaults give an offset of 16 and 60.
Rect PlaceDialog(TProfile& profile, const Rect& owner, Rect dialog, int level,
                 const std::string& key, PositionPair& pair, const ScreenMetrics& screen) {
    if (pair.X == -1) {
        pair.X =
            static_cast<std::int16_t>(ReadLocation(profile, key + "X", level * screen.cascadeX));
        pair.Y =
            static_cast<std::int16_t>(ReadLocation(profile, key + "Y", level * screen.cascadeY));
    }
    dialog.left = owner.left + pair.X;
    dialog.top = owner.top + pair.Y;
    return FitOnScreen(dialog, screen);
}

void RememberDialogPlace(TProfile& profile, const Rect& owner, const Rect& dialog,
                         const std::string& key, PositionPair& pair) {
    // The offset is measured from the owner's corner, the same way PlaceDialog adds it back.
    // Updating the pair means a later PlaceDialog uses these values and does not read the file.
    const int x = dialog.left - owner.left;
    const int y = dialog.top - owner.top;
    if (x != pair.X) {
        pair.X = static_cast<std::int16_t>(x);
        WriteLocation(profile, key + "X", x);
    }
    if (y != pair.Y) {
        pair.Y = static_cast<std::int16_t>(y);
        WriteLocation(profile, key + "Y", y);
    }
}

WindowPlace ReadWindowPlace(TProfile& profile, const std::string& prefix, const std::string& wKey,
                            const std::string& hKey, const WindowPlace& defaults) {
    WindowPlace p;
    p.x = ReadLocation(profile, prefix + "X", defaults.x);
    p.y = ReadLocation(profile, prefix + "Y", defaults.y);
    p.w = ReadLocation(profile, prefix + wKey, defaults.w);
    p.h = ReadLocation(profile, prefix + hKey, defaults.h);
    return p;
}

void WriteWindowPlace(TProfile& profile, const std::string& prefix, const std::string& wKey,
                      const std::string& hKey, const WindowPlace& now, WindowPlace& last) {
    if (now.x != last.x) {
        WriteLocation(profile, prefix + "X", now.x);
    }
    if (now.y != last.y) {
        WriteLocation(profile, prefix + "Y", now.y);
    }
    if (now.w != last.w) {
        WriteLocation(profile, prefix + wKey, now.w);
    }
    if (now.h != last.h) {
        WriteLocation(profile, prefix + hKey, now.h);
    }
    // `last` now matches what the file holds, so the next call writes only later changes.
    last = now;
}

} // namespace tessaret
