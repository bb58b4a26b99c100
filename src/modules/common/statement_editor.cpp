// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/common/statement_editor.h"

#include "constraints/statement_texts.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>

namespace tessaret {

namespace {

constexpr std::size_t Index(EditorField f) {
    return static_cast<std::size_t>(f);
}

// GetDate fills all three parts; only the year is kept.
int YearOf(const TDate& date) {
    int d = 0, m = 0, y = 0;
    date.GetDate(d, m, y);
    return y;
}

bool Within(const TDate& date, const StatementLimits& limits) {
    return date.DayNumber >= limits.Earliest.DayNumber && date.DayNumber <= limits.Latest.DayNumber;
}

// A real date (no roll-over) within the limits.
bool RealDateWithin(int day, int month, int year, const StatementLimits& limits, TDate& date) {
    if (!IsValidDate(day, month, year)) {
        return false;
    }
    // Reached only for a real date, so SetDate never rolls over here.
    date.SetDate(day, month, year);
    return Within(date, limits);
}

// PutText overwrites the letters, dates and quantiles of these templates at fixed 1-based columns.
// Changing a template means changing the positions in Label1, Label2, Label3 and DateLabel.
constexpr const char* kLabel12Template = "Prob[ Xddmmm-ddmmm &< x0.000 ]:";
constexpr const char* kLabel3Template = "Prob[ x0.000 < Xddmmmyyyy-ddmmmyyyy &< x0.000 ]";
constexpr const char* kEventLabel3Template = "    [ x0.000 < Xddmmmyyyy-ddmmmyyyy &< x0.000 ]";
// Indexed by relation_: 0 gives "?", and 1 to 5 give the marks of the five relations.
constexpr const char* kRelationMarks[] = {"?", "<", "&<", "=", "&>", ">"};

} // namespace

// The result always has the template's length: characters past its end, or at a position below 1,
// are dropped. At most five characters are written. For example, "07" at position 8 of
// kLabel12Template replaces the first "dd".
std::string PutText(const std::string& text, const std::string& templ, int position) {
    if (text.empty() || templ.empty()) {
        throw EStrMptyInvalid();
    }
    std::string out = templ;
    const std::size_t n = std::min<std::size_t>(text.size(), 5);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(position - 1) + i;
        if (position >= 1 && at < out.size()) {
            out[at] = text[i];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------

TStatementEditor::TStatementEditor(const ProbStatement& record, EditorMode mode,
                                   StatementLimits limits, std::vector<std::string> climateAreas)
    : record_(record), mode_(mode), limits_(limits), climateAreas_(std::move(climateAreas)),
      keptZeros_(SgnfDgts::KeepZeros) {
    // The old setting was saved in keptZeros_ before this line and the destructor restores it. It
    // must be off before the first SetText below, so that probability texts are built without
    // trailing zeros.
    SgnfDgts::KeepZeros = false;
    int day = 1, month = 1, year = 1995;
    // The 1 January 1995 above is only a fallback; GetDate overwrites it with the earliest allowed
    // date, which a new statement starts from.
    limits_.Earliest.GetDate(day, month, year);
    // Every field goes through SetText, so the scroll positions are set from the initial texts as
    // well.
    auto put = [&](EditorField f, std::string text) { SetText(f, std::move(text)); };
    auto probText = [](std::int32_t v) { return FixedToStr(v, Digits(), 11); };
    // An existing statement fills the fields from the record. Otherwise the reference years come
    // from the limits and both dates start on the earliest allowed day.
    if (IsStatementCode(record_.Code)) {
        put(EditorField::RefBegYear, std::to_string(OffsetToYear(record_.RefBeginOffset)));
        put(EditorField::RefEndYear, std::to_string(OffsetToYear(record_.RefEndOffset)));
        put(EditorField::Tlwr, probText(record_.LowerQuantProb));
        put(EditorField::Tupr, probText(record_.UpperQuantProb));
        // In event mode the probability field shows zero whatever the record holds, since events
        // have no probability of their own.
        put(EditorField::Prob, probText(mode_ == EditorMode::Statement ? record_.Probability : 0));
        put(EditorField::Day1, std::to_string(record_.StartDay));
        put(EditorField::Month1, std::to_string(record_.StartMonth));
        put(EditorField::Year, std::to_string(OffsetToYear(record_.YearOffset)));
        put(EditorField::Day2, std::to_string(record_.EndDay));
        put(EditorField::Month2, std::to_string(record_.EndMonth));
        variable_ = VariableOf(record_.Code);
        relation_ = static_cast<int>(RelationOf(record_.Code));
    } else {
        put(EditorField::RefBegYear, std::to_string(limits_.RefBeginStart));
        put(EditorField::RefEndYear, std::to_string(limits_.RefEndStart));
        for (EditorField f : {EditorField::Tlwr, EditorField::Tupr, EditorField::Prob}) {
            put(f, probText(0));
        }
        put(EditorField::Day1, std::to_string(day));
        put(EditorField::Month1, std::to_string(month));
        put(EditorField::Year, std::to_string(year));
        put(EditorField::Day2, std::to_string(day));
        put(EditorField::Month2, std::to_string(month));
    }
    // An event has no relation; ChooseRelation also refuses to set one in this mode.
    if (mode_ == EditorMode::Event) {
        relation_ = 0;
    }
}

TStatementEditor::~TStatementEditor() {
    SgnfDgts::KeepZeros = keptZeros_;
}

std::string TStatementEditor::Caption() const {
    return mode_ == EditorMode::Statement ? "Define User Probability Statement"
                                          : "Define LP Objective Function Event";
}

const std::string& TStatementEditor::Text(EditorField field) const {
    return texts_[Index(field)];
}

ScrollRange TStatementEditor::Range(EditorField field) const {
    // Probability bars count in units of 10^-s, with s at most 4. With Digits() of 3 the bar runs
    // 0 to 1000, with steps of 10 and 100. With 6 digits it runs 0 to 10000, with steps of 100 and
    // 1000.
    const int s = std::min(Digits(), 4);
    switch (field) {
    case EditorField::Tlwr:
    case EditorField::Tupr:
    case EditorField::Prob:
        return {0, PowerOfTen(s), s >= 2 ? PowerOfTen(s - 2) : 1, s >= 1 ? PowerOfTen(s - 1) : 1};
    case EditorField::Day1:
    case EditorField::Day2:
        return {1, 31, 1, 10};
    case EditorField::Month1:
    case EditorField::Month2:
        return {1, 12, 1, 4};
    case EditorField::Year:
        // The Year bar spans only the years of the allowed dates.
        return {YearOf(limits_.Earliest), YearOf(limits_.Latest), 1, 1};
    case EditorField::RefBegYear:
        return {limits_.RefBeginMin, limits_.RefBeginMax, 1,
                std::max(1, (limits_.RefBeginMax - limits_.RefBeginMin) / 10)};
    case EditorField::RefEndYear:
        return {limits_.RefEndMin, limits_.RefEndMax, 1,
                std::max(1, (limits_.RefEndMax - limits_.RefEndMin) / 10)};
    }
    // Reached only for a value outside the enumerators; it gives an all-zero range.
    return {};
}

int TStatementEditor::ScrollPosition(EditorField field) const {
    return scroll_[Index(field)];
}

// The text is always stored as typed. The scroll position follows only when the text reads as a
// valid value, so a half-typed entry leaves the bar where it was.
void TStatementEditor::SetText(EditorField field, std::string text) {
    texts_[Index(field)] = std::move(text);
    // A valid value moves the scroll bar with it.
    const ScrollRange range = Range(field);
    int position = 0;
    if (field == EditorField::Tlwr || field == EditorField::Tupr || field == EditorField::Prob) {
        // Reads with upperAllowsScale true, so a typed 1 still moves the bar to its end for every
        // probability field.
        const Reading r = Probability(field, true);
        if (!r.valid) {
            return;
        }
        // Converts the value from Digits() units to the bar's units.
        position = Rescale(r.value, Digits(), std::min(Digits(), 4));
    } else if (!ReadInteger(field, range.Min, range.Max, position)) {
        return;
    }
    // Needed for probabilities: the converted value is not range-checked before this.
    scroll_[Index(field)] = std::clamp(position, range.Min, range.Max);
}

void TStatementEditor::SetScrollPosition(EditorField field, int position) {
    const ScrollRange range = Range(field);
    // The position is clamped before it is turned into text, so the field never shows a value
    // outside the bar.
    position = std::clamp(position, range.Min, range.Max);
    if (field == EditorField::Tlwr || field == EditorField::Tupr || field == EditorField::Prob) {
        SetText(field,
                FixedToStr(Rescale(position, std::min(Digits(), 4), Digits()), Digits(), 11));
    } else {
        SetText(field, std::to_string(position));
    }
    // Set last so the bar keeps exactly the clamped position, even if the value that SetText read
    // back converts to a different one.
    scroll_[Index(field)] = position;
}

// Choosing a variable clears the "Select" highlight that a refused Ok may have put on both panels.
void TStatementEditor::ChooseVariable(StatementVariable variable) {
    variable_ = variable;
    variableLabel_ = {"Variable Type:", false};
    statementLabel_ = {"Statement Type:", false};
}

void TStatementEditor::ChooseRelation(int relation) {
    // Event mode keeps relation 0. Values outside 1 to 5 are ignored because they would index past
    // kRelationMarks.
    if (mode_ == EditorMode::Event || relation < 1 || relation > 5) {
        return;
    }
    relation_ = relation;
    variableLabel_ = {"Variable Type:", false};
    statementLabel_ = {"Statement Type:", false};
}

TStatementEditor::Reading TStatementEditor::Probability(EditorField field,
                                                        bool upperAllowsScale) const {
    Reading r;
    try {
        r.value = StrToFixed(Text(field), Digits());
        // A probability must lie from 0 up to, but not including, Scale(). Only the upper quantile
        // (and the scroll bars) may also take Scale() itself.
        r.valid = r.value >= 0 && (r.value < Scale() || (upperAllowsScale && r.value == Scale()));
    } catch (const ETooManyDgtsErr&) {
        r.tooMany = true;
    } catch (const std::exception&) {
        r.valid = false;
    }
    return r;
}

bool TStatementEditor::ReadInteger(EditorField field, int min, int max, int& value) const {
    int errorPos = 0;
    const std::int32_t v = ValLongint(Text(field), errorPos);
    // A nonzero errorPos means ValLongint stopped at a character it could not read. Empty text is
    // refused explicitly, and the range is inclusive.
    if (errorPos != 0 || Text(field).empty() || v < min || v > max) {
        return false;
    }
    value = v;
    return true;
}

bool TStatementEditor::StartDate(TDate& start) const {
    int day = 0, month = 0, year = 0;
    const ScrollRange years = Range(EditorField::Year);
    // Each part is checked against its own range before the date as a whole. The chain stops at
    // the first failure, so start is set only when everything passes.
    return ReadInteger(EditorField::Day1, 1, 31, day) &&
           ReadInteger(EditorField::Month1, 1, 12, month) &&
           ReadInteger(EditorField::Year, years.Min, years.Max, year) &&
           RealDateWithin(day, month, year, limits_, start);
}

// The end date has no year field. It takes the start's year, or the next year when that date would
// fall before the start or outside the limits. For example, a start of 20 December 2001 and an end
// of 10 January give 10 January 2002.
bool TStatementEditor::EndDate(const TDate& start, bool startValid, TDate& end) const {
    int day = 0, month = 0;
    if (!ReadInteger(EditorField::Day2, 1, 31, day) ||
        !ReadInteger(EditorField::Month2, 1, 12, month)) {
        return false;
    }
    if (!startValid) {
        // Without a start, only the day and month are checked, against 1995, which is not a leap
        // year, so 29 February is refused. `end` is left unset.
        return IsValidDate(day, month, 1995);
    }
    const int y = YearOf(start);
    if (RealDateWithin(day, month, y, limits_, end) && end.DayNumber >= start.DayNumber) {
        return true;
    }
    return RealDateWithin(day, month, y + 1, limits_, end);
}

// Reference years are stored as offsets from 2000 in one signed byte, so a
// year the record cannot hold counts as out of range whatever the caller allows.
bool TStatementEditor::RefYear(EditorField field, int& year) const {
    const ScrollRange range = Range(field);
    // The caller's range is narrowed to the years the record can store.
    return ReadInteger(field, std::max(range.Min, kFirstRecordYear),
                       std::min(range.Max, kLastRecordYear), year);
}

EditorWarnings TStatementEditor::Warnings() const {
    EditorWarnings w;
    const Reading lower = Probability(EditorField::Tlwr, false);
    const Reading upper = Probability(EditorField::Tupr, true);
    w.TooMany[0] = lower.tooMany;
    // T1 stays hidden when the digits warning already shows beside the field. Both quantiles use
    // the same rule, but the upper one may also equal Scale().
    w.T1 = !lower.valid && !lower.tooMany;
    w.TooMany[1] = upper.tooMany;
    if (!upper.valid && !upper.tooMany) {
        w.T2 = "Invalid Quantile!";
    }
    // The quantiles are compared only when both read. Equal values count as reversed, and 0 to
    // Scale() covers the whole distribution, which the texts call too wide.
    if (lower.valid && upper.valid && w.T2.empty()) {
        if (lower.value >= upper.value) {
            w.T2 = "Lower Quantile &> Upper Quantile!";
        } else if (lower.value == 0 && upper.value == Scale()) {
            w.T2 = "Quantile Range Too Wide!";
        }
    }
    // The probability field matters only in statement mode; in event mode its warnings stay off.
    if (mode_ == EditorMode::Statement) {
        const Reading p = Probability(EditorField::Prob, false);
        w.TooMany[2] = p.tooMany;
        w.Prob = !p.valid && !p.tooMany;
    }
    TDate start, end;
    const bool startValid = StartDate(start);
    w.Start = !startValid;
    // The end is judged against the start just read, so an invalid start leaves only a check of
    // the end's day and month.
    w.End = !EndDate(start, startValid, end);
    int begin = 0, finish = 0;
    const bool beginValid = RefYear(EditorField::RefBegYear, begin);
    const bool finishValid = RefYear(EditorField::RefEndYear, finish);
    w.RefYearRange = !beginValid || !finishValid;
    // Reversed years are reported only when both years read, so a bad year shows just the range
    // warning.
    w.RefYearInterval = beginValid && finishValid && finish < begin;
    return w;
}

std::string TStatementEditor::TooManyDigitsText() const {
    return "Only " + std::to_string(Digits()) + "-Digit Probability Allowed!";
}

char TStatementEditor::Letter(bool upper) const {
    char c = 'x';
    if (variable_ == StatementVariable::Temperature) {
        c = 't';
    } else if (variable_ == StatementVariable::Precipitation) {
        c = 'p';
    }
    // Upper case is formed by letter arithmetic, so 'x' becomes 'X' and 't' becomes 'T'.
    return upper ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string TStatementEditor::QuantileText(EditorField field, bool upper) const {
    const Reading r = Probability(field, upper);
    if (!r.valid) {
        // A five-character placeholder fills the template's "0.000" slot, matching a valid value's
        // width.
        return upper ? ".upr " : ".lwr ";
    }
    const std::int32_t v = Rescale(r.value, Digits(), 3);
    // The value is shown with three decimals after conversion: 250 thousandths print as "0.250",
    // and Scale() prints as "1.000".
    return fmt::format("{}.{:03}", v / 1000, v % 1000);
}

// Writes the dates into a template whose start day sits at `position`
// (dd mmm [yyyy] - dd mmm [yyyy]); the placeholders stay while either is invalid.
std::string TStatementEditor::DateLabel(bool withYears, std::string templ, int position) const {
    TDate start, end;
    const bool startValid = StartDate(start);
    if (!startValid || !EndDate(start, startValid, end)) {
        return templ;
    }
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    start.GetDate(d1, m1, y1);
    end.GetDate(d2, m2, y2);
    // Each date part is 5 characters (ddmmm) without years and 9 (ddmmmyyyy) with them. The end
    // date then starts one character after the dash, at position + part + 1.
    const int part = withYears ? 9 : 5;
    templ = PutText(fmt::format("{:02}", d1), templ, position);
    templ = PutText(MonthAbbrevOf(m1), templ, position + 2);
    templ = PutText(fmt::format("{:02}", d2), templ, position + part + 1);
    templ = PutText(MonthAbbrevOf(m2), templ, position + part + 3);
    if (withYears) {
        // Years go into the slots after each month, so the start year is at position + 5 and the
        // end year at position + part + 6. With position 17 they land at 22 and 32 of
        // kLabel3Template.
        templ = PutText(fmt::format("{:04}", y1), templ, position + 5);
        templ = PutText(fmt::format("{:04}", y2), templ, position + part + 6);
    }
    return templ;
}

std::string TStatementEditor::Label1() const {
    // In kLabel12Template the upper-case variable letter is at 7, the dates start at 8, and the
    // quantile letter and value are at 23 and 24.
    std::string text = DateLabel(false, kLabel12Template, 8);
    text = PutText(std::string(1, Letter(true)), text, 7);
    text = PutText(std::string(1, Letter(false)), text, 23);
    return PutText(QuantileText(EditorField::Tlwr, false), text, 24);
}

std::string TStatementEditor::Label2() const {
    std::string text = DateLabel(false, kLabel12Template, 8);
    text = PutText(std::string(1, Letter(true)), text, 7);
    text = PutText(std::string(1, Letter(false)), text, 23);
    return PutText(QuantileText(EditorField::Tupr, true), text, 24);
}

// Label3 shows both quantiles around the dated variable. Event mode uses a template without the
// "Prob" prefix, with the same column positions.
std::string TStatementEditor::Label3() const {
    std::string text = DateLabel(
        true, mode_ == EditorMode::Statement ? kLabel3Template : kEventLabel3Template, 17);
    text = PutText(std::string(1, Letter(false)), text, 7);
    text = PutText(QuantileText(EditorField::Tlwr, false), text, 8);
    text = PutText(std::string(1, Letter(true)), text, 16);
    text = PutText(std::string(1, Letter(false)), text, 40);
    return PutText(QuantileText(EditorField::Tupr, true), text, 41);
}

// relation_ is 0 to 5 here; the constructor takes it from the record's code, and ChooseRelation
// admits only 1 to 5.
std::string TStatementEditor::ConstraintTypeMark() const {
    return kRelationMarks[relation_];
}

std::string TStatementEditor::AppButtonCaption() const {
    return area_.empty() ? std::string(kAppButtonCaption)
                         : std::string(kAppButtonCaption) + " [" + area_ + "]";
}

// Area choice exists only in event mode. The current area is preselected by its 1-based place in
// the list, or 0 when no name matches.
void TStatementEditor::ChooseArea(IChoiceDialogs& choices) {
    if (mode_ != EditorMode::Event) {
        return;
    }
    std::vector<std::string> names = climateAreas_;
    int current = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == area_) {
            current = static_cast<int>(i) + 1;
        }
    }
    const int chosen =
        choices.PickOne("PickAnApplicationDlgLoc", kPickAreaCaption, current, true, names, 3);
    // Any result outside 1 to the list size leaves the area unchanged. Only the chosen name's
    // first three characters are kept, and the "select area" warning is then cleared.
    if (chosen >= 1 && chosen <= static_cast<int>(names.size())) {
        area_ = names[static_cast<std::size_t>(chosen - 1)].substr(0, 3);
        appLabelShown_ = false;
    }
}

// Checks run in a fixed order and the first failure decides the focus. The record is written only
// when every check passes, so a refused Ok leaves it as it was.
bool TStatementEditor::Ok() {
    const bool statement = mode_ == EditorMode::Statement;
    focus_ = EditorFocus::None;
    if (variable_ == StatementVariable::None) {
        variableLabel_ = {"Select Variable:", true};
        focus_ = EditorFocus::VariableTypePanel;
        return false;
    }
    if (statement && relation_ == 0) {
        statementLabel_ = {"Select Statement:", true};
        focus_ = EditorFocus::ConstraintTypePanel;
        return false;
    }
    const Reading lower = Probability(EditorField::Tlwr, false);
    const Reading upper = Probability(EditorField::Tupr, true);
    const Reading p = Probability(EditorField::Prob, false);
    TDate start, end;
    const bool startValid = StartDate(start);
    const bool endValid = EndDate(start, startValid, end);
    int begin = 0, finish = 0;
    const bool beginValid = RefYear(EditorField::RefBegYear, begin);
    const bool finishValid = RefYear(EditorField::RefEndYear, finish);
    // The order of this table is the order in which problems are reported. For example, an invalid
    // lower quantile takes the focus before a bad date. The comparison rows come after the
    // validity rows, so they judge only values that were read.
    const std::pair<bool, EditorFocus> checks[] = {
        {!lower.valid, EditorFocus::EditTlwr},
        {!upper.valid, EditorFocus::EditTupr},
        {lower.value >= upper.value, EditorFocus::EditTlwr},
        {lower.value == 0 && upper.value == Scale(), EditorFocus::EditTupr},
        {!startValid, EditorFocus::EditDay1},
        {!endValid, EditorFocus::EditDay2},
        {statement && !p.valid, EditorFocus::EditProb},
        {!beginValid, EditorFocus::EditRefBegYear},
        {!finishValid, EditorFocus::EditRefEndYear},
        {finish < begin, EditorFocus::EditRefBegYear},
        {!statement && area_.empty(), EditorFocus::AppBtn},
    };
    for (const auto& [failed, focus] : checks) {
        if (failed) {
            focus_ = focus;
            // The area warning shows only when the missing area is the reported problem; any other
            // failure hides it.
            appLabelShown_ = focus == EditorFocus::AppBtn;
            return false;
        }
    }
    // d, m and y are reused: first for the start date, then, after the start has been stored, for
    // the end date.
    int d = 0, m = 0, y = 0;
    start.GetDate(d, m, y);
    record_.LowerQuantProb = lower.value;
    record_.UpperQuantProb = upper.value;
    if (statement) {
        record_.Probability = p.value;
    }
    record_.StartDay = static_cast<std::uint8_t>(d);
    record_.StartMonth = static_cast<std::uint8_t>(m);
    // The start year and both reference years are stored as offsets, within the years RefYear
    // admitted.
    record_.YearOffset = YearToOffset(y);
    end.GetDate(d, m, y);
    record_.EndDay = static_cast<std::uint8_t>(d);
    record_.EndMonth = static_cast<std::uint8_t>(m);
    // A statement's code combines the variable and relation. An event's code depends only on the
    // variable, and any variable other than temperature gives the precipitation event.
    record_.Code = statement ? StatementCode(variable_, static_cast<Relation>(relation_), true)
                             : static_cast<std::uint8_t>(variable_ == StatementVariable::Temperature
                                                             ? kEventTemperature
                                                             : kEventPrecipitation);
    record_.RefBeginOffset = YearToOffset(begin);
    record_.RefEndOffset = YearToOffset(finish);
    return true;
}

// ---------------------------------------------------------------------------

TUserStatementsList::TUserStatementsList(std::vector<ProbStatement>& records,
                                         StatementLimits limits, IStatementEditing& editor)
    : records_(records), copy_(records), limits_(limits), editor_(editor) {
    for (const ProbStatement& r : records_) {
        ticks_.push_back(InUse(r.Code));
    }
}

std::pair<int, int> TUserStatementsList::ClientSize(int count, int rowsPerColumn) {
    // Width is 265 per extra column plus 275, and height is 24 + 15 per row + 10. For example, 10
    // rows at 5 per column give 540 by 109.
    return {((count - 1) / rowsPerColumn) * kColumnWidth + 275,
            24 + kRowHeight * rowsPerColumn + 10};
}

int TUserStatementsList::RowsPerColumn(int count) {
    int best = 1;
    long bestGap = -1;
    // Tries every rows-per-column value from 1 to the count, or just 1 when the count is 0 or
    // less. Because the comparison is strict, the earliest of equal gaps wins.
    for (int d = 1; d <= std::max(1, count); ++d) {
        const auto [w, h] = ClientSize(count, d);
        // A gap of 0 would mean a 4:3 width-to-height ratio. With 4 statements, 4 rows give 275 by
        // 94 and a gap of 449, the smallest of the four choices.
        const long gap = std::labs(3L * w - 4L * h);
        if (bestGap < 0 || gap < bestGap) {
            best = d;
            bestGap = gap;
        }
    }
    return best;
}

std::string TUserStatementsList::NumberText(int row) {
    // Row 100 is shown as "00", so every number stays within two characters.
    return row == 100 ? "00" : std::to_string(row);
}

std::string TUserStatementsList::RowCaption(int row) const {
    // Rows are 1-based, and at() throws for a row outside the list.
    const ProbStatement& r = records_.at(static_cast<std::size_t>(row - 1));
    if (!InUse(r.Code)) {
        return kPlaceholder;
    }
    // Appends the probability as three digits after the equation, taken modulo 1000: 250
    // thousandths give "250", and 1000 gives "000".
    return EquationText(r) + fmt::format("{:03}", Rescale(r.Probability, Digits(), 3) % 1000);
}

// The click sets the tick, then acts on the first record whose tick and in-use state disagree, at
// most one per click.
void TUserStatementsList::Click(int row, bool ticked) {
    if (row < 1 || row > Count()) {
        return;
    }
    ticks_[static_cast<std::size_t>(row - 1)] = ticked;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        ProbStatement& r = records_[i];
        if (ticks_[i] == InUse(r.Code)) {
            continue;
        }
        if (ticks_[i]) {
            std::string area;
            ProbStatement edited = r;
            // Ticking edits a copy in statement mode; the copy replaces the record only when the
            // editor accepts it. The area comes back through a local variable that is not used
            // afterwards.
            if (editor_.EditStatement(edited, area, EditorMode::Statement, limits_, {})) {
                r = edited;
            }
            // The tick follows the record's resulting state, so a cancelled edit of an unused
            // record leaves its box unticked.
            ticks_[i] = InUse(r.Code);
        } else {
            // Unticking keeps the rest of the record and changes only its code, through
            // SwitchedOutOfUse.
            r.Code = SwitchedOutOfUse(r.Code);
        }
        break;
    }
}

} // namespace tessaret
