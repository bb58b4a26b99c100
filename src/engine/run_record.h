// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run record WEIGHTS.RUN: what one weights run was (method, objective,
// statements with the engine's used set and the met flags, usable years, time,
// program version) and the checksums of the files it wrote. It is the last
// file of a run's generation, so a reader can tell the files of one run from
// a mix of two: a file whose checksum differs, or that is gone, belongs to
// another run.
//
//   std::optional<RunRecord> record = ReadRunRecord(dir);   // nullopt: an older study
//   if (record && CheckGeneration(dir, *record) == GenerationState::Mixed) ... refuse
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaret {

inline constexpr const char* kRunRecordFile = "WEIGHTS.RUN";

// What readers say when the study's result files come from different runs.
inline constexpr const char* kMixedGenerationMessage =
    "the weights and the equations come from different runs; compute again";

struct RunRecordStatement {
    int Number = 0;       // definition-file line, 1..n
    std::string Area;     // area name
    std::string Text;     // the statement's readable text
    std::string Relation; // "<", "<=", "=", ">=", ">"
    double Stated = 0;    // the stated probability
    bool Used = false;    // kept by the engine in its final problem
    bool Met = false;     // met by the weights ('+' of the weights file)
};

struct RunRecord {
    std::string RunId;
    std::string Time;           // ISO 8601, UTC
    std::string ProgramVersion; // kProgramVersion of the writer
    int Method = 0;
    std::string MethodName;
    std::string ObjectiveText; // empty for the least-squares methods
    int UsableYears = 0;
    // Every statement defined for the run, in definition-file order.
    std::vector<RunRecordStatement> Statements;
    // Study file name -> checksum of the file as the run wrote it.
    std::vector<std::pair<std::string, std::string>> Files;
};

// What method 1..6 does, in the words the command line and the record use;
// empty for another number.
std::string MethodName(int method);

// A fresh run id (32 hex digits) and the current time as ISO 8601 UTC.
std::string NewRunId();
std::string CurrentTimeText();

// The checksum the record keeps of a file's bytes: CRC-32 as 8 hex digits.
std::string FileChecksum(std::string_view bytes);

// The record as its file holds it (JSON). Raises EInternalError for a
// non-finite stated probability.
std::string RunRecordText(const RunRecord& record);
// Parses the text of a record; EFileError naming `label` (and the line for
// a syntax error) when it is not a run record.
RunRecord ParseRunRecord(std::string_view text, const std::string& label);

// nullopt when the study has no record; EFileError when it is malformed.
std::optional<RunRecord> ReadRunRecord(const std::filesystem::path& dir);

enum class GenerationState { Consistent, NoRecord, Mixed };
// Mixed when a file the record lists is gone, unreadable or not the one the
// run wrote; Consistent otherwise.
GenerationState CheckGeneration(const std::filesystem::path& dir, const RunRecord& record);
// As above with the study's own record; NoRecord when it has none.
GenerationState CheckGeneration(const std::filesystem::path& dir);

// True when `name` is one of the files the record lists (without regard to case).
bool RecordHoldsFile(const RunRecord& record, std::string_view name);

} // namespace tessaret
