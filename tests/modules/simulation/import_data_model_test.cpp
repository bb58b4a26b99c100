// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files.h"
#include "modules/simulation/import_data_model.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tessaret {
namespace {

TEST(ImportDataModel, GuessesFromTheFileAndReportsProblemsInPlace) {
    testing::TempDir dir;
    // One line of station data followed by 240 blanks, so day 2's value field is empty.
    dir.Write("station.dly", "USW00000001200001TMAX  100  0" + std::string(240, ' ') + "\n");
    TImportDataModel m(dir.path());
    // Preview with no file chosen only reports what is missing.
    m.Preview();
    EXPECT_EQ(m.Problem(), "Choose the file of daily data.");
    m.ChooseFile((dir / "station.dly").string());
    // The format is guessed from the file content.
    EXPECT_EQ(m.Fields.Format, ingest::SourceFormat::Ghcnd);
    EXPECT_EQ(m.Fields.Area, "STA"); // no station name: from the file name
    EXPECT_EQ(m.PreviewLines().size(), 1u);
    // The problem is reported in place with file, line, day and columns, and nothing is thrown.
    EXPECT_EQ(m.Problem(),
              "station.dly, line 1: the value of day 2 (\"     \", columns 30-34) is no number");

    // 30 February is rejected as a date.
    m.Fields.From = "2000-02-30";
    m.Preview();
    EXPECT_EQ(m.Problem(), "The first day \"2000-02-30\" is no date of the form YYYY-MM-DD.");
    testing::ScriptedMessageBox box;
    // Import refuses while a problem stands and shows no message box.
    EXPECT_FALSE(m.Import(box));
    EXPECT_TRUE(box.shown.empty());
    // No climate file is written for the area.
    EXPECT_TRUE(ListMatching(dir.path(), "*.STA").empty());
}

} // namespace
} // namespace tessaret
