// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statement editor of the dialog tests: records the mode it was opened in
// and answers from the handler the test set (Cancel when none).
#include "modules/common/statement_editor.h"

#include <functional>
#include <string>
#include <vector>

namespace tessaret::testing {

class ScriptedEditing : public IStatementEditing {
public:
    std::function<bool(ProbStatement&, std::string&)> answer;
    EditorMode mode = EditorMode::Statement;
    int opened = 0;
    bool EditStatement(ProbStatement& record, std::string& area, EditorMode m,
                       const StatementLimits&, const std::vector<std::string>&) override {
        ++opened;
        mode = m;
        return answer && answer(record, area);
    }
};

} // namespace tessaret::testing
