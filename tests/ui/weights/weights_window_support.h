// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The example study for the weights window tests, and scripts in place of the
// dialogs the window opens.
#include "constraints/objective_events.h"
#include "foundation/files.h"
#include "modules/common/zip_archive.h"
#include "modules/weights/weights_module.h"
#include "support/temp_dir.h"
#include "support/ui_test_support.h"
#include "ui/weights/mixed_outlooks_dlg.h"

#include <QApplication>
#include <QMenuBar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaret::ui::testing {

namespace fs = std::filesystem;
using tessaret::testing::TempDir;

// The example study unpacked into `study`, as "Set Up Example..." leaves it.
inline bool UnpackExample(const fs::path& study) {
    const ZipExtraction x = ExtractZip(TESSARET_EXAMPLE_ZIP, study);
    return x.extracted > 0 && x.failed == 0;
}

// What the window looked like when something was shown over it.
struct WindowState {
    bool restored = false; // caption, menu and client area back
};

inline WindowState StateOf(TMixedOutlooksDlg& dlg) {
    WindowState s;
    s.restored = dlg.windowTitle().toStdString() != "Computing Weights." &&
                 dlg.MenuBar->isVisible() && dlg.ClientHeight() > 0;
    return s;
}

// Records every message with the window's state at that moment; answers
// from the script (OK, or No for questions, when empty).
class RecordingBox : public IMessageBox {
public:
    explicit RecordingBox(TMixedOutlooksDlg* dlg = nullptr) : dlg_(dlg) {}
    using IMessageBox::Show;
    int Show(const MessageRequest& request) override {
        shown.push_back(request);
        states.push_back(dlg_ != nullptr ? StateOf(*dlg_) : WindowState{});
        if (!answers.empty()) {
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return (request.buttons & Buttons::OK) != 0 ? Result::OK : Result::No;
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> c;
        for (const auto& r : shown) {
            c.push_back(r.caption);
        }
        return c;
    }
    std::vector<MessageRequest> shown;
    std::vector<WindowState> states;
    std::vector<int> answers;

private:
    TMixedOutlooksDlg* dlg_;
};

// The priority dialog as a script: records each opening, then lets `reorder`
// change the order and codes, and groups the result as the dialog does.
struct ScriptedPriority {
    struct Call {
        std::vector<int> failed;
        bool parametric = false;
        WindowState state;
        bool computing = false;
    };
    std::vector<Call> calls;
    std::function<void(std::vector<RankedConstraint>&, bool parametric)> reorder;
    std::function<void()> during;

    void Attach(TMixedOutlooksDlg& dlg, WeightsWindowParts& parts) {
        parts.OrderConstraints = [this, &dlg](std::vector<RankedConstraint>& ranked,
                                              const std::vector<int>& failed, bool parametric,
                                              const AgencyChoice&, ConstraintGroups& groups,
                                              PriorityDialogFrame&) {
            calls.push_back({failed, parametric, StateOf(dlg), dlg.Module().Computing()});
            if (during) {
                during();
            }
            if (reorder) {
                reorder(ranked, parametric);
            }
            SavedPriorityOrder().Order(ranked, failed, parametric, groups);
        };
    }
};

// A new period event from the statement editor.
class ScriptedEditing : public IStatementEditing {
public:
    ProbStatement record;
    std::string area;
    int calls = 0;
    bool EditStatement(ProbStatement& r, std::string& a, EditorMode mode, const StatementLimits&,
                       const std::vector<std::string>&) override {
        ++calls;
        if (mode != EditorMode::Event) {
            return false;
        }
        r = record;
        a = area;
        return true;
    }
};

} // namespace tessaret::ui::testing
