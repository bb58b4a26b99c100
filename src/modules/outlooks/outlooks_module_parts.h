// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the outlooks_module_*.cpp files share and nobody else uses: the dated
// outlook kinds, the table of reference settings, the keys of OUTLOOKS.INI
// written from several flows, and the busy notice around long work.
#include "modules/outlooks/outlooks_module.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tessaret {

// The kinds with a date of their own (every kind but the user statements).
inline constexpr std::array<OutlookKind, 6> kDatedKinds{
    OutlookKind::Yrla1To3Month, OutlookKind::OldYrla6To10Day, OutlookKind::Yrla6To10Day,
    OutlookKind::Yrla8To14Day,  OutlookKind::Ec1Month,        OutlookKind::Ec3Month};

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

// The reference settings in menu order.
const std::vector<ReferenceSettingDef>& ReferenceTable();

// One key of OUTLOOKS.INI: a number or a switch under [main], a dialog's
// size ("<key>W", "<key>H") under [locations].
void StoreSetting(TProfile& profile, const std::string& key, std::int32_t value);
void StoreSwitch(TProfile& profile, const std::string& key, bool on);
void StoreDialogSize(TProfile& profile, const std::string& key, const TOutlooksModule::Size& size);

// Which positions hold a constraint in use.
PositionFlags InUseFlags(const ConstraintSet& constraints);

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

} // namespace tessaret
