// SPDX-License-Identifier: GPL-3.0-or-later
// Where the example archives are found, and setting one up without a screen.
#include "modules/common/example_setup.h"
#include "modules/common/zip_archive.h"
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

// The expected order is the program's own folder, then the share folder beside the program's
// folder (/opt/tess/bin/.. gives /opt/tess/share), then each listed data folder in turn, then the
// user's folder. Only the share folders get a tessaret subfolder; the first and last take EXAMPLES
// DATA directly.
TEST(ExampleSetUp, ArchivesAreLookedForNextToTheProgramThenInstalledThenTheUsersOwn) {
    const std::vector<fs::path> candidates = ExamplesFolderCandidates(
        "/opt/tess/bin", {"/usr/local/share", "/usr/share", "/opt/tess/bin/../share"},
        "/home/u/.local/share/Tessaret");
    // The third data folder resolves to /opt/tess/share, which is already second, so duplicates
    // are found only after .. is resolved, and the earlier place is the one kept.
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
    // The data folder root/share equals the share folder beside root/bin, so the two candidates
    // coincide and three entries remain instead of four.
    const std::vector<fs::path> candidates =
        ExamplesFolderCandidates(root / "bin", {root / "share"}, root / "user");
    ASSERT_EQ(candidates.size(), 3u); // bin, <prefix>/share/tessaret (= share/tessaret), user
    testing::ScriptedMessageBox messages;
    testing::ScriptedDialogs choices;
    // No candidate exists yet, so set-up fails before any archive is offered, and the single
    // message names the first candidate rather than one found later.
    EXPECT_FALSE(SetUpExample(candidates, root / "EXAMPLE", messages, choices));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "No Directory");
    EXPECT_EQ(messages.shown[0].text,
              "Cannot find " + (root / "bin" / "EXAMPLES DATA").string() + " directory.");

    // Folders are created from last to first, so each step shows that the lookup returns the
    // earliest existing candidate in list order, not merely some existing one.
    fs::create_directories(candidates[2]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[2]);
    fs::create_directories(candidates[1]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[1]);
    fs::create_directories(candidates[0]);
    EXPECT_EQ(FindExamplesFolder(candidates), candidates[0]);
}

TEST(ExampleSetUp, TheChosenArchiveReplacesTheLastExampleWhileTheWindowShowsItIsBusy) {
    TempDir root;
    // The archives sit only under root/share. They are reached through the candidate derived from
    // root/bin, because the data folder list passed below is empty.
    const fs::path installed = root / "share" / "tessaret" / "EXAMPLES DATA";
    fs::create_directories(installed);
    testing::WriteZip(installed / "SMALL.ZIP", {{"CLIMATE.ONE", "one"}});
    testing::WriteZip(installed / "IRELAND.ZIP", {{"CLIMATE.DUB", "d"}, {"SIMULATE.$$$", "s"}});
    const fs::path target = root / "user" / "EXAMPLE";
    fs::create_directories(target);
    std::ofstream(target / "OLD.TXT") << "from the last example";

    testing::ScriptedMessageBox messages;
    messages.answers = {Result::Yes}; // OLD.TXT is no example's: delete it
    testing::ScriptedDialogs choices;
    std::vector<std::string> offered;
    // Names arrive sorted and without the .ZIP extension. The returned number counts from 1, so 1
    // picks IRELAND, which explains the two extracted files and SIMULATE.$$$ below.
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
    ASSERT_EQ(messages.shown.size(), 2u);
    // The question counts the one file found in the target, OLD.TXT.
    EXPECT_EQ(messages.shown[0].text, ReplaceExampleQuestion(1));
    EXPECT_EQ(messages.shown[1].caption, "Successful Example Set Up");
    EXPECT_EQ(messages.shown[1].text, "2 files extracted into subdirectory \"EXAMPLE.\"");
    EXPECT_EQ(messages.shown[1].dialogKey, "InformationDlgLoc");
    EXPECT_TRUE(fs::exists(target / "SIMULATE.$$$"));
    EXPECT_FALSE(fs::exists(target / "OLD.TXT"));

    // Cancelling the choice changes nothing.
    choices.one = nullptr;
    // With no choice callback the pick counts as cancelled, so no message is added and IRELAND's
    // files from the first run stay.
    EXPECT_FALSE(SetUpExample(ExamplesFolderCandidates(root / "bin", {}, root / "user"), target,
                              messages, choices));
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(fs::exists(target / "CLIMATE.DUB"));
}

