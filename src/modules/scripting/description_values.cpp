// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/scripting/description_values.h"

#include "foundation/fixed_point.h"
#include "foundation/numbers.h"
#include "foundation/study_areas.h"
#include "outlooks/prob_statement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace tessaret {

namespace {

using json = nlohmann::ordered_json;

// Implements Node, a pointer to a JSON value paired with its path, whose typed getters refuse
// wrong values with an EDescriptionError that names the path. It also provides the conversions to
// description text (ISO dates and months, probabilities, kind names) and ParseDescription.
// ParseDescription tracks the path while parsing, so duplicate keys and oversize numbers are
// reported where they stand. Node holds only a pointer, so the parsed JSON must outlive every Node
// made from it. The root path is empty; a member appends ".name" and an element appends "[i]".
const char* TypeName(const json& v) {
    return v.type_name();
}

// Digits of a "YYYY-MM-DD" style text, each group all digits.
bool DigitGroups(const std::string& text, std::initializer_list<std::size_t> widths,
                 std::vector<int>& out) {
    // at is the read position. Every group after the first must be preceded by a '-'.
    std::size_t at = 0;
    for (std::size_t w : widths) {
        if (at > 0) {
            if (at >= text.size() || text[at] != '-') {
                return false;
            }
            ++at;
        }
        // Each group needs exactly w characters. "2025-6-01" fails because "6-" is not all digits.
        if (at + w > text.size()) {
            return false;
        }
        int v = 0;
        const std::string_view part(text.data() + at, w);
        // The digit test comes first, so groups such as "+1" or " 1" are refused.
        if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !ParseInteger(part, v)) {
            return false;
        }
        out.push_back(v);
        at += w;
    }
    // Trailing text fails the whole match: "2025-06-01x" gives false.
    return at == text.size();
}

// The table is indexed by kind number, with slot 0 as a placeholder; KindOfName searches from 1,
// so slot 0 is never matched.
constexpr std::array<const char*, kKindCount + 1> kKindNames = {
    "",           "yrla-1-3m",   "yrla-6-10d-old", "yrla-6-10d",
    "yrla-8-14d", "yrla-ens-1d", "yrla-ens-xd",    "ec-1m",
    "ec-3m",      "user"};

} // namespace

std::optional<Node> Node::Member(const char* name) const {
    // The object check comes first, so calling this on a non-object fails with the path instead of
    // a library error.
    ExpectObject();
    const auto it = value_->find(name);
    if (it == value_->end()) {
        return std::nullopt;
    }
    // A member of the root gets its bare name; otherwise the name is joined to the parent path, so
    // "areas" then "ABC" gives "areas.ABC".
    return Node(*it, path_.empty() ? name : path_ + "." + name);
}

Node Node::Required(const char* name) const {
    std::optional<Node> m = Member(name);
    if (!m) {
        Fail(fmt::format("\"{}\" is required here", name));
    }
    return *m;
}

Node Node::At(std::size_t index) const {
    // The path becomes "parent[i]". Callers check Size first, as Years does.
    return Node((*value_)[index], fmt::format("{}[{}]", path_, index));
}

void Node::OnlyMembers(std::initializer_list<const char*> known) const {
    ExpectObject();
    // Keys are checked in document order, and the first unknown one is reported with its full
    // path.
    for (const auto& item : value_->items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
            throw EDescriptionError(path_.empty() ? key : path_ + "." + key,
                                    "no such setting here");
        }
    }
}

void Node::ExpectObject() const {
    if (!value_->is_object()) {
        Fail(fmt::format("an object is expected, not {}", TypeName(*value_)));
    }
}

void Node::ExpectArray() const {
    if (!value_->is_array()) {
        Fail(fmt::format("an array is expected, not {}", TypeName(*value_)));
    }
}

bool Node::Bool() const {
    if (!value_->is_boolean()) {
        Fail(fmt::format("true or false is expected, not {}", TypeName(*value_)));
    }
    return value_->get<bool>();
}

