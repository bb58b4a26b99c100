// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's settings file, OUTLOOKS.INI in the program directory:
// every key it reads on opening and writes as the user changes a setting
// (reference settings, display modes, dates, window and dialog sizes).
#include "foundation/errors.h"
#include "foundation/fixed_point.h"
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/outlook_dates_rules.h"

#include <algorithm>

namespace tessaret {

namespace {

// Section names in OUTLOOKS.INI: numbers and switches go under [main], window and dialog geometry
// under [locations].
constexpr const char* kMain = "main";
constexpr const char* kLocations = "locations";
// Prefix of the window keys: position "X" and "Y", and per display mode "W0".."W3" and "H0".."H3".
constexpr const char* kPlacePrefix = "MainWindowLoc";

// The pair of "DateDefault" keys of a kind (follow today, use the entered date).
struct DateKeys {
    // Key of the switch for following today's date; Entered names its opposite switch.
    const char* Today;
    const char* Entered;
    const char* Prefix; // "PrefClimateOutlook..." + "D"/"M"/"Y"
    // Fallback for the entered date when OUTLOOKS.INI holds no value for it.
    OutlookDate Default;
};

// Only the six dated kinds have keys; any other kind throws EBadCallIntErr.
DateKeys DateKeysOf(OutlookKind kind) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        return {"DateDefault5", "DateDefault6", "PrefClimateOutlookYRLA1n3mo", {1, 1, 1995}};
    case OutlookKind::OldYrla6To10Day:
        return {"DateDefault9", "DateDefaulta", "PrefClimateOutlookYRLA610Da", {1, 7, 1996}};
    case OutlookKind::Yrla6To10Day:
        return {"DateDefault3", "DateDefault4", "PrefClimateOutlookNewYRLA610Da", {1, 1, 1999}};
    case OutlookKind::Yrla8To14Day:
        return {"DateDefault7", "DateDefault8", "PrefClimateOutlookYRLA814Da", {1, 7, 1996}};
    case OutlookKind::Ec1Month:
        return {"DateDefaultb", "DateDefaultc", "PrefClimateOutlookEC1mo", {1, 1, 1996}};
    case OutlookKind::Ec3Month:
        return {"DateDefaultd", "DateDefaulte", "PrefClimateOutlookEC3mo", {1, 6, 1995}};
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
}

// These two kinds keep no day of their own: reading fixes the day at 1, and writing skips the "D"
// key.
bool MonthOnly(OutlookKind kind) {
    return kind == OutlookKind::Yrla1To3Month || kind == OutlookKind::Ec3Month;
}

// The submenus of the reference settings.
constexpr const char* kSub1 = "YRLA &1m && 3m Outlooks";
constexpr const char* kSub2 = "&old YRLA 6-10d Outlook";
constexpr const char* kSub3 = "YRLA &6-10d Outlook";
constexpr const char* kSub4 = "YRLA &8-14d Outlook";
constexpr const char* kSubEc = "&EC Outlooks";

} // namespace

