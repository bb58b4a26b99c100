// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/scripting/outlook_entries.h"

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/interaction.h"
#include "foundation/numbers.h"
#include "modules/outlooks/event_entry_rules.h"
#include "modules/outlooks/outlook_entry_rules.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

#include <array>
#include <fmt/format.h>
#include <map>

namespace tessaret {

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using K = OutlookKind;

// Category names of the tercile boxes in box order. CategoryBox returns an index into this array,
// and Category reads an index out of it, so the order must match the order of the dialogs' boxes.
constexpr std::array<const char*, 3> kTerciles = {"below", "normal", "above"};
// Category names of the five temperature boxes, which only the old 6-to-10-day kind uses.
// Precipitation there still uses the three terciles.
constexpr std::array<const char*, 5> kFiveClasses = {"much-below", "below", "normal", "above",
                                                     "much-above"};
constexpr const char* kNoPrecipitation = "no-precipitation";

// The two kinds dated by month and year rather than by day. This choice decides the date form in
// OutlookDateValue, KindDate and the record parsing in DescribeOutlookFile.
bool IsMonthly(OutlookKind kind) {
    return kind == K::Yrla1To3Month || kind == K::Ec3Month;
}

// Maps an event kind to its entry dialog. Any kind other than the old 6-to-10-day kind and
// Ec1Month gets the Ec3Month dialog, so callers pass only most-probable-event kinds.
EventDialog DialogOf(OutlookKind kind) {
    return kind == K::OldYrla6To10Day ? EventDialog::Old6To10Day
           : kind == K::Ec1Month      ? EventDialog::Ec1Month
                                      : EventDialog::Ec3Month;
}

std::size_t I(int i) {
    return static_cast<std::size_t>(i);
}

// ---- Reference settings of one record ---------------------------------------

// The quantile probabilities and reference years a record's slots were built with.
struct RecordReference {
    std::vector<std::int32_t> Quantiles;  // [lower, upper]; kind 2: P lower, P upper
    std::vector<std::int32_t> TQuantiles; // kind 2: T1..T4
    ReferencePeriod Years;
    ReferencePeriod PYears; // kind 8 precipitation
    friend bool operator==(const RecordReference&, const RecordReference&) = default;
};

RecordReference ReferenceOfSlots(OutlookKind kind, const KindSlots& s) {
    RecordReference r;
    // Slot 1's reference offsets give the years for every kind. Only Ec3Month also reads separate
    // precipitation years, from slot 4.
    r.Years = {OffsetToYear(s[1].RefBeginOffset), OffsetToYear(s[1].RefEndOffset)};
    switch (kind) {
    case K::OldYrla6To10Day:
        // The old 6-to-10-day record keeps its precipitation quantiles in slot 2 and one
        // temperature quantile in each of slots 4 to 7.
        r.Quantiles = {s[2].LowerQuantProb, s[2].UpperQuantProb};
        r.TQuantiles = {s[4].UpperQuantProb, s[5].UpperQuantProb, s[6].UpperQuantProb,
                        s[7].UpperQuantProb};
        break;
    case K::Ec1Month:
    case K::Ec3Month:
        r.Quantiles = {s[1].UpperQuantProb, s[2].UpperQuantProb};
        break;
    default:
        // Kinds not listed here (the Yrla tercile kinds) take the lower quantile from slot 2 and
        // the upper from slot 1's upper probability.
        r.Quantiles = {s[1].UpperQuantProb, s[2].LowerQuantProb};
        break;
    }
    if (kind == K::Ec3Month) {
        r.PYears = {OffsetToYear(s[4].RefBeginOffset), OffsetToYear(s[4].RefEndOffset)};
    }
    return r;
}

// Turns a record's reference back into the settings BuildKindDefaults needs, filling only the
// fields of `kind`. Every other field keeps its default value.
ReferenceSettings SettingsOf(OutlookKind kind, const RecordReference& r) {
    ReferenceSettings s;
    switch (kind) {
    case K::Yrla1To3Month:
        s.Monthly = r.Years;
        s.MonthlyLower = r.Quantiles[0];
        s.MonthlyUpper = r.Quantiles[1];
        break;
    case K::OldYrla6To10Day:
        s.Old6To10 = r.Years;
        s.Old6To10PLower = r.Quantiles[0];
        s.Old6To10PUpper = r.Quantiles[1];
        // TQuantiles holds four values, both from ReferenceOfSlots and from ReadQuantiles with
        // count 4, which fills Old6To10T.
        std::copy(r.TQuantiles.begin(), r.TQuantiles.end(), s.Old6To10T.begin());
        break;
    case K::Yrla6To10Day:
        s.New6To10 = r.Years;
        s.New6To10Lower = r.Quantiles[0];
        s.New6To10Upper = r.Quantiles[1];
        break;
    case K::Yrla8To14Day:
        s.Day8To14 = r.Years;
        s.Day8To14Lower = r.Quantiles[0];
        s.Day8To14Upper = r.Quantiles[1];
        break;
    // Both EC kinds land here. Precipitation years are copied only for Ec3Month, and Ec1Month
    // leaves EcPrecipitation at its default.
    default:
        s.EcTemperature = r.Years;
        s.EcPrecipitation = kind == K::Ec3Month ? r.PYears : s.EcPrecipitation;
        s.EcLower = r.Quantiles[0];
        s.EcUpper = r.Quantiles[1];
        break;
    }
    return s;
}

json ProbabilityList(const std::vector<std::int32_t>& values) {
    json out = json::array();
    for (std::int32_t v : values) {
        out.push_back(ProbabilityValue(v));
    }
    return out;
}

// Quantile probabilities strictly rising inside (0, 1).
std::vector<std::int32_t> ReadQuantiles(const Node& node, std::size_t count) {
    // The array must hold exactly `count` values. For example, with count 2 the list [0.33, 0.67]
    // passes, [0.5, 0.5] fails because it does not rise, and [0, 0.5] fails because 0 is not
    // inside the range. Scale() is the fixed-point value of 1.
    node.ExpectArray();
    if (node.Size() != count) {
        node.Fail(fmt::format("{} quantile probabilities are expected", count));
    }
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const Node v = node.At(i);
        const std::int32_t p = v.Probability();
        if (p <= 0 || p >= Scale() || (!out.empty() && p <= out.back())) {
            v.Fail("quantile probabilities rise strictly between 0 and 1");
        }
        out.push_back(p);
    }
    return out;
}

