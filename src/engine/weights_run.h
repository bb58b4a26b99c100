// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A weights run whose files form one generation: the engine's files, the
// definition files the run keeps or deletes and the run record are made in
// memory and replaced together (FileGeneration), the record last, so that a
// run that fails or is killed never leaves the study's weights beside another
// run's equations without the record telling so.
//
//   WeightsRunRequest request{options, &definitionText, keep ? &readableText : nullptr, true};
//   WeightsRunOutcome out = RunWeightsGeneration(dir, request);
//   print out.WeightsText // the weights this run computed, whatever ran since
#include "engine/compute_weights.h"
#include "engine/run_record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaret {

struct DefinitionFile;

struct WeightsRunRequest {
    ComputeOptions Options;
    // The definition file's text to run; the study's CLIMOTLK.$$$ when null.
    const std::string* Definition = nullptr;
    // The run owns the definition files (the weights module's computation):
    // ClimOtlk.$$$ and Cli$Otl$.$$$ are deleted, and `Keep`, when given, is
    // kept as ClimOtlk.$$$.
    bool OwnsDefinition = false;
    const std::string* Keep = nullptr;
};

struct WeightsRunOutcome {
    ComputeResult Result;
    std::string WeightsText; // VEZOZUVA.$$$ as this run wrote it (codes 0 and 7)
    std::optional<RunRecord> Record;
};

// Runs the engine and replaces the run's files together. Codes 0 and 7 add
// the run record; the others leave the previous weights and record as they
// were (with the files the run still writes: Samples.$$$, the kept
// definition). EFileError when a file cannot be written: nothing was
// replaced then.
WeightsRunOutcome RunWeightsGeneration(const std::filesystem::path& dir,
                                       const WeightsRunRequest& request);

// The record of a run from its definition and result, with the checksums of
// `files` (name, content).
RunRecord MakeRunRecord(const DefinitionFile& definition, const ComputeResult& result,
                        const std::vector<std::pair<std::string, std::string>>& files);

} // namespace tessaret