std::string Node::String() const {
    if (!value_->is_string()) {
        Fail(fmt::format("a string is expected, not {}", TypeName(*value_)));
    }
    return value_->get<std::string>();
}

int Node::Integer(int min, int max) const {
    // Only JSON integers pass. A number such as 1.5 is reported as "a fraction" rather than by its
    // type name.
    if (!value_->is_number_integer()) {
        Fail(fmt::format("a whole number is expected, not {}",
                         value_->is_number() ? "a fraction" : TypeName(*value_)));
    }
    // The value is read as 64-bit before the range test, so a value beyond int is compared before
    // it is narrowed.
    const std::int64_t v = value_->get<std::int64_t>();
    if (v < min || v > max) {
        Fail(fmt::format("{} is outside {}..{}", v, min, max));
    }
    return static_cast<int>(v);
}

std::int32_t Node::Probability() const {
    if (!value_->is_number()) {
        Fail(fmt::format("a probability (a number from 0 to 1) is expected, not {}",
                         TypeName(*value_)));
    }
    const double v = value_->get<double>();
    // NaN and infinities are refused along with values outside 0..1.
    if (!std::isfinite(v) || v < 0 || v > 1) {
        Fail("a probability lies between 0 and 1");
    }
    // A value with more decimals than Digits is refused, not rounded. The relative tolerance
    // absorbs binary error: with three digits, 0.433 scales to about 433 and passes, while 0.4335
    // gives 433.5 and fails.
    const double scaled = v * Scale();
    const double rounded = std::round(scaled);
    if (std::fabs(scaled - rounded) > 1e-6 * std::max(1.0, scaled)) {
        Fail(fmt::format("a probability has at most {} decimals", Digits()));
    }
    return static_cast<std::int32_t>(rounded);
}

TDate Node::Date() const {
    const std::string text = String();
    std::vector<int> v;
    TDate d;
    // The groups come back as year, month, day, while IsValidDate and SetDate take day, month,
    // year.
    if (!DigitGroups(text, {4, 2, 2}, v) || !IsValidDate(v[2], v[1], v[0])) {
        Fail(fmt::format("\"{}\" is no date of the form 2025-06-01", text));
    }
    d.SetDate(v[2], v[1], v[0]);
    return d;
}

OutlookDate Node::MonthYear() const {
    const std::string text = String();
    std::vector<int> v;
    // "YYYY-MM" is tried first: the month must be 1..12 and the year positive, and the day is set
    // to 1.
    if (DigitGroups(text, {4, 2}, v) && v[1] >= 1 && v[1] <= 12 && v[0] > 0) {
        return {1, v[1], v[0]};
    }
    v.clear();
    // A full date is accepted only on the first of a month, so "2025-06-15" is refused.
    if (DigitGroups(text, {4, 2, 2}, v) && v[2] == 1 && IsValidDate(1, v[1], v[0])) {
        return {1, v[1], v[0]};
    }
    Fail(fmt::format("\"{}\" is no month of the form 2025-06", text));
}

std::pair<int, int> Node::DayMonth() const {
    const std::string text = String();
    std::vector<int> v;
    // 2000 is a leap year: 29 February is a day and month a series may start on.
    if (!DigitGroups(text, {2, 2}, v) || !IsValidDate(v[1], v[0], 2000)) {
        Fail(fmt::format("\"{}\" is no day and month of the form 06-01", text));
    }
    // The result is {day, month}: "06-01" gives {1, 6}.
    return {v[1], v[0]};
}

std::string Node::Area() const {
    const std::string text = String();
    const std::optional<std::string> code = AreaCode(text);
    if (!code) {
        Fail(fmt::format("\"{}\" is no area code (one to three characters, no blank, point, "
                         "slash or wildcard)",
                         text));
    }
    return *code;
}

ReferencePeriod Node::Years() const {
    ExpectArray();
    if (Size() != 2) {
        Fail("two years are expected: [first, last]");
    }
    // Both years must lie in the record range; equal years are allowed.
    const int first = At(0).Integer(kFirstRecordYear, kLastRecordYear);
    const int last = At(1).Integer(kFirstRecordYear, kLastRecordYear);
    if (first > last) {
        Fail("the reference period begins after it ends");
    }
    return {first, last};
}