void AddReference(json& out, OutlookKind kind, const RecordReference& r) {
    out["quantiles"] = ProbabilityList(r.Quantiles);
    if (kind == K::OldYrla6To10Day) {
        out["temperature_quantiles"] = ProbabilityList(r.TQuantiles);
    }
    // Each kind's description always carries its quantiles and reference years. The extra lists
    // appear only for the kinds that store them, matching the members WantedReference reads back.
    out["reference_years"] = {r.Years.Begin, r.Years.End};
    if (kind == K::Ec3Month) {
        out["precipitation_reference_years"] = {r.PYears.Begin, r.PYears.End};
    }
}

// ---- Describing -----------------------------------------------------------------

json Tails(TailPair t) {
    return {{"below", ProbabilityValue(t.Lower)}, {"above", ProbabilityValue(t.Upper)}};
}

json TercileEntry(OutlookKind kind, const OutlookDate& date, const KindSlots& slots, int outlook) {
    json e = json::object();
    // Outlook 1 of a kind-1 record is the 1-month outlook. Outlooks 2..14 are 3-month seasons
    // 1..13, so outlook 5 is written as "yrla-3m" with season 4, and TargetOf maps it back the
    // same way.
    e["kind"] = kind == K::Yrla1To3Month ? (outlook == 1 ? "yrla-1m" : "yrla-3m") : KindName(kind);
    if (kind == K::Yrla1To3Month && outlook > 1) {
        e["season"] = outlook - 1;
    }
    e["date"] = OutlookDateValue(kind, date);
    e["in_use"] = TercileOutlookInUse(slots, outlook);
    e["probabilities"] = {{"temperature", Tails(TemperatureTails(slots, outlook))},
                          {"precipitation", Tails(PrecipitationTails(slots, outlook))}};
    AddReference(e, kind, ReferenceOfSlots(kind, slots));
    return e;
}

// Returns the name of the first checked box, or JSON null when no box is checked. If several boxes
// are checked, only the first is described.
json Category(const bool* boxes, std::size_t count, const char* const* names) {
    for (std::size_t i = 0; i < count; ++i) {
        if (boxes[i]) {
            return names[i];
        }
    }
    return nullptr;
}

