// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/outlooks/outlooks_module.h"

#include "constraints/area_info_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"
#include "foundation/version.h"
#include "outlooks/agency_files.h"
#include "outlooks/old_outlook_files.h"
#include "outlooks/outlook_areas.h"
#include "outlooks/outlook_dates_rules.h"
#include "outlooks/outlook_files.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace tessaret {

namespace {

constexpr const char* kMain = "main";
constexpr const char* kLocations = "locations";
constexpr const char* kPlacePrefix = "MainWindowLoc";

constexpr std::array<OutlookKind, 6> kDatedKinds{
    OutlookKind::Yrla1To3Month, OutlookKind::OldYrla6To10Day, OutlookKind::Yrla6To10Day,
    OutlookKind::Yrla8To14Day,  OutlookKind::Ec1Month,        OutlookKind::Ec3Month};

std::string WithValue(const std::string& base, const std::string& value) {
    return base + "\t(" + value + ")";
}

// The pair of "DateDefault" keys of a kind (follow today, use the entered date).
struct DateKeys {
    const char* Today;
    const char* Entered;
    const char* Prefix; // "PrefClimateOutlook..." + "D"/"M"/"Y"
    OutlookDate Default;
};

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

bool MonthOnly(OutlookKind kind) {
    return kind == OutlookKind::Yrla1To3Month || kind == OutlookKind::Ec3Month;
}

// One setting under "&Reference Settings": a reference year or a quantile
// probability, with the neighbours it must stay strictly between.
struct ReferenceSettingDef {
    const char* Submenu;
    const char* Caption;
    const char* Key;
    const char* Prompt;
    bool Year;
    bool Begin; // years: a beginning year (1961..1981), else an ending one (1990..2010)
    int Below;  // probabilities: index of the setting below (-1: none, lower limit 1)
    int Above;  // index of the setting above (-1: none, upper limit Scale - 1)
    int& (*Field)(ReferenceSettings&);
    const char* Default;
};

constexpr const char* kSub1 = "YRLA &1m && 3m Outlooks";
constexpr const char* kSub2 = "&old YRLA 6-10d Outlook";
constexpr const char* kSub3 = "YRLA &6-10d Outlook";
constexpr const char* kSub4 = "YRLA &8-14d Outlook";
constexpr const char* kSubEc = "&EC Outlooks";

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

std::string ProbabilityText(std::int32_t value) {
    return FixedToStr(value, Digits(), Digits() + 2);
}

const char* OutlooksSubmenuOf(OutlookKind kind) {
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        return "YRLA &1m && 3m Outlooks";
    case OutlookKind::Yrla8To14Day:
        return "YRLA &8-14d Outlook";
    case OutlookKind::Yrla6To10Day:
        return "YRLA &6-10d Outlook";
    case OutlookKind::OldYrla6To10Day:
        return "&old YRLA 6-10d Outlook";
    case OutlookKind::Ec1Month:
        return "EC 1&m Outlook";
    default:
        return "EC &3m Outlooks";
    }
}

