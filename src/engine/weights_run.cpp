// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/weights_run.h"

#include "constraints/objective_events.h"
#include "constraints/statement_texts.h"
#include "engine/definition_file.h"
#include "engine/engine_files.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/numbers.h"
#include "foundation/version.h"

namespace tessaret {

namespace {

constexpr const char* kRelationTexts[] = {"<", "<=", "=", ">=", ">"};

std::string RelationText(int code) {
    return code >= 1 && code <= 20 ? kRelationTexts[(code - 1) % 5] : "";
}

// The designated event of a linear-programming run, as its event line reads.
std::string ObjectiveTextOf(const DefinitionFile& f) {
    if (!f.LinearProgramming) {
        return {};
    }
    for (int e = 1; e <= kDefinitionEvents; ++e) {
        const ProbStatement& event = f.Events[static_cast<std::size_t>(e)];
        if (IsDesignatedEvent(event.Code)) {
            const int area = f.EventAreas[static_cast<std::size_t>(e)];
            const std::string name = area >= 1 && area <= static_cast<int>(f.Areas.size())
                                         ? f.Areas[static_cast<std::size_t>(area - 1)]
                                         : std::string();
            return std::string(Trim(EventLine(event, name)));
        }
    }
    return {};
}

} // namespace

RunRecord MakeRunRecord(const DefinitionFile& f, const ComputeResult& result,
                        const std::vector<std::pair<std::string, std::string>>& files) {
    RunRecord r;
    r.RunId = NewRunId();
    r.Time = CurrentTimeText();
    r.ProgramVersion = kProgramVersion;
    r.Method = f.Method;
    r.MethodName = MethodName(f.Method);
    r.ObjectiveText = ObjectiveTextOf(f);
    r.UsableYears = result.usableYears;
    for (std::size_t k = 0; k < f.SlotOfLine.size(); ++k) {
        const DefinitionConstraint& c = f.BySlot[static_cast<std::size_t>(f.SlotOfLine[k])];
        const int area = c.AreaNumber;
        RunRecordStatement s;
        s.Number = static_cast<int>(k) + 1;
        s.Area = area >= 1 && area <= static_cast<int>(f.Areas.size())
                     ? f.Areas[static_cast<std::size_t>(area - 1)]
                     : std::string();
        s.Text = EquationText(c.Statement);
        s.Relation = RelationText(c.Statement.Code);
        s.Stated = static_cast<double>(c.Statement.Probability) / Scale();
        s.Used = k < result.lineUsed.size() && result.lineUsed[k];
        s.Met = k < result.lineMet.size() && result.lineMet[k];
        r.Statements.push_back(std::move(s));
    }
    for (const auto& [name, content] : files) {
        r.Files.emplace_back(name, FileChecksum(content));
    }
    return r;
}

WeightsRunOutcome RunWeightsGeneration(const std::filesystem::path& dir,
                                       const WeightsRunRequest& request) {
    WeightsRunOutcome out;
    FileGeneration files(dir);
    // The definition files go (or the readable one is kept) however the run
    // ends.
    auto settleDefinition = [&](FileGeneration& g) {
        if (request.OwnsDefinition) {
            g.Drop(kReadableDefinitionFileName);
            if (request.Keep != nullptr) {
                g.Put(kDefinitionFileName, *request.Keep);
            } else {
                g.Drop(kDefinitionFileName);
            }
        }
    };
    DefinitionFile read;
    try {
        out.Result = ComputeWeights(dir, request.Options, files, request.Definition, &read);
    } catch (...) {
        // The run's own error is the one to report; its result files are
        // not written.
        try {
            FileGeneration definitionOnly(dir);
            settleDefinition(definitionOnly);
            definitionOnly.Commit();
        } catch (const std::exception&) {
        }
        throw;
    }
    settleDefinition(files);
    if (!HasWeights(out.Result.code)) {
        files.Commit();
        return out;
    }
    for (const auto& [name, content] : files.Files()) {
        if (name == kWeightsFileName) {
            out.WeightsText = content;
        }
    }
    std::vector<std::pair<std::string, std::string>> recorded = files.Files();
    if (!request.OwnsDefinition) {
        // The study's own definition file is the one this run computed from.
        recorded.emplace_back(
            kDefinitionFileName,
            request.Definition != nullptr
                ? *request.Definition
                : ReadWholeFile(StudyFile(dir, kDefinitionFileName)).value_or(""));
    }
    out.Record = MakeRunRecord(read, out.Result, recorded);
    // An old record goes last, so that it tells a half-replaced generation
    // from its own; a study without one gets the new record first, so that
    // every state after the first rename is told as a mix until the last.
    const bool hadRecord = StudyFileExists(dir, kRunRecordFile);
    files.Put(kRunRecordFile, RunRecordText(*out.Record));
    files.Commit(hadRecord ? std::string_view() : std::string_view(kRunRecordFile));
    return out;
}

} // namespace tessaret
