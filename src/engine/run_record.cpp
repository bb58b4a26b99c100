// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_record.h"

#include "foundation/errors.h"
#include "foundation/files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <random>
#include <zlib.h>

namespace tessaret {

namespace {

using Json = nlohmann::ordered_json;

// A record is a few kilobytes even with 100 statements of 100 areas.
constexpr std::uintmax_t kRecordLimit = std::uintmax_t{1} << 20;

// Indexed by method - 1. Methods 4..6 repeat 1..3 with fitted distributions, so this order decides
// which text each method number gets.
constexpr const char* kMethodNames[] = {
    "least squares: weights as near 1 as the constraints allow, every year keeps a weight "
    "above 0",
    "least squares: weights as near 1 as the constraints allow, a year may drop to 0 so that "
    "more constraints are kept",
    "linear programming: the weights that make the objective event most probable",
    "as 1, with fitted distributions for the grouped constraints",
    "as 2, with fitted distributions for the grouped constraints",
    "as 3, with fitted distributions for the grouped constraints",
};

// The 1-based line of byte `offset` of `text`.
int LineOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// Reads one member of an object with the type it must have; a missing member
// or one of another type names the key.
template <typename T> T Member(const Json& object, const char* key, const std::string& label) {
    // An absent key and a key of the wrong type give distinct messages. nlohmann's type error from
    // get is caught and raised again as EFileError.
    const auto it = object.find(key);
    if (it == object.end()) {
        throw EFileError(fmt::format("{}: not a run record: \"{}\" is missing", label, key));
    }
    try {
        return it->get<T>();
    } catch (const Json::exception&) {
        throw EFileError(
            fmt::format("{}: not a run record: \"{}\" has the wrong type", label, key));
    }
}

} // namespace

std::string MethodName(int method) {
    // Numbers outside 1..6 give an empty string instead of indexing past the table.
    return method >= 1 && method <= 6 ? kMethodNames[method - 1] : std::string();
}

std::string NewRunId() {
    std::random_device rd;
    std::string id;
    // Four draws from std::random_device, each printed as at least 8 zero-padded hex digits, make
    // the 32-digit id.
    for (int i = 0; i < 4; ++i) {
        id += fmt::format("{:08x}", rd());
    }
    return id;
}

std::string CurrentTimeText() {
    // Flooring to whole seconds keeps fractions out of the text. fmt prints a system_clock time in
    // UTC, hence the Z.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", now);
}

std::string FileChecksum(std::string_view bytes) {
    // zlib's starting CRC for empty input.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: feed a large file in pieces.
    constexpr std::size_t kPiece = 1u << 30;
    // The CRC carries from piece to piece, so the result equals a one-pass CRC. A 3 GiB input
    // takes three calls of 1 GiB each.
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
    }
    return fmt::format("{:08x}", static_cast<std::uint32_t>(crc));
}