// The table is built once, on first use. Below and Above hold indices into this same vector, so
// inserting or moving a row means renumbering them. For example, row 7 (low temperature) must stay
// between rows 6 and 8. Field returns a reference into a ReferenceSettings, so one row reads,
// edits and stores the same member.
const std::vector<ReferenceSettingDef>& ReferenceTable() {
    using R = ReferenceSettings&;
    static const std::vector<ReferenceSettingDef> table{
        // 0..3 kind 1
        {kSub1, "&Beginning Reference Year...", "RefPerBegYear", "YRLA 1-3mo. Ref. Per. Beg. Year?",
         true, true, -1, -1, [](R r) -> int& { return r.Monthly.Begin; }, "1961"},
        {kSub1, "&Ending Reference Year...", "RefPerEndYear", "YRLA 1-3mo. Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.Monthly.End; }, "1990"},
        {kSub1, "&Lower Ref. Quant. Prob....", "LowerQuantProb",
         "Reference Lower Quantile Probability?", false, false, -1, 3,
         [](R r) -> int& { return r.MonthlyLower; }, "333"},
        {kSub1, "&Upper Ref. Quant. Prob....", "UpperQuantProb",
         "Reference Upper Quantile Probability?", false, false, 2, -1,
         [](R r) -> int& { return r.MonthlyUpper; }, "667"},
        // 4..11 kind 2
        {kSub2, "&Beginning Reference Year...", "RefPerBegYear610",
         "YRLA 6-10d Ref. Per. Beg. Year?", true, true, -1, -1,
         [](R r) -> int& { return r.Old6To10.Begin; }, "1961"},
        {kSub2, "&Ending Reference Year...", "RefPerEndYear610", "YRLA 6-10d Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.Old6To10.End; }, "1990"},
        {kSub2, "&Very Low Temp. Quant. Prob....", "YRLA610QuantProb1",
         "YRLA 6-10d Ref. Very Low Temp. Quantile Prob.?", false, false, -1, 7,
         [](R r) -> int& { return r.Old6To10T[0]; }, "100"},
        {kSub2, "L&ow Temp. Quant. Prob....", "YRLA610QuantProb2",
         "YRLA 6-10d Ref. Low Temp. Quantile Prob.?", false, false, 6, 8,
         [](R r) -> int& { return r.Old6To10T[1]; }, "300"},
        {kSub2, "&Normal Temp. Quant. Prob....", "YRLA610QuantProb3",
         "YRLA 6-10d Ref. Normal Temp. Quantile Prob.?", false, false, 7, 9,
         [](R r) -> int& { return r.Old6To10T[2]; }, "700"},
        {kSub2, "&High Temp. Quant. Prob....", "YRLA610QuantProb4",
         "YRLA 6-10d Ref. High Temp. Quantile Prob.?", false, false, 8, -1,
         [](R r) -> int& { return r.Old6To10T[3]; }, "900"},
        {kSub2, "&Lower Prec. Quant. Prob....", "YRLA610QuantProb5",
         "YRLA 6-10d Ref. Lower Prec. Quantile Prob.?", false, false, -1, 11,
         [](R r) -> int& { return r.Old6To10PLower; }, "333"},
        {kSub2, "&Upper Prec. Quant. Prob....", "YRLA610QuantProb6",
         "YRLA 6-10d Ref. Upper Prec. Quantile Prob.?", false, false, 10, -1,
         [](R r) -> int& { return r.Old6To10PUpper; }, "667"},
        // 12..15 kind 3
        {kSub3, "&Beginning Reference Year...", "RefPerBegYearN610",
         "YRLA 6-10d Ref. Per. Beg. Year?", true, true, -1, -1,
         [](R r) -> int& { return r.New6To10.Begin; }, "1961"},
        {kSub3, "&Ending Reference Year...", "RefPerEndYearN610", "YRLA 6-10d Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.New6To10.End; }, "1990"},
        {kSub3, "&Lower Ref. Quant. Prob....", "LowerQuantProbN610",
         "YRLA 6-10d Ref. Low Quantile Prob.?", false, false, -1, 15,
         [](R r) -> int& { return r.New6To10Lower; }, "333"},
        {kSub3, "&Upper Ref. Quant. Prob....", "UpperQuantProbN610",
         "YRLA 6-10d Ref. Upper Quantile Prob.?", false, false, 14, -1,
         [](R r) -> int& { return r.New6To10Upper; }, "667"},
        // 16..19 kind 4
        {kSub4, "&Beginning Reference Year...", "RefPerBegYear814",
         "YRLA 8-14d Ref. Per. Beg. Year?", true, true, -1, -1,
         [](R r) -> int& { return r.Day8To14.Begin; }, "1961"},
        {kSub4, "&Ending Reference Year...", "RefPerEndYear814", "YRLA 8-14d Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.Day8To14.End; }, "1990"},
        {kSub4, "&Lower Ref. Quant. Prob....", "LowerQuantProb814",
         "YRLA 8-14d Ref. Low Quantile Prob.?", false, false, -1, 19,
         [](R r) -> int& { return r.Day8To14Lower; }, "333"},
        {kSub4, "&Upper Ref. Quant. Prob....", "UpperQuantProb814",
         "YRLA 8-14d Ref. Upper Quantile Prob.?", false, false, 18, -1,
         [](R r) -> int& { return r.Day8To14Upper; }, "667"},
        // 20..25 kinds 7 and 8
        {kSubEc, "&Beg. Ref. Year Temp. ...", "RefPerBegYearECt", "EC Temp. Ref. Per. Beg. Year?",
         true, true, -1, -1, [](R r) -> int& { return r.EcTemperature.Begin; }, "1963"},
        {kSubEc, "&End. Ref. Year Temp. ...", "RefPerEndYearECt", "EC Temp. Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.EcTemperature.End; }, "1993"},
        {kSubEc, "Beg. Ref. Year &Prec. ...", "RefPerBegYearECp", "EC Prec. Ref. Per. Beg. Year?",
         true, true, -1, -1, [](R r) -> int& { return r.EcPrecipitation.Begin; }, "1961"},
        {kSubEc, "End. Ref. Year P&rec. ...", "RefPerEndYearECp", "EC Prec. Ref. Per. End. Year?",
         true, false, -1, -1, [](R r) -> int& { return r.EcPrecipitation.End; }, "1990"},
        {kSubEc, "&Lower Ref. Quant. Prob....", "EnvCanQuantProb1",
         "EC 1m && 3m Ref. Low Quantile Prob.?", false, false, -1, 25,
         [](R r) -> int& { return r.EcLower; }, "333"},
        {kSubEc, "&Normal Ref. Quant. Prob....", "EnvCanQuantProb2",
         "EC 1m && 3m Ref. Normal Quantile Prob.?", false, false, 24, -1,
         [](R r) -> int& { return r.EcUpper; }, "667"},
    };
    return table;
}

int TOutlooksModule::ReferenceSettingCount() {
    return static_cast<int>(ReferenceTable().size());
}

// TProfile keeps Section and Entry as state between calls, so each helper sets both before it
// writes.
void StoreSetting(TProfile& profile, const std::string& key, std::int32_t value) {
    profile.Section = kMain;
    profile.Entry = key;
    profile.SetValue(value);
}

void StoreSwitch(TProfile& profile, const std::string& key, bool on) {
    profile.Section = kMain;
    profile.Entry = key;
    profile.SetState(on);
}

// The key gets "W" and "H" appended, e.g. "PriorityPickBoxDlgLoc" becomes "PriorityPickBoxDlgLocW"
// and "PriorityPickBoxDlgLocH", the names ReadSettings reads.
void StoreDialogSize(TProfile& profile, const std::string& key, const TOutlooksModule::Size& size) {
    profile.Section = kLocations;
    profile.Entry = key + "W";
    profile.SetValue(size.Width);
    profile.Entry = key + "H";
    profile.SetValue(size.Height);
}

// ---- Reading ------------------------------------------------------------------

void TOutlooksModule::ReadSettings() {
    // Each read sets Section, Entry and DefaultText again, because profile_ is shared and an
    // earlier read would otherwise leave its fallback behind.
    const auto value = [&](const std::string& key, const char* defaultText) {
        profile_.Section = kMain;
        profile_.Entry = key;
        profile_.DefaultText = defaultText;
        return profile_.Value();
    };
    const auto state = [&](const std::string& key, const char* defaultText) {
        profile_.Section = kMain;
        profile_.Entry = key;
        profile_.DefaultText = defaultText;
        return profile_.State();
    };
    // Out-of-range stored values are pulled to the nearest bound: a stored 5 becomes 3, a stored
    // -1 becomes 0.
    displayMode_ = std::clamp(value("DisplayMode", "2"), 0, 3);
    // Only modes 2 and 3 have a column count. It is clamped to 3..7, the same range
    // NextColumnCount cycles through.
    columns_[2] = std::clamp(value("DisplayModeColumns2", "4"), 3, 7);
    columns_[3] = std::clamp(value("DisplayModeColumns3", "3"), 3, 7);
    // Reference settings are read without range checks; the year and neighbour limits apply only
    // when the user changes one.
    for (const ReferenceSettingDef& def : ReferenceTable()) {
        def.Field(references_) = value(def.Key, def.Default);
    }
    // Clamped to 1..99, the range ChangeMinimumPeriod accepts.
    minUserPeriod_ = std::clamp(value("MinPerAllowForUserEvent", "2"), 1, 99);
    priorityEquations_ = state("PriorityBoxEqnDsply", "True");
    yrla610Equations_ = state("YRLA610PckDlgEqnDsply", "True");
    ecEquations_ = state("EC1n3PckDlgEqnDsply", "True");
    useDefaults_ = state("UseDefaultPriorities", "False");
    for (OutlookKind kind : kDatedKinds) {
        const DateKeys keys = DateKeysOf(kind);
        KindState& k = State(kind);
        k.FollowToday = state(keys.Today, "True");
        (void)state(keys.Entered, "False");
        const std::string prefix = keys.Prefix;
        k.Entered.Day =
            MonthOnly(kind) ? 1 : value(prefix + "D", std::to_string(keys.Default.Day).c_str());
        k.Entered.Month = value(prefix + "M", std::to_string(keys.Default.Month).c_str());
        k.Entered.Year = value(prefix + "Y", std::to_string(keys.Default.Year).c_str());
        // Today's date for each kind is derived from the system date by the kind's date rule, not
        // read from the file.
        k.Today = DateRuleOf(kind, systemDate_).Today;
    }
    const auto size = [&](const std::string& w, const std::string& h, Size defaults) {
        profile_.Section = kLocations;
        profile_.Entry = std::string(kPlacePrefix) + w;
        profile_.DefaultText = std::to_string(defaults.Width);
        Size s;
        s.Width = profile_.Value();
        profile_.Entry = std::string(kPlacePrefix) + h;
        profile_.DefaultText = std::to_string(defaults.Height);
        s.Height = profile_.Value();
        return s;
    };
    profile_.Section = kLocations;
    profile_.Entry = std::string(kPlacePrefix) + "X";
    // Y is read with the same "-10000" fallback as X, because DefaultText is not changed between
    // the two reads.
    profile_.DefaultText = "-10000";
    place_.X = profile_.Value();
    profile_.Entry = std::string(kPlacePrefix) + "Y";
    place_.Y = profile_.Value();
    // Every mode defaults to a width of 461; only mode 0 uses DefaultCompactHeight as its height.
    sizes_[0] = size("W0", "H0", {461, DefaultCompactHeight});
    sizes_[1] = size("W1", "H1", {461, 238});
    sizes_[2] = size("W2", "H2", {461, 430});
    sizes_[3] = size("W3", "H3", {461, 430});
    // Both priority dialogs fall back to 600 by 400.
    const auto dialogSize = [&](const char* key) {
        profile_.Section = kLocations;
        profile_.Entry = std::string(key) + "W";
        profile_.DefaultText = "600";
        Size s;
        s.Width = profile_.Value();
        profile_.Entry = std::string(key) + "H";
        profile_.DefaultText = "400";
        s.Height = profile_.Value();
        return s;
    };
    prioritySize_ = dialogSize("PriorityPickBoxDlgLoc");
    // The agency dialog's keys differ from the priority dialog's only by a leading "s".
    agencySize_ = dialogSize("sPriorityPickBoxDlgLoc");
}

// ---- Writing ------------------------------------------------------------------

void TOutlooksModule::WriteDateDefaults(OutlookKind kind) {
    // Both switches are written as opposites, so exactly one of each pair is on.
    const DateKeys keys = DateKeysOf(kind);
    const bool today = State(kind).FollowToday;
    StoreSwitch(profile_, keys.Today, today);
    StoreSwitch(profile_, keys.Entered, !today);
}

void TOutlooksModule::WriteEnteredDate(OutlookKind kind) {
    const DateKeys keys = DateKeysOf(kind);
    const OutlookDate& d = State(kind).Entered;
    const std::string prefix = keys.Prefix;
    // Month-only kinds have no day key to write.
    if (!MonthOnly(kind)) {
        StoreSetting(profile_, prefix + "D", d.Day);
    }
    StoreSetting(profile_, prefix + "M", d.Month);
    StoreSetting(profile_, prefix + "Y", d.Year);
}

// ---- Changing -----------------------------------------------------------------

void TOutlooksModule::ChangeReferenceSetting(int index) {
    // An index outside the table throws EBadCallIntErr.
    const auto& table = ReferenceTable();
    if (index < 0 || index >= static_cast<int>(table.size())) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    const ReferenceSettingDef& def = table[static_cast<std::size_t>(index)];
    int& field = def.Field(references_);
    bool ok = false;
    int value = field;
    if (def.Year) {
        // Years pass through a 16-bit dialog. A beginning year must lie in 1961..1981, an ending
        // year in 1990..2010. The returned year is checked against these bounds again before it is
        // used.
        std::int16_t year = static_cast<std::int16_t>(field);
        const std::int16_t low = def.Begin ? 1961 : 1990;
        const std::int16_t high = def.Begin ? 1981 : 2010;
        ok = dialogs_.SelectInteger16(kRefYearDialogKey, "Enter Year", def.Prompt, 5, high, low,
                                      year, "Year");
        ok = ok && year >= low && year <= high;
        value = year;
    } else {
        // The bounds come from the neighbours' current values. For example, the old 6-10 day
        // low-temperature row with neighbours 100 and 700 accepts 101..699. With no neighbour, the
        // bounds are 1 below and Scale() - 1 above.
        const std::int32_t low =
            def.Below < 0 ? 1 : table[static_cast<std::size_t>(def.Below)].Field(references_) + 1;
        const std::int32_t high =
            def.Above < 0 ? Scale() - 1
                          : table[static_cast<std::size_t>(def.Above)].Field(references_) - 1;
        std::int32_t p = field;
        ok = dialogs_.SelectProbability(kRefProbDialogKey, "Enter Probability", def.Prompt, high,
                                        low, p);
        // A neighbour is never reached: the value stays strictly between them.
        ok = ok && p >= low && p <= high;
        value = p;
    }
    // A cancel, an out-of-range answer or an unchanged value leaves both the field and the file
    // untouched.
    if (!ok || value == field) {
        return;
    }
    field = value;
    StoreSetting(profile_, def.Key, value);
}

void TOutlooksModule::ChangeMinimumPeriod() {
    // The answer must lie in 1..99 and differ from the current value before anything is stored.
    std::int16_t years = static_cast<std::int16_t>(minUserPeriod_);
    if (!dialogs_.SelectInteger16(kMinPeriodDialogKey, "Enter A Number",
                                  "Minimum Period for User-Defined Event?", 10, 99, 1, years,
                                  "Years") ||
        years < 1 || years > 99 || years == minUserPeriod_) {
        return;
    }
    minUserPeriod_ = years;
    StoreSetting(profile_, "MinPerAllowForUserEvent", years);
}

void TOutlooksModule::NextDisplayMode() {
    // Cycles 0, 1, 2, 3 and back to 0, the range ReadSettings clamps to.
    displayMode_ = (displayMode_ + 1) % 4;
    StoreSetting(profile_, "DisplayMode", displayMode_);
}

void TOutlooksModule::NextColumnCount(int mode) {
    if (mode != 2 && mode != 3) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    int& c = columns_[static_cast<std::size_t>(mode)];
    // Steps 3 through 7 and wraps back to 3; any value of 7 or more wraps.
    c = c >= 7 ? 3 : c + 1;
    StoreSetting(profile_, "DisplayModeColumns" + std::to_string(mode), c);
}

// displayMode_ indexes sizes_ directly; ReadSettings and NextDisplayMode keep it within 0..3.
TOutlooksModule::Size TOutlooksModule::ModeSize() const {
    return sizes_[static_cast<std::size_t>(displayMode_)];
}

// Only a dimension that changed is stored, under the current mode's key: mode 2's width goes to
// "MainWindowLocW2", the key ReadSettings reads.
void TOutlooksModule::WindowResized(int width, int height) {
    Size& s = sizes_[static_cast<std::size_t>(displayMode_)];
    profile_.Section = kLocations;
    if (width != s.Width) {
        s.Width = width;
        profile_.Entry = std::string(kPlacePrefix) + "W" + std::to_string(displayMode_);
        profile_.SetValue(width);
    }
    if (height != s.Height) {
        s.Height = height;
        profile_.Entry = std::string(kPlacePrefix) + "H" + std::to_string(displayMode_);
        profile_.SetValue(height);
    }
}

// As with the size, only a coordinate that changed is stored.
void TOutlooksModule::WindowMoved(int x, int y) {
    profile_.Section = kLocations;
    if (x != place_.X) {
        place_.X = x;
        profile_.Entry = std::string(kPlacePrefix) + "X";
        profile_.SetValue(x);
    }
    if (y != place_.Y) {
        place_.Y = y;
        profile_.Entry = std::string(kPlacePrefix) + "Y";
        profile_.SetValue(y);
    }
}

} // namespace tessaret