// An example exactly as unpacked (from any archive of the folder) is
// replaced without a question; anything else is deleted only on Yes.
TEST(ExampleSetUp, FilesThatAreNoUntouchedExampleAreDeletedOnlyAfterAsking) {
    using Files = std::vector<std::pair<std::string, std::string>>;
    const Files ireland{{"CLIMATE.DUB", "d"}, {"SIMULATE.$$$", "s"}, {"DOCS/README", "r"}};
    const Files small{{"CLIMATE.ONE", "one"}};
    struct Case {
        const char* what;
        Files before; // the target's files before the set-up
        int question; // files the question names, 0: no question
        bool yes;     // the answer
    };
    // The question counts every file in the target, example files included: three IRELAND files
    // plus one extra give 4. An untouched copy of either archive needs no question.
    const Case cases[] = {
        {"empty", {}, 0, false},
        {"untouched", ireland, 0, false},
        {"another untouched example", small, 0, false},
        {"a file added", {ireland[0], ireland[1], ireland[2], {"MINE.TXT", "m"}}, 4, false},
        {"a study computed", {ireland[0], ireland[1], ireland[2], {"VEZOZUVA.$$$", "w"}}, 4, true},
        {"a file changed", {ireland[0], {"SIMULATE.$$$", "changed"}, ireland[2]}, 3, false},
        {"a file changed, deleted on Yes", {{"CLIMATE.DUB", "x"}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const fs::path examples = root / "bin" / "EXAMPLES DATA";
        fs::create_directories(examples);
        testing::WriteZip(examples / "IRELAND.ZIP", ireland);
        testing::WriteZip(examples / "SMALL.ZIP", small);
        const fs::path target = root / "bin" / "EXAMPLE";
        // DOCS exists in every case, also the empty one, which asks nothing, so an empty subfolder
        // alone is no reason to ask.
        fs::create_directories(target / "DOCS");
        for (const auto& [name, bytes] : c.before) {
            // Binary mode keeps the bytes identical to the archive's, so the untouched cases
            // compare equal to it.
            std::ofstream(target / name, std::ios::binary) << bytes;
        }
        testing::ScriptedMessageBox messages;
        messages.answers = {c.yes ? Result::Yes : Result::No};
        testing::ScriptedDialogs choices;
        choices.one = [](const std::vector<std::string>&) { return 1; }; // IRELAND
        const auto example =
            SetUpExample(ExamplesFolderCandidates(root / "bin", {}, {}), target, messages, choices);
        const bool asked = c.question > 0;
        // With no question only the success message appears; Yes gives the question and then
        // success; No gives the question alone.
        ASSERT_EQ(messages.shown.size(), asked && c.yes ? 2u : 1u);
        if (asked) {
            EXPECT_EQ(messages.shown[0].caption, kReplaceExampleTitle);
            EXPECT_EQ(messages.shown[0].text, ReplaceExampleQuestion(c.question));
            EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNo);
        }
        // Answering No makes set-up fail and leaves every earlier file in place.
        if (asked && !c.yes) {
            EXPECT_FALSE(example);
            for (const auto& [name, bytes] : c.before) {
                EXPECT_TRUE(fs::exists(target / name)) << name;
            }
        } else {
            EXPECT_EQ(example, target);
            EXPECT_EQ(messages.shown.back().caption, "Successful Example Set Up");
            // After success the target matches IRELAND.ZIP, also when another archive's untouched
            // files were there before.
            EXPECT_TRUE(FolderHoldsArchive(examples / "IRELAND.ZIP", target));
        }
    }
}

} // namespace
} // namespace tessaret