std::string IsoDate(int day, int month, int year) {
    // Every field is zero-padded: day 1, month 6, year 2025 gives "2025-06-01".
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::string IsoDate(const TDate& date) {
    int d = 0;
    int m = 0;
    int y = 0;
    date.GetDate(d, m, y);
    return IsoDate(d, m, y);
}

std::string IsoMonth(int month, int year) {
    return fmt::format("{:04}-{:02}", year, month);
}

nlohmann::ordered_json ProbabilityValue(std::int32_t fixed) {
    // The shortest text of the decimal, read back as JSON: 433 gives 0.433.
    return json::parse(std::string(Trim(FixedToStr(fixed, Digits(), 11))));
}

const char* KindName(OutlookKind kind) {
    // The kind number indexes kKindNames directly.
    return kKindNames[static_cast<std::size_t>(KindNumber(kind))];
}

std::optional<OutlookKind> KindOfName(const std::string& name) {
    // The search is linear and returns the first match; an unknown name gives nullopt.
    for (int k = 1; k <= kKindCount; ++k) {
        if (name == kKindNames[static_cast<std::size_t>(k)]) {
            return KindFromNumber(k);
        }
    }
    return std::nullopt;
}

} // namespace tessaret

namespace tessaret {

// Parses a description and refuses duplicate keys. A callback keeps a stack of frames so that
// every error can name its path.
nlohmann::ordered_json ParseDescription(std::string_view text) {
    // Where the parser stands: per open object its keys so far, per open
    // array the index of its current element.
    struct Frame {
        bool Array = false;
        // Index starts at -1, so the first element's bump makes it 0.
        int Index = -1;
        std::string Key;
        std::vector<std::string> Keys;
    };
    std::vector<Frame> frames;
    auto path = [&](std::size_t upTo) {
        std::string p;
        for (std::size_t i = 0; i < upTo; ++i) {
            if (frames[i].Array) {
                p += fmt::format("[{}]", frames[i].Index);
            } else {
                // Frames are joined into the path: object keys with ".", array positions in
                // brackets, as in "areas.ABC.outlooks[1]".
                p += (p.empty() ? "" : ".") + frames[i].Key;
            }
        }
        return p;
    };
    auto element = [&] {
        // When a value or nested container starts inside an array, the array's index advances;
        // object members are tracked by key instead.
        if (!frames.empty() && frames.back().Array) {
            ++frames.back().Index;
        }
    };
    const json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            element();
            frames.push_back({});
            break;
        case json::parse_event_t::array_start: {
            element();
            Frame f;
            f.Array = true;
            frames.push_back(f);
            break;
        }
        case json::parse_event_t::key: {
            Frame& top = frames.back();
            top.Key = parsed.get<std::string>();
            if (std::find(top.Keys.begin(), top.Keys.end(), top.Key) != top.Keys.end()) {
                // Duplicates are checked only within the same object, and the path ends with the
                // repeated key.
                throw EDescriptionError(path(frames.size()), "this member is given twice");
            }
            top.Keys.push_back(top.Key);
            break;
        }
        case json::parse_event_t::value:
            element();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // Closing a container drops its frame, so the path returns to the parent.
            frames.pop_back();
            break;
        }
        // Returning true keeps every parsed value.
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), callback);
    } catch (const json::parse_error& e) {
        // Syntax errors are located by byte offset, since the frames may not describe a broken
        // text.
        throw EDescriptionError(fmt::format("at byte {}", e.byte),
                                "not JSON: " + std::string(e.what()));
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds ("1E400"): the reader stops at
        // it, so the path of the member being read names it.
        const std::string where = path(frames.size());
        // A number at the top level has an empty path, so the message names the description as a
        // whole.
        throw EDescriptionError(where.empty() ? "the description" : where,
                                "a number too large for any setting");
    }
}

} // namespace tessaret