// Busy from construction to destruction (when the window listens).
class BusyScope {
public:
    explicit BusyScope(const std::function<void(bool)>& busy) : busy_(busy) {
        if (busy_) {
            busy_(true);
        }
    }
    ~BusyScope() {
        if (busy_) {
            busy_(false);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const std::function<void(bool)>& busy_;
};

} // namespace

int TOutlooksModule::ReferenceSettingCount() {
    return static_cast<int>(ReferenceTable().size());
}

TOutlooksModule::TOutlooksModule(std::filesystem::path programDir, std::filesystem::path studyDir,
                                 OutlookDate systemDate, IMessageBox& messages,
                                 IChoiceDialogs& dialogs, IOutlooksDialogs& entries)
    : programDir_(std::move(programDir)), studyDir_(std::move(studyDir)), systemDate_(systemDate),
      messages_(messages), dialogs_(dialogs), entries_(entries) {
    profile_.FileName = TProfile::PathIn(programDir_.string(), kIniFileName);
    priorities_ = BuiltInPriorities();
    defaults_ = priorities_;
    written_ = priorities_;
}

TOutlooksModule::KindState& TOutlooksModule::State(OutlookKind kind) {
    return kinds_[static_cast<std::size_t>(KindNumber(kind))];
}
const TOutlooksModule::KindState& TOutlooksModule::State(OutlookKind kind) const {
    return kinds_[static_cast<std::size_t>(KindNumber(kind))];
}
const KindSlots& TOutlooksModule::Slots(OutlookKind kind) const {
    return State(kind).Slots;
}
const OutlookDate& TOutlooksModule::TodayDate(OutlookKind kind) const {
    return State(kind).Today;
}
bool TOutlooksModule::FollowsToday(OutlookKind kind) const {
    return State(kind).FollowToday;
}

void TOutlooksModule::SetStatus(char kind, std::string text) {
    statusKind_ = kind;
    status_ = std::move(text);
}

void TOutlooksModule::ShowProblem(const std::string& problem) {
    if (!problem.empty()) {
        messages_.Show(kErrorDialogKey, "File Error", problem, Symbol::Exclamation, Buttons::OK);
    }
}

// ---- Opening ----------------------------------------------------------------

void TOutlooksModule::ReadSettings() {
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
    displayMode_ = std::clamp(value("DisplayMode", "2"), 0, 3);
    columns_[2] = std::clamp(value("DisplayModeColumns2", "4"), 3, 7);
    columns_[3] = std::clamp(value("DisplayModeColumns3", "3"), 3, 7);
    for (const ReferenceSettingDef& def : ReferenceTable()) {
        def.Field(references_) = value(def.Key, def.Default);
    }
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
    profile_.DefaultText = "-10000";
    place_.X = profile_.Value();
    profile_.Entry = std::string(kPlacePrefix) + "Y";
    place_.Y = profile_.Value();
    sizes_[0] = size("W0", "H0", {461, DefaultCompactHeight});
    sizes_[1] = size("W1", "H1", {461, 238});
    sizes_[2] = size("W2", "H2", {461, 430});
    sizes_[3] = size("W3", "H3", {461, 430});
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
    agencySize_ = dialogSize("sPriorityPickBoxDlgLoc");
}

void TOutlooksModule::Open() {
    const AgencyChoiceRead read = ReadAgencyChoice(studyDir_);
    choice_ = read.Choice;
    ShowProblem(read.Problem);
    area_ = ReadCurrentArea(studyDir_).value_or("");
    ReadSettings();
    defaults_ = ReadDefaultPriorities(studyDir_);
    for (OutlookKind kind : kDatedKinds) {
        const KindState& k = State(kind);
        DateOfKind(dates_, kind) = k.FollowToday ? k.Today : k.Entered;
    }
    if (area_.empty()) {
        SetStatus('x', kStatusNoArea);
        unsaved_ = false;
        saveEnabled_ = false;
        return;
    }
    LoadArea();
}

std::string TOutlooksModule::Caption() const {
    return "Climatic Outlooks Settings Module - [" + ShownPath(studyDir_) + "]";
}

// ---- Area switching -------------------------------------------------------

void TOutlooksModule::SelectArea() {
    std::vector<std::string> names = KnownOutlookAreas(studyDir_);
    int initial = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == area_) {
            initial = static_cast<int>(i) + 1;
        }
    }
    const int chosen =
        dialogs_.PickOne(kAreaDialogKey, "Pick An Application", initial, false, names, 3);
    if (chosen < 1 || chosen > static_cast<int>(names.size())) {
        if (area_.empty()) {
            SetStatus('x', kStatusNoArea);
            unsaved_ = false;
            saveEnabled_ = false;
        }
        return;
    }
    const std::string area = names[static_cast<std::size_t>(chosen) - 1];
    if (area != area_ && unsaved_ && !area_.empty()) {
        if (messages_.Show(kQuestionDialogKey, "Exit without saving?",
                           "Do you want to quit old application without saving new information "
                           "entries?",
                           Symbol::Question, Buttons::YesNo) != Result::Yes) {
            return;
        }
        PutBackAreaFiles();
    }
    try {
        WriteCurrentArea(studyDir_, area);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
    area_ = area;
    LoadArea();
}

void TOutlooksModule::LoadArea() {
    const BusyScope busy(Busy);
    std::string problem;
    const std::optional<AreaInfo> info = ReadAreaInfoFile(studyDir_, area_, &problem);
    ShowProblem(problem);
    if (info) {
        dates_ = info->Dates;
        try {
            WritePriorityFile(studyDir_, PriorityFileName(area_), info->Priorities);
        } catch (const std::exception& e) {
            ShowProblem(e.what());
        }
        for (OutlookKind kind : kDatedKinds) {
            KindState& k = State(kind);
            k.FollowToday = DateOfKind(dates_, kind) == k.Today;
        }
    } else {
        for (OutlookKind kind : kDatedKinds) {
            const KindState& k = State(kind);
            DateOfKind(dates_, kind) = k.FollowToday ? k.Today : k.Entered;
        }
    }
    ReloadAll();
    ReloadPriorities();
    RenormalisePriorities(
        priorities_,
        [&] {
            PositionFlags f;
            for (int p = 1; p <= kPositionCount; ++p) {
                f[static_cast<std::size_t>(p)] =
                    InUse(constraints_[static_cast<std::size_t>(p)].Code);
            }
            return f;
        }(),
        useDefaults_, defaults_);
    WritePrioritiesIfChanged();
    accepted_ = constraints_;
    unsaved_ = !info.has_value();
    saveEnabled_ = unsaved_;
    SetStatus('o', kStatusAreaLoaded);
    KeepAreaFiles();
}

// The files an entry writes: the record files of the agency kinds, the user
// statements and the priorities.
void TOutlooksModule::KeepAreaFiles() {
    kept_.clear();
    for (OutlookKind kind : kDatedKinds) {
        KeepAreaFile(OutlookFileName(kind, area_));
    }
    KeepAreaFile(OutlookFileName(OutlookKind::UserStatements, area_));
    KeepAreaFile(PriorityFileName(area_));
}

void TOutlooksModule::KeepAreaFile(const std::string& name) {
    std::erase_if(kept_, [&](const KeptFile& k) { return k.Name == name; });
    try {
        kept_.push_back({name, ReadWholeFile(StudyFile(studyDir_, name))});
    } catch (const std::exception&) {
        // A file that cannot be read is not ours to put back.
    }
}