json EventEntry(OutlookKind kind, const OutlookDate& date, const KindSlots& slots, int season) {
    const EventDialog dialog = DialogOf(kind);
    const EventBoxes boxes = BoxesFromSlots(dialog, slots, season);
    json e = json::object();
    e["kind"] = KindName(kind);
    if (kind == K::Ec3Month) {
        e["season"] = season;
    }
    e["date"] = OutlookDateValue(kind, date);
    // For event kinds, the dialog's master box is the in_use flag.
    e["in_use"] = boxes.Master;
    json mostProbable = json::object();
    if (kind == K::OldYrla6To10Day) {
        mostProbable["temperature"] = Category(boxes.Temperature.data(), 5, kFiveClasses.data());
    } else {
        mostProbable["temperature"] = Category(boxes.Temperature.data(), 3, kTerciles.data());
    }
    // Ec1Month outlooks carry temperature only, so no precipitation member is written. When the
    // no-precipitation box is set, it is reported before any tercile box.
    if (kind != K::Ec1Month) {
        mostProbable["precipitation"] =
            boxes.NoPrecipitation ? json(kNoPrecipitation)
                                  : Category(boxes.Precipitation.data(), 3, kTerciles.data());
    }
    e["most_probable"] = mostProbable;
    AddReference(e, kind, ReferenceOfSlots(kind, slots));
    return e;
}

// Whether a tercile outlook holds anything beyond the defaults of its record.
bool TercileEntered(const KindSlots& slots, int outlook) {
    // "Defaults" means each tail pair equals the record's climatological pair. An outlook is
    // listed if it is in use or if either pair was changed.
    const TailPair clim{ClimLowerOf(slots), ClimUpperOf(slots)};
    return TercileOutlookInUse(slots, outlook) || !(TemperatureTails(slots, outlook) == clim) ||
           !(PrecipitationTails(slots, outlook) == clim);
}

// ---- Applying ---------------------------------------------------------------------

struct EntryTarget {
    // Kind and outlook number default to the first kind-1 outlook. For Ec3Month, Outlook holds the
    // season; every other kind uses 1.
    OutlookKind Kind = K::Yrla1To3Month;
    int Outlook = 1; // kind 1 outlook 1..14; kind 8 season 1..4
};

EntryTarget TargetOf(const Node& entry) {
    const Node kindNode = entry.Required("kind");
    EntryTarget t;
    bool monthly3 = false;
    // A number selects the kind by its agency number, in the range 1..kAgencyKindCount. A string
    // must be one of the names listed in the message; "yrla-1m" and "yrla-3m" both select kind 1.
    if (kindNode.Value().is_number()) {
        const int k = kindNode.Integer(1, kAgencyKindCount);
        t.Kind = KindFromNumber(k);
    } else {
        const std::string name = kindNode.String();
        const std::optional<OutlookKind> kind = KindOfName(name);
        if (name == "yrla-1m" || name == "yrla-3m") {
            t.Kind = K::Yrla1To3Month;
            monthly3 = name == "yrla-3m";
        } else if (!kind || !KindHasRecordFile(*kind)) {
            kindNode.Fail(fmt::format("\"{}\" is no outlook kind (yrla-1m, yrla-3m, yrla-6-10d, "
                                      "yrla-8-14d, yrla-6-10d-old, ec-1m, ec-3m)",
                                      name));
        } else {
            t.Kind = *kind;
        }
    }
    // A numbered kind may still lack a record file, so it is rejected here as well.
    if (!KindHasRecordFile(t.Kind)) {
        kindNode.Fail("outlooks of this kind cannot be entered");
    }
    const std::optional<Node> season = entry.Member("season");
    const std::optional<Node> outlook = entry.Member("outlook");
    // Only a numbered kind 1 reads "outlook" directly, in the range 1..14. The named forms
    // "yrla-1m" and "yrla-3m" select it through the name and "season" instead.
    if (t.Kind == K::Yrla1To3Month && outlook && !kindNode.Value().is_string()) {
        t.Outlook = outlook->Integer(1, 14);
    } else if (t.Kind == K::Yrla1To3Month && monthly3) {
        if (!season) {
            entry.Fail("a 3-month outlook names its \"season\" (1..13)");
        }
        // Season s is outlook s+1: season 1 is outlook 2, and season 13 is outlook 14.
        t.Outlook = 1 + season->Integer(1, 13);
    } else if (t.Kind == K::Ec3Month) {
        // An Ec3Month entry without a season means season 1.
        t.Outlook = season ? season->Integer(1, 4) : 1;
    } else if (season) {
        season->Fail("only yrla-3m and ec-3m outlooks have seasons");
    } else if (t.Kind == K::Yrla1To3Month && !kindNode.Value().is_string()) {
        entry.Fail("an outlook of kind 1 names its \"outlook\" (1..14)");
    }
    return t;
}