std::string RunRecordText(const RunRecord& r) {
    Json statements = Json::array();
    for (const RunRecordStatement& s : r.Statements) {
        // JSON has no NaN or infinity, and nlohmann writes them as null. ParseRunRecord would
        // refuse that null as a wrong type, so such a value is refused here instead.
        if (!std::isfinite(s.Stated)) {
            throw EInternalError(
                fmt::format("Internal Error: statement {} has no finite probability!", s.Number));
        }
        statements.push_back({{"number", s.Number},
                              {"area", s.Area},
                              {"text", s.Text},
                              {"relation", s.Relation},
                              {"stated", s.Stated},
                              {"used", s.Used},
                              {"met", s.Met}});
    }
    Json files = Json::array();
    // ordered_json keeps insertion order, so keys and files appear in the order they are added
    // here.
    for (const auto& [name, sum] : r.Files) {
        files.push_back({{"name", name}, {"crc32", sum}});
    }
    const Json record = {{"run_id", r.RunId},
                         {"time", r.Time},
                         {"program_version", r.ProgramVersion},
                         {"method", r.Method},
                         {"method_name", r.MethodName},
                         {"objective", r.ObjectiveText},
                         {"usable_years", r.UsableYears},
                         {"statements", statements},
                         {"files", files}};
    // Names and texts come from study files: bytes that are not UTF-8 are
    // replaced rather than refused, so the record is always written.
    return record.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

RunRecord ParseRunRecord(std::string_view text, const std::string& label) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann counts the failing byte from 1, so byte - 1 is its offset, and 0 stays 0; the
        // line is then counted from that offset.
        throw EFileError(fmt::format("{}, line {}: not a run record (damaged JSON)", label,
                                     LineOfOffset(text, e.byte == 0 ? 0 : e.byte - 1)));
    }
    // Valid JSON that is not an object, such as a top-level array, is refused.
    if (!j.is_object()) {
        throw EFileError(fmt::format("{}: not a run record", label));
    }
    RunRecord r;
    r.RunId = Member<std::string>(j, "run_id", label);
    r.Time = Member<std::string>(j, "time", label);
    r.ProgramVersion = Member<std::string>(j, "program_version", label);
    r.Method = Member<int>(j, "method", label);
    r.MethodName = Member<std::string>(j, "method_name", label);
    r.ObjectiveText = Member<std::string>(j, "objective", label);
    r.UsableYears = Member<int>(j, "usable_years", label);
    // Every key is required and none has a default. Keys the record does not know are ignored,
    // since members are only looked up by name.
    for (const Json& s : Member<Json::array_t>(j, "statements", label)) {
        if (!s.is_object()) {
            throw EFileError(
                fmt::format("{}: not a run record: a statement is not an object", label));
        }
        // Braced initialisers run left to right, so when several keys are bad, the first missing
        // or mistyped key in this order is the one named.
        r.Statements.push_back(
            {Member<int>(s, "number", label), Member<std::string>(s, "area", label),
             Member<std::string>(s, "text", label), Member<std::string>(s, "relation", label),
             Member<double>(s, "stated", label), Member<bool>(s, "used", label),
             Member<bool>(s, "met", label)});
    }
    for (const Json& f : Member<Json::array_t>(j, "files", label)) {
        if (!f.is_object()) {
            throw EFileError(fmt::format("{}: not a run record: a file is not an object", label));
        }
        r.Files.emplace_back(Member<std::string>(f, "name", label),
                             Member<std::string>(f, "crc32", label));
    }
    return r;
}

std::optional<RunRecord> ReadRunRecord(const std::filesystem::path& dir) {
    const std::filesystem::path path = StudyFile(dir, kRunRecordFile);
    const std::optional<std::string> text = ReadWholeFile(path, kRecordLimit);
    // A nullopt from the read is reported as a study without a record.
    if (!text) {
        return std::nullopt;
    }
    return ParseRunRecord(*text, path.string());
}

GenerationState CheckGeneration(const std::filesystem::path& dir, const RunRecord& record) {
    // Stops at the first file that fails; a record that lists no files yields Consistent.
    for (const auto& [name, sum] : record.Files) {
        const std::optional<std::filesystem::path> path =
            FindCaseInsensitive(dir / std::filesystem::path(name).filename());
        if (!path) {
            return GenerationState::Mixed;
        }
        try {
            const std::optional<std::string> bytes = ReadWholeFile(*path);
            if (!bytes || FileChecksum(*bytes) != sum) {
                return GenerationState::Mixed;
            }
        } catch (const EFileError&) {
            return GenerationState::Mixed;
        }
    }
    return GenerationState::Consistent;
}

GenerationState CheckGeneration(const std::filesystem::path& dir) {
    // A malformed record still raises EFileError; only an absent one gives NoRecord.
    const std::optional<RunRecord> record = ReadRunRecord(dir);
    return record ? CheckGeneration(dir, *record) : GenerationState::NoRecord;
}

bool RecordHoldsFile(const RunRecord& record, std::string_view name) {
    // Compares whole listed names, ignoring case. Unlike CheckGeneration, it does not strip
    // directory parts.
    return std::any_of(record.Files.begin(), record.Files.end(),
                       [&](const auto& file) { return EqualsIgnoreCase(file.first, name); });
}

} // namespace tessaret