// Discarding the entries: every kept file that changed since goes back to
// its kept bytes, and a file that did not exist then is removed again, so
// that the set files agree with "CLIMOTLK." + area once more.
void TOutlooksModule::PutBackAreaFiles() {
    std::string problems;
    for (const KeptFile& k : kept_) {
        const fs::path path = StudyFile(studyDir_, k.Name);
        bool same = false;
        try {
            same = ReadWholeFile(path) == k.Bytes;
        } catch (const std::exception&) {
            // Unreadable now: replaced below.
        }
        if (same) {
            continue;
        }
        std::string problem;
        if (k.Bytes ? !WriteFileAtomically(path, *k.Bytes, &problem)
                    : !DeleteStudyFile(studyDir_, k.Name)) {
            problems += fmt::format("{}{} could not be restored: {}", problems.empty() ? "" : "\r",
                                    path.string(), problem.empty() ? "cannot delete" : problem);
        }
    }
    kept_.clear();
    ShowProblem(problems);
}

void TOutlooksModule::ReloadKind(OutlookKind kind) {
    KindState& k = State(kind);
    if (kind == OutlookKind::UserStatements) {
        const UserStatementsRead read =
            ReadUserStatements(studyDir_, area_, choice_.UserPositionCount());
        ShowProblem(read.Problem);
        k.Slots = read.Statements;
    } else {
        const OutlookRecordRead read =
            ReadOutlookRecord(studyDir_, area_, kind, DateOfKind(dates_, kind), references_);
        ShowProblem(read.Problem);
        k.Slots = read.Slots;
        k.RecordNumber = read.RecordNumber;
    }
    if (KindCanOccupyPositions(kind)) {
        FillPositionsFromKind(constraints_, choice_, kind, k.Slots);
    }
}

void TOutlooksModule::ReloadAll() {
    constraints_ = ConstraintSet{};
    for (OutlookKind kind : kDatedKinds) {
        ReloadKind(kind);
    }
    ReloadKind(OutlookKind::UserStatements);
}

void TOutlooksModule::ReloadPriorities() {
    priorities_ = PrioritiesOfArea(studyDir_, area_, useDefaults_, defaults_);
    written_ = priorities_;
}

// ---- Refresh ----------------------------------------------------------------

namespace {
PositionFlags InUseFlags(const ConstraintSet& constraints) {
    PositionFlags f;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        f[p] = InUse(constraints[p].Code);
    }
    return f;
}
} // namespace

bool TOutlooksModule::OpenPriorityDialog(PositionPriorities& priorities,
                                         const PositionFlags& changed, bool defaultMode) {
    bool equations = priorityEquations_;
    Size size = prioritySize_;
    const bool accepted = entries_.Priorities(constraints_, choice_, priorities, changed,
                                              defaultMode, equations, size.Width, size.Height);
    if (equations != priorityEquations_) {
        priorityEquations_ = equations;
        profile_.Section = kMain;
        profile_.Entry = "PriorityBoxEqnDsply";
        profile_.SetState(equations);
    }
    if (size.Width != prioritySize_.Width || size.Height != prioritySize_.Height) {
        prioritySize_ = size;
        profile_.Section = kLocations;
        profile_.Entry = "PriorityPickBoxDlgLocW";
        profile_.SetValue(size.Width);
        profile_.Entry = "PriorityPickBoxDlgLocH";
        profile_.SetValue(size.Height);
    }
    return accepted;
}

void TOutlooksModule::WritePrioritiesIfChanged() {
    if (area_.empty() || priorities_ == written_) {
        return;
    }
    try {
        WritePriorityFile(studyDir_, PriorityFileName(area_), priorities_);
        written_ = priorities_;
    } catch (const std::exception& e) {
        ShowProblem(e.what());
    }
}

void TOutlooksModule::Refresh(const ConstraintSet& before) {
    RenormalisePriorities(priorities_, InUseFlags(constraints_), useDefaults_, defaults_);
    PositionFlags changed;
    bool any = false;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        changed[p] = !(constraints_[p] == before[p]);
        any = any || changed[p];
    }
    if (any) {
        PositionPriorities edited = priorities_;
        if (OpenPriorityDialog(edited, changed)) {
            priorities_ = edited;
            // The dialog reorders; the ranks stay those of the statements in use.
            RenormalisePriorities(priorities_, InUseFlags(constraints_), false, defaults_);
        }
        accepted_ = constraints_;
    }
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::Recount() {
    unsaved_ = PositionsTakingPart(priorities_) > 0;
    saveEnabled_ = unsaved_;
    SetStatus('o', unsaved_ ? kStatusCanSave : kStatusNeedsInformation);
}

int TOutlooksModule::PositionsInUse() const {
    // Without an area the built-in priorities rank positions that hold nothing.
    return area_.empty() ? 0 : PositionsTakingPart(priorities_);
}

// ---- Dates --------------------------------------------------------------------

void TOutlooksModule::WriteDateDefaults(OutlookKind kind) {
    const DateKeys keys = DateKeysOf(kind);
    const bool today = State(kind).FollowToday;
    profile_.Section = kMain;
    profile_.Entry = keys.Today;
    profile_.SetState(today);
    profile_.Entry = keys.Entered;
    profile_.SetState(!today);
}

void TOutlooksModule::WriteEnteredDate(OutlookKind kind) {
    const DateKeys keys = DateKeysOf(kind);
    const OutlookDate& d = State(kind).Entered;
    const std::string prefix = keys.Prefix;
    profile_.Section = kMain;
    if (!MonthOnly(kind)) {
        profile_.Entry = prefix + "D";
        profile_.SetValue(d.Day);
    }
    profile_.Entry = prefix + "M";
    profile_.SetValue(d.Month);
    profile_.Entry = prefix + "Y";
    profile_.SetValue(d.Year);
}