// The reference settings the entries of one record ask for; the record's
// own when they name none.
RecordReference WantedReference(OutlookKind kind, const Node& entry, RecordReference r) {
    // Starts from `r` (the record's reference, or the one an earlier entry of the same group asked
    // for) and replaces only the members the entry names. An entry that names none therefore
    // agrees with its group.
    if (const auto q = entry.Member("quantiles")) {
        r.Quantiles = ReadQuantiles(*q, 2);
    }
    if (kind == K::OldYrla6To10Day) {
        if (const auto q = entry.Member("temperature_quantiles")) {
            r.TQuantiles = ReadQuantiles(*q, 4);
        }
    }
    if (const auto y = entry.Member("reference_years")) {
        r.Years = y->Years();
    }
    if (kind == K::Ec3Month) {
        if (const auto y = entry.Member("precipitation_reference_years")) {
            r.PYears = y->Years();
        }
    }
    return r;
}

TailPair ReadTails(const Node& node, TailPair tails, bool temperature) {
    // A missing "below" or "above" keeps the current value, so an entry can change one tail alone.
    node.OnlyMembers({"below", "above"});
    if (const auto b = node.Member("below")) {
        tails.Lower = b->Probability();
    }
    if (const auto a = node.Member("above")) {
        tails.Upper = a->Probability();
    }
    // The check of the four-probability entry dialog, on the text it would hold.
    const PairCheck check = CheckProbabilityPair(Trim(FixedToStr(tails.Lower, Digits(), 11)),
                                                 Trim(FixedToStr(tails.Upper, Digits(), 11)));
    if (!check.Valid) {
        node.Fail(PlainMessageText(temperature ? TemperaturePairWarning(check)
                                               : PrecipitationPairWarning(check)) +
                  " (below and above are at most 1 together)");
    }
    return tails;
}

void ApplyTercile(const Node& entry, KindSlots& slots, int outlook) {
    // Starts from the tails already in the slots, so members the entry leaves out keep their
    // values.
    TailPair t = TemperatureTails(slots, outlook);
    TailPair p = PrecipitationTails(slots, outlook);
    if (const auto probabilities = entry.Member("probabilities")) {
        probabilities->OnlyMembers({"temperature", "precipitation"});
        if (const auto n = probabilities->Member("temperature")) {
            t = ReadTails(*n, t, true);
        }
        if (const auto n = probabilities->Member("precipitation")) {
            p = ReadTails(*n, p, false);
        }
    }
    SetTails(slots, outlook, t, p);
    const auto inUse = entry.Member("in_use");
    // An entry that leaves out "in_use" turns the outlook on.
    SetTercileOutlookInUse(slots, outlook, inUse ? inUse->Bool() : true);
}

