// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value forms of a study description: a JSON value together with its
// path, so that every rule that refuses a value names where it stands, and
// the conversions of dates, probabilities and names both ways.
#include "foundation/dates.h"
#include "modules/scripting/study_description.h"
#include "outlooks/outlook_defaults.h"
#include "outlooks/outlook_kinds.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaret {

// A value of the description and where it stands.
class Node {
public:
    Node(const nlohmann::ordered_json& value, std::string path)
        : value_(&value), path_(std::move(path)) {}

    const nlohmann::ordered_json& Value() const { return *value_; }
    const std::string& Path() const { return path_; }
    [[noreturn]] void Fail(const std::string& rule) const { throw EDescriptionError(path_, rule); }

    bool IsNull() const { return value_->is_null(); }
    // A member; nothing when absent. The object check comes first.
    std::optional<Node> Member(const char* name) const;
    Node Required(const char* name) const;
    Node At(std::size_t index) const;
    // Members outside `known` are refused (a misspelt name never goes unnoticed).
    void OnlyMembers(std::initializer_list<const char*> known) const;
    void ExpectObject() const;
    void ExpectArray() const;
    std::size_t Size() const { return value_->size(); }

    bool Bool() const;
    std::string String() const;
    // A whole number within min..max.
    int Integer(int min, int max) const;
    // A probability (0..1, at most Digits decimals) in fixed point.
    std::int32_t Probability() const;
    // "YYYY-MM-DD" as a day count that is a real calendar date.
    TDate Date() const;
    // "YYYY-MM" (a day given as "YYYY-MM-01" is accepted too).
    OutlookDate MonthYear() const;
    // "MM-DD" (day and month without a year; 29 February allowed).
    std::pair<int, int> DayMonth() const;
    // An area code (one to three characters, upper-cased).
    std::string Area() const;
    // [first, last] reference years, first <= last.
    ReferencePeriod Years() const;

private:
    const nlohmann::ordered_json* value_;
    std::string path_;
};

std::string IsoDate(const TDate& date);
std::string IsoDate(int day, int month, int year);
std::string IsoMonth(int month, int year);
// A fixed-point probability as a JSON number (0.433).
nlohmann::ordered_json ProbabilityValue(std::int32_t fixed);

// Readable names of the dated kinds and back ("yrla-1-3m", "ec-3m", ...).
const char* KindName(OutlookKind kind);
std::optional<OutlookKind> KindOfName(const std::string& name);

} // namespace tessaret
