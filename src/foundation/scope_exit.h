// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a clean-up when the scope ends, however it ends (return or exception).
//
//   ScopeExit cleanUp([&] { DeleteStudyFile(dir, "ClimOtlk.$$$"); });
//   ...
//   cleanUp.Release(); // the normal path cleans up itself, reporting errors
#include <utility>

namespace tessaret {

template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (active_) {
            f_();
        }
    }
    void Release() { active_ = false; }

private:
    F f_;
    bool active_ = true;
};

} // namespace tessaret