// The box of a category name; -1 for null (no category more likely).
int CategoryBox(const Node& node, const char* const* names, std::size_t count) {
    // Null gives -1, which makes the caller clear every box of that variable.
    if (node.IsNull()) {
        return -1;
    }
    const std::string name = node.String();
    for (std::size_t i = 0; i < count; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    // Builds the list of accepted names for the message, for example "below, normal, above".
    std::string known;
    for (std::size_t i = 0; i < count; ++i) {
        known += (i ? ", " : "") + std::string(names[i]);
    }
    node.Fail(fmt::format("\"{}\" is no event here ({} or null)", name, known));
}

void ApplyEvent(const Node& entry, OutlookKind kind, KindSlots& slots, int season) {
    const EventDialog dialog = DialogOf(kind);
    // Starts from the boxes the record already holds, so a variable the entry leaves out keeps its
    // boxes.
    EventBoxes boxes = BoxesFromSlots(dialog, slots, season);
    const auto inUse = entry.Member("in_use");
    // Just as for tercile outlooks, a missing "in_use" sets the master box.
    boxes.Master = inUse ? inUse->Bool() : true;
    if (const auto mostProbable = entry.Member("most_probable")) {
        if (kind == K::Ec1Month) {
            mostProbable->OnlyMembers({"temperature"});
        } else {
            mostProbable->OnlyMembers({"temperature", "precipitation"});
        }
        if (const auto t = mostProbable->Member("temperature")) {
            const bool five = kind == K::OldYrla6To10Day;
            const int box =
                CategoryBox(*t, five ? kFiveClasses.data() : kTerciles.data(), five ? 5 : 3);
            // All boxes are cleared before one is set, so exactly one box is checked, or none for
            // null.
            boxes.Temperature.fill(false);
            if (box >= 0) {
                boxes.Temperature[I(box)] = true;
            }
        }
        if (const auto p = mostProbable->Member("precipitation")) {
            boxes.Precipitation.fill(false);
            boxes.NoPrecipitation = false;
            // "no-precipitation" is read as its own box only for the old 6-to-10-day kind. For the
            // other kinds the name goes to CategoryBox, which does not list it.
            if (kind == K::OldYrla6To10Day && p->Value() == kNoPrecipitation) {
                boxes.NoPrecipitation = true;
            } else {
                const int box = CategoryBox(*p, kTerciles.data(), 3);
                if (box >= 0) {
                    boxes.Precipitation[I(box)] = true;
                }
            }
        }
    }
    // The changed boxes are written back into the slots through the dialog's own rules.
    ApplyBoxes(dialog, boxes, slots, season);
}

} // namespace

json OutlookDateValue(OutlookKind kind, const OutlookDate& date) {
    return IsMonthly(kind) ? IsoMonth(date.Month, date.Year)
                           : IsoDate(date.Day, date.Month, date.Year);
}

OutlookDate KindDate(const Node& node, OutlookKind kind, const OutlookDate& systemDate) {
    OutlookDate date;
    if (IsMonthly(kind)) {
        date = node.MonthYear();
    } else {
        const TDate d = node.Date();
        date = OutlookDateOf(d);
    }
    const OutlookDateRule rule = DateRuleOf(kind, systemDate);
    // Ec1Month dates must fall on the 1st or the 16th. Ec3Month dates must fall in a month
    // divisible by 3, for example 6 (June) but not 5.
    if (rule.Dialog.HalfMonth && date.Day != 1 && date.Day != 16) {
        node.Fail("EC 1-month outlooks are dated the 1st or the 16th");
    }
    if (rule.Dialog.Quarter && date.Month % 3 != 0) {
        node.Fail("EC 3-month outlooks are dated March, June, September or December");
    }
    // Last, the date must lie within the earliest and latest dates the date rule derives from
    // `systemDate`.
    if (!DateWithinLimits(kind, rule, date)) {
        node.Fail(fmt::format("the date dialog of this kind offers {} to {}",
                              OutlookDateText(kind, rule.Earliest),
                              OutlookDateText(kind, rule.Latest)));
    }
    return date;
}

