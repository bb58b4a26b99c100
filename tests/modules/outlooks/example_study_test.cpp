// SPDX-License-Identifier: GPL-3.0-or-later
// The example study agrees with itself: what the outlooks window reads back
// from every area's set files is what the area's information file lists for
// the weights window.
#include "constraints/area_info_file.h"
#include "modules/common/zip_archive.h"
#include "modules/outlooks/outlooks_module.h"
#include "outlooks/outlook_areas.h"
#include "outlooks_scripts.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;

// Unpacks the IRELAND.ZIP example from the build tree into a fresh study folder. For each of its
// three areas, it opens the module against that area with scripted dialogs.
TEST(ExampleStudy, TheSetFilesOfEveryAreaHoldWhatItsInformationFileLists) {
    testing::TempDir program;
    testing::TempDir study;
    const fs::path archive = testing::BinaryDir() / "src" / "app" / "EXAMPLES DATA" / "IRELAND.ZIP";
    ASSERT_GT(ExtractZip(archive, study.path()).extracted, 0) << archive;
    for (const char* area : {"DUB", "SNN", "VAL"}) {
        SCOPED_TRACE(area);
        std::string problem;
        const std::optional<AreaInfo> info = ReadAreaInfoFile(study.path(), area, &problem);
        ASSERT_TRUE(info.has_value()) << problem;
        WriteCurrentArea(study.path(), area);
        testing::ScriptedMessageBox messages;
        testing::ScriptedChoices choices;
        testing::ScriptedOutlookDialogs entries;
        TOutlooksModule m(program.path(), study.path(), {1, 6, 2025}, messages, choices, entries);
        m.Open();
        // Opening must show no message. shown[0] is read only for the failure text, which appears
        // only when the list is not empty.
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_FALSE(m.Unsaved());
        int inUse = 0;
        for (std::size_t p = 1; p <= kPositionCount; ++p) {
            // A position counts as listed when its priority is at most 100. The module's
            // constraints and the information file must agree on which positions are in use, and
            // the in-use ones must match in full.
            const bool listed = info->Priorities[p] <= 100;
            EXPECT_EQ(InUse(m.Constraints()[p].Code), listed) << "position " << p;
            EXPECT_EQ(InUse(info->Constraints[p].Code), listed) << "position " << p;
            if (listed) {
                ++inUse;
                EXPECT_EQ(m.Constraints()[p], info->Constraints[p]) << "position " << p;
            }
        }
        // The module's count must equal the listed count, and every area must list at least one
        // position.
        EXPECT_EQ(m.PositionsInUse(), inUse);
        EXPECT_GT(inUse, 0);
    }
}

} // namespace
} // namespace tessaret