void TOutlooksModule::TakeDate(OutlookKind kind, const OutlookDate& date) {
    DateOfKind(dates_, kind) = date;
    if (area_.empty()) {
        return; // the outlooks are read when an area is chosen
    }
    const ConstraintSet before = constraints_;
    ReloadKind(kind);
    ReloadPriorities();
    Refresh(before);
}

void TOutlooksModule::DateToday(OutlookKind kind) {
    KindState& k = State(kind);
    if (k.FollowToday) {
        return;
    }
    k.FollowToday = true;
    WriteDateDefaults(kind);
    k.Entered = k.Today;
    WriteEnteredDate(kind);
    if (!(DateOfKind(dates_, kind) == k.Today)) {
        TakeDate(kind, k.Today);
    }
}

void TOutlooksModule::EnterDate(OutlookKind kind) {
    const OutlookDateRule rule = DateRuleOf(kind, systemDate_);
    OutlookDate date = DateOfKind(dates_, kind);
    bool ok = false;
    if (rule.Dialog.MonthAndYear) {
        ok = dialogs_.SelectMonthYear(kDateDialogKey, rule.Dialog.Caption, rule.Dialog.Prompt,
                                      rule.Dialog.Quarter, rule.Earliest.Month, rule.Earliest.Year,
                                      rule.Latest.Month, rule.Latest.Year, date.Month, date.Year);
        date.Day = 1;
    } else {
        ok = dialogs_.SelectDate(kDateDialogKey, rule.Dialog.Caption, rule.Dialog.Prompt,
                                 rule.Dialog.HalfMonth, DateOf(rule.Latest), DateOf(rule.Earliest),
                                 date.Year, date.Month, date.Day);
    }
    if (!ok || !DateWithinLimits(kind, rule, date) || date == DateOfKind(dates_, kind)) {
        return;
    }
    KindState& k = State(kind);
    k.Entered = date;
    WriteEnteredDate(kind);
    k.FollowToday = false;
    WriteDateDefaults(kind);
    TakeDate(kind, date);
}

void TOutlooksModule::SelectExisting(OutlookKind kind) {
    const std::vector<ExistingOutlook> existing =
        ListExistingOutlooks(studyDir_, area_, KindNumber(kind));
    if (existing.empty()) {
        messages_.Show(kInformationDialogKey, kNoExistingOutlooksTitle,
                       NoExistingOutlooksText(kind, area_), Symbol::Information, Buttons::OK);
        return;
    }
    std::vector<std::string> names;
    int initial = 0;
    for (const ExistingOutlook& e : existing) {
        names.push_back(e.Display);
        if (e.Date == DateOfKind(dates_, kind)) {
            initial = static_cast<int>(names.size());
        }
    }
    TPickAnOutlookModel pick(std::move(names), initial);
    if (!entries_.PickAnOutlook(pick) || !pick.Ok()) {
        return;
    }
    const int chosen = pick.Choice();
    const OutlookDate date = existing[static_cast<std::size_t>(chosen) - 1].Date;
    if (date == DateOfKind(dates_, kind)) {
        return;
    }
    KindState& k = State(kind);
    k.Entered = date;
    WriteEnteredDate(kind);
    k.FollowToday = false;
    WriteDateDefaults(kind);
    TakeDate(kind, date);
}

// ---- Entries ------------------------------------------------------------------