std::vector<json> DescribeOutlookFile(const fs::path& dir, const std::string& area,
                                      OutlookKind kind) {
    std::vector<json> out;
    const std::string name = OutlookFileName(kind, area);
    const std::optional<std::string> content = ReadWholeFile(StudyFile(dir, name));
    // A missing set file describes no outlooks.
    if (!content) {
        return out;
    }
    const std::size_t length = RecordLength(kind);
    // Records have a fixed length. A trailing piece shorter than one record is not read.
    for (std::size_t i = 0; i + length <= content->size(); i += length) {
        const std::string_view record = std::string_view(*content).substr(i, length);
        OutlookDate date;
        // Each record opens with its date as text. Monthly kinds hold month in columns 0-1 and
        // year in 2-5; daily kinds hold day in 0-1, month in 2-3 and year in 4-7.
        const bool read = IsMonthly(kind)
                              ? ParseInteger(Trim(record.substr(0, 2)), date.Month) &&
                                    ParseInteger(Trim(record.substr(2, 4)), date.Year)
                              : ParseInteger(Trim(record.substr(0, 2)), date.Day) &&
                                    ParseInteger(Trim(record.substr(2, 2)), date.Month) &&
                                    ParseInteger(Trim(record.substr(4, 4)), date.Year);
        if (!read) {
            // Record numbers in messages are one-based: the record at byte offset 2×length is
            // record 3.
            throw EFileError(fmt::format("{}, record {}: no outlook date", name, i / length + 1));
        }
        const OutlookRecordRead r = ReadOutlookRecord(dir, area, kind, date, ReferenceSettings{});
        if (!r.Problem.empty() || !r.Found) {
            throw EFileError(r.Problem.empty() ? fmt::format("{}, record {}: no outlook date", name,
                                                             i / length + 1)
                                               : r.Problem);
        }
        // The record is read back by its date, which finds the record the windows use for that
        // date. A later record with the same date gets a different number and is skipped, so each
        // date is described once.
        if (r.RecordNumber != static_cast<int>(i / length) + 1) {
            continue; // a second record of a date the windows never read
        }
        switch (kind) {
        case K::Yrla1To3Month:
            for (int k = 1; k <= 14; ++k) {
                // Outlook 1 is always listed. Outlooks 2..14 are listed only when they hold
                // something other than the defaults, which keeps descriptions short.
                if (k == 1 || TercileEntered(r.Slots, k)) {
                    out.push_back(TercileEntry(kind, date, r.Slots, k));
                }
            }
            break;
        case K::Yrla6To10Day:
        case K::Yrla8To14Day:
            out.push_back(TercileEntry(kind, date, r.Slots, 1));
            break;
        case K::Ec3Month:
            for (int s = 1; s <= 4; ++s) {
                const EventBoxes boxes = BoxesFromSlots(EventDialog::Ec3Month, r.Slots, s);
                // Season 1 is always listed. Seasons 2..4 are listed only when some box differs
                // from an empty EventBoxes.
                if (s == 1 || !(boxes == EventBoxes{})) {
                    out.push_back(EventEntry(kind, date, r.Slots, s));
                }
            }
            break;
        default:
            out.push_back(EventEntry(kind, date, r.Slots, 1));
            break;
        }
    }
    return out;
}

