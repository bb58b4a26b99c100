// SPDX-License-Identifier: GPL-3.0-or-later
// Every study file that a reader accepts and its writer writes back comes out
// byte for byte as the writer first wrote it: nothing is lost, reordered or
// reformatted on the way through the program.
#include "support/scripted_ui.h"
#include "support/seed_definition.h"
#include "support/seed_study.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace tessaret {
namespace {

namespace fs = std::filesystem;

// Before each test the seed study and definition are written into `study_`, while `back_` starts
// empty, so any file compared from `back_` was produced by the writer under test alone.
class StudyRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteSeedStudy(study_.path());
        testing::WriteSeedDefinition(study_.path(), 6);
    }
    // Reads from the study, writes into `back_`, compares the named file.
    void Expect(const std::string& name, const std::function<void()>& readAndWrite) {
        // Several files are checked in one test, so this trace tags every failure inside the
        // lambda with the file name.
        SCOPED_TRACE(name);
        // An ASSERT inside the lambda returns only from the lambda, so the comparison below still
        // runs and also reports the file as missing or different.
        readAndWrite();
        // Whole contents are compared as strings, so any byte of difference fails.
        EXPECT_EQ(back_.Read(name), study_.Read(name));
    }
    testing::TempDir study_;
    testing::TempDir back_;
};

TEST_F(StudyRoundTrip, SettingsClimateAndAgencyFiles) {
    Expect(kSimulateFileName, [&] {
        SimulateFileContents c;
        ASSERT_TRUE(ReadSimulateFile(study_.path(), c));
        // The comparison can then only hold if the seed study wrote this same date.
        c.DateOfForecast = TDate{TDate::Of(1, 6, 1970)}; // written, never read back
        WriteSimulateFileContents(back_.path(), c);
    });
    Expect("CLIMATE.DUB", [&] {
        testing::ScriptedMessageBox box;
        fs::copy_file(study_ / "CLIMATE.DUB", back_ / "CLIMATE.DUB");
        ASSERT_TRUE(ConvertClimateToText(back_.path(), "CLIMATE.DUB", box));
        // Removing the copied binary file makes the compared CLIMATE.DUB come from the text
        // conversion alone, not from the copy.
        fs::remove(back_ / "CLIMATE.DUB");
        ASSERT_TRUE(ConvertTextToClimate(back_.path(), "ASCIDATA.DUB", box));
    });
    Expect(kAgencyChoiceFile, [&] {
        const auto r = ReadAgencyChoice(study_.path());
        // Checking the source makes sure the choice really came from the stored file; written-back
        // defaults would otherwise prove nothing about reading.
        ASSERT_EQ(r.Source, AgencyChoiceSource::Stored);
        WriteAgencyChoice(back_.path(), r.Choice);
    });
    Expect(kCurrentAreaFile,
           [&] { WriteCurrentArea(back_.path(), *ReadCurrentArea(study_.path())); });
}

TEST_F(StudyRoundTrip, OutlookSetPriorityAndAreaInformationFiles) {
    const ReferenceSettings refs = testing::seed_detail::StudyReferences();
    using K = OutlookKind;
    for (const K kind : {K::Yrla1To3Month, K::OldYrla6To10Day, K::Yrla6To10Day, K::Yrla8To14Day,
                         K::Ec1Month, K::Ec3Month}) {
        Expect(OutlookFileName(kind, "DUB"), [&] {
            const auto listed = ListExistingOutlooks(study_.path(), "DUB", KindNumber(kind));
            // The seed study holds two outlooks of each kind.
            ASSERT_EQ(listed.size(), 2u);
            int record = 1;
            for (const auto& e : listed) {
                const auto r = ReadOutlookRecord(study_.path(), "DUB", kind, e.Date, refs);
                ASSERT_TRUE(r.Found) << r.Problem;
                // Record numbers are given as 1, 2 in listing order, so the bytes match only if
                // listing returns the outlooks in the order they are stored.
                WriteOutlookRecord(back_.path(), "DUB", kind, record++, e.Date, r.Slots);
            }
        });
    }
    // The same user count goes to the reader and the writer.
    const int users = AgencyChoice::FactoryDefaults().UserPositionCount();
    Expect(OutlookFileName(K::UserStatements, "DUB"), [&] {
        const auto r = ReadUserStatements(study_.path(), "DUB", users);
        ASSERT_EQ(r.Problem, "");
        WriteUserStatements(back_.path(), "DUB", r.Statements, users);
    });
    Expect(PriorityFileName("SHA"), [&] {
        WritePriorityFile(back_.path(), PriorityFileName("SHA"),
                          *ReadPriorityFile(study_.path(), PriorityFileName("SHA")));
    });
    Expect(AreaInfoFileName("SHA"), [&] {
        const auto info = ReadAreaInfoFile(study_.path(), "SHA");
        ASSERT_TRUE(info);
        WriteAreaInfoFile(back_.path(), "SHA", info->Priorities, info->Constraints, info->Dates);
    });
}

TEST_F(StudyRoundTrip, ObjectiveEventsAndDefinitionFile) {
    Expect(kObjectiveEventsFileName,
           [&] { WriteObjectiveEvents(back_.path(), ReadObjectiveEvents(study_.path())); });
    Expect(kDefinitionFileName, [&] {
        const auto f = ReadDefinitionFile(study_.path());
        ASSERT_TRUE(f);
        DefinitionInput in;
        in.Areas = f->Areas;
        // Constraints are pushed in line order, each taking its fields from the slot that line
        // names, so the written lines come out in the order read.
        for (int k = 0; k < f->ConstraintCount; ++k) {
            const int slot = f->SlotOfLine[static_cast<std::size_t>(k)];
            const auto& c = f->BySlot[static_cast<std::size_t>(slot)];
            in.Ranked.push_back(
                {c.Statement, c.AreaNumber, c.AreaSlot, c.DistributionCode, slot, true});
        }
        in.GroupSizes = f->GroupSizes;
        in.GroupMembers = f->GroupMembers;
        // Events are indexed from 1 up to and including kDefinitionEvents.
        for (std::size_t e = 1; e <= kDefinitionEvents; ++e) {
            in.Events[e] = {f->Events[e], f->EventAreas[e]};
        }
        in.Distributions = f->Distributions;
        in.LinearProgramming = f->LinearProgramming;
        in.AllYears = f->AllYears;
        WriteDefinitionFiles(back_.path(), in);
    });
}

} // namespace
} // namespace tessaret
