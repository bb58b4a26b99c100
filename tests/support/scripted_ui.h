// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message box and choice dialogs for model tests: every message is recorded,
// and answers come from a script (OK when the script is empty).
#include "foundation/interaction.h"

#include <deque>
#include <functional>
#include <vector>

namespace tessaret::testing {

class ScriptedMessageBox : public IMessageBox {
public:
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override {
        shown.push_back(request);
        if (answers.empty()) {
            return Result::OK;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<MessageRequest> shown;
    std::deque<int> answers;
};

} // namespace tessaret::testing
