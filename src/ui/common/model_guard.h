// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boundary between Qt's event loop and the models. A model raises when
// something is wrong with the program rather than the user's input
// (EInternalError, or anything unforeseen); Qt cannot carry an exception
// through its event loop, so every call from a widget into a model runs here:
//
//   RunGuarded([&] { model.Execute(command); });
//
// An exception ends in the "Internal Error" message box with its text; the
// window goes on with the model's state as the call left it.
#include <functional>

namespace tessaret::ui {

// Runs `call`; true when it returned, false when it raised (the box has been
// shown and answered).
bool RunGuarded(const std::function<void()>& call);

} // namespace tessaret::ui
