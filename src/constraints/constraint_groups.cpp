// SPDX-License-Identifier: GPL-3.0-or-later
#include "constraints/constraint_groups.h"

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/fixed_point.h"

#include <algorithm>

namespace tessaret {

namespace {

constexpr int kTemperatureEquality = 3;
constexpr int kPrecipitationEquality = 13;

// Each listed code sets the bit of its own number, so listing a code twice leaves the same set.
DstrbtnSet SetOf(std::initializer_list<DstrbtnCode> codes) {
    DstrbtnSet set;
    for (DstrbtnCode c : codes) {
        set.set(static_cast<std::size_t>(DstrbtnBit(c)));
    }
    return set;
}

// Members of one group share the area (without regard to case), the code
// and the period; reference years do not matter.
bool SameGroup(const RankedConstraint& x, const RankedConstraint& y) {
    const ProbStatement& a = x.Statement;
    const ProbStatement& b = y.Statement;
    return EqualsIgnoreCase(x.Area, y.Area) && a.Code == b.Code && a.StartDay == b.StartDay &&
           a.StartMonth == b.StartMonth && a.EndDay == b.EndDay && a.EndMonth == b.EndMonth &&
           a.YearOffset == b.YearOffset;
}

// displayRow[k] = the display row (1-based) of ranked constraint k.
std::vector<int> DisplayRows(const std::vector<int>& display, std::size_t count) {
    if (display.size() != count) {
        throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
    }
    std::vector<int> row(count + 1, 0);
    for (std::size_t m = 0; m < display.size(); ++m) {
        const int k = display[m];
        if (k < 1 || static_cast<std::size_t>(k) > count || row[static_cast<std::size_t>(k)] != 0) {
            throw EBadCallIntErr("Call with Invalid Argument: Internal Error");
        }
        row[static_cast<std::size_t>(k)] = static_cast<int>(m) + 1;
    }
    return row;
}

} // namespace

bool IsGroupable(const ProbStatement& s) {
    return (s.Code == kTemperatureEquality || s.Code == kPrecipitationEquality) &&
           (s.LowerQuantProb == 0 || s.UpperQuantProb == Scale());
}

DstrbtnSet AllowedDistributions(int groupSize, int code) {
    using D = DstrbtnCode;
    if (code == kTemperatureEquality) {
        switch (groupSize) {
        case 2:
            return SetOf({D::No2, D::DE2});
        case 3:
            return SetOf({D::Ga3});
        default:
            return {};
        }
    }
    if (code == kPrecipitationEquality) {
        switch (groupSize) {
        case 1:
            return SetOf({D::Ex1, D::CS1});
        case 2:
            return SetOf({D::No2, D::Ga2, D::LN2, D::LG2, D::DE2});
        case 3:
            return SetOf({D::Ga3, D::LG3});
        default:
            return {};
        }
    }
    return {};
}

ConstraintGroups BuildGroups(const std::vector<RankedConstraint>& ranked,
                             const std::vector<int>& display) {
    // The result is discarded; the call is made only for its throw, so a bad permutation stops the
    // build before any group exists.
    DisplayRows(display, ranked.size()); // checks the permutation before anything is built
    ConstraintGroups groups;
    groups.GroupOf.assign(ranked.size(), 0);
    groups.Allowed.assign(ranked.size(), DstrbtnSet{});
    // Groups are numbered in the rank order of their first member. Later members are searched only
    // among higher ranks, so each Members list comes out ascending.
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (!IsGroupable(ranked[i].Statement) || groups.GroupOf[i] != 0) {
            continue;
        }
        const int g = groups.Count() + 1;
        std::vector<int> members{static_cast<int>(i) + 1};
        groups.GroupOf[i] = g;
        for (std::size_t j = i + 1; j < ranked.size(); ++j) {
            if (groups.GroupOf[j] == 0 && IsGroupable(ranked[j].Statement) &&
                SameGroup(ranked[i], ranked[j])) {
                groups.GroupOf[j] = g;
                members.push_back(static_cast<int>(j) + 1);
            }
        }
        groups.Sizes.push_back(static_cast<int>(members.size()));
        groups.Members.push_back(std::move(members));
    }
    // Allowed sets are filled only after all memberships are known, because they depend on the
    // final group size. Ungrouped constraints keep the empty set.
    for (int g = 1; g <= groups.Count(); ++g) {
        const auto& members = groups.Members[static_cast<std::size_t>(g - 1)];
        for (int k : members) {
            groups.Allowed[static_cast<std::size_t>(k - 1)] =
                AllowedDistributions(static_cast<int>(members.size()),
                                     ranked[static_cast<std::size_t>(k - 1)].Statement.Code);
        }
    }
    // At this point every GroupOf value is 0 or positive; CheckGroups turns separated groups
    // negative.
    CheckGroups(groups, display);
    return groups;
}

void CheckGroups(ConstraintGroups& groups, const std::vector<int>& display) {
    // Also repeats the permutation check, so a call after a reordering with a bad display raises
    // EBadCallIntErr.
    const std::vector<int> row = DisplayRows(display, groups.GroupOf.size());
    for (int g = 1; g <= groups.Count(); ++g) {
        const auto& members = groups.Members[static_cast<std::size_t>(g - 1)];
        // Starts above any possible row so the first member sets lo. Every group has at least one
        // member.
        int lo = static_cast<int>(display.size()) + 1;
        int hi = 0;
        for (int k : members) {
            lo = std::min(lo, row[static_cast<std::size_t>(k)]);
            hi = std::max(hi, row[static_cast<std::size_t>(k)]);
        }
        int ungroupedBetween = 0;
        for (int m = lo + 1; m < hi; ++m) {
            // A nonzero GroupOf of either sign counts as grouped. Signs already flipped for
            // earlier groups in this loop therefore do not change the result for later ones.
            if (groups.GroupOf[static_cast<std::size_t>(display[static_cast<std::size_t>(m - 1)] -
                                                        1)] == 0) {
                ++ungroupedBetween;
            }
        }
        // Every row strictly between lo and hi holds either one of the other size-2 members, an
        // ungrouped constraint, or a member of another group. The group is contiguous exactly when
        // there are none of the last kind. Example: members at rows 2 and 5 with row 3 ungrouped
        // and row 4 in another group give 3 against 1 + 1, so the group is separated.
        const bool contiguous = hi - lo == static_cast<int>(members.size()) - 1 + ungroupedBetween;
        for (int k : members) {
            groups.GroupOf[static_cast<std::size_t>(k - 1)] = contiguous ? g : -g;
        }
    }
}

} // namespace tessaret
