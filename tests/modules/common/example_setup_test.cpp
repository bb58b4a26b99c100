// Where the example archives are found, and setting one up without a screen.
#include "modules/common/example_setup.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ExampleSetUp, ArchivesAreLookedForNextToTheProgramThenInstalledThenTheUsersOwn) {
    const std::vector<fs::path> candidates = ExamplesFolderCandidates(
        "/opt/tess/bin", {"/usr/local/share", "/usr/share", "/opt/tess/bin/../share"},
        "/home/u/.local/share/Tessaret");
    EXPECT_EQ(candidates, (std::vector<fs::path>{
                              "/opt/tess/bin/EXAMPLES DATA",
                              "/opt/tess/share/tessaret/EXAMPLES DATA",
                              "/usr/local/share/tessaret/EXAMPLES DATA",
                              "/usr/share/tessaret/EXAMPLES DATA",
                              "/home/u/.local/share/Tessaret/EXAMPLES DATA",
                          })); // the prefix named twice is listed once
}

TEST(ExampleSetUp, TheFirstFolderThatExistsIsUsedAndNoneIsNamedByTheFirstPlace) {
    TempDir root;
    const std::vector<fs::path> candidates =
        ExamplesFolderCandidates(root / "bin", {root / "share"}, root / "user");
    ASSERT_EQ(candidates.size(), 3u); // bin, <prefix>/share/tessaret (= share/tessaret), user
    testing::ScriptedMessageBox messages;
    testing::ScriptedDialogs choices;
    EXPECT_FALSE(SetUpExample(candidates, root / "EXAMPLE", messages, choices));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "No Directory");
    EXPECT_EQ(messages.shown[0].text,
              "Cannot find " + (root / "bin" / "EXAMPLES DATA").string() + " directory.");

    fs::create_directories(candidates[2]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[2]);
    fs::create_directories(candidates[1]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[1]);
    fs::create_directories(candidates[0]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[0]);
}

TEST(ExampleSetUp, TheChosenArchiveReplacesTheLastExampleWhileTheWindowShowsItIsBusy) {
    TempDir root;
    const fs::path installed = root / "share" / "tessaret" / "EXAMPLES DATA";
    fs::create_directories(installed);
    testing::WriteZip(installed / "SMALL.ZIP", {{"CLIMATE.ONE", "one"}});
    testing::WriteZip(installed / "IRELAND.ZIP", {{"CLIMATE.DUB", "d"}, {"SIMULATE.$$$", "s"}});
    const fs::path target = root / "user" / "EXAMPLE";
    fs::create_directories(target);
    std::ofstream(target / "OLD.TXT") << "from the last example";

    testing::ScriptedMessageBox messages;
    testing::ScriptedDialogs choices;
    std::vector<std::string> offered;
    choices.one = [&](const std::vector<std::string>& names) {
        offered = names;
        return 1;
    };
    std::vector<bool> busy;
    const auto example =
        SetUpExample(ExamplesFolderCandidates(root / "bin", {}, root / "user"), target, messages,
                     choices, [&](bool b) { busy.push_back(b); });
    EXPECT_EQ(example, target);
    EXPECT_EQ(offered, (std::vector<std::string>{"IRELAND", "SMALL"}));
    ASSERT_EQ(choices.calls.size(), 1u);
    EXPECT_EQ(choices.calls[0].caption, "Pick An Example");
    EXPECT_EQ(choices.calls[0].key, "PickAZIPDlgLoc");
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Successful Example Set Up");
    EXPECT_EQ(messages.shown[0].text, "2 files extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_EQ(messages.shown[0].dialogKey, "InformationDlgLoc");
    EXPECT_TRUE(fs::exists(target / "SIMULATE.$$$"));
    EXPECT_FALSE(fs::exists(target / "OLD.TXT"));

    // Cancelling the choice changes nothing.
    choices.one = nullptr;
    EXPECT_FALSE(SetUpExample(ExamplesFolderCandidates(root / "bin", {}, root / "user"), target,
                              messages, choices));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.DUB"));
}

} // namespace
} // namespace tessaret