OneBased<std::optional<OutlookDate>, kAgencyKindCount>
ApplyOutlookEntries(const fs::path& dir, const std::string& area, const Node& outlooks,
                    const OutlookDate& systemDate) {
    outlooks.ExpectArray();
    OneBased<std::optional<OutlookDate>, kAgencyKindCount> last;
    // The entries of one record, in the order of their first entry: a new
    // date is appended as the windows append it.
    struct Group {
        OutlookKind Kind;
        OutlookDate Date;
        std::vector<std::pair<Node, EntryTarget>> Entries;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < outlooks.Size(); ++i) {
        const Node entry = outlooks.At(i);
        // Unknown members are rejected before anything else is checked, so a misspelt key fails at
        // its entry.
        entry.OnlyMembers({"kind", "season", "outlook", "date", "in_use", "probabilities",
                           "most_probable", "quantiles", "temperature_quantiles", "reference_years",
                           "precipitation_reference_years"});
        const EntryTarget target = TargetOf(entry);
        // Tercile kinds take "probabilities" and event kinds take "most_probable". An entry that
        // gives the other kind's member fails instead of having it ignored.
        const bool tercile = target.Kind == K::Yrla1To3Month || target.Kind == K::Yrla6To10Day ||
                             target.Kind == K::Yrla8To14Day;
        if (tercile && entry.Member("most_probable")) {
            entry.Fail("\"most_probable\" belongs to most-probable-event outlooks; tercile "
                       "outlooks give \"probabilities\"");
        }
        if (!tercile && entry.Member("probabilities")) {
            entry.Fail("\"probabilities\" belongs to tercile outlooks; most-probable-event "
                       "outlooks give \"most_probable\"");
        }
        const OutlookDate date = KindDate(entry.Required("date"), target.Kind, systemDate);
        // Each entry overwrites the date stored for its kind, so the result holds the date of the
        // last entry of each kind in array order.
        last[I(KindNumber(target.Kind))] = date;
        // Entries are grouped by kind and date. Groups keep the order of their first entry, so new
        // dates are written in the order the description first names them.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.Kind == target.Kind && g.Date == date;
        });
        if (it == groups.end()) {
            groups.push_back({target.Kind, date, {}});
            it = std::prev(groups.end());
        }
        it->Entries.emplace_back(entry, target);
    }
    for (const Group& g : groups) {
        const OutlookRecordRead read =
            ReadOutlookRecord(dir, area, g.Kind, g.Date, ReferenceSettings{});
        KindSlots slots = read.Slots;
        // The reference the record was built with. Entries are compared against it to decide
        // whether the outlook must be rebuilt.
        const RecordReference saved = ReferenceOfSlots(g.Kind, slots);
        // Other reference settings rebuild the outlook from them, as answering
        // Yes to the entry dialogs' reference questions does.
        std::optional<RecordReference> wanted;
        // All entries of one record must ask for the same reference. The first entry that differs
        // from an earlier one fails at its own path.
        for (const auto& [entry, target] : g.Entries) {
            const RecordReference r = WantedReference(g.Kind, entry, wanted.value_or(saved));
            if (wanted && !(r == *wanted)) {
                entry.Fail("the quantiles and reference years differ from those of another "
                           "entry of the same outlook date");
            }
            wanted = r;
        }
        // A different reference replaces the slots with fresh defaults built from it, dropping
        // what the record held. The entries below are then applied to those defaults. A range
        // error is reported at the group's first entry.
        if (wanted && !(*wanted == saved)) {
            OutlookDates dates;
            DateOfKind(dates, g.Kind) = g.Date;
            try {
                slots = BuildKindDefaults(g.Kind, dates, SettingsOf(g.Kind, *wanted));
            } catch (const ERangeError& e) {
                g.Entries.front().first.Fail(e.what());
            }
        }
        // Entries are applied in array order, so a later entry for the same outlook overrides the
        // members it names.
        for (const auto& [entry, target] : g.Entries) {
            if (g.Kind == K::Yrla1To3Month || g.Kind == K::Yrla6To10Day ||
                g.Kind == K::Yrla8To14Day) {
                ApplyTercile(entry, slots, target.Outlook);
            } else {
                ApplyEvent(entry, g.Kind, slots, g.Kind == K::Ec3Month ? target.Outlook : 1);
            }
        }
        // The record is written under the number the read returned for that date.
        WriteOutlookRecord(dir, area, g.Kind, read.RecordNumber, g.Date, slots);
    }
    return last;
}

// The positions of an area from its outlook set files at `dates` and its user statements.
ConstraintSet PositionsOf(const fs::path& dir, const std::string& area, const AgencyChoice& choice,
                          const OutlookDates& dates) {
    ConstraintSet positions;
    for (int k = 1; k <= kAgencyKindCount; ++k) {
        const OutlookKind kind = KindFromNumber(k);
        // Kinds without a record file, and kinds with no positions in the agency choice, add
        // nothing.
        if (!KindHasRecordFile(kind) || choice.PositionCount(kind) <= 0) {
            continue;
        }
        const OutlookRecordRead r =
            ReadOutlookRecord(dir, area, kind, DateOfKind(dates, kind), ReferenceSettings{});
        FillPositionsFromKind(positions, choice, kind, r.Slots);
    }
    // User statements are filled after every dated kind.
    const UserStatementsRead user = ReadUserStatements(dir, area, choice.UserPositionCount());
    FillPositionsFromKind(positions, choice, OutlookKind::UserStatements, user.Statements);
    return positions;
}

json DescribeStatement(const ProbStatement& s) {
    // A slot whose code is not a statement code is described as null.
    if (!IsStatementCode(s.Code)) {
        return nullptr;
    }
    json out = json::object();
    out["variable"] =
        VariableOf(s.Code) == StatementVariable::Temperature ? "temperature" : "precipitation";
    out["relation"] = RelationText(RelationOf(s.Code));
    out["in_use"] = InUse(s.Code);
    out["start"] = IsoDate(PeriodStart(s));
    out["end"] = IsoDate(PeriodEnd(s));
    out["quantiles"] = {ProbabilityValue(s.LowerQuantProb), ProbabilityValue(s.UpperQuantProb)};
    out["reference_years"] = {OffsetToYear(s.RefBeginOffset), OffsetToYear(s.RefEndOffset)};
    out["probability"] = ProbabilityValue(s.Probability);
    return out;
}

} // namespace tessaret
