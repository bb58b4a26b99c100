// SPDX-License-Identifier: GPL-3.0-or-later
// The outlooks window's menu model: the menu bar and the pop-up menu with
// their captions, checks and enabled states, and finding an action's item.
#include "foundation/fixed_point.h"
#include "modules/outlooks/outlooks_module.h"
#include "modules/outlooks/outlooks_module_parts.h"
#include "outlooks/outlook_dates_rules.h"

#include <fmt/format.h>

namespace tessaret {

namespace {

// For example, "Caption" with "5" gives "Caption\t(5)".
std::string WithValue(const std::string& base, const std::string& value) {
    return base + "\t(" + value + ")";
}

// Formats a fixed-point value using the widths from Digits(); the reference settings that are not
// years are shown this way.
std::string ProbabilityText(std::int32_t value) {
    return FixedToStr(value, Digits(), Digits() + 2);
}

// In these captions "&" marks the menu accelerator and "&&" shows a literal ampersand. Ec3Month
// and any kind not listed fall to the default caption.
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

} // namespace

// Save needs a loaded area with unsaved entries. Entering outlooks, user statements and
// prioritising need a loaded area. Every other action, including the date actions, is always
// enabled; TakeDate only stores the date when no area is loaded.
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

// Rebuilt from the current state on every call, so captions, checks and enabled states are never
// cached. Each item's enabled state comes from Enabled.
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
    // Submenu items carry a default-constructed action and are told apart from others only by
    // their caption and children.
    const auto submenu = [&](const char* caption) { return item({}, caption); };

    // "&Reference Settings".
    OutlooksMenuItem reference = submenu("&Reference Settings");
    reference.children.push_back(
        item(command(OutlooksCommand::ChangeAgencyOutlooks), "Change &Agency Outlooks Used..."));
    const auto& table = ReferenceTable();
    ReferenceSettings values = references_;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ReferenceSettingDef& def = table[i];
        // A new submenu starts whenever a row's Submenu differs from the caption of the last
        // child, so rows sharing a submenu must be adjacent in the table. The first row always
        // opens one, because the last child at that point is the agency item.
        if (reference.children.back().caption != def.Submenu) {
            reference.children.push_back(submenu(def.Submenu));
        }
        const int v = def.Field(values);
        OutlooksAction a = command(OutlooksCommand::ReferenceSetting);
        // setting holds the table index, which SameOutlooksAction compares to tell the rows apart.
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
    // Only display modes 2 and 3 have a column count, read from columns_ at indexes 2 and 3. The
    // next count goes up by one until 7 and then back to 3: 6 shows "Set = 7", and 7 shows "Set =
    // 3".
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
        // Date Today is checked while the kind follows today, and Enter Date is checked otherwise.
        // The Enter Date caption shows the remembered entered date while following today, and the
        // kind's current date otherwise.
        sub.children.push_back(item({OutlooksCommand::DateToday, kind},
                                    DateTodayCaption(kind, k.Today), k.FollowToday));
        sub.children.push_back(item({OutlooksCommand::EnterDate, kind},
                                    EnterDateCaption(kind, k.FollowToday ? k.Entered : date),
                                    !k.FollowToday));
        sub.children.push_back(
            item({OutlooksCommand::SelectExisting, kind}, "&Select From Existing Outlooks..."));
        const OutlooksAction enter{OutlooksCommand::EnterOutlooks, kind};
        // The 1-3 month and 8-14 day kinds each get two entry items that differ only in mode.
        // SameOutlooksAction compares the mode for EnterOutlooks, so these two items stay
        // distinct.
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

// The popup has no checked items. Its two new-style YRLA items use excess-likelihood mode,
// matching the ZPQ items of the menu bar. Every item is EnterOutlooks or UserStatements, so each
// is enabled only when an area is loaded.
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

// Only the fields that matter to the command are compared. For example, two SelectArea actions are
// equal whatever their kind field holds, while two ReferenceSetting actions are equal only with
// the same table index.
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

// The menu bar is searched first, then the popup. FindMenuItem points into the local menus, so the
// item is copied out before menus is destroyed.
OutlooksMenuItem TOutlooksModule::Item(const OutlooksAction& action) const {
    const std::vector<OutlooksMenu> menus = Menus();
    if (const OutlooksMenuItem* found = FindMenuItem(menus, action, SameOutlooksAction)) {
        return *found;
    }
    return MenuItemOf(PopupMenu(), action, SameOutlooksAction);
}

} // namespace tessaret