void TOutlooksModule::EnterOutlooks(OutlookKind kind, EntryMode mode) {
    KindState& k = State(kind);
    KindSlots slots = k.Slots;
    const OutlookDate& date = DateOfKind(dates_, kind);
    const ReferenceSettings& r = references_;
    bool accepted = false;
    switch (kind) {
    case OutlookKind::Yrla1To3Month:
        accepted =
            entries_.MonthlyOutlooks(slots, mode, r.MonthlyLower, r.MonthlyUpper, r.Monthly, date);
        break;
    case OutlookKind::Yrla6To10Day:
        accepted = entries_.DayOutlook(slots, EntryMode::FourProbabilities, 610, r.New6To10Lower,
                                       r.New6To10Upper, r.New6To10, date);
        break;
    case OutlookKind::Yrla8To14Day:
        accepted = entries_.DayOutlook(slots, mode, 814, r.Day8To14Lower, r.Day8To14Upper,
                                       r.Day8To14, date);
        break;
    case OutlookKind::OldYrla6To10Day:
    case OutlookKind::Ec1Month:
    case OutlookKind::Ec3Month: {
        const EventDialog dialog = kind == OutlookKind::OldYrla6To10Day ? EventDialog::Old6To10Day
                                   : kind == OutlookKind::Ec1Month      ? EventDialog::Ec1Month
                                                                        : EventDialog::Ec3Month;
        bool& flag = dialog == EventDialog::Old6To10Day ? yrla610Equations_ : ecEquations_;
        bool equations = flag;
        accepted = entries_.MostProbableEvent(dialog, slots, date, r, equations);
        if (equations != flag) {
            flag = equations;
            profile_.Section = kMain;
            profile_.Entry = dialog == EventDialog::Old6To10Day ? "YRLA610PckDlgEqnDsply"
                                                                : "EC1n3PckDlgEqnDsply";
            profile_.SetState(equations);
        }
        break;
    }
    default:
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    if (!accepted || slots == k.Slots) {
        return;
    }
    try {
        WriteOutlookRecord(studyDir_, area_, kind, k.RecordNumber, date, slots);
    } catch (const std::exception& e) {
        // Nothing was stored: the module keeps what it had.
        ShowProblem(e.what());
        return;
    }
    k.Slots = slots;
    const ConstraintSet before = accepted_;
    FillPositionsFromKind(constraints_, choice_, kind, k.Slots);
    Refresh(before);
}

void TOutlooksModule::EnterUserStatements() {
    KindState& k = State(OutlookKind::UserStatements);
    KindSlots statements = k.Slots;
    const int count = choice_.UserPositionCount();
    if (!entries_.UserStatements(statements, count, minUserPeriod_) || statements == k.Slots) {
        return;
    }
    try {
        WriteUserStatements(studyDir_, area_, statements, count);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    k.Slots = statements;
    const ConstraintSet before = accepted_;
    FillPositionsFromKind(constraints_, choice_, OutlookKind::UserStatements, k.Slots);
    Refresh(before);
}

void TOutlooksModule::Prioritize() {
    PositionPriorities edited = priorities_;
    if (!OpenPriorityDialog(edited, PositionFlags{})) {
        return;
    }
    RenormalisePriorities(edited, InUseFlags(constraints_), false, defaults_);
    if (edited == priorities_) {
        return; // accepted as it was: nothing new to save
    }
    priorities_ = edited;
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::ToggleUseDefaults() {
    useDefaults_ = !useDefaults_;
    profile_.Section = kMain;
    profile_.Entry = "UseDefaultPriorities";
    profile_.SetState(useDefaults_);
    if (!useDefaults_ || area_.empty()) {
        return;
    }
    const PositionPriorities old = priorities_;
    RenormalisePriorities(priorities_, InUseFlags(constraints_), true, defaults_);
    PositionFlags changed;
    for (std::size_t p = 1; p <= kPositionCount; ++p) {
        changed[p] = priorities_[p] != old[p];
    }
    PositionPriorities edited = priorities_;
    if (OpenPriorityDialog(edited, changed)) {
        priorities_ = edited;
        RenormalisePriorities(priorities_, InUseFlags(constraints_), false, defaults_);
    }
    WritePrioritiesIfChanged();
    Recount();
}

void TOutlooksModule::SetDefaultPriorities(bool reset) {
    PositionPriorities edited = reset ? BuiltInPriorities() : defaults_;
    if (!OpenPriorityDialog(edited, PositionFlags{}, true) && !reset) {
        return;
    }
    try {
        WritePriorityFile(studyDir_, kDefaultPriorityFile, edited);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    defaults_ = edited;
}

void TOutlooksModule::ChangeAgencyOutlooks() {
    AgencyChoice edited = choice_;
    Size size = agencySize_;
    const bool changed = entries_.AgencyOutlooks(edited, size.Width, size.Height);
    if (size.Width != agencySize_.Width || size.Height != agencySize_.Height) {
        agencySize_ = size;
        profile_.Section = kLocations;
        profile_.Entry = "sPriorityPickBoxDlgLocW";
        profile_.SetValue(size.Width);
        profile_.Entry = "sPriorityPickBoxDlgLocH";
        profile_.SetValue(size.Height);
    }
    if (!changed || edited == choice_ || !edited.IsConsistent()) {
        return;
    }
    const BusyScope busy(Busy);
    try {
        WriteAgencyChoice(studyDir_, edited);
        RemoveFilesOfFormerPositions(studyDir_);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    choice_ = edited;
    defaults_ = BuiltInPriorities();
    if (area_.empty()) {
        return;
    }
    ReloadAll();
    priorities_ = BuiltInPriorities();
    written_ = PositionPriorities{}; // the priority file was removed
    RenormalisePriorities(priorities_, InUseFlags(constraints_), useDefaults_, defaults_);
    accepted_ = constraints_;
    WritePrioritiesIfChanged();
    Recount();
    // The information files of the former positions are gone: the files as
    // they are now are what a discard goes back to.
    KeepAreaFiles();
}

// ---- Settings -----------------------------------------------------------------

void TOutlooksModule::ChangeReferenceSetting(int index) {
    const auto& table = ReferenceTable();
    if (index < 0 || index >= static_cast<int>(table.size())) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    const ReferenceSettingDef& def = table[static_cast<std::size_t>(index)];
    int& field = def.Field(references_);
    bool ok = false;
    int value = field;
    if (def.Year) {
        std::int16_t year = static_cast<std::int16_t>(field);
        const std::int16_t low = def.Begin ? 1961 : 1990;
        const std::int16_t high = def.Begin ? 1981 : 2010;
        ok = dialogs_.SelectInteger16(kRefYearDialogKey, "Enter Year", def.Prompt, 5, high, low,
                                      year, "Year");
        ok = ok && year >= low && year <= high;
        value = year;
    } else {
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
    if (!ok || value == field) {
        return;
    }
    field = value;
    profile_.Section = kMain;
    profile_.Entry = def.Key;
    profile_.SetValue(value);
}

void TOutlooksModule::ChangeMinimumPeriod() {
    std::int16_t years = static_cast<std::int16_t>(minUserPeriod_);
    if (!dialogs_.SelectInteger16(kMinPeriodDialogKey, "Enter A Number",
                                  "Minimum Period for User-Defined Event?", 10, 99, 1, years,
                                  "Years") ||
        years < 1 || years > 99 || years == minUserPeriod_) {
        return;
    }
    minUserPeriod_ = years;
    profile_.Section = kMain;
    profile_.Entry = "MinPerAllowForUserEvent";
    profile_.SetValue(years);
}

void TOutlooksModule::NextDisplayMode() {
    displayMode_ = (displayMode_ + 1) % 4;
    profile_.Section = kMain;
    profile_.Entry = "DisplayMode";
    profile_.SetValue(displayMode_);
}

void TOutlooksModule::NextColumnCount(int mode) {
    if (mode != 2 && mode != 3) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    int& c = columns_[static_cast<std::size_t>(mode)];
    c = c >= 7 ? 3 : c + 1;
    profile_.Section = kMain;
    profile_.Entry = "DisplayModeColumns" + std::to_string(mode);
    profile_.SetValue(c);
}

TOutlooksModule::Size TOutlooksModule::ModeSize() const {
    return sizes_[static_cast<std::size_t>(displayMode_)];
}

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

void TOutlooksModule::Convert(bool ec3) {
    const std::vector<std::string> areas =
        ec3 ? ConvertAllOldEc3Files(studyDir_, references_.EcPrecipitation.Begin,
                                    references_.EcPrecipitation.End, messages_)
            : ConvertAllOldMonthlyFiles(studyDir_, messages_);
    if (area_.empty() || std::find(areas.begin(), areas.end(), area_) == areas.end()) {
        return;
    }
    const OutlookKind kind = ec3 ? OutlookKind::Ec3Month : OutlookKind::Yrla1To3Month;
    // The converted file is the one to go back to: its old layout is gone.
    KeepAreaFile(OutlookFileName(kind, area_));
    const ConstraintSet before = accepted_;
    ReloadKind(kind);
    Refresh(before);
}

void TOutlooksModule::Save() {
    try {
        WriteAreaInfoFile(studyDir_, area_, priorities_, constraints_, dates_);
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return;
    }
    unsaved_ = false;
    saveEnabled_ = false;
    SetStatus('o', kStatusSaved);
    KeepAreaFiles();
}

void TOutlooksModule::ShowInstructions() {
    messages_.Show("InstructionsDlgLoc", statusKind_ == 'x' ? "Application Error" : "Instructions",
                   status_, Symbol::Information, Buttons::OK);
}

void TOutlooksModule::ShowAbout() {
    messages_.Show("AboutMessageDlgLoc", "About Tessaret",
                   std::string("\r\rCLIMATIC OUTLOOKS SETTINGS MODULE\r\rVersion ") +
                       kProgramVersion +
                       "\rTessaret: weights for ensemble forecasts from historical weather\rThe "
                       "Tessaret developers, GPL-3.0-or-later",
                   Symbol::Agency, Buttons::OK);
}

bool TOutlooksModule::CanClose() {
    if (!unsaved_) {
        return true;
    }
    if (messages_.Show(kQuestionDialogKey, "Quit Without Weights?",
                       "Do you want to quit without saving climatic outlook information "
                       "entries?",
                       Symbol::Question, Buttons::YesNo) != Result::Yes) {
        return false;
    }
    PutBackAreaFiles();
    unsaved_ = false;
    return true;
}

// ---- Menus --------------------------------------------------------------------

bool TOutlooksModule::Enabled(const OutlooksAction& action) const {
    switch (action.command) {
    case OutlooksCommand::SaveInformation:
        return !area_.empty() && saveEnabled_;
    case OutlooksCommand::EnterOutlooks:
    case OutlooksCommand::UserStatements:
    case OutlooksCommand::Prioritize:
        return !area_.empty();
    default:
        return true;
    }
}

std::vector<OutlooksMenu> TOutlooksModule::Menus() const {
    const auto item = [&](OutlooksAction action, std::string caption, bool checked = false) {
        OutlooksMenuItem i;
        i.command = action;
        i.caption = std::move(caption);
        i.enabled = Enabled(action);
        i.checked = checked;
        return i;
    };
    const auto command = [](OutlooksCommand c) { return OutlooksAction{c}; };
    const auto submenu = [&](const char* caption) { return item({}, caption); };

    // "&Reference Settings".
    OutlooksMenuItem reference = submenu("&Reference Settings");
    reference.children.push_back(
        item(command(OutlooksCommand::ChangeAgencyOutlooks), "Change &Agency Outlooks Used..."));
    const auto& table = ReferenceTable();
    ReferenceSettings values = references_;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ReferenceSettingDef& def = table[i];
        if (reference.children.back().caption != def.Submenu) {
            reference.children.push_back(submenu(def.Submenu));
        }
        const int v = def.Field(values);
        OutlooksAction a = command(OutlooksCommand::ReferenceSetting);
        a.setting = static_cast<int>(i);
        reference.children.back().children.push_back(
            item(a, WithValue(def.Caption, def.Year ? std::to_string(v) : ProbabilityText(v))));
    }
    reference.children.push_back(
        item(command(OutlooksCommand::UserMinimumPeriod),
             WithValue("User Event &Minimum Period...", fmt::format("{} yrs", minUserPeriod_))));
    reference.children.push_back(item(command(OutlooksCommand::UseDefaultPriorities),
                                      "&Use Default Priorities", useDefaults_));
    reference.children.push_back(
        item(command(OutlooksCommand::SetDefaultPriorities), "&Set Default Priorities..."));
    reference.children.push_back(
        item(command(OutlooksCommand::ResetDefaultPriorities), "&Reset Default Priorities..."));
    reference.children.push_back(item(
        command(OutlooksCommand::InformationDisplay),
        fmt::format("&Information Display = {}; Set = {}", displayMode_, (displayMode_ + 1) % 4)));
    for (int mode = 2; mode <= 3; ++mode) {
        OutlooksAction a = command(OutlooksCommand::DisplayColumns);
        a.setting = mode;
        const int c = columns_[static_cast<std::size_t>(mode)];
        reference.children.push_back(item(
            a, fmt::format("Display-&{}: Columns = {}; Set = {}", mode, c, c >= 7 ? 3 : c + 1)));
    }
    OutlooksMenuItem quit = item(command(OutlooksCommand::Quit), "&Quit");
    quit.shortcut = "Alt+X";
    OutlooksMenu file{
        "&File",
        {item(command(OutlooksCommand::SaveInformation), "&Save Information"), reference, quit}};

    // "&Outlooks".
    OutlooksMenu outlooks{"&Outlooks",
                          {item(command(OutlooksCommand::SelectArea), "&Select Area...")}};
    for (OutlookKind kind :
         {OutlookKind::Yrla1To3Month, OutlookKind::Yrla8To14Day, OutlookKind::Yrla6To10Day,
          OutlookKind::OldYrla6To10Day, OutlookKind::Ec1Month, OutlookKind::Ec3Month}) {
        const KindState& k = State(kind);
        const OutlookDate& date = DateOfKind(dates_, kind);
        OutlooksMenuItem sub = submenu(OutlooksSubmenuOf(kind));
        sub.children.push_back(item({OutlooksCommand::DateToday, kind},
                                    DateTodayCaption(kind, k.Today), k.FollowToday));
        sub.children.push_back(item({OutlooksCommand::EnterDate, kind},
                                    EnterDateCaption(kind, k.FollowToday ? k.Entered : date),
                                    !k.FollowToday));
        sub.children.push_back(
            item({OutlooksCommand::SelectExisting, kind}, "&Select From Existing Outlooks..."));
        const OutlooksAction enter{OutlooksCommand::EnterOutlooks, kind};
        switch (kind) {
        case OutlookKind::Yrla1To3Month:
        case OutlookKind::Yrla8To14Day:
            sub.children.push_back(
                item({OutlooksCommand::EnterOutlooks, kind, EntryMode::ExcessLikelihood},
                     "Set &ZPQ Outlook Probabilities..."));
            sub.children.push_back(item(enter, "Set &Full Outlook Probabilities..."));
            break;
        case OutlookKind::Yrla6To10Day:
            sub.children.push_back(item(enter, "Set &Outlook Probabilities..."));
            break;
        case OutlookKind::OldYrla6To10Day:
            sub.children.push_back(item(enter, "Set &YRLA 6-10d Most-Probable Event..."));
            break;
        case OutlookKind::Ec1Month:
            sub.children.push_back(item(enter, "Set &EC 1m Most-Probable Event..."));
            break;
        default:
            sub.children.push_back(item(enter, "Set &EC 3m Most-Probable Event..."));
            break;
        }
        outlooks.items.push_back(sub);
    }
    outlooks.items.push_back(item(command(OutlooksCommand::UserStatements),
                                  "S&et User-Definable Probability Statement..."));
    outlooks.items.push_back(item(command(OutlooksCommand::UseDefaultPriorities),
                                  "&Use Default Priorities", useDefaults_));
    outlooks.items.push_back(
        item(command(OutlooksCommand::Prioritize), "&Prioritize Climatic Outlooks..."));

    OutlooksMenu tools{
        "&Tools",
        {item(command(OutlooksCommand::ConvertOldMonthly), "Convert Old &YRLA 1-3m Data..."),
         item(command(OutlooksCommand::ConvertOldEc3), "Convert Old &EC 3-m Data...")}};
    OutlooksMenu help{"&Help",
                      {item(command(OutlooksCommand::Instructions), "&Instructions..."),
                       item(command(OutlooksCommand::About), "&About...")}};
    return {file, outlooks, tools, help};
}

std::vector<OutlooksMenuItem> TOutlooksModule::PopupMenu() const {
    const auto item = [&](OutlooksAction action, const char* caption) {
        OutlooksMenuItem i;
        i.command = action;
        i.caption = caption;
        i.enabled = Enabled(action);
        return i;
    };
    const auto enter = [](OutlookKind kind, EntryMode mode = EntryMode::FourProbabilities) {
        return OutlooksAction{OutlooksCommand::EnterOutlooks, kind, mode};
    };
    return {
        item(enter(OutlookKind::Yrla1To3Month, EntryMode::ExcessLikelihood),
             "Set YRLA 1m && 3m Outlook Probabilities..."),
        item(enter(OutlookKind::Yrla8To14Day, EntryMode::ExcessLikelihood),
             "Set YRLA &8-14d Outlook Probabilities..."),
        item(enter(OutlookKind::Yrla6To10Day), "Set YRLA &6-10d Outlook Probabilities..."),
        item(enter(OutlookKind::OldYrla6To10Day), "Set &old YRLA 6-10d Most-Probable Event..."),
        item(enter(OutlookKind::Ec1Month), "Set EC &1m Most-Probable Event..."),
        item(enter(OutlookKind::Ec3Month), "Set EC &3m Most-Probable Event..."),
        item(OutlooksAction{OutlooksCommand::UserStatements},
             "Set User-Definable Probability Statement..."),
    };
}

bool SameOutlooksAction(const OutlooksAction& a, const OutlooksAction& b) {
    if (a.command != b.command) {
        return false;
    }
    switch (a.command) {
    case OutlooksCommand::ReferenceSetting:
    case OutlooksCommand::DisplayColumns:
        return a.setting == b.setting;
    case OutlooksCommand::DateToday:
    case OutlooksCommand::EnterDate:
    case OutlooksCommand::SelectExisting:
        return a.kind == b.kind;
    case OutlooksCommand::EnterOutlooks:
        return a.kind == b.kind && a.mode == b.mode;
    default:
        return true;
    }
}

OutlooksMenuItem TOutlooksModule::Item(const OutlooksAction& action) const {
    const std::vector<OutlooksMenu> menus = Menus();
    if (const OutlooksMenuItem* found = FindMenuItem(menus, action, SameOutlooksAction)) {
        return *found;
    }
    return MenuItemOf(PopupMenu(), action, SameOutlooksAction);
}

void TOutlooksModule::Execute(const OutlooksAction& action) {
    if (!Enabled(action)) {
        return;
    }
    switch (action.command) {
    case OutlooksCommand::None:
        return;
    case OutlooksCommand::SaveInformation:
        Save();
        return;
    case OutlooksCommand::ChangeAgencyOutlooks:
        ChangeAgencyOutlooks();
        return;
    case OutlooksCommand::ReferenceSetting:
        ChangeReferenceSetting(action.setting);
        return;
    case OutlooksCommand::UserMinimumPeriod:
        ChangeMinimumPeriod();
        return;
    case OutlooksCommand::UseDefaultPriorities:
        ToggleUseDefaults();
        return;
    case OutlooksCommand::SetDefaultPriorities:
        SetDefaultPriorities(false);
        return;
    case OutlooksCommand::ResetDefaultPriorities:
        SetDefaultPriorities(true);
        return;
    case OutlooksCommand::InformationDisplay:
        NextDisplayMode();
        return;
    case OutlooksCommand::DisplayColumns:
        NextColumnCount(action.setting);
        return;
    case OutlooksCommand::Quit:
        quitRequested_ = true;
        return;
    case OutlooksCommand::SelectArea:
        SelectArea();
        return;
    case OutlooksCommand::DateToday:
        DateToday(action.kind);
        return;
    case OutlooksCommand::EnterDate:
        EnterDate(action.kind);
        return;
    case OutlooksCommand::SelectExisting:
        SelectExisting(action.kind);
        return;
    case OutlooksCommand::EnterOutlooks:
        EnterOutlooks(action.kind, action.mode);
        return;
    case OutlooksCommand::UserStatements:
        EnterUserStatements();
        return;
    case OutlooksCommand::Prioritize:
        Prioritize();
        return;
    case OutlooksCommand::ConvertOldMonthly:
        Convert(false);
        return;
    case OutlooksCommand::ConvertOldEc3:
        Convert(true);
        return;
    case OutlooksCommand::Instructions:
        ShowInstructions();
        return;
    case OutlooksCommand::About:
        ShowAbout();
        return;
    }
}

// ---- Pane ---------------------------------------------------------------------

std::vector<OutlookPaneRow> TOutlooksModule::PaneRows() const {
    if (displayMode_ == 0) {
        return {};
    }
    return PaneFixedRows(area_, dates_, PositionsInUse());
}

std::vector<std::string> TOutlooksModule::PaneTexts() const {
    if (displayMode_ < 2 || area_.empty()) {
        return {};
    }
    return PaneConstraintTexts(choice_, constraints_, priorities_, displayMode_);
}

PaneLayout TOutlooksModule::Pane(int scrollX, int scrollY) const {
    return LayOutPane(PaneRows(), PaneTexts(), ColumnCount(), ColumnWidth(), scrollX, scrollY);
}

int TOutlooksModule::ColumnCount() const {
    return displayMode_ >= 2 ? columns_[static_cast<std::size_t>(displayMode_)] : 1;
}

int TOutlooksModule::ColumnWidth() const {
    return displayMode_ == 2 ? 100 : 140;
}

bool TOutlooksModule::DoubleClickPane(int row) {
    if (displayMode_ == 0) {
        return false;
    }
    if (area_.empty()) {
        SelectArea();
        return false;
    }
    switch (PaneCommandAtRow(row)) {
    case PaneCommand::SelectArea:
        SelectArea();
        return false;
    case PaneCommand::EnterMonthlyDate:
        EnterDate(OutlookKind::Yrla1To3Month);
        return false;
    case PaneCommand::Enter8To14Date:
        EnterDate(OutlookKind::Yrla8To14Day);
        return false;
    case PaneCommand::Enter6To10Date:
        EnterDate(OutlookKind::Yrla6To10Day);
        return false;
    case PaneCommand::EnterOld6To10Date:
        EnterDate(OutlookKind::OldYrla6To10Day);
        return false;
    case PaneCommand::EnterEc1Date:
        EnterDate(OutlookKind::Ec1Month);
        return false;
    case PaneCommand::EnterEc3Date:
        EnterDate(OutlookKind::Ec3Month);
        return false;
    case PaneCommand::PopupMenu:
        return true;
    case PaneCommand::Prioritize:
        Prioritize();
        return false;
    }
    return false;
}

} // namespace tessaret
