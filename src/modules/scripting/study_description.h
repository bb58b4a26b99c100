// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The study description: everything a user sets in the three module windows
// as one JSON document, read from a study and applied to one.
//
//   nlohmann::ordered_json d = DescribeStudy(dir);          // what the windows would show
//   ConfigureStudy(dir, d, today);                  // writes the study files
//
// Applying a description goes through the rules of the window each value
// belongs to: the simulation settings' feasibility, the entry dialogs'
// probability checks, the statement editor, the agency choice, the weights
// module's priority table and objective-event checks. A description names
// only what it changes; everything it leaves out stays as the study has it.
// The first value that breaks a rule raises EDescriptionError naming its JSON
// path, and no study file changes: every file is prepared first (in a copy of
// the study) and then all are replaced together.
//
// docs/study-description.md describes the format, docs/study.schema.json is
// its schema.
#include "foundation/dates.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// The version of the format ("tessaret-study" member).
inline constexpr int kStudyDescriptionVersion = 1;

// A value of a description that breaks a rule: the JSON path
// ("areas.DUB.outlooks[2].probabilities.temperature.below") and the rule.
class EDescriptionError : public std::runtime_error {
public:
    // A member with an empty name at the top is named as JSON writes it: "".
    EDescriptionError(std::string path, const std::string& rule)
        : std::runtime_error((path.empty() ? std::string("\"\"") : path) + ": " + rule),
          path_(path.empty() ? std::string("\"\"") : std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Parses description text. Malformed JSON, and a member named twice in one
// object, raise EDescriptionError (the path of a syntax error is its byte
// offset, "at byte 17").
nlohmann::ordered_json ParseDescription(std::string_view text);

// The description of the study in `dir`; `area`, when given, limits the
// areas described to that one. Unreadable study files raise EFileError.
nlohmann::ordered_json DescribeStudy(const std::filesystem::path& dir,
                                     const std::optional<std::string>& area = std::nullopt);

// The files a description changes in `dir`, without changing any: each file
// with its new content, or without content when it is to be removed.
struct PreparedFile {
    std::string Name;
    std::optional<std::string> Content;
};
std::vector<PreparedFile> PrepareStudy(const std::filesystem::path& dir,
                                       const nlohmann::ordered_json& description, TDate today);

// PrepareStudy, then all those files replaced together. Returns the names of
// the files written or removed.
std::vector<std::string> ConfigureStudy(const std::filesystem::path& dir,
                                        const nlohmann::ordered_json& description, TDate today);

} // namespace tessaret
