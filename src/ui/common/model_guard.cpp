// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/model_guard.h"

#include "ui/common/message_box.h"

#include <exception>

namespace tessaret::ui {

namespace {
constexpr const char* kUnknownFailureText = "Internal Error: an unexpected failure occurred.";
}

// Any exception, std::exception or otherwise, is caught; the error box is shown and answered
// before false is returned.
bool RunGuarded(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        ShowInternalError(e.what());
    } catch (...) {
        ShowInternalError(kUnknownFailureText);
    }
    return false;
}

} // namespace tessaret::ui
